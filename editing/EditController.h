#pragma once
// The mouse tools of image mode as a gesture, without a window: the view
// feeds it client points from its mouse and key events and paints the
// preview element while the band is active.
//
// A gesture is idle or drawing (band active). The first click with a band
// tool (zoom window, crop, the drawing elements, the two selections) starts
// the band; moves rebuild the preview from the first point to the mouse; the
// finishing click (the second, the third for an arc) does the tool's work:
// zoom window, crop, selection, or an element burnt into the working image
// and recorded. The text tool places its text at once. The preview exists
// only while the band is active.

#include <cstdint>
#include <memory>

#include "ImageEditor.h"

class EditController : public ImageEditor {
public:
    // The left button went down at client point p while tool is the image
    // mode's tool. The pan tool is the view's own business.
    void OnImageButtonDown(int tool, cv::Point p);
    // The mouse moved to client point p.
    void OnImageMouseMove(int tool, cv::Point p);
    // Ends the band without doing anything: no preview is left, and the
    // next arc starts with its first click again.
    void CancelImageBand();
    // The work of a finishing click for code, on the preview element.
    void HandleLeftButtonEdit(int code);

    // The band of image mode is active (a gesture is being drawn).
    bool m_bImagePreviewActive = false;
    // Client points: the first click (also where a pan began) and the
    // finishing click (for an arc, its second click).
    cv::Point m_ptImageStart, m_ptImageEnd;
    // 1 before the second click of an arc, 0 between its second and third click.
    int32_t m_nArcClickState = 1;
    // The shape being drawn, client and image coordinates.
    std::unique_ptr<overlay::CTaldorElement> m_pImagePreview;

protected:
    // The zoom window of image mode over the client rectangle a..b (ordered).
    virtual void ApplyImageZoomWindow(cv::Point a, cv::Point b) = 0;
    // Width and height of the client area, pixels.
    virtual cv::Size ClientSize() const = 0;
    // The view is to be painted again (band, preview or selection changed).
    virtual void InvalidateView() = 0;

private:
    void FinishZoomOrCrop(int code, overlay::CTaldorElement& preview);
    void FinishSelection(int code, const overlay::CTaldorElement& preview);
};
