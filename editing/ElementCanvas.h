#pragma once
// The surface an element previews itself on (CTaldorElement::DrawOnDC): the
// view's painter in the window, a recorder in tests. Points are integer
// client pixels, y growing downward; figures are one-pixel outlines, never
// filled.

#include <opencv2/core.hpp>

class ElementCanvas {
public:
    virtual ~ElementCanvas() = default;
    // Solid by default; dashed for the zoom window.
    virtual void SetDashed(bool dashed) = 0;
    virtual void Line(cv::Point from, cv::Point to) = 0;
    // The frame of the rectangle with opposite corners a and b, in any order.
    virtual void Rectangle(cv::Point a, cv::Point b) = 0;
    // The ellipse inside the box from (left, top) to (right, bottom).
    virtual void Ellipse(cv::Point topLeft, cv::Point bottomRight) = 0;
    // Part of the ellipse inside the box, counter-clockwise on the screen
    // from the ray from its centre through `start` to the ray through `end`.
    virtual void Arc(cv::Point topLeft, cv::Point bottomRight, cv::Point start, cv::Point end) = 0;
};
