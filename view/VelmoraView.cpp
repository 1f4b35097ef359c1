/*
 * Lays out and paints a document's working image or its pattern sheet. OnInitialUpdate copies the
 * image and sheet size from the document, takes the settings snapshot and centres both contents;
 * until it has run, resizeEvent leaves the layout alone. Later size or content changes recompute
 * m_sizeRaster and m_sizeView and ask for a repaint, and OnDraw paints from these stored values.
 * IsPatternMode decides in nearly every step which mode's zoom, origin and tool apply.
 */
#include "VelmoraView.h"
#include "ViewFrame.h"

#include <QPainter>

#include <opencv2/imgproc.hpp>

#include "PreferenceChoice.h"
#include "windowmodel/ZoomMath.h"
#include "resources/ImageBridge.h"
#include "windowmodel/ResourceTables.h"
#include "document/VelmoraDoc.h"
#include "pattern/PatternRenderer.h"
#include "platform/qt/CommandTable.h"
#include "platform/core/TruncatedInt.h"

CVelmoraView::CVelmoraView(CVelmoraDoc* doc, QWidget* parent) : QWidget(parent), m_pDocument(doc) {
    // Every pixel of the client area is painted by OnDraw.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The cursor pane follows the mouse without a button pressed; Esc needs the keys.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    // The flag arrays start all zero, so the flag matching the initial tool of each mode is set
    // here.
    m_bImageTool[kToolNormal] = 1;
    m_bPatternTool[kToolNormal] = 1;
    // The unit is not known yet: OnInitialUpdate computes the factor again.
    m_fDpiFactor = ComputeDpiFactor(logicalDpiX(), logicalDpiY(), 1);
    RegisterCommands();
    SetUpPanelExchange();
}

CVelmoraView::~CVelmoraView() = default;

CVelmoraView* CVelmoraView::GetView() {
    const ActiveViewFinder* finder = ActiveViewFinder::Get();
    // The cast also turns a target of another class into null, so one null check covers both
    // cases.
    return finder ? dynamic_cast<CVelmoraView*>(finder->GetActivePanelTarget()) : nullptr;
}

// Each command is registered, with its enabling, in the file of its handler.
void CVelmoraView::RegisterCommands() {
    RegisterZoomCommands();
    RegisterPatternCommands();
    RegisterSaveCommands();
    RegisterReportCommands();
    RegisterReportFileCommands();
    RegisterEditingCommands();
    RegisterViewCommands();
    RegisterPreferenceCommands();
    RegisterProjectCommands();
}

// A view without a document counts as being in image mode.
bool CVelmoraView::IsPatternMode() const { return m_pDocument && m_pDocument->m_bPatternMode != 0; }

// Returns a reference, so an assignment changes the zoom of the current mode. Fetch it again after
// a mode switch, or the other mode's value is changed.
float& CVelmoraView::CurrentZoom() { return IsPatternMode() ? m_fZoomPattern : m_fZoomImage; }

cv::Point& CVelmoraView::CurrentOrigin() { return IsPatternMode() ? m_ptPatternOrigin : m_ptImageOrigin; }

int CVelmoraView::CurrentTool() const { return IsPatternMode() ? m_nPatternTool : m_nImageTool; }

// The pattern's size is the stored m_sizeRaster, which must therefore be recomputed whenever the
// zoom, sheet or factor changes; the image's size is asked for on each call.
cv::Rect CVelmoraView::ContentRect() const {
    if (IsPatternMode()) return {m_ptPatternOrigin, m_sizeRaster};
    return {m_ptImageOrigin, ScaledImageSize()};
}

// m_fDpiFactor turns sheet lengths into pixels: a sheet 200 units wide at a factor of 4 is 800
// pixels wide.
cv::Size2f CVelmoraView::ContentSizeAt1() const {
    if (IsPatternMode()) return {m_fSheetWidth * m_fDpiFactor, m_fSheetHeight * m_fDpiFactor};
    return {static_cast<float>(m_sizeImage.width), static_cast<float>(m_sizeImage.height)};
}

void CVelmoraView::SetProgress(int position) const {
    if (ViewFrame* frame = ViewFrame::Get()) frame->SetProgressPos(position);
}

void CVelmoraView::ShowZoom(float zoom) const {
    if (ViewFrame* frame = ViewFrame::Get()) frame->SetZoomText(zoom);
}

// The view keeps the sheet in the unit of its snapshot, which is the
// document's until the preferences change the document's unit; it stays so
// until the next generation, since the shown pattern was made in it.
void CVelmoraView::ShowSheetSize() const {
    ViewFrame* frame = ViewFrame::Get();
    if (!frame) return;
    // Falls back on unit 1 without a document, as the constructor does for the factor.
    const int32_t unit = m_pDocument ? m_pDocument->m_nSystemUnit : 1;
    frame->SetImageSizeText(TruncatedInt(preference_choice::LengthInUnit(m_fSheetWidth, m_snap.m_nUnit, unit)),
                            TruncatedInt(preference_choice::LengthInUnit(m_fSheetHeight, m_snap.m_nUnit, unit)), 0,
                            unit);
}

