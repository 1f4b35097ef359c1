#pragma once
// Element previews on the view's painter: black one-pixel outlines, never
// filled, in whatever composition mode the painter is set to.

#include "editing/ElementCanvas.h"

class QPainter;

class QtElementCanvas : public ElementCanvas {
public:
    // Sets the pen and brush of painter; the caller saves and restores it.
    explicit QtElementCanvas(QPainter& painter);

    void SetDashed(bool dashed) override;
    void Line(cv::Point from, cv::Point to) override;
    void Rectangle(cv::Point a, cv::Point b) override;
    void Ellipse(cv::Point topLeft, cv::Point bottomRight) override;
    void Arc(cv::Point topLeft, cv::Point bottomRight, cv::Point start, cv::Point end) override;

private:
    QPainter& m_painter;
};
