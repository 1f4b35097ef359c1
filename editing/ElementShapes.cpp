/*
 * Makes the drawing elements and renders each in two ways: as a thin outline on a canvas in client
 * pixels, and with its colours and line width into an OpenCV image. CreateElement picks the class
 * from the code and fills it from the document's settings. Both renderings start from the mapped
 * data the element holds (m_fX, m_fY, m_fRadius, m_ptOutline), so SetImageCoords has to run again
 * after a client point changes. Preview and image use separate mappings: the canvas offset is
 * subtracted, the image offset added.
 */
#include "ElementShapes.h"

#include <algorithm>
#include <initializer_list>
#include <utility>
#include <vector>

#include <opencv2/imgproc.hpp>

#include "ElementCanvas.h"
#include "history/TextRasterizer.h"
#include "windowmodel/VelmoraDocData.h"
#include "platform/core/MessageSink.h"

namespace overlay {

namespace {

// Edges as pairs of outline vertices, in drawing order.
using Edges = std::initializer_list<std::pair<int, int>>;
// These lists are at namespace scope, so the arrays behind them live as long as the program and an
// Edges value can be passed by copy.
constexpr Edges kTriangleEdges = {{0, 1}, {1, 2}, {2, 0}};
constexpr Edges kHexagonEdges = {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 0}};
constexpr Edges kQuadEdges = {{0, 1}, {1, 2}, {2, 3}, {3, 0}};
// Two separate triangles over the even and the odd vertices, not one closed path.
constexpr Edges kStarEdges = {{0, 2}, {2, 4}, {4, 0}, {1, 3}, {3, 5}, {5, 1}};

// ---- screen ----

// An image point on the screen: origin + p x zoom - offset, truncated.
cv::Point ToClient(float x, float y, float zoom, cv::Point origin, cv::Point offset) {
    // With x = 10.5, zoom 2, origin 5 and offset 3 the result is 5 + 21 - 3 = 23. The cast comes
    // after the whole sum and cuts towards zero, so -0.5 becomes 0.
    return {static_cast<int>(static_cast<float>(origin.x) + x * zoom - static_cast<float>(offset.x)),
            static_cast<int>(static_cast<float>(origin.y) + y * zoom - static_cast<float>(offset.y))};
}

void OutlineOnDC(ElementCanvas& dc, const CTaldorElement& e, Edges edges, float zoom, cv::Point origin,
                 cv::Point offset) {
    dc.SetDashed(false);
    for (const auto& [from, to] : edges) {
        // The outline vertices are already whole image pixels, so at zoom 8 the corners move in
        // steps of 8 client pixels.
        const cv::Point a = e.m_ptOutline[static_cast<size_t>(from)], b = e.m_ptOutline[static_cast<size_t>(to)];
        dc.Line(ToClient(float(a.x), float(a.y), zoom, origin, offset),
                ToClient(float(b.x), float(b.y), zoom, origin, offset));
    }
}

// ---- image ----

// The drawing library refuses thicker lines.
constexpr int kMaxThickness = 32767;

cv::Scalar Bgr(uint32_t color) {
    // Colours carry red in the lowest byte and blue in the third, while the image wants blue
    // first: 0x0000FF becomes (0, 0, 255), pure red.
    return {double((color >> 16) & 0xFF), double((color >> 8) & 0xFF), double(color & 0xFF), 0.0};
}

// An element point in the image: offset + p x scale, truncated.
cv::Point ToImage(float x, float y, float scale, cv::Point offset) {
    return {static_cast<int>(static_cast<float>(offset.x) + x * scale),
            static_cast<int>(static_cast<float>(offset.y) + y * scale)};
}

// Width x scale rounded half up. A width of 0 gives the thinnest line, as
// the drawing library did when it still accepted a thickness of 0.
int Thickness(int width, float scale) {
    // Width 3 at scale 0.5 gives 1.5 + 0.5 = 2. Width 1 at scale 0.25 gives 0.75, cut to 0 and
    // raised to 1, so an outline never disappears when scaled down.
    return std::clamp(static_cast<int>(static_cast<float>(width) * scale + 0.5f), 1, kMaxThickness);
}

std::vector<cv::Point> MappedOutline(const CTaldorElement& e, std::initializer_list<int> vertices, float scale,
                                     cv::Point offset) {
    std::vector<cv::Point> points;
    for (int v : vertices) {
        const cv::Point p = e.m_ptOutline[static_cast<size_t>(v)];
        points.push_back(ToImage(float(p.x), float(p.y), scale, offset));
    }
    return points;
}

void FillOutline(cv::Mat& image, const CTaldorElement& e, std::initializer_list<int> vertices, float scale,
                 cv::Point offset) {
    // fillPoly takes a list of contours, so the single outline is wrapped in an outer vector. It
    // closes the contour itself; the first vertex need not be repeated.
    const std::vector<std::vector<cv::Point>> contour = {MappedOutline(e, vertices, scale, offset)};
    cv::fillPoly(image, contour, Bgr(e.m_clrFill), cv::LINE_8, 0);
}

void EdgesIntoImage(cv::Mat& image, const CTaldorElement& e, Edges edges, float scale, cv::Point offset) {
    const int t = Thickness(e.m_nLineWidth, scale);
    for (const auto& [from, to] : edges) {
        const cv::Point a = e.m_ptOutline[static_cast<size_t>(from)], b = e.m_ptOutline[static_cast<size_t>(to)];
        cv::line(image, ToImage(float(a.x), float(a.y), scale, offset), ToImage(float(b.x), float(b.y), scale, offset),
                 Bgr(e.m_clrLine), t, cv::LINE_8, 0);
    }
}

void ReportUnknownCode() { ShowMessage("Unrecognize element type Bro!"); }

}  // namespace

