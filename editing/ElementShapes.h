#pragma once
// The seven element classes and the factory that makes them from the
// document's drawing and text settings.

#include <memory>
#include <string>

#include "history/TaldorElement.h"

class VelmoraDocData;

namespace overlay {

// Line (4), zoom window (2), crop frame (3), rectangles (9, 10) and the
// rectangle selection (17). Only 4, 9 and 10 draw into an image.
class CRectangle : public CTaldorElement {
public:
    CRectangle(cv::Point p1, cv::Point p2, uint32_t fill, uint32_t line, int lineWidth, int alpha, int code,
               int originX, int originY, float zoom)
        : CTaldorElement(p1, p2, fill, line, lineWidth, alpha, code, originX, originY, zoom) {}
    std::unique_ptr<CTaldorElement> Clone() const override;
    void DrawOnDC(ElementCanvas& dc, float zoom, cv::Point origin, cv::Point offset) const override;
    void DrawIntoImage(cv::Mat& image, float scale, cv::Point offset) const override;
};

// Circles (11, 12) and the circle selection (18): centre P1, through P2.
class CCircle : public CTaldorElement {
public:
    CCircle(cv::Point p1, cv::Point p2, uint32_t fill, uint32_t line, int lineWidth, int alpha, int code,
            int originX, int originY, float zoom)
        : CTaldorElement(p1, p2, fill, line, lineWidth, alpha, code, originX, originY, zoom) {}
    std::unique_ptr<CTaldorElement> Clone() const override;
    void DrawOnDC(ElementCanvas& dc, float zoom, cv::Point origin, cv::Point offset) const override;
    // A code other than 11 and 12 draws nothing and says so.
    void DrawIntoImage(cv::Mat& image, float scale, cv::Point offset) const override;
};

// Hexagons (13, 14) and triangles (15, 16) about P1 with a corner at P2.
class CPolygon : public CTaldorElement {
public:
    CPolygon(cv::Point p1, cv::Point p2, uint32_t fill, uint32_t line, int lineWidth, int alpha, int code,
             int originX, int originY, float zoom)
        : CTaldorElement(p1, p2, fill, line, lineWidth, alpha, code, originX, originY, zoom) {}
    std::unique_ptr<CTaldorElement> Clone() const override;
    void DrawOnDC(ElementCanvas& dc, float zoom, cv::Point origin, cv::Point offset) const override;
    void DrawIntoImage(cv::Mat& image, float scale, cv::Point offset) const override;
};

// Rotatable rectangles (6, 7): centred on P1, the long axis towards P2.
class CRotateRect : public CTaldorElement {
public:
    CRotateRect(cv::Point p1, cv::Point p2, uint32_t fill, uint32_t line, int lineWidth, int alpha, int code,
                int originX, int originY, float zoom)
        : CTaldorElement(p1, p2, fill, line, lineWidth, alpha, code, originX, originY, zoom) {}
    std::unique_ptr<CTaldorElement> Clone() const override;
    void DrawOnDC(ElementCanvas& dc, float zoom, cv::Point origin, cv::Point offset) const override;
    void DrawIntoImage(cv::Mat& image, float scale, cv::Point offset) const override;
};

// Stars (19, 20): two triangles about P1.
class CStar : public CTaldorElement {
public:
    CStar(cv::Point p1, cv::Point p2, uint32_t fill, uint32_t line, int lineWidth, int alpha, int code,
          int originX, int originY, float zoom)
        : CTaldorElement(p1, p2, fill, line, lineWidth, alpha, code, originX, originY, zoom) {}
    std::unique_ptr<CTaldorElement> Clone() const override;
    void DrawOnDC(ElementCanvas& dc, float zoom, cv::Point origin, cv::Point offset) const override;
    void DrawIntoImage(cv::Mat& image, float scale, cv::Point offset) const override;
};

// The arc (5): centre P1, from P2 counter-clockwise on the screen to the
// radial through P3. It is made in stage 1; the view sets P3 and stage 2.
class CArc : public CTaldorElement {
public:
    CArc(cv::Point p1, cv::Point p2, uint32_t fill, uint32_t line, int lineWidth, int alpha, int code, int originX,
         int originY, float zoom)
        : CTaldorElement(p1, p2, fill, line, lineWidth, alpha, code, originX, originY, zoom) {}
    std::unique_ptr<CTaldorElement> Clone() const override;
    void DrawOnDC(ElementCanvas& dc, float zoom, cv::Point origin, cv::Point offset) const override;
    void DrawIntoImage(cv::Mat& image, float scale, cv::Point offset) const override;
};

// A text (8) anchored at P1. m_nAlpha holds the font style and m_nLineWidth
// the font size in pixels.
class CText : public CTaldorElement {
public:
    CText(cv::Point p1, cv::Point p2, uint32_t fill, uint32_t textColor, int fontSize, int fontStyle, int code,
          int originX, int originY, float zoom, std::string text, std::string fontName, int align, int angle);
    std::unique_ptr<CTaldorElement> Clone() const override;
    void DrawOnDC(ElementCanvas& dc, float zoom, cv::Point origin, cv::Point offset) const override;
    // Drawn at image pixel scale: the scale and the offset are not used.
    // Every pixel the text touches takes the full text colour.
    void DrawIntoImage(cv::Mat& image, float scale, cv::Point offset) const override;
};

// A new element of the code from the client points P1 and P2, with the
// document's drawing or text settings, mapped with the view's drawing origin
// and image zoom (a rectangle-class element in pattern mode with zoom 1).
// Codes without an element class are a program error: reported, no element.
std::unique_ptr<CTaldorElement> CreateElement(int code, cv::Point p1, cv::Point p2, const VelmoraDocData& doc,
                                              cv::Point drawOrigin, float imageZoom);

}  // namespace overlay
