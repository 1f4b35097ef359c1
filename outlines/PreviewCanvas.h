#pragma once
// The surface a tool preview is drawn on (CToolDatabase::DrawPreview). The
// dialogs that show a preview implement it on their toolkit's painter.
//
// Coordinates are pixels with y growing downward. Transform calls are applied
// to coordinates before the transform already in place (as QPainter's
// translate and rotate do). Angles are degrees; a positive angle turns
// clockwise on the screen.

#include <cstdint>

class PreviewCanvas {
public:
    virtual ~PreviewCanvas() = default;

    virtual void SetPen(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha, float width) = 0;
    virtual void TranslateTransform(float dx, float dy) = 0;
    virtual void RotateTransform(float degrees) = 0;

    virtual void DrawLine(float x1, float y1, float x2, float y2) = 0;
    // The ellipse inside the rectangle at (x, y) of the given size.
    virtual void DrawEllipse(float x, float y, float width, float height) = 0;
    // The part of the ellipse inside the rectangle from startAngle over
    // sweepAngle, both measured clockwise from the positive x axis.
    virtual void DrawArc(int x, int y, int width, int height, float startAngle,
                         float sweepAngle) = 0;
};
