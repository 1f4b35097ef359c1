#pragma once
// What the view keeps to show the working image, and its layout rules,
// without any window, on top of the members that the pattern renderers use
// (the size of the shown content, m_sizeView, is one member for both modes).
// Client points are pixels of the view's client area; image points are pixels
// of the working image.

#include <cstdint>

#include <opencv2/core.hpp>

#include "pattern/PatternViewState.h"

struct ImageViewState : PatternViewState {
    // The working image scaled by the zoom, each side truncated.
    cv::Size ScaledImageSize() const;
    // Puts the scaled image in the middle of a client area of the given size
    // (the origin is negative on an axis where the image is larger).
    void CentreImage(int clientWidth, int clientHeight);

    cv::Mat m_matImage;           // the working image, 8-bit blue-green-red
    // What the last paint showed. It shares the working image: the painter
    // takes rows with their own stride, so no column needs to be added.
    cv::Mat m_matDisplay;
    int32_t m_nDisplayPadding = 0;  // columns added on the right of m_matDisplay
    cv::Size m_sizeImage;         // working image width and height
    cv::Point m_ptDrawOrigin;     // origin of the content as last painted
    cv::Point m_ptImageOrigin;    // client position of the image's top-left corner
    float m_fZoomImage = 1.0f;    // screen pixels per image pixel
    bool m_bFirstLayout = true;   // until the first layout, size changes are ignored
};
