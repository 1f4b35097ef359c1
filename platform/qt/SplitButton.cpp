#include "SplitButton.h"

#include <QMenu>

SplitButton::SplitButton(QMenu* dropDown, QAction* face, bool faceFollowsChoice, QWidget* parent)
    : QToolButton(parent) {
    setMenu(dropDown);
    setPopupMode(QToolButton::MenuButtonPopup);
    SetFace(face);
    if (faceFollowsChoice)
        connect(dropDown, &QMenu::triggered, this, [this](QAction* chosen) { SetFace(chosen); });
}

void SplitButton::SetFace(QAction* face) {
    if (face == defaultAction()) return;
    setDefaultAction(face);
    setPopupMode(QToolButton::MenuButtonPopup);
    update();
}
