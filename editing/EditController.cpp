/*
 * Turns client clicks and mouse moves into finished tool work. The first click starts a band, each
 * move replaces the preview element, and the finishing click hands that preview to
 * HandleLeftButtonEdit, which ends the band and runs the zoom window, crop, selection or drawing
 * step. The work uses the preview made by the last move, not the finishing click's own point. Band
 * flag, preview and arc click state belong together, and CancelImageBand resets all three.
 */
#include "EditController.h"

using overlay::CTaldorElement;

void EditController::OnImageButtonDown(int tool, cv::Point p) {
    if (!m_bImagePreviewActive) {
        m_ptImageStart = p;
        if (overlay::IsElementCode(tool)) {
            // A selection tool's click first takes away the selection there is.
            if (m_pSelection && (tool == overlay::kCodeRectSelection || tool == overlay::kCodeCircleSelection)) {
                // This click is spent on removing the selection: the band stays idle, so drawing a
                // new selection takes another click.
                m_pSelection.reset();
                InvalidateView();
            } else {
                m_bImagePreviewActive = true;
            }
        } else if (tool == overlay::kCodeText) {
            m_pImagePreview = CreateElement(overlay::kCodeText, p, cv::Point(0, 0));
            if (m_pImagePreview) HandleLeftButtonEdit(overlay::kCodeText);
        }
        return;
    }
    m_ptImageEnd = p;
    // A finishing click before the mouse moved: the gesture ends without a change.
    if (!m_pImagePreview) {
        CancelImageBand();
        InvalidateView();
        return;
    }
    // An arc's second click only flips the click state and keeps the band. From then on
    // m_ptImageEnd fixes the second point, while later moves supply the third.
    if (tool != overlay::kCodeArc) {
        HandleLeftButtonEdit(tool);
    } else if (m_nArcClickState == 1) {
        m_nArcClickState = 0;
    } else {
        m_nArcClickState = 1;
        HandleLeftButtonEdit(overlay::kCodeArc);
    }
}

void EditController::OnImageMouseMove(int tool, cv::Point p) {
    if (!m_bImagePreviewActive || !overlay::IsElementCode(tool)) return;
    if (tool != overlay::kCodeArc) {
        m_pImagePreview = CreateElement(tool, m_ptImageStart, p);
    } else if (m_nArcClickState == 1) {
        // The radius line from the first point.
        m_pImagePreview = CreateElement(tool, m_ptImageStart, p);
        if (m_pImagePreview) m_pImagePreview->m_nStage = 1;
    } else {
        // The arc from the second click's radius through the mouse.
        m_pImagePreview = CreateElement(tool, m_ptImageStart, m_ptImageEnd);
        if (m_pImagePreview) {
            m_pImagePreview->m_ptThird = p;
            m_pImagePreview->m_nStage = 2;
            // The element was mapped when it was created, before m_ptThird was set, so the image
            // coordinates are computed again with the third point in place.
            m_pImagePreview->SetImageCoords(m_ptDrawOrigin.x, m_ptDrawOrigin.y, m_fZoomImage);
        }
    }
    InvalidateView();
}

void EditController::CancelImageBand() {
    m_pImagePreview.reset();
    m_bImagePreviewActive = false;
    m_nArcClickState = 1;
}

// The preview is taken out of the band first: the work may refresh the view,
// which cancels the band.
void EditController::HandleLeftButtonEdit(int code) {
    std::unique_ptr<CTaldorElement> preview = std::move(m_pImagePreview);
    CancelImageBand();
    if (!preview) return;
    switch (code) {
    case overlay::kCodeZoomWindow:
    case overlay::kCodeCrop: FinishZoomOrCrop(code, *preview); break;
    case overlay::kCodeRectSelection:
    case overlay::kCodeCircleSelection: FinishSelection(code, *preview); break;
    case overlay::kCodeArc:
        // An arc finished before its third point was shown draws nothing.
        if (preview->m_nStage != 2) {
            InvalidateView();
            break;
        }
        [[fallthrough]];
    default:
        if (!AddElementToImage(*preview)) InvalidateView();
        break;
    }
}

void EditController::FinishZoomOrCrop(int code, CTaldorElement& preview) {
    preview.NormalizeTopLeft();
    // Mapping follows the corner swap, so that the image coordinates used for the crop have the
    // same order as the client points.
    preview.SetImageCoords(m_ptDrawOrigin.x, m_ptDrawOrigin.y, m_fZoomImage);
    // The client points clamped to the image as shown.
    const float left = static_cast<float>(m_ptImageOrigin.x), top = static_cast<float>(m_ptImageOrigin.y);
    const float right = left + static_cast<float>(m_matImage.cols) * m_fZoomImage;
    const float bottom = top + static_cast<float>(m_matImage.rows) * m_fZoomImage;
    const auto clampX = [&](int x) { return static_cast<int>(CTaldorElement::Clamp(static_cast<float>(x), left, right)); };
    const auto clampY = [&](int y) { return static_cast<int>(CTaldorElement::Clamp(static_cast<float>(y), top, bottom)); };
    m_ptImageStart = {clampX(preview.m_ptStart.x), clampY(preview.m_ptStart.y)};
    m_ptImageEnd = {clampX(preview.m_ptEnd.x), clampY(preview.m_ptEnd.y)};
    // A rectangle wholly beside the image collapses to zero width or height when clamped and is
    // ignored, as is any rectangle at a zoom of 50 or more. ApplyImageZoomWindow gets the
    // unclamped corners.
    const bool hasArea = m_ptImageEnd.x > m_ptImageStart.x && m_ptImageEnd.y > m_ptImageStart.y;
    if (hasArea && m_fZoomImage < 50.0f) {
        if (code == overlay::kCodeZoomWindow) {
            ApplyImageZoomWindow(preview.m_ptStart, preview.m_ptEnd);
        } else {
            // Image pixels, clamped to the image.
            const float w = static_cast<float>(m_matImage.cols), h = static_cast<float>(m_matImage.rows);
            // Truncation gives whole pixels: x from 90.7 to 130 in an image 100 wide becomes 90
            // and 100, a crop 10 wide starting at column 90.
            const int x1 = static_cast<int>(CTaldorElement::Clamp(preview.m_fX[0], 0.0f, w));
            const int y1 = static_cast<int>(CTaldorElement::Clamp(preview.m_fY[0], 0.0f, h));
            const int x2 = static_cast<int>(CTaldorElement::Clamp(preview.m_fX[1], 0.0f, w));
            const int y2 = static_cast<int>(CTaldorElement::Clamp(preview.m_fY[1], 0.0f, h));
            CropWorkingImage(cv::Rect(x1, y1, x2 - x1, y2 - y1), ClientSize());
        }
    }
    InvalidateView();
}

void EditController::FinishSelection(int code, const CTaldorElement& preview) {
    // A fresh element from the preview's end points replaces the selection; if none can be made,
    // the selection is left empty.
    m_pSelection = CreateElement(code, preview.m_ptStart, preview.m_ptEnd);
    if (m_pSelection) {
        if (code == overlay::kCodeRectSelection) m_pSelection->NormalizeBottomLeft();
        m_pSelection->SetImageCoords(m_ptDrawOrigin.x, m_ptDrawOrigin.y, m_fZoomImage);
    }
    InvalidateView();
}