// ---- CRectangle ----

std::unique_ptr<CTaldorElement> CRectangle::Clone() const { return std::make_unique<CRectangle>(*this); }

// This class truncates p x zoom before adding the origin, and takes no offset.
void CRectangle::DrawOnDC(ElementCanvas& dc, float zoom, cv::Point origin, cv::Point) const {
    const auto client = [&](int i) {
        // The order of truncation matters for negative coordinates: x = -0.75 at zoom 2 with
        // origin 5 gives -1 + 5 = 4 here, whereas ToClient would cut 3.5 to 3.
        return cv::Point(static_cast<int>(m_fX[i] * zoom) + origin.x, static_cast<int>(m_fY[i] * zoom) + origin.y);
    };
    dc.SetDashed(m_nCode == kCodeZoomWindow);
    if (m_nCode == kCodeLine)
        dc.Line(client(0), client(1));
    else
        dc.Rectangle(client(0), client(1));
    // The dash setting stays on the canvas after the call, so it is put back to solid for whatever
    // is drawn next.
    dc.SetDashed(false);
}

void CRectangle::DrawIntoImage(cv::Mat& image, float scale, cv::Point offset) const {
    const cv::Point p1 = ToImage(m_fX[0], m_fY[0], scale, offset), p2 = ToImage(m_fX[1], m_fY[1], scale, offset);
    const int t = Thickness(m_nLineWidth, scale);
    if (m_nCode == kCodeLine) {
        cv::line(image, p1, p2, Bgr(m_clrLine), t, cv::LINE_8, 0);
        return;
    }
    // The zoom window, crop frame and rectangle selection exist only on screen, so their codes
    // leave the image untouched without a message.
    if (m_nCode != kCodeRectangle && m_nCode != kCodeRectangleSolid) return;
    // The first corner takes the smaller x and the larger y.
    const cv::Point first(std::min(p1.x, p2.x), std::max(p1.y, p2.y));
    const cv::Point second(std::max(p1.x, p2.x), std::min(p1.y, p2.y));
    // The fill goes in first so that the border, which is centred on the same edges and reaches
    // inwards, stays visible on top.
    if (m_nCode == kCodeRectangleSolid) cv::rectangle(image, first, second, Bgr(m_clrFill), cv::FILLED, cv::LINE_8, 0);
    cv::rectangle(image, first, second, Bgr(m_clrLine), t, cv::LINE_8, 0);
}

// ---- CCircle ----

std::unique_ptr<CTaldorElement> CCircle::Clone() const { return std::make_unique<CCircle>(*this); }

void CCircle::DrawOnDC(ElementCanvas& dc, float zoom, cv::Point origin, cv::Point offset) const {
    dc.SetDashed(false);
    const float cx = m_fX[0], cy = m_fY[0], r = m_fRadius;
    dc.Ellipse(ToClient(cx - r, cy - r, zoom, origin, offset), ToClient(cx + r, cy + r, zoom, origin, offset));
}

