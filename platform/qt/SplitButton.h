#pragma once
// A toolbar button with a separate drop-down arrow. A click on the button
// itself repeats its face, one command of the drop-down; the arrow opens the
// drop-down. When the face follows the choice, choosing an item makes it the
// new face, except for the items left to set the face themselves. Setting the
// face runs nothing.

#include <QIcon>
#include <QList>
#include <QToolButton>

class QMenu;

class SplitButton : public QToolButton {
    Q_OBJECT
public:
    SplitButton(QMenu* dropDown, QAction* face, bool faceFollowsChoice, QWidget* parent = nullptr);

    // A picture, when given, shows on the button in place of the face's own
    // icon until the face is set again.
    void SetFace(QAction* face, const QIcon& picture = QIcon());
    QAction* GetFace() const { return defaultAction(); }
    // Choosing `choice` leaves the face as its command sets it.
    void LeaveFaceTo(QAction* choice) { m_choicesSettingTheFace.append(choice); }

protected:
    void actionEvent(QActionEvent* event) override;

private:
    QIcon m_picture;
    QList<QAction*> m_choicesSettingTheFace;
};
