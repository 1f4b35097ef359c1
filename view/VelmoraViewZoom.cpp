// Tools, zoom and pan of the view, with their commands.

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

#include "VelmoraView.h"
#include "ViewFrame.h"
#include "windowmodel/ZoomMath.h"
#include "document/VelmoraDoc.h"
#include "platform/core/TruncatedInt.h"
#include "resources/Artwork.h"
#include "windowmodel/ResourceTables.h"

namespace {

constexpr int kWheelNotch = 120;  // angle units of one notch of a mouse wheel

cv::Point ClientPoint(const QPointF& position) { return {position.toPoint().x(), position.toPoint().y()}; }

QCursor CursorOf(ViewCursor cursor) {
    switch (cursor) {
    case ViewCursor::pan: return artwork::PanCursor();
    case ViewCursor::zoomWindow: return artwork::ZoomWindowCursor();
    case ViewCursor::arrow: break;
    }
    return Qt::ArrowCursor;
}

}  // namespace

void CVelmoraView::RegisterZoomCommands() {
    const std::pair<int, int> tools[] = {{res::ID_VIEW_NORMAL, kToolNormal},
                                         {res::ID_VIEW_PAN, kToolPan},
                                         {res::ID_VIEW_ZOOMWINDOW, kToolZoomWindow}};
    // The handlers outlive this loop, so each takes its own copy of the tool code. They ask for
    // the mode when they run, so one button serves both the image and the pattern.
    for (const auto& [id, tool] : tools) {
        OnCommand(id, [this, tool = tool] { SelectTool(tool); });
        OnUpdate(id, [this, tool = tool](CmdUI& ui) {
            ui.SetCheck((IsPatternMode() ? m_bPatternTool : m_bImageTool)[tool] ? 1 : 0);
        });
    }
    OnCommand(res::ID_VIEW_ACTUAL_PIXEL, [this] { OnViewActualPixel(); });
    OnCommand(res::ID_VIEW_FIT_ON_SCREEN, [this] { OnViewFitOnScreen(); });
    OnCommand(res::ID_VIEW_ZOOM_IN, [this] { OnViewZoomIn(); });
    OnCommand(res::ID_VIEW_ZOOM_OUT, [this] { OnViewZoomOut(); });
    // The drop-down button itself: its menu carries the presets.
    OnCommand(res::ID_ZOOM_OPTION, [] {});
    for (const zoom::Preset& preset : zoom::Presets())
        OnCommand(preset.id, [this, id = preset.id] { OnZoomPreset(id); });
}

// Each mode keeps its own tool: one flag per tool code plus the code in use. The old flag is found
// through that code, so it has to be cleared before the code is overwritten, or two tools would
// show as checked. A code out of range changes nothing, not even a pending rubber band.
void CVelmoraView::SelectTool(int tool) {
    if (tool < 0 || tool >= kToolCount) return;
    CancelRubberBand();
    auto& flags = IsPatternMode() ? m_bPatternTool : m_bImageTool;
    int32_t& current = IsPatternMode() ? m_nPatternTool : m_nImageTool;
    flags[static_cast<size_t>(current)] = 0;
    flags[static_cast<size_t>(tool)] = 1;
    current = tool;
    UpdateToolButtons();
}

void CVelmoraView::CancelRubberBand() {
    // Without a band on either side there is nothing to erase, so no repaint is asked for.
    if (!m_bImagePreviewActive && !m_bPatternPreviewActive) return;
    CancelImageBand();
    m_bPatternPreviewActive = false;
    update();
}

// Leaves the origin alone: a caller that wants the content elsewhere moves the origin first,
// because pattern mode renders at once. A zoom that does not fit is dropped without a message,
// though the rubber band is gone by then.
void CVelmoraView::SetZoom(float zoom) {
    CancelRubberBand();
    if (!ZoomFits(zoom)) return;
    if (IsPatternMode()) {
        ApplyPatternZoom(zoom);
        return;
    }
    m_fZoomImage = zoom;
    m_sizeView = ScaledImageSize();
    ShowZoom(zoom);
    update();
}

// A zoom whose content size would leave the pixel range is not made.
bool CVelmoraView::ZoomFits(float zoom) const {
    const cv::Size2f content = ContentSizeAt1();
    return zoom::FitsAtZoom(content.width, content.height, zoom);
}

// The sheet at a new zoom: the tools are scaled to the new display scale and
// the visible part is rendered again.
void CVelmoraView::ApplyPatternZoom(float zoom) {
    // The zoom and sizes are stored before the tools are scaled and the sheet rendered. The caller
    // has already checked the zoom with ZoomFits and set the origin.
    m_fZoomPattern = zoom;
    m_sizeRaster = zoom::PatternRasterSize(m_fSheetWidth, m_fSheetHeight, m_fDpiFactor, zoom);
    m_sizeView = m_sizeRaster;
    ScaleWorkingTools(zoom * m_fDpiFactor);
    GenerateRasterImage(zoom);
    update();
    ShowZoom(m_fZoomPattern);
}

