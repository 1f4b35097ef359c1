#pragma once
// Overlay elements: the lines, arcs, rectangles, circles, polygons, stars,
// texts, crop frames, zoom windows and selections that the user draws over the
// working image. An element keeps its defining points in client space (pixels
// of the view's window) and its geometry in image space (pixels of the working
// image): a client point c is the image point (c - origin) / zoom.
//
// Angles are degrees counter-clockwise as seen on the screen: 0 points right,
// 90 up (decreasing y), 180 left, 270 down.
//
// Elements are owned through unique_ptr by whoever holds them (the view's
// preview and selection, history records) and never written to a file.

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include <opencv2/core.hpp>

class ElementCanvas;

namespace overlay {

// Tool and element codes: the same number names the view's active tool, the
// element it draws and the element of a drawing record. In each
// outlined/solid pair the lower code draws the outline only.
enum ElementCode : int {
    kCodeNormal = 0,
    kCodePan = 1,
    kCodeZoomWindow = 2,
    kCodeCrop = 3,
    kCodeLine = 4,
    kCodeArc = 5,
    kCodeRotateRect = 6,
    kCodeRotateRectSolid = 7,
    kCodeText = 8,
    kCodeRectangle = 9,
    kCodeRectangleSolid = 10,
    kCodeCircle = 11,
    kCodeCircleSolid = 12,
    kCodeHexagon = 13,
    kCodeHexagonSolid = 14,
    kCodeTriangle = 15,
    kCodeTriangleSolid = 16,
    kCodeRectSelection = 17,
    kCodeCircleSelection = 18,
    kCodeStar = 19,
    kCodeStarSolid = 20,
};

// The class that draws each code.
enum class ElementClass { none, rectangle, circle, polygon, rotateRect, star, arc, text };
ElementClass ClassOfCode(int code);

// True for the codes that the rubber band draws: 2 to 7 and 9 to 20 (the text
// is placed with one click).
bool IsElementCode(int code);

class CTaldorElement {
public:
    virtual ~CTaldorElement() = default;

    // A new element of the same class, a copy of this one.
    virtual std::unique_ptr<CTaldorElement> Clone() const = 0;
    // The preview: a one-pixel black outline of the geometry, whatever the
    // colours, width and solid code. zoom is screen pixels per image pixel,
    // origin the client position of image pixel (0, 0); offset is subtracted
    // from every client point.
    virtual void DrawOnDC(ElementCanvas& dc, float zoom, cv::Point origin, cv::Point offset) const = 0;
    // Burns the element into an 8-bit blue-green-red image, opaque, in its
    // colours. An element point p lands on offset + p x scale.
    virtual void DrawIntoImage(cv::Mat& image, float scale, cv::Point offset) const = 0;

    // Image coordinates of the defining points from the client points, then
    // the geometry. An arc in stage 2 converts its third point too.
    void SetImageCoords(int originX, int originY, float zoom);
    // Radius, outline, bounding box and (text) the measured text box from
    // the image coordinates.
    void RebuildGeometry();
    // True when a corner of the bounding box lies strictly inside the image.
    bool IsInImageArea(int cols, int rows) const;
    // Reorder the client points: P1 top-left and P2 bottom-right, or P1
    // bottom-left and P2 top-right. The geometry stays as it is.
    void NormalizeTopLeft();
    void NormalizeBottomLeft();

    static float Clamp(float value, float low, float high);
    // The direction of (x2, y2) seen from (x1, y1); 270 for the same point.
    static float DirectionAngle(float x1, float y1, float x2, float y2);
    // (px, py) turned about (cx, cy) by angle, truncated.
    static cv::Point RotatePoint(float cx, float cy, float px, float py, float angle);
    // The point at distance from (x1, y1) towards (x2, y2), truncated.
    static cv::Point PointTowards(float x1, float y1, float x2, float y2, float distance);

    uint32_t m_clrFill = 0;      // 0x00BBGGRR, fill of the solid codes
    uint32_t m_clrLine = 0;      // 0x00BBGGRR, lines and outlines; text colour
    int32_t m_nAlpha = 0;        // opacity in percent (not used in drawing); font style of a text
    int32_t m_nLineWidth = 0;    // image pixels; font size in pixels of a text
    int32_t m_nCode = 0;
    float m_fRadius = 0.0f;      // image distance from P1 to P2
    cv::Point m_ptStart;         // P1, client space (a text's anchor)
    cv::Point m_ptEnd;           // P2, client space
    cv::Point m_ptThird;         // P3 of an arc, client space
    std::array<cv::Point, 6> m_ptOutline{};  // outline vertices, image space
    int32_t m_nStage = 0;        // an arc: 1 with two points, 2 once P3 is set; a text 1
    std::string m_strText;
    std::string m_strFontName;
    int32_t m_nTextAngle = 0;    // degrees
    int32_t m_nTextAlign = 1;    // 1 left, 2 centre, 3 right of the anchor
    std::array<float, 4> m_fExtra{};  // measured text box: x, y, width, height
    std::array<float, 3> m_fX{};      // image x of P1, P2, P3
    std::array<float, 3> m_fY{};
    // Bounding box in image space: corners (left, top), (right, top),
    // (left, bottom), (right, bottom), x values first, then y values.
    std::array<float, 8> m_fQuad{};

protected:
    // A shape: P1, P2, colours, line width, opacity, code; then the image
    // coordinates from the origin and zoom.
    CTaldorElement(cv::Point p1, cv::Point p2, uint32_t fill, uint32_t line, int lineWidth, int alpha, int code,
                   int originX, int originY, float zoom);
    CTaldorElement() = default;
    // Every field; P3 and its image coordinates for an arc only. The
    // geometry is then rebuilt.
    CTaldorElement(const CTaldorElement& other);
    CTaldorElement& operator=(const CTaldorElement&) = delete;

    // The bounding-box margin: half the line width (integer division) + 1.
    int Margin() const;
    void SetCornerBox();
    void SetCircleBox();

private:
    void BuildTriangle(float a);
    void BuildHexagon(float a);
    void BuildRotateRect(float a);
    void BuildStar(float a);
    void MeasureText();
};

}  // namespace overlay
