// The view's side of the mouse tools of image mode: the gesture itself is
// EditController's; the view lends it the zoom window, the client size and
// its repaint, and paints the preview while the band is active.

#include <QPainter>

#include "QtElementCanvas.h"
#include "VelmoraView.h"

void CVelmoraView::ApplyImageZoomWindow(cv::Point a, cv::Point b) { ApplyZoomWindow(a, b); }

cv::Size CVelmoraView::ClientSize() const { return {width(), height()}; }

void CVelmoraView::InvalidateView() { update(); }

void CVelmoraView::DrawImageBand(QPainter& painter) {
    if (!m_bImagePreviewActive || !m_pImagePreview) return;
    painter.save();
    painter.setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
    QtElementCanvas canvas(painter);
    m_pImagePreview->DrawOnDC(canvas, m_fZoomImage, m_ptDrawOrigin, cv::Point(0, 0));
    painter.restore();
}