void CVelmoraView::OnViewActualPixel() {
    CancelRubberBand();
    const cv::Size2f content = ContentSizeAt1();
    CurrentZoom() = 1.0f;
    // The origin comes before SetZoom, which does not move it and, for a pattern, renders straight
    // away.
    CurrentOrigin() = zoom::CentredOriginAt1(content.width, content.height, width(), height());
    SetZoom(1.0f);
}

// A content or client area without size has no zoom that fits. The picture
// fills the view; the sheet keeps its outline and a margin inside it.
void CVelmoraView::OnViewFitOnScreen() {
    CancelRubberBand();
    const cv::Size2f content = ContentSizeAt1();
    const int W = width(), H = height();
    // Written as a negated "greater than" so that a NaN side is turned away too; a plain "<= 0"
    // would let it through.
    if (!(content.width > 0.0f && content.height > 0.0f) || W <= 0 || H <= 0) return;
    if (IsPatternMode()) {
        const float z = zoom::FitSheetZoom(content.width, content.height, W, H);
        m_fZoomPattern = z;
        m_sizeView = zoom::Scaled(static_cast<float>(PixelCoordinate(content.width)),
                                  static_cast<float>(PixelCoordinate(content.height)), z);
        m_sizeRaster = m_sizeView;
        // Centring needs the size at the new zoom, so m_sizeView is computed first; SetZoom then
        // renders the sheet at this origin.
        m_ptPatternOrigin = zoom::CentredSheetOrigin(m_sizeView, W, H);
        SetZoom(z);
        return;
    }
    const float z = zoom::FitZoom(content.width, content.height, W, H);
    m_fZoomImage = z;
    m_sizeView = zoom::Scaled(content.width, content.height, z);
    m_ptImageOrigin = zoom::CentredOrigin(m_sizeView, W, H);
    ShowZoom(z);
    update();
}

void CVelmoraView::OnViewZoomIn() {
    CancelRubberBand();
    SetZoom(zoom::ZoomIn(CurrentZoom()));
}

void CVelmoraView::OnViewZoomOut() {
    CancelRubberBand();
    SetZoom(zoom::ZoomOut(CurrentZoom()));
}

void CVelmoraView::OnZoomPreset(int id) {
    if (const std::optional<float> factor = zoom::PresetFactor(id)) SetZoom(*factor);
}

// Turns are added up until they make whole notches, so a device that sends small angles still
// zooms. With three events of 50 the sum goes 50, 100, 150: the third gives one notch and leaves
// 30. Division truncates toward zero, so -150 likewise gives -1 and leaves -30.
void CVelmoraView::wheelEvent(QWheelEvent* event) {
    event->accept();
    m_nWheelRemainder += event->angleDelta().y();
    const int notches = m_nWheelRemainder / kWheelNotch;
    m_nWheelRemainder %= kWheelNotch;
    if (notches == 0) return;
    const cv::Point p = ClientPoint(event->position());
    if (IsPatternMode()) {
        // Only the normal pointer zooms by wheel. The notches were already taken from the
        // remainder, so turning under another tool is not made up for later.
        if (m_nPatternTool != kToolNormal) return;
    } else if (m_nImageTool != kToolNormal) {
        ShowZoom(m_fZoomImage);
        return;
    }
    const int direction = notches > 0 ? 1 : -1;
    // Counts toward the sign of the turn: -2 notches run n = 0 and -1. Each step starts from the
    // zoom and origin the previous one stored; when a step is refused, the earlier ones stay.
    for (int n = 0; n != notches; n += direction) {
        const std::optional<zoom::ZoomAndOrigin> step = zoom::WheelStep(CurrentZoom(), CurrentOrigin(), p, direction);
        if (!step || !ZoomFits(step->zoom)) return;
        if (IsPatternMode()) {
            m_ptPatternOrigin = step->origin;
            SetZoom(step->zoom);
        } else {
            m_fZoomImage = step->zoom;
            m_sizeView = ScaledImageSize();
            m_ptImageOrigin = step->origin;
            ShowZoom(step->zoom);
            update();
        }
    }
}

