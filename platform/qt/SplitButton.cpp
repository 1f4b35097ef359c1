/*
 * Turns a menu command into the button's default action and lets a picture stand in for its icon.
 * The constructor and the menu's triggered signal both go through SetFace. It stores the picture
 * that actionEvent puts back.
 */
#include "SplitButton.h"

#include <QActionEvent>
#include <QMenu>

SplitButton::SplitButton(QMenu* dropDown, QAction* face, bool faceFollowsChoice, QWidget* parent)
    : QToolButton(parent) {
    setMenu(dropDown);
    setPopupMode(QToolButton::MenuButtonPopup);
    SetFace(face);
    if (faceFollowsChoice)
        connect(dropDown, &QMenu::triggered, this, [this](QAction* chosen) {
            if (!m_choicesSettingTheFace.contains(chosen)) SetFace(chosen);
        });
}

void SplitButton::SetFace(QAction* face, const QIcon& picture) {
    if (face == defaultAction() && picture.isNull() && m_picture.isNull()) return;
    if (face != defaultAction()) {
        setDefaultAction(face);
        setPopupMode(QToolButton::MenuButtonPopup);
    }
    m_picture = picture;
    setIcon(picture.isNull() ? face->icon() : picture);
    update();
}

// A change of the face's command (enabled, text) shows the command's icon
// again; the face's own picture stays.
void SplitButton::actionEvent(QActionEvent* event) {
    // The base class comes first: it copies the command's icon to the button, which would replace
    // the picture.
    QToolButton::actionEvent(event);
    if (event->type() == QEvent::ActionChanged && event->action() == defaultAction() && !m_picture.isNull())
        setIcon(m_picture);
}
