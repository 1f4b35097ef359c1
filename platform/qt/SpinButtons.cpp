/*
 * Stacks two arrow buttons without a gap and turns their clicks into one Stepped signal, true for
 * up, holding no value itself.
 */
#include "SpinButtons.h"

#include <QToolButton>
#include <QVBoxLayout>

namespace {

QToolButton* Arrow(Qt::ArrowType type) {
    auto* button = new QToolButton;
    button->setArrowType(type);
    // While an arrow is held down Qt repeats its clicked signal, so Stepped is emitted repeatedly
    // too.
    button->setAutoRepeat(true);
    button->setFixedSize(16, 11);
    return button;
}

}  // namespace

SpinButtons::SpinButtons(QWidget* parent)
    : QWidget(parent), m_pUp(Arrow(Qt::UpArrow)), m_pDown(Arrow(Qt::DownArrow)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_pUp);
    layout->addWidget(m_pDown);
    connect(m_pUp, &QToolButton::clicked, this, [this] { emit Stepped(true); });
    connect(m_pDown, &QToolButton::clicked, this, [this] { emit Stepped(false); });
}