// A press stores the anchors that PanTo measures from: the origin at that moment and the point
// pressed. On the sheet, a zoom window takes two clicks, the first starting the band and the
// second applying it; image clicks go on to OnImageButtonDown.
void CVelmoraView::mousePressEvent(QMouseEvent* event) {
    const cv::Point p = ClientPoint(event->position());
    const bool pattern = IsPatternMode();
    if (event->button() == Qt::MiddleButton) {
        // A middle-button pan needs the normal pointer.
        if (CurrentTool() == kToolNormal) {
            (pattern ? m_ptPatternPanOrigin : m_ptImagePanOrigin) = CurrentOrigin();
            (pattern ? m_ptPatternStart : m_ptImageStart) = p;
        }
        return;
    }
    if (event->button() != Qt::LeftButton) return;
    const int tool = CurrentTool();
    if (!pattern) {
        if (tool == kToolPan) {
            m_ptImagePanOrigin = m_ptImageOrigin;
            m_ptImageStart = p;
        }
        OnImageButtonDown(tool, p);
        return;
    }
    if (tool == kToolPan) {
        m_ptPatternPanOrigin = m_ptPatternOrigin;
        m_ptPatternStart = p;
    }
    if (m_bPatternPreviewActive) {
        // This click finishes the zoom window.
        m_ptPatternEnd = p;
        // Cleared first, so the band is no longer active while the zoom is applied. The update
        // below erases it even when ApplyZoomWindow turns the rectangle down.
        m_bPatternPreviewActive = false;
        ApplyZoomWindow(m_ptPatternStart, p);
        update();
    } else {
        m_ptPatternStart = p;
        m_ptMouse = p;
        m_bPatternPreviewActive = tool == kToolZoomWindow;
    }
}

void CVelmoraView::mouseMoveEvent(QMouseEvent* event) {
    const cv::Point p = ClientPoint(event->position());
    ShowCursorOfTool();
    if (ViewFrame* frame = ViewFrame::Get()) frame->SetCursorPosText(p.x, p.y);
    m_ptMouse = p;
    const int tool = CurrentTool();
    const bool panning = ((event->buttons() & Qt::LeftButton) && tool == kToolPan) ||
                         ((event->buttons() & Qt::MiddleButton) && tool == kToolNormal);
    if (panning) PanTo(p, IsPatternMode());
    if (IsPatternMode()) {
        // Without a band the pointer changes nothing on the sheet, so a plain move costs no
        // repaint.
        if (m_bPatternPreviewActive) update();
    } else {
        OnImageMouseMove(m_nImageTool, p);
    }
}

// The origin is worked out from the press, not from the last move, so no error builds up. With the
// origin at (10, 20), a press at (100, 100) and the pointer now at (130, 90), it becomes (40, 10).
// The sheet is rendered again because its raster depends on the origin.
void CVelmoraView::PanTo(cv::Point point, bool patternMode) {
    if (patternMode) {
        m_ptPatternEnd = point;
        m_ptPatternOrigin = m_ptPatternPanOrigin + (point - m_ptPatternStart);
        GenerateRasterImage(m_fZoomPattern);
    } else {
        m_ptImageEnd = point;
        m_ptImageOrigin = m_ptImagePanOrigin + (point - m_ptImageStart);
    }
    update();
}

// The rectangle between the two client points, clamped to the shown content,
// fills the window.
void CVelmoraView::ApplyZoomWindow(cv::Point a, cv::Point b) {
    const bool pattern = IsPatternMode();
    const cv::Rect rect = zoom::ClampedRect(a, b, ContentRect());
    m_rcZoomRect = rect;
    (pattern ? m_ptPatternStart : m_ptImageStart) = rect.tl();
    (pattern ? m_ptPatternEnd : m_ptImageEnd) = rect.br();
    const std::optional<zoom::ZoomAndOrigin> result =
        zoom::ZoomWindow(CurrentZoom(), CurrentOrigin(), rect, width(), height(), !pattern);
    // On refusal the zoom and origin stay as they were, while the stored corners already hold the
    // clamped rectangle.
    if (!result || !ZoomFits(result->zoom)) return;
    CurrentOrigin() = result->origin;
    if (pattern) {
        ApplyPatternZoom(result->zoom);
        return;
    }
    m_fZoomImage = result->zoom;
    m_sizeView = ScaledImageSize();
    ShowZoom(m_fZoomImage);
    update();
}

// The mode is set on the frame before the cursor is asked for, since the frame answers for its
// current view mode.
void CVelmoraView::ShowCursorOfTool() {
    ViewFrame* frame = ViewFrame::Get();
    if (!frame) return;
    switch (CurrentTool()) {
    case kToolNormal: frame->SetNormalViewMode(); break;
    case kToolPan: frame->SetPanViewMode(); break;
    default: frame->SetZoomWindowViewMode(); break;
    }
    setCursor(CursorOf(frame->OnSetCursor()));
}

void CVelmoraView::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        if (IsPatternMode() ? m_bPatternPreviewActive : m_bImagePreviewActive) CancelRubberBand();
        SelectTool(kToolNormal);
        if (ViewFrame* frame = ViewFrame::Get()) {
            frame->SetNormalViewMode();
            setCursor(CursorOf(frame->OnSetCursor()));
        }
    }
    // Every key goes on to the base class, Escape included.
    QWidget::keyPressEvent(event);
}