void CCircle::DrawIntoImage(cv::Mat& image, float scale, cv::Point offset) const {
    // The circle selection can be previewed but not drawn into an image; its code ends here with a
    // message.
    if (m_nCode != kCodeCircle && m_nCode != kCodeCircleSolid) {
        ReportUnknownCode();
        return;
    }
    const float cx = m_fX[0], cy = m_fY[0], r = m_fRadius;
    cv::Point p0 = ToImage(cx - r, cy - r, scale, offset), p1 = ToImage(cx + r, cy + r, scale, offset);
    // After the swaps p0 is the corner with the smaller x and larger y, which keeps w and h from
    // being negative; cv::ellipse refuses negative axes.
    if (p0.x > p1.x) std::swap(p0.x, p1.x);
    if (p0.y < p1.y) std::swap(p0.y, p1.y);
    // Halving is in whole pixels. Centre (10, 10) with radius 2.5 at scale 1 and no offset gives a
    // box from 7 to 12, so w = h = 5, the axes are 2 and the centre lands on (9, 10).
    const int w = p1.x - p0.x, h = p0.y - p1.y;
    const cv::Point centre(p0.x + w / 2, p0.y - h / 2);
    const cv::Size axes(w / 2, h / 2);
    if (m_nCode == kCodeCircleSolid)
        cv::ellipse(image, centre, axes, 0, 0, 360, Bgr(m_clrFill), cv::FILLED, cv::LINE_8, 0);
    // Circles take the width x scale truncated, without rounding.
    const int t = std::clamp(static_cast<int>(static_cast<float>(m_nLineWidth) * scale), 1, kMaxThickness);
    cv::ellipse(image, centre, axes, 0, 0, 360, Bgr(m_clrLine), t, cv::LINE_8, 0);
}

// ---- CPolygon ----

std::unique_ptr<CTaldorElement> CPolygon::Clone() const { return std::make_unique<CPolygon>(*this); }

void CPolygon::DrawOnDC(ElementCanvas& dc, float zoom, cv::Point origin, cv::Point offset) const {
    // On screen every code that is not a hexagon is outlined as a triangle; only DrawIntoImage
    // tells the triangle codes from unknown ones.
    const bool hexagon = m_nCode == kCodeHexagon || m_nCode == kCodeHexagonSolid;
    OutlineOnDC(dc, *this, hexagon ? kHexagonEdges : kTriangleEdges, zoom, origin, offset);
}

void CPolygon::DrawIntoImage(cv::Mat& image, float scale, cv::Point offset) const {
    if (m_nCode == kCodeHexagon || m_nCode == kCodeHexagonSolid) {
        if (m_nCode == kCodeHexagonSolid) FillOutline(image, *this, {0, 1, 2, 3, 4, 5}, scale, offset);
        EdgesIntoImage(image, *this, kHexagonEdges, scale, offset);
    } else if (m_nCode == kCodeTriangle || m_nCode == kCodeTriangleSolid) {
        if (m_nCode == kCodeTriangleSolid) FillOutline(image, *this, {0, 1, 2}, scale, offset);
        EdgesIntoImage(image, *this, kTriangleEdges, scale, offset);
    } else {
        ReportUnknownCode();
    }
}

// ---- CRotateRect ----

std::unique_ptr<CTaldorElement> CRotateRect::Clone() const { return std::make_unique<CRotateRect>(*this); }

void CRotateRect::DrawOnDC(ElementCanvas& dc, float zoom, cv::Point origin, cv::Point offset) const {
    OutlineOnDC(dc, *this, kQuadEdges, zoom, origin, offset);
}

void CRotateRect::DrawIntoImage(cv::Mat& image, float scale, cv::Point offset) const {
    // The code only decides about the fill. The outline is drawn for every code, without the check
    // for unknown codes that CPolygon has.
    if (m_nCode == kCodeRotateRectSolid) FillOutline(image, *this, {0, 1, 2, 3}, scale, offset);
    EdgesIntoImage(image, *this, kQuadEdges, scale, offset);
}

// ---- CStar ----

std::unique_ptr<CTaldorElement> CStar::Clone() const { return std::make_unique<CStar>(*this); }

void CStar::DrawOnDC(ElementCanvas& dc, float zoom, cv::Point origin, cv::Point offset) const {
    OutlineOnDC(dc, *this, kStarEdges, zoom, origin, offset);
}

void CStar::DrawIntoImage(cv::Mat& image, float scale, cv::Point offset) const {
    if (m_nCode == kCodeStarSolid) {
        // The triangles overlap in the middle and are filled by separate calls. As two contours of
        // one fillPoly call, the overlap would count as a hole under its even-odd rule and stay
        // unfilled.
        FillOutline(image, *this, {0, 2, 4}, scale, offset);
        FillOutline(image, *this, {1, 3, 5}, scale, offset);
    }
    EdgesIntoImage(image, *this, kStarEdges, scale, offset);
}