// Needs a document, which is used without a check. The sheet size and the factor must be in place
// before the raster size is computed from them.
void CVelmoraView::OnInitialUpdate() {
    CVelmoraDoc& doc = *m_pDocument;
    doc.m_strImageName = doc.GetTitle() + "." + doc.m_strImageType;
    SetProgress(150);
    SetProgress(200);
    // A deep copy: edits of the working image leave the document's source image as it was.
    m_matImage = doc.m_matSource.clone();
    m_sizeImage = m_matImage.size();
    SetProgress(300);

    m_fSheetHeight = doc.m_Perf.m_template.m_fSheetHeight;
    m_fSheetWidth = doc.m_Perf.m_template.m_fSheetWidth;
    m_snap.Take(SnapshotOccasion::firstShowing, doc.m_Perf);
    m_fDpiFactor = ComputeDpiFactor(logicalDpiX(), logicalDpiY(), doc.m_nSystemUnit);

    const int W = width(), H = height();
    CentreImage(W, H);
    m_sizeRaster = zoom::PatternRasterSize(m_fSheetWidth, m_fSheetHeight, m_fDpiFactor, m_fZoomPattern);
    // Negative when the sheet is larger than the window: a raster 1000 wide in a window 800 wide
    // starts at -100, so equal parts are cut off on both sides.
    m_ptPatternOrigin = {(W - m_sizeRaster.width) / 2, (H - m_sizeRaster.height) / 2};
    if (IsPatternMode()) {
        m_sizeView = m_sizeRaster;
        ShowZoom(m_fZoomPattern);
    } else {
        m_sizeView = ScaledImageSize();
        if (ViewFrame* frame = ViewFrame::Get())
            frame->SetImageSizeText(m_sizeImage.width, m_sizeImage.height, 1, doc.m_nSystemUnit);
        ShowZoom(m_fZoomImage);
    }
    // From here on resizeEvent does its work.
    m_bFirstLayout = false;
    update();
}

void CVelmoraView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The image and sheet sizes are not known before the first layout.
    if (m_bFirstLayout) return;
    if (IsPatternMode()) {
        m_sizeRaster = zoom::PatternRasterSize(m_fSheetWidth, m_fSheetHeight, m_fDpiFactor, m_fZoomPattern);
        m_sizeView = m_sizeRaster;
        // The raster covers just the visible part of the sheet, so a new window size needs a new
        // raster even at the same zoom. The origin stays.
        GenerateRasterImage(m_fZoomPattern);
    } else {
        m_sizeView = ScaledImageSize();
    }
    update();
}

void CVelmoraView::RefreshAfterImageChange() {
    // Done first, since a band under way was drawn over the old content.
    CancelRubberBand();
    ViewFrame* frame = ViewFrame::Get();
    const int unit = m_pDocument ? m_pDocument->m_nSystemUnit : 1;
    if (IsPatternMode()) {
        m_sizeRaster = zoom::PatternRasterSize(m_fSheetWidth, m_fSheetHeight, m_fDpiFactor, m_fZoomPattern);
        // DrawPattern takes the sheet outline from m_sizeView, so it must follow m_sizeRaster.
        m_sizeView = m_sizeRaster;
        GenerateRasterImage(m_fZoomPattern);
        ShowSheetSize();
        if (frame) frame->SetZoomText(m_fZoomPattern);
    } else {
        m_sizeImage = m_matImage.size();
        // Comes before the depth is reported: an 8-bit grey image then counts as 3 bytes x 8 = 24
        // bits per pixel.
        if (m_matImage.channels() == 1) cv::cvtColor(m_matImage, m_matImage, cv::COLOR_GRAY2BGR);
        if (m_pDocument) m_pDocument->m_nBitsPerPixel = static_cast<int32_t>(m_matImage.elemSize() * 8);
        m_sizeView = ScaledImageSize();
        if (frame) {
            frame->SetImageSizeText(m_sizeImage.width, m_sizeImage.height, 1, unit);
            frame->SetZoomText(m_fZoomImage);
        }
    }
    update();
}

void CVelmoraView::UpdateToolButtons() {
    ViewFrame* frame = ViewFrame::Get();
    if (!frame) return;
    const auto& flags = IsPatternMode() ? m_bPatternTool : m_bImageTool;
    const std::pair<int, int> buttons[] = {{res::ID_VIEW_NORMAL, kToolNormal},
                                           {res::ID_VIEW_PAN, kToolPan},
                                           {res::ID_VIEW_ZOOMWINDOW, kToolZoomWindow}};
    // With a drawing or selection tool active, all three flags are 0 and no button stays checked.
    for (const auto& [id, tool] : buttons) {
        QAction* action = frame->GetCommands().Action(id);
        action->setCheckable(true);
        action->setChecked(flags[static_cast<size_t>(tool)] != 0);
    }
    UpdateDrawingPageButtons();
}

