/*
 * Builds a status bar from framed panes, each a QFrame with a label and perhaps a control in its
 * layout. SetIndicators makes the panes afresh, SetPaneInfo then fixes their widths, and the text
 * and control calls find a pane by index; an index out of range is ignored or answered with a
 * neutral value. FitPaneToText widens a pane for its text after either the width or the text was
 * set.
 */
#include "IndicatorBar.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>

IndicatorBar::IndicatorBar(QWidget* parent) : QStatusBar(parent) {
    setSizeGripEnabled(true);
}

QString IndicatorBar::IdleMessage() { return QStringLiteral("Ready"); }

void IndicatorBar::SetIndicators(const std::vector<int>& indicators) {
    // Deleting a frame also deletes its label and a control put in it, so pointers got from
    // GetPaneControl end here.
    for (Pane& pane : m_panes) delete pane.frame;
    m_panes.clear();
    for (int indicator : indicators) {
        Pane pane;
        pane.indicator = indicator;
        pane.frame = new QFrame(this);
        pane.frame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        auto* layout = new QHBoxLayout(pane.frame);
        layout->setContentsMargins(2, 0, 2, 0);
        pane.label = new QLabel(pane.frame);
        pane.label->setTextFormat(Qt::PlainText);
        layout->addWidget(pane.label);
        if (indicator == 0) {
            pane.label->setText(IdleMessage());
            addPermanentWidget(pane.frame, 1);
        } else {
            addPermanentWidget(pane.frame, 0);
        }
        m_panes.push_back(pane);
    }
}

void IndicatorBar::SetPaneInfo(int index, int indicator, int width) {
    Pane* pane = PaneAt(index);
    if (!pane) return;
    pane->indicator = indicator;
    // The message pane keeps its stretch; a fixed width would stop it filling the bar.
    if (indicator == 0) return;
    pane->frame->setFixedWidth(width);
    FitPaneToText(*pane);
}

IndicatorBar::Pane* IndicatorBar::PaneAt(int index) {
    return index >= 0 && index < GetCount() ? &m_panes[static_cast<size_t>(index)] : nullptr;
}

const IndicatorBar::Pane* IndicatorBar::PaneAt(int index) const {
    return index >= 0 && index < GetCount() ? &m_panes[static_cast<size_t>(index)] : nullptr;
}

int IndicatorBar::GetItemID(int index) const {
    const Pane* pane = PaneAt(index);
    return pane ? pane->indicator : -1;
}

int IndicatorBar::CommandToIndex(int indicator) const {
    for (int i = 0; i < GetCount(); ++i)
        if (m_panes[static_cast<size_t>(i)].indicator == indicator) return i;
    return -1;
}

int IndicatorBar::GetPaneWidth(int index) const {
    const Pane* pane = PaneAt(index);
    return pane ? pane->frame->width() : 0;
}

void IndicatorBar::SetPaneText(int index, const QString& text) {
    Pane* pane = PaneAt(index);
    if (!pane || pane->label->text() == text) return;
    pane->label->setText(text);
    FitPaneToText(*pane);
}

// A pane of a fixed width only grows, so that texts of changing length (the
// cursor position) do not make the bar jump.
void IndicatorBar::FitPaneToText(Pane& pane) {
    if (pane.indicator == 0 || pane.control) return;
    const QMargins margins = pane.frame->layout()->contentsMargins();
    // A text 60 pixels wide in a label without margin, with side margins of 2 and a frame 1 wide,
    // needs 60 + 2 + 2 + 2 = 66 pixels.
    const int needed = pane.label->fontMetrics().horizontalAdvance(pane.label->text()) + 2 * pane.label->margin() +
                       margins.left() + margins.right() + 2 * pane.frame->frameWidth();
    // setFixedWidth sets the maximum too, so a maximum still at QWIDGETSIZE_MAX marks a pane that
    // was given no width and is sized by the layout.
    if (pane.frame->maximumWidth() != QWIDGETSIZE_MAX && needed > pane.frame->maximumWidth())
        pane.frame->setFixedWidth(needed);
}

QString IndicatorBar::GetPaneText(int index) const {
    const Pane* pane = PaneAt(index);
    return pane ? pane->label->text() : QString();
}

void IndicatorBar::SetPaneControl(int index, QWidget* control) {
    Pane* pane = PaneAt(index);
    if (!pane) return;
    // The label is hidden, not deleted: SetPaneText and GetPaneText go on using it.
    pane->label->hide();
    control->setParent(pane->frame);
    pane->frame->layout()->addWidget(control);
    // setParent hides a widget, so it has to be shown again.
    control->show();
    pane->control = control;
}

QWidget* IndicatorBar::GetPaneControl(int index) const {
    const Pane* pane = PaneAt(index);
    return pane ? pane->control : nullptr;
}
