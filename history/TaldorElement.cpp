/*
 * Derives an overlay element's image-space geometry from its client points. SetImageCoords
 * converts the points, then RebuildGeometry picks by code what to derive: radius, outline
 * vertices, bounding box or text box. The outline builders lay vertices out unrotated about P1 and
 * turn them through RotatePoint, which works with a distance and a direction. Derived fields do
 * not follow later changes to the points until SetImageCoords or RebuildGeometry runs again.
 */
#include "TaldorElement.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "TextRasterizer.h"

namespace overlay {

namespace {

constexpr double kDegreesPerRadian = 57.29578;
constexpr double kPi = 3.14159265;

// The class of each code 0 .. 20.
constexpr ElementClass kClassOfCode[] = {
    ElementClass::none,       ElementClass::none,      ElementClass::rectangle, ElementClass::rectangle,
    ElementClass::rectangle,  ElementClass::arc,       ElementClass::rotateRect, ElementClass::rotateRect,
    ElementClass::text,       ElementClass::rectangle, ElementClass::rectangle, ElementClass::circle,
    ElementClass::circle,     ElementClass::polygon,   ElementClass::polygon,   ElementClass::polygon,
    ElementClass::polygon,    ElementClass::rectangle, ElementClass::circle,    ElementClass::star,
    ElementClass::star,
};

// The casts drop the fraction towards zero: 3.9 becomes 3 and -3.9 becomes -3.
cv::Point Truncated(double x, double y) { return {static_cast<int>(x), static_cast<int>(y)}; }

// Steps 2 and 3 of RotatePoint: the point at distance l from (cx, cy) in the
// direction m (degrees, 0 to 360; other values point down).
cv::Point PointAt(float cx, float cy, float l, float m) {
    const auto sine = [](float degrees) { return static_cast<float>(std::sin(degrees * kPi / 180.0)); };
    const auto cosine = [](float degrees) { return static_cast<float>(std::cos(degrees * kPi / 180.0)); };
    // Each quadrant measures its angle from its own starting axis, so sine and cosine stay
    // positive and the signs alone give the direction; up is a subtraction because y grows
    // downward. For m = 120 and l = 10 about (100, 100), u is 30 and the result (95, 91.3) is
    // truncated to (95, 91).
    if (m > 0.0f && m < 90.0f) return Truncated(cx + l * cosine(m), cy - l * sine(m));
    if (m > 90.0f && m < 180.0f) {
        const float u = m - 90.0f;
        return Truncated(cx - l * sine(u), cy - l * cosine(u));
    }
    if (m > 180.0f && m < 270.0f) {
        const float u = m - 180.0f;
        return Truncated(cx - l * cosine(u), cy + l * sine(u));
    }
    if (m > 270.0f && m < 360.0f) {
        const float u = m - 270.0f;
        return Truncated(cx + l * sine(u), cy + l * cosine(u));
    }
    // The axis directions bypass sine and cosine, so no trigonometric rounding error can become a
    // lost pixel when the result is truncated.
    if (m == 0.0f || m == 360.0f) return Truncated(cx + l, cy);
    if (m == 90.0f) return Truncated(cx, cy - l);
    if (m == 180.0f) return Truncated(cx - l, cy);
    return Truncated(cx, cy + l);
}

}  // namespace

ElementClass ClassOfCode(int code) {
    // Codes outside the table give the same none as codes 0 and 1, so a caller can pass an
    // arbitrary code unchecked.
    if (code < 0 || code >= static_cast<int>(std::size(kClassOfCode))) return ElementClass::none;
    return kClassOfCode[code];
}

bool IsElementCode(int code) { return ClassOfCode(code) != ElementClass::none && code != kCodeText; }

CTaldorElement::CTaldorElement(cv::Point p1, cv::Point p2, uint32_t fill, uint32_t line, int lineWidth, int alpha,
                               int code, int originX, int originY, float zoom)
    : m_clrFill(fill),
      m_clrLine(line),
      m_nAlpha(alpha),
      m_nLineWidth(lineWidth),
      m_nCode(code),
      m_ptStart(p1),
      m_ptEnd(p2),
      m_nStage(code == kCodeArc ? 1 : 0) {
    // Runs last because it reads the code, the stage and both points. An arc starts in stage 1, so
    // its third point is not converted yet.
    SetImageCoords(originX, originY, zoom);
}

CTaldorElement::CTaldorElement(const CTaldorElement& other)
    : m_clrFill(other.m_clrFill),
      m_clrLine(other.m_clrLine),
      m_nAlpha(other.m_nAlpha),
      m_nLineWidth(other.m_nLineWidth),
      m_nCode(other.m_nCode),
      m_fRadius(other.m_fRadius),
      m_ptStart(other.m_ptStart),
      m_ptEnd(other.m_ptEnd),
      m_ptOutline(other.m_ptOutline),
      m_nStage(other.m_nStage),
      m_strText(other.m_strText),
      m_strFontName(other.m_strFontName),
      m_nTextAngle(other.m_nTextAngle),
      m_nTextAlign(other.m_nTextAlign),
      m_fExtra(other.m_fExtra),
      m_fQuad(other.m_fQuad) {
    // The image coordinates are copied rather than converted again: the element does not store the
    // origin and zoom that produced them.
    for (int i = 0; i < 2; ++i) {
        m_fX[i] = other.m_fX[i];
        m_fY[i] = other.m_fY[i];
    }
    if (m_nCode == kCodeArc) {
        m_ptThird = other.m_ptThird;
        m_fX[2] = other.m_fX[2];
        m_fY[2] = other.m_fY[2];
    }
    // Needs all the fields above, the text and font included, since a text is measured again here.
    // For the codes that RebuildGeometry skips, the copied radius, outline and box stand.
    RebuildGeometry();
}

void CTaldorElement::SetImageCoords(int originX, int originY, float zoom) {
    // The stage must already be 2 when an arc's third point is to be converted; before that
    // m_fX[2] and m_fY[2] keep their old values.
    const int points = (m_nStage == 2 && m_nCode == kCodeArc) ? 3 : 2;
    const cv::Point client[] = {m_ptStart, m_ptEnd, m_ptThird};
    for (int i = 0; i < points; ++i) {
        // zoom must not be 0. The fraction is kept: client x 251 with origin 50 and zoom 2 gives
        // 100.5.
        m_fX[i] = static_cast<float>(client[i].x - originX) / zoom;
        m_fY[i] = static_cast<float>(client[i].y - originY) / zoom;
    }
    RebuildGeometry();
}

// The added 1 makes up for the half that integer division drops: a width of 5 gives 2 + 1 = 3,
// which covers 2.5 pixels on each side. For a text the field holds the font size, so size 20 gives
// 11.
int CTaldorElement::Margin() const { return m_nLineWidth / 2 + 1; }

void CTaldorElement::SetCornerBox() {
    const int d = Margin();
    // Taking the minimum and maximum lets P1 and P2 be opposite corners in any order.
    const float left = std::min(m_fX[0], m_fX[1]) - d, right = std::max(m_fX[0], m_fX[1]) + d;
    const float top = std::min(m_fY[0], m_fY[1]) - d, bottom = std::max(m_fY[0], m_fY[1]) + d;
    m_fQuad = {left, right, left, right, top, top, bottom, bottom};
}

void CTaldorElement::SetCircleBox() {
    const int d = Margin();
    // The box encloses the full circle about P1, so its size does not depend on the direction of
    // P2. m_fRadius must be up to date.
    const float left = m_fX[0] - m_fRadius - d, right = m_fX[0] + m_fRadius + d;
    const float top = m_fY[0] - m_fRadius - d, bottom = m_fY[0] + m_fRadius + d;
    m_fQuad = {left, right, left, right, top, top, bottom, bottom};
}

void CTaldorElement::RebuildGeometry() {
    const ElementClass cls = ClassOfCode(m_nCode);
    // Zoom window and crop belong to the rectangle class, so they have to leave here, before the
    // rectangle branch would give them a box.
    if (m_nCode == kCodeZoomWindow || m_nCode == kCodeCrop || cls == ElementClass::none) return;
    if (cls == ElementClass::text) {
        MeasureText();
        SetCornerBox();
        return;
    }
    if (cls == ElementClass::rectangle) {
        SetCornerBox();
        return;
    }
    // From here on P1 is the centre and P2 sets both size and direction. The radius comes first
    // because the builders and SetCircleBox read it. If the points coincide, it is 0 and the
    // outline vertices that are built collapse onto P1.
    const float dx = m_fX[0] - m_fX[1], dy = m_fY[0] - m_fY[1];
    m_fRadius = std::sqrt(dx * dx + dy * dy);
    const float a = DirectionAngle(m_fX[0], m_fY[0], m_fX[1], m_fY[1]);
    if (m_nCode == kCodeTriangle || m_nCode == kCodeTriangleSolid) BuildTriangle(a);
    if (m_nCode == kCodeHexagon || m_nCode == kCodeHexagonSolid) BuildHexagon(a);
    if (cls == ElementClass::rotateRect) BuildRotateRect(a);
    if (cls == ElementClass::star) BuildStar(a);
    SetCircleBox();
}

// The outline constants are those of the shapes as users know them: 0.866
// and 0.8662 / 0.499375 stand for the sine and cosine of 60 and 30 degrees.
void CTaldorElement::BuildTriangle(float a) {
    const double x1 = m_fX[0], y1 = m_fY[0], r = m_fRadius;
    const auto R = [&](double px, double py) { return RotatePoint(m_fX[0], m_fY[0], float(px), float(py), a); };
    // P2 itself is the first vertex; the other two are laid out as if P2 lay to the right of P1,
    // then turned by a. With P1 (100, 100) and P2 (100, 59), r is 41 and a is 90, so vertex 1 goes
    // from (79.5, 135.5) to (135, 120).
    m_ptOutline[0] = Truncated(m_fX[1], m_fY[1]);
    m_ptOutline[1] = R(x1 - 0.5 * r, y1 + 0.866 * r);
    m_ptOutline[2] = R(x1 - 0.5 * r, y1 - 0.866 * r);
}

void CTaldorElement::BuildHexagon(float a) {
    const double x1 = m_fX[0], y1 = m_fY[0], r = m_fRadius;
    const auto R = [&](double px, double py) { return RotatePoint(m_fX[0], m_fY[0], float(px), float(py), a); };
    // The vertices run counter-clockwise from P2 in steps of 60 degrees, so neighbours in the
    // array are neighbours on the outline; vertex 3 lies opposite P2.
    m_ptOutline[0] = Truncated(m_fX[1], m_fY[1]);
    m_ptOutline[1] = R(x1 + 0.5 * r, y1 - 0.866 * r);
    m_ptOutline[2] = R(x1 - 0.5 * r, y1 - 0.866 * r);
    m_ptOutline[3] = R(x1 - r, y1);
    m_ptOutline[4] = R(x1 - 0.5 * r, y1 + 0.866 * r);
    m_ptOutline[5] = R(x1 + 0.5 * r, y1 + 0.866 * r);
}

// 2r long and r wide, centred on P1, the long axis pointing at P2.
void CTaldorElement::BuildRotateRect(float a) {
    const double x1 = m_fX[0], y1 = m_fY[0], r = m_fRadius;
    const auto R = [&](double px, double py) { return RotatePoint(m_fX[0], m_fY[0], float(px), float(py), a); };
    // P2 falls on the middle of the short side between vertices 1 and 2. A distance of 40 gives a
    // rectangle of 80 by 40.
    m_ptOutline[0] = R(x1 - r, y1 - r / 2);
    m_ptOutline[1] = R(x1 + r, y1 - r / 2);
    m_ptOutline[2] = R(x1 + r, y1 + r / 2);
    m_ptOutline[3] = R(x1 - r, y1 + r / 2);
}

// Unrotated, vertex 0 points up; the star is turned by the direction of P2.
void CTaldorElement::BuildStar(float a) {
    const double x1 = m_fX[0], y1 = m_fY[0], r = m_fRadius;
    const auto R = [&](double px, double py) { return RotatePoint(m_fX[0], m_fY[0], float(px), float(py), a); };
    // No vertex points at P2: its direction falls midway between vertices 1 and 2. Even and odd
    // vertices form two opposed triangles, and the six fill m_ptOutline.
    m_ptOutline[0] = R(x1, y1 - r);
    m_ptOutline[1] = R(x1 + 0.8662 * r, y1 - 0.499375 * r);
    m_ptOutline[2] = R(x1 + 0.8662 * r, y1 + 0.499375 * r);
    m_ptOutline[3] = R(x1, y1 + r);
    m_ptOutline[4] = R(x1 - 0.8662 * r, y1 + 0.499375 * r);
    m_ptOutline[5] = R(x1 - 0.8662 * r, y1 - 0.499375 * r);
}

// The text box is centred vertically on the anchor P1 and placed beside,
// around or before it by the alignment, then turned about P1.
void CTaldorElement::MeasureText() {
    // The line width and opacity fields serve as font size and style here. The result depends on
    // the rasterizer installed at the time of the call.
    const cv::Rect2f box = GetTextRasterizer().Measure({m_strFontName, m_nLineWidth, m_nAlpha}, m_strText);
    m_fExtra = {box.x, box.y, box.width, box.height};
    const float x1 = m_fX[0], y1 = m_fY[0], W = box.width, H = box.height;
    const float top = y1 - H / 2, bottom = y1 + H / 2;
    // These defaults serve alignment 3 and any value other than 1 or 2. With the anchor at x 100
    // and W 60, the box spans 40 to 100 here, 100 to 160 for 1 and 70 to 130 for 2.
    float left = x1 - W, right = x1;
    if (m_nTextAlign == 1) {
        left = x1;
        right = x1 + W;
    } else if (m_nTextAlign == 2) {
        left = x1 - W / 2;
        right = x1 + W / 2;
    }
    const auto angle = static_cast<float>(m_nTextAngle);
    m_ptOutline[0] = RotatePoint(x1, y1, left, top, angle);
    m_ptOutline[1] = RotatePoint(x1, y1, right, top, angle);
    m_ptOutline[2] = RotatePoint(x1, y1, right, bottom, angle);
    m_ptOutline[3] = RotatePoint(x1, y1, left, bottom, angle);
}

bool CTaldorElement::IsInImageArea(int cols, int rows) const {
    for (int k = 0; k < 4; ++k) {
        // Index k holds a corner's x and k + 4 its y. A corner exactly on the border, such as x =
        // 0, counts as outside.
        const float x = m_fQuad[k], y = m_fQuad[k + 4];
        if (x > 0.0f && x < static_cast<float>(cols) && y > 0.0f && y < static_cast<float>(rows)) return true;
    }
    return false;
}

// x and y are swapped independently, so the rectangle is unchanged but the points may move to its
// other two corners: (30, 10) and (10, 40) become (10, 10) and (30, 40). A line between them would
// change to the other diagonal.
void CTaldorElement::NormalizeTopLeft() {
    if (m_ptStart.x > m_ptEnd.x) std::swap(m_ptStart.x, m_ptEnd.x);
    if (m_ptStart.y > m_ptEnd.y) std::swap(m_ptStart.y, m_ptEnd.y);
}

void CTaldorElement::NormalizeBottomLeft() {
    if (m_ptStart.x > m_ptEnd.x) std::swap(m_ptStart.x, m_ptEnd.x);
    // The test is reversed because y grows downward: the bottom point has the larger y.
    if (m_ptStart.y < m_ptEnd.y) std::swap(m_ptStart.y, m_ptEnd.y);
}

float CTaldorElement::Clamp(float value, float low, float high) {
    if (value < low) return low;
    if (value > high) return high;
    return value;
}

float CTaldorElement::DirectionAngle(float x1, float y1, float x2, float y2) {
    // The starting value remains for a point straight below and for coinciding points. In the four
    // diagonal cases both atan2 arguments are positive, giving 0 to 90 degrees to add to or take
    // from an axis: from (0, 0) to (-10, 10) it is 270 - 45 = 225.
    double degrees = 270.0;
    if (x2 > x1 && y2 < y1)
        degrees = std::atan2(double(y1 - y2), double(x2 - x1)) * kDegreesPerRadian;
    else if (x2 < x1 && y2 < y1)
        degrees = 180.0 - std::atan2(double(y1 - y2), double(x1 - x2)) * kDegreesPerRadian;
    else if (x2 < x1 && y2 > y1)
        degrees = 270.0 - std::atan2(double(x1 - x2), double(y2 - y1)) * kDegreesPerRadian;
    else if (x2 > x1 && y2 > y1)
        degrees = 360.0 - std::atan2(double(y2 - y1), double(x2 - x1)) * kDegreesPerRadian;
    else if (x2 > x1 && y2 == y1)
        degrees = 0.0;
    else if (x2 == x1 && y2 < y1)
        degrees = 90.0;
    else if (x2 < x1 && y2 == y1)
        degrees = 180.0;
    // A direction just under 360 can round up to 360 in single precision; PointAt treats that like
    // 0.
    return static_cast<float>(degrees);
}

// One subtraction of 360 only: element directions and text angles lie in
// 0 .. 360, so the sum stays below 720.
cv::Point CTaldorElement::RotatePoint(float cx, float cy, float px, float py, float angle) {
    const float l = std::sqrt((cx - px) * (cx - px) + (cy - py) * (cy - py));
    // The distance stays and only the direction changes: 300 turned by 90 gives 390, reduced to
    // 30. A sum of exactly 360 is left as it is.
    float m = DirectionAngle(cx, cy, px, py) + angle;
    if (m > 360.0f) m -= 360.0f;
    return PointAt(cx, cy, l, m);
}

cv::Point CTaldorElement::PointTowards(float x1, float y1, float x2, float y2, float distance) {
    // The distance is not limited by the second point, so a larger one passes beyond it. For
    // coinciding points the result lies straight below.
    return PointAt(x1, y1, distance, DirectionAngle(x1, y1, x2, y2));
}

}  // namespace overlay