// ---- CArc ----

std::unique_ptr<CTaldorElement> CArc::Clone() const { return std::make_unique<CArc>(*this); }

void CArc::DrawOnDC(ElementCanvas& dc, float zoom, cv::Point origin, cv::Point offset) const {
    dc.SetDashed(false);
    const cv::Point c = ToClient(m_fX[0], m_fY[0], zoom, origin, offset);
    const cv::Point s = ToClient(m_fX[1], m_fY[1], zoom, origin, offset);
    // In stage 1 there is no third point yet, so only the radius line is shown and m_fX[2] and
    // m_fY[2] are not read.
    if (m_nStage == 1) {
        dc.Line(c, s);
        return;
    }
    const cv::Point e = ToClient(m_fX[2], m_fY[2], zoom, origin, offset);
    const float R = m_fRadius * zoom;
    const cv::Point topLeft(static_cast<int>(float(c.x) - R), static_cast<int>(float(c.y) - R));
    const cv::Point bottomRight(static_cast<int>(float(c.x) + R), static_cast<int>(float(c.y) + R));
    // The mouse may be at any distance from the centre. The second radius line is therefore drawn
    // to q, at the arc's radius, while Arc can take e itself because it uses only the ray through
    // that point.
    const cv::Point q = PointTowards(float(c.x), float(c.y), float(e.x), float(e.y), R);
    dc.Line(c, s);
    dc.Line(c, q);
    dc.Arc(topLeft, bottomRight, s, e);
}

// The drawing library measures its angles clockwise on the screen (y down)
// and draws from the smaller angle to the larger one.
void CArc::DrawIntoImage(cv::Mat& image, float scale, cv::Point offset) const {
    // Without a third point there is no end angle, so an arc still in stage 1 leaves the image
    // unchanged. The two radius lines of the preview are not drawn here at all.
    if (m_nStage != 2) return;
    const cv::Point c = ToImage(m_fX[0], m_fY[0], scale, offset);
    const int R = static_cast<int>(m_fRadius * scale);
    const float a = DirectionAngle(m_fX[0], m_fY[0], m_fX[1], m_fY[1]);
    const float b = DirectionAngle(m_fX[0], m_fY[0], m_fX[2], m_fY[2]);
    // Subtracting from 360 turns the angles into the library's clockwise sense. With a = 30 and b
    // = 90 they become 330 and 270, and since b > a the arc is drawn from 270 to 330, a sweep of
    // 60 degrees.
    float a2 = 360.0f - a;
    const float b2 = 360.0f - b;
    double start = a2, end = b2;
    if (b > a) {
        start = b2;
        end = a2;
    } else if (b2 > a2) {
        // The arc crosses angle zero. With a = 300 and b = 20 the converted angles are 60 and 340;
        // raising a2 to 420 gives the 80 degrees between 340 and 420. Without it the other 280
        // degrees would be drawn.
        a2 += 360.0f;
        start = a2;
    }
    cv::ellipse(image, c, cv::Size(R, R), 0, start, end, Bgr(m_clrLine), Thickness(m_nLineWidth, scale), cv::LINE_8,
                0);
}

// ---- CText ----

CText::CText(cv::Point p1, cv::Point p2, uint32_t fill, uint32_t textColor, int fontSize, int fontStyle, int code,
             int originX, int originY, float zoom, std::string text, std::string fontName, int align, int angle) {
    m_ptStart = p1;
    m_ptEnd = p2;
    m_clrFill = fill;
    m_clrLine = textColor;
    m_nLineWidth = fontSize;
    m_nAlpha = fontStyle;
    m_nCode = code;
    m_strText = std::move(text);
    m_strFontName = std::move(fontName);
    m_nTextAlign = align;
    m_nTextAngle = angle;
    m_nStage = 1;
    // SetImageCoords is given only the origin and zoom, so everything it maps must already be in
    // the fields; that is why it comes last.
    SetImageCoords(originX, originY, zoom);
}

std::unique_ptr<CTaldorElement> CText::Clone() const { return std::make_unique<CText>(*this); }

// Only the box the text will take; the characters appear in the image.
void CText::DrawOnDC(ElementCanvas& dc, float zoom, cv::Point origin, cv::Point offset) const {
    OutlineOnDC(dc, *this, kQuadEdges, zoom, origin, offset);
}

