#include "MdiArea.h"

#include <QPainter>

#include "platform/qt/MdiChildFrame.h"

MdiArea::MdiArea(QWidget* parent) : QMdiArea(parent) {
    setViewMode(QMdiArea::TabbedView);
    setTabsClosable(true);
    setTabsMovable(true);
    setDocumentMode(true);
}

MdiArea::~MdiArea() {
    if (m_onDestroy) m_onDestroy();
}

void MdiArea::SetBackgroundPainter(BackgroundPainter painter) {
    m_painter = std::move(painter);
    viewport()->update();
}

void MdiArea::SetDestroyHandler(std::function<void()> handler) { m_onDestroy = std::move(handler); }

MdiChildFrame* MdiArea::GetActiveChild() const {
    // The current window stays the active document while another application has the focus.
    return qobject_cast<MdiChildFrame*>(currentSubWindow());
}

void MdiArea::paintEvent(QPaintEvent* event) {
    if (!m_painter) {
        QMdiArea::paintEvent(event);
        return;
    }
    QPainter painter(viewport());
    m_painter(painter, viewport()->size());
}
