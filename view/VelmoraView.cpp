#include "VelmoraView.h"

#include <QPainter>
#include <QProgressBar>

#include "app/ChildFrame.h"
#include "app/ImageBridge.h"
#include "app/MainFrame.h"
#include "app/VelmoraDoc.h"

CVelmoraView::CVelmoraView(CVelmoraDoc* doc, QWidget* parent) : QWidget(parent), m_pDocument(doc) {
    // Every pixel of the client area is painted by OnDraw.
    setAttribute(Qt::WA_OpaquePaintEvent);
    SetUpPanelExchange();
}

CVelmoraView* CVelmoraView::GetView() {
    CChildFrame* child = CChildFrame::GetActiveFrame();
    return child ? child->GetActiveView() : nullptr;
}

void CVelmoraView::SetProgress(int position) const {
    if (CMainFrame* frame = AfxGetMainWnd()) frame->m_pProgressCtrl->setValue(position);
}

void CVelmoraView::OnInitialUpdate() {
    CVelmoraDoc& doc = *m_pDocument;
    doc.m_strImageName = doc.GetTitle() + "." + doc.m_strImageType;
    SetProgress(150);
    SetProgress(200);
    m_matImage = doc.m_matSource.clone();
    m_sizeImage = m_matImage.size();
    SetProgress(300);

    CentreImage(width(), height());
    m_sizeView = ScaledImageSize();
    if (CMainFrame* frame = AfxGetMainWnd()) {
        frame->SetImageSizeText(m_sizeImage.width, m_sizeImage.height, 1, doc.m_nSystemUnit);
        frame->SetZoomText(m_fZoomImage);
    }
    m_bFirstLayout = false;
    update();
}

void CVelmoraView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (m_bFirstLayout) return;
    m_sizeView = ScaledImageSize();
    update();
}

void CVelmoraView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    OnDraw(painter);
}

void CVelmoraView::OnDraw(QPainter& painter) {
    painter.fillRect(rect(), palette().window());
    m_nDisplayPadding = 0;
    m_matDisplay = m_matImage;
    const QImage picture = WrapBgrMat(m_matDisplay);
    if (!picture.isNull()) {
        // Nearest pixel, as the device stretches colour pictures.
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        const cv::Size shown = ScaledImageSize();
        painter.drawImage(QRect(m_ptImageOrigin.x, m_ptImageOrigin.y, shown.width, shown.height), picture,
                          QRect(0, 0, m_matDisplay.cols - m_nDisplayPadding, m_matDisplay.rows));
    }
    m_ptDrawOrigin = m_ptImageOrigin;
    // The progress control repaints itself at once when its value changes,
    // which it must not do inside this paint: it goes back to 0 right after.
    if (CMainFrame* frame = AfxGetMainWnd()) {
        QProgressBar* progress = frame->m_pProgressCtrl;
        QMetaObject::invokeMethod(progress, [progress] { progress->setValue(0); }, Qt::QueuedConnection);
    }
}