// The text is drawn on a picture filled with a key colour (black for pure
// white text, white otherwise); every pixel that is not the key afterwards,
// edge pixels the renderer only partly covered included, takes the text colour.
void CText::DrawIntoImage(cv::Mat& image, float, cv::Point) const {
    if (image.empty() || m_strText.empty()) return;
    // The top byte of the colour is masked off before the comparison. The key thus always differs
    // from the text colour, and fully covered text pixels cannot be mistaken for background.
    const bool whiteText = (m_clrLine & 0xFFFFFF) == 0xFFFFFF;
    const uint32_t key = whiteText ? 0x000000 : 0xFFFFFF;
    const cv::Mat picture =
        GetTextRasterizer().Render(image.size(), key, {m_strFontName, m_nLineWidth, m_nAlpha}, m_strText,
                                   m_ptOutline[0], 360.0f - static_cast<float>(m_nTextAngle), m_clrLine);
    // A picture of the image's size that could not be made leaves the image as it was.
    if (picture.size() != image.size() || picture.type() != CV_8UC3) return;
    // The bytes are in the same order as in Bgr, blue first, to match the picture's channels.
    const cv::Vec3b keyPixel(uchar((key >> 16) & 0xFF), uchar((key >> 8) & 0xFF), uchar(key & 0xFF));
    const cv::Vec3b textPixel(uchar((m_clrLine >> 16) & 0xFF), uchar((m_clrLine >> 8) & 0xFF), uchar(m_clrLine & 0xFF));
    for (int y = 0; y < image.rows; ++y) {
        const cv::Vec3b* from = picture.ptr<cv::Vec3b>(y);
        // Rows are written as three-byte pixels, so the image must be 8-bit with three channels,
        // as the picture was checked to be.
        cv::Vec3b* to = image.ptr<cv::Vec3b>(y);
        for (int x = 0; x < image.cols; ++x)
            if (from[x] != keyPixel) to[x] = textPixel;
    }
}

// ---- factory ----

std::unique_ptr<CTaldorElement> CreateElement(int code, cv::Point p1, cv::Point p2, const VelmoraDocData& doc,
                                              cv::Point drawOrigin, float imageZoom) {
    const int ox = drawOrigin.x, oy = drawOrigin.y;
    // Shapes are filled with the document's background colour and outlined with its foreground
    // colour.
    const uint32_t fill = doc.m_clrBackground, line = doc.m_clrForeground;
    const int width = doc.m_nPixelSize, alpha = doc.m_nAlpha;
    switch (ClassOfCode(code)) {
    case ElementClass::rectangle: {
        // The pattern mode's zoom window is drawn at screen pixels.
        const float zoom = doc.m_bPatternMode != 0 ? 1.0f : imageZoom;
        return std::make_unique<CRectangle>(p1, p2, fill, line, width, alpha, code, ox, oy, zoom);
    }
    case ElementClass::circle:
        return std::make_unique<CCircle>(p1, p2, fill, line, width, alpha, code, ox, oy, imageZoom);
    case ElementClass::polygon:
        return std::make_unique<CPolygon>(p1, p2, fill, line, width, alpha, code, ox, oy, imageZoom);
    case ElementClass::rotateRect:
        return std::make_unique<CRotateRect>(p1, p2, fill, line, width, alpha, code, ox, oy, imageZoom);
    case ElementClass::star:
        return std::make_unique<CStar>(p1, p2, fill, line, width, alpha, code, ox, oy, imageZoom);
    case ElementClass::arc:
        return std::make_unique<CArc>(p1, p2, fill, line, width, alpha, code, ox, oy, imageZoom);
    case ElementClass::text:
        // Text reads its own settings: m_nLineWidth is the font size here, while the shapes take
        // their line width from m_nPixelSize. The angle is cut to whole degrees, so 12.9 becomes
        // 12.
        return std::make_unique<CText>(p1, p2, fill, doc.m_clrText, doc.m_nLineWidth, doc.m_nFontStyle, code, ox,
                                       oy, imageZoom, doc.m_strText, doc.m_strFontName, doc.m_nTextAlign,
                                       static_cast<int>(doc.m_fTextAngle));
    case ElementClass::none:
        break;
    }
    // Reached only for a code without a class. Callers have to test the result for null before
    // using it.
    ShowMessage("Bad Element code", MsgButtons::ok, MsgIcon::error);
    return nullptr;
}

}  // namespace overlay
