#pragma once
// A toolbar button with a separate drop-down arrow. A click on the button
// itself repeats its face, one command of the drop-down; the arrow opens the
// drop-down. When the face follows the choice, choosing an item makes it the
// new face. Setting the face runs nothing.

#include <QToolButton>

class QMenu;

class SplitButton : public QToolButton {
    Q_OBJECT
public:
    SplitButton(QMenu* dropDown, QAction* face, bool faceFollowsChoice, QWidget* parent = nullptr);

    void SetFace(QAction* face);
    QAction* GetFace() const { return defaultAction(); }
};