void CVelmoraView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    OnDraw(painter);
}

void CVelmoraView::OnDraw(QPainter& painter) {
    // Qt does not erase an opaque widget before painting, so without this fill old pixels would
    // remain around the content.
    painter.fillRect(rect(), palette().window());
    // Nearest pixel, as the device stretches colour pictures.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    if (IsPatternMode())
        DrawPattern(painter);
    else
        DrawImage(painter);
    // Comes after the content, because the band inverts the pixels already painted.
    DrawBand(painter);
    // The progress control repaints itself at once when its value changes,
    // which it must not do inside this paint: it goes back to 0 right after.
    if (ViewFrame* frame = ViewFrame::Get()) frame->ResetProgress();
}

void CVelmoraView::DrawImage(QPainter& painter) {
    m_nDisplayPadding = 0;
    // Shares the pixels of m_matImage; nothing is copied.
    m_matDisplay = m_matImage;
    const QImage picture = WrapBgrMat(m_matDisplay);
    if (!picture.isNull()) {
        const cv::Size shown = ScaledImageSize();
        // Stretches the whole image to its zoomed size. The padding is 0 here, so no column is
        // left out.
        painter.drawImage(QRect(m_ptImageOrigin.x, m_ptImageOrigin.y, shown.width, shown.height), picture,
                          QRect(0, 0, m_matDisplay.cols - m_nDisplayPadding, m_matDisplay.rows));
    }
    m_ptDrawOrigin = m_ptImageOrigin;
    DrawSelection(painter);
}

// The raster holds the visible part of the sheet only, so it goes where that
// part begins; the outlines are drawn from the origin, which may lie outside.
void CVelmoraView::DrawPattern(QPainter& painter) {
    // An origin of (-120, 40) puts the raster at (0, 40).
    m_ptRasterDest = {std::max(0, m_ptPatternOrigin.x), std::max(0, m_ptPatternOrigin.y)};
    // Without a four-channel raster the outlines below are still drawn.
    if (!m_matRaster.empty() && m_matRaster.type() == CV_8UC4) {
        // Wraps the raster's memory without copying it, so m_matRaster must stay unchanged until
        // the picture is drawn.
        const QImage raster(m_matRaster.data, m_matRaster.cols, m_matRaster.rows,
                            static_cast<qsizetype>(m_matRaster.step), QImage::Format_RGB32);
        painter.drawImage(QPoint(m_ptRasterDest.x, m_ptRasterDest.y), raster);
    }
    m_ptDrawOrigin = m_ptPatternOrigin;

    painter.setRenderHint(QPainter::Antialiasing, false);
    // A pen of width 0 is one pixel wide at any scale.
    painter.setPen(QPen(QColor(0, 0, 0, 250), 0));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRect(m_ptPatternOrigin.x, m_ptPatternOrigin.y, m_sizeView.width, m_sizeView.height));
    // Pixels per sheet unit at the current zoom. With a factor of 4 and a zoom of 0.5, f is 2:
    // borders of 10 on the left and 15 on the right move the inner frame 20 pixels in and make it
    // 50 narrower than the sheet.
    const float f = m_fDpiFactor * m_fZoomPattern;
    // The borders come from the snapshot, in the same unit as the view's sheet size, so later
    // changes to the document's settings do not move the frame.
    const SettingsSnapshot& s = m_snap;
    painter.drawRect(QRectF(static_cast<float>(m_ptPatternOrigin.x) + s.m_fBorderLeft * f,
                            static_cast<float>(m_ptPatternOrigin.y) + s.m_fBorderTop * f,
                            static_cast<float>(m_sizeView.width) - (s.m_fBorderRight + s.m_fBorderLeft) * f,
                            static_cast<float>(m_sizeView.height) - (s.m_fBorderBottom + s.m_fBorderTop) * f));
}

// The band of the current mode, inverting what lies under it.
void CVelmoraView::DrawBand(QPainter& painter) {
    if (!IsPatternMode()) {
        DrawImageBand(painter);
        return;
    }
    if (!m_bPatternPreviewActive) return;
    const cv::Point start = m_ptPatternStart;
    // Saved and restored so that the inverting mode does not affect later painting.
    painter.save();
    painter.setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
    // Black is what makes this mode invert: its complement is all ones, and XOR with that flips
    // each colour bit beneath the dashes.
    painter.setPen(QPen(Qt::black, 0, Qt::DashLine));
    painter.setBrush(Qt::NoBrush);
    // Normalized because the mouse may be left of or above the start point.
    painter.drawRect(QRect(QPoint(start.x, start.y), QPoint(m_ptMouse.x, m_ptMouse.y)).normalized());
    painter.restore();
}
