// Drawing a tool: its closed outlines into a pattern raster at one hit, and
// its elements into a preview. Tool coordinates have y up; raster rows and
// preview pixels grow downward, so y is negated on the way.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <numbers>
#include <utility>
#include <vector>

#include <opencv2/imgproc.hpp>

#include "outlines/PreviewCanvas.h"
#include "ToolDatabase.h"
#include "platform/core/TruncatedInt.h"
#include "WholeLine.h"

namespace {

const cv::Scalar kBlack(0, 0, 0);
const cv::Scalar kWhite(255, 255, 255);
const cv::Scalar kLightGrey(225, 225, 225);

uint8_t Red(uint32_t color) { return static_cast<uint8_t>(color & 0xFF); }
uint8_t Green(uint32_t color) { return static_cast<uint8_t>((color >> 8) & 0xFF); }
uint8_t Blue(uint32_t color) { return static_cast<uint8_t>((color >> 16) & 0xFF); }

cv::Scalar ToScalar(uint32_t color) { return cv::Scalar(Blue(color), Green(color), Red(color)); }

// The closed outline through `points` as cv::polylines draws it, but that
// a line reaching past the image's edges keeps the pixels of the whole
// line where it lies on the image (WholeLinePixels): what a line paints
// does not move with where the image cuts it.
void OutlineLines(cv::Mat& image, const std::vector<cv::Point>& points, const cv::Scalar& color) {
    if (points.empty()) return;
    const cv::Rect within(0, 0, image.cols, image.rows);
    if (std::all_of(points.begin(), points.end(), [&within](cv::Point p) { return within.contains(p); })) {
        cv::polylines(image, points, true, color, 1, cv::LINE_8, 0);
        return;
    }
    const cv::Mat pixel(1, 1, image.type(), color);
    const size_t bytes = image.elemSize();
    cv::Point a = points.back();
    for (const cv::Point& b : points) {
        if (within.contains(a) && within.contains(b))
            cv::line(image, a, b, color, 1, cv::LINE_8, 0);
        else
            WholeLinePixels(a, b, image.cols, image.rows,
                            [&](int y, int x) { std::copy_n(pixel.data, bytes, image.ptr(y) + x * bytes); });
        a = b;
    }
}

// Later outlines are drawn over earlier ones.
void PaintOutlines(const CToolDatabase& tool, cv::Mat& image, cv::Point2f origin,
                   const CToolDatabase::PaintStyle& style) {
    for (auto pos = tool.GetPolygonHeadPosition(); pos;) {
        CMyPolygon* outline = tool.GetNextPolygon(pos);
        const cv::Scalar& color = outline->GetNestingLevel() % 2 != 0 ? style.odd : style.even;
        if (outline->IsPolygon()) {
            if (outline->m_vecRotated.empty()) continue;
            CToolDatabase::PolygonPixels(outline->m_vecRotated, origin, outline->m_vecDrawPoints);
            if (style.solid)
                cv::fillPoly(image, outline->m_vecDrawPoints, color, cv::LINE_8, 0);
            else
                OutlineLines(image, outline->m_vecDrawPoints, color);
            continue;
        }
        cv::Point center;
        int radius = 0;
        if (CToolDatabase::CirclePixels({outline->GetRotatedCenterX(), outline->GetRotatedCenterY()},
                                        outline->GetScaledRadius(), origin, center, radius))
            cv::circle(image, center, radius, color, style.solid ? cv::FILLED : 1, cv::LINE_8, 0);
    }
}

// A near-black tool would vanish on the preview's black background: it is shown light.
void SetPreviewPen(PreviewCanvas& canvas, uint32_t color) {
    uint8_t red = Red(color);
    uint8_t green = Green(color);
    uint8_t blue = Blue(color);
    if (red <= 15 && green <= 15 && blue <= 15) {
        red = static_cast<uint8_t>(255 - red);
        green = static_cast<uint8_t>(255 - green);
        blue = static_cast<uint8_t>(255 - blue);
    }
    canvas.SetPen(red, green, blue, 250, 2.0f);
}

// Sweep of an arc as the canvas measures it (clockwise positive).
float PreviewSweep(const CBasicGeo& arc) {
    const float start = arc.GetStartAngle();
    const float end = arc.GetEndAngle();
    if (arc.GetDirection() == 1) return end >= start ? -(end - start) : -(360 - start + end);
    return end <= start ? start - end : 360 - end + start;
}

void DrawPreviewElement(PreviewCanvas& canvas, const CBasicGeo& geo, float scale) {
    const float d = geo.GetRadius() * 2 * scale;
    const float left = geo.GetCenterX() * scale - d / 2;
    const float top = -geo.GetCenterY() * scale - d / 2;
    switch (geo.GetGeoType()) {
    case CBasicGeo::geoLine:
        canvas.DrawLine(geo.GetStartX() * scale, -geo.GetStartY() * scale,
                        geo.GetEndX() * scale, -geo.GetEndY() * scale);
        break;
    case CBasicGeo::geoCircle:
        canvas.DrawEllipse(left, top, d, d);
        break;
    case CBasicGeo::geoArc:
        canvas.DrawArc(TruncatedInt(left), TruncatedInt(top), TruncatedInt(d), TruncatedInt(d),
                       -geo.GetStartAngle(), PreviewSweep(geo));
        break;
    default:
        break;
    }
}

// What the preview draws of an element, as a number: elements of the same
// number look the same. An element of less than a pixel (a piece of a
// polyline sampled finely, a line of length 0) is as good as any other of
// its type that starts in the same pixel: under the pen, two pixels wide,
// either shows as the same dot. Any other is known by its type and its ends,
// circle or arc rectangle and angles, to a quarter of a pixel (angles to a
// sixteenth of a degree). Numbers are 64-bit hashes of these: two elements
// that differ share one with a chance of one in 2^64.
uint64_t Mixed(uint64_t h, double v) {
    const double q = std::round(v * 4);
    // Elements lie within the preview; a value that is no number mixes in as one.
    const auto k = std::isfinite(q) && std::fabs(q) < 1e15 ? static_cast<int64_t>(q) : INT64_MIN;
    h ^= static_cast<uint64_t>(k) + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
    h ^= h >> 31;
    h *= 0xBF58476D1CE4E5B9ull;
    return h ^ (h >> 29);
}

uint64_t PreviewLook(const CBasicGeo& geo, float scale) {
    const double x1 = geo.GetStartX() * scale, y1 = -geo.GetStartY() * scale;
    const double x2 = geo.GetEndX() * scale, y2 = -geo.GetEndY() * scale;
    const double d = geo.GetRadius() * 2 * scale;
    const auto tiny = [&](double x, double y) {
        return Mixed(Mixed(Mixed(1, geo.GetGeoType()), std::floor(x) / 4), std::floor(y) / 4);
    };
    uint64_t h = Mixed(0, geo.GetGeoType());
    switch (geo.GetGeoType()) {
    case CBasicGeo::geoLine:
        if (std::fabs(x2 - x1) < 1 && std::fabs(y2 - y1) < 1) return tiny(x1, y1);
        // A line drawn either way looks the same.
        if (std::pair(x2, y2) < std::pair(x1, y1)) return Mixed(Mixed(Mixed(Mixed(h, x2), y2), x1), y1);
        return Mixed(Mixed(Mixed(Mixed(h, x1), y1), x2), y2);
    case CBasicGeo::geoCircle:
        if (d < 1) return tiny(geo.GetCenterX() * scale, -geo.GetCenterY() * scale);
        return Mixed(Mixed(Mixed(h, geo.GetCenterX() * scale), -geo.GetCenterY() * scale), d);
    case CBasicGeo::geoArc:
        if (d / 2 * std::fabs(PreviewSweep(geo)) * std::numbers::pi / 180 < 1) return tiny(x1, y1);
        return Mixed(Mixed(Mixed(Mixed(Mixed(h, TruncatedInt(geo.GetCenterX() * scale - d / 2)),
                                       TruncatedInt(-geo.GetCenterY() * scale - d / 2)),
                                 TruncatedInt(d)),
                           geo.GetStartAngle() * 4),
                     PreviewSweep(geo) * 4);
    default:
        return h;
    }
}

// The looks drawn so far, in a table of open addressing that grows as a
// hash set does; 0 marks a free slot.
class DrawnLooks {
public:
    explicit DrawnLooks(size_t expected) {
        size_t slots = 64;
        while (slots < 2 * expected) slots *= 2;
        m_slots.assign(slots, 0);
    }

    // False when the look was drawn before.
    bool Insert(uint64_t look) {
        if (look == 0) look = 1;
        if (2 * (m_count + 1) > m_slots.size()) Grow();
        for (size_t i = look & (m_slots.size() - 1);; i = (i + 1) & (m_slots.size() - 1)) {
            if (m_slots[i] == look) return false;
            if (m_slots[i] == 0) {
                m_slots[i] = look;
                ++m_count;
                return true;
            }
        }
    }

private:
    void Grow() {
        std::vector<uint64_t> old(2 * m_slots.size(), 0);
        old.swap(m_slots);
        m_count = 0;
        for (const uint64_t look : old)
            if (look != 0) Insert(look);
    }

    std::vector<uint64_t> m_slots;
    size_t m_count = 0;
};

}  // namespace

void CToolDatabase::ScalePolygons(float factor) {
    for (auto pos = GetPolygonHeadPosition(); pos;) GetNextPolygon(pos)->Scale(factor);
}

void CToolDatabase::RotatePolygons(float angle) {
    for (auto pos = GetPolygonHeadPosition(); pos;) GetNextPolygon(pos)->Rotate(angle);
}

std::vector<cv::Point2f> CToolDatabase::TurnedPoints() const {
    std::vector<cv::Point2f> points;
    for (auto pos = GetPolygonHeadPosition(); pos;) {
        const CMyPolygon* outline = GetNextPolygon(pos);
        if (!outline->IsPolygon()) {
            points.emplace_back(outline->GetRotatedCenterX(), outline->GetRotatedCenterY());
            continue;
        }
        if (outline->m_vecRotated.size() != outline->m_vecScaled.size()) return {};
        points.insert(points.end(), outline->m_vecRotated.begin(), outline->m_vecRotated.end());
    }
    return points;
}

void CToolDatabase::SetTurnedPoints(float angle, const std::vector<cv::Point2f>& points) {
    SetDrawnAngle(angle);
    size_t count = 0;
    for (auto pos = GetPolygonHeadPosition(); pos;) {
        const CMyPolygon* outline = GetNextPolygon(pos);
        count += outline->IsPolygon() ? outline->m_vecScaled.size() : 1;
    }
    // Points of another tool or scale: turned anew.
    if (points.size() != count) {
        RotatePolygons(angle);
        return;
    }
    size_t at = 0;
    for (auto pos = GetPolygonHeadPosition(); pos;) {
        CMyPolygon* outline = GetNextPolygon(pos);
        if (!outline->IsPolygon()) {
            outline->SetRotatedCenter(points[at].x, points[at].y);
            ++at;
            continue;
        }
        const auto first = points.begin() + static_cast<std::ptrdiff_t>(at);
        outline->m_vecRotated.assign(first, first + static_cast<std::ptrdiff_t>(outline->m_vecScaled.size()));
        at += outline->m_vecScaled.size();
    }
}

cv::Point2f CToolDatabase::PaintOrigin(float sheetWidth, float sheetHeight, float scale, float zoom, float hitX,
                                       float hitY, int offsetX, int offsetY) {
    return {(sheetWidth / 2 + hitX) * scale * zoom - static_cast<float>(offsetX),
            (sheetHeight / 2 - hitY) * scale * zoom - static_cast<float>(offsetY)};
}

CToolDatabase::PaintStyle CToolDatabase::ViewModeStyle(int viewMode) const {
    switch (viewMode) {
    case 2: return {false, kBlack, kBlack};
    case 3: return {true, ToScalar(m_clrTool), kWhite};
    case 4: return {true, kBlack, kWhite};
    case 5: return {true, kWhite, kLightGrey};
    default: return {false, ToScalar(m_clrTool), ToScalar(m_clrTool)};
    }
}

// A point beyond the pixel range (a tool from a file can be that large) is
// drawn at its edge, far outside any raster.
void CToolDatabase::PolygonPixels(const std::vector<cv::Point2f>& turned, cv::Point2f origin,
                                  std::vector<cv::Point>& pixels) {
    pixels.clear();
    for (const cv::Point2f& p : turned)
        pixels.emplace_back(PixelCoordinate(p.x + origin.x), PixelCoordinate(-p.y + origin.y));
}

bool CToolDatabase::CirclePixels(cv::Point2f turnedCenter, float scaledRadius, cv::Point2f origin, cv::Point& center,
                                 int& radius) {
    // The 0.5 is taken off after negating y: where it matters the row is one
    // less than the rounded one. Pattern pictures have always been drawn so.
    const double centerX = turnedCenter.x + origin.x + 0.5;
    const double centerY = -(turnedCenter.y + 0.5) + origin.y;
    const double pixelRadius = scaledRadius + 0.5;
    // A negative or undefined radius (a damaged tool file can hold one) has no
    // pixels. A circle beyond the pixel range, in size or place, is not drawn:
    // OpenCV sums centre and radius in int.
    const auto inRange = [](double v) { return std::fabs(v) < kLargestPixelCoordinate; };
    if (!(pixelRadius > -1 && inRange(pixelRadius) && inRange(centerX) && inRange(centerY))) return false;
    center = cv::Point(static_cast<int>(centerX), static_cast<int>(centerY));
    radius = static_cast<int>(pixelRadius);
    return true;
}

void CToolDatabase::DrawNormalOutlined(cv::Mat& image, float sheetWidth, float sheetHeight,
                                       float scale, float zoom, float hitX, float hitY,
                                       int offsetX, int offsetY) const {
    PaintOutlines(*this, image, PaintOrigin(sheetWidth, sheetHeight, scale, zoom, hitX, hitY, offsetX, offsetY),
                  ViewModeStyle(1));
}

void CToolDatabase::DrawBlackOutlined(cv::Mat& image, float sheetWidth, float sheetHeight,
                                      float scale, float zoom, float hitX, float hitY,
                                      int offsetX, int offsetY) const {
    PaintOutlines(*this, image, PaintOrigin(sheetWidth, sheetHeight, scale, zoom, hitX, hitY, offsetX, offsetY),
                  ViewModeStyle(2));
}

void CToolDatabase::DrawNormalSolid(cv::Mat& image, float sheetWidth, float sheetHeight,
                                    float scale, float zoom, float hitX, float hitY, int offsetX,
                                    int offsetY) const {
    PaintOutlines(*this, image, PaintOrigin(sheetWidth, sheetHeight, scale, zoom, hitX, hitY, offsetX, offsetY),
                  ViewModeStyle(3));
}

void CToolDatabase::DrawBlackSolid(cv::Mat& image, float sheetWidth, float sheetHeight,
                                   float scale, float zoom, float hitX, float hitY, int offsetX,
                                   int offsetY) const {
    PaintOutlines(*this, image, PaintOrigin(sheetWidth, sheetHeight, scale, zoom, hitX, hitY, offsetX, offsetY),
                  ViewModeStyle(4));
}

void CToolDatabase::DrawMaterialSolid(cv::Mat& image, float sheetWidth, float sheetHeight,
                                      float scale, float zoom, float hitX, float hitY,
                                      int offsetX, int offsetY) const {
    PaintOutlines(*this, image, PaintOrigin(sheetWidth, sheetHeight, scale, zoom, hitX, hitY, offsetX, offsetY),
                  ViewModeStyle(5));
}

void CToolDatabase::DrawPreview(PreviewCanvas& canvas, float width, float height) {
    GenerateOutline();
    ComputeDiameterMax();
    // Without a size there is no scale to draw at.
    if (m_fDiameterMax == 0) return;
    const float scale = (height >= width ? width - 5 : height - 5) / m_fDiameterMax;
    SetPreviewPen(canvas, m_clrTool);
    const float centerX = width * 0.5f;
    const float centerY = height * 0.5f;
    // The elements are turned by the tool angle about the tool origin, then
    // moved to the preview centre. An element that looks as one drawn before
    // (PreviewLook) is not drawn again: thousands of elements on one another
    // cost what one does, and a drawing of any size what its pixels show.
    DrawnLooks drawn(static_cast<size_t>(GetGeoCount()));
    canvas.TranslateTransform(centerX, centerY);
    canvas.RotateTransform(m_fAngle);
    for (auto pos = GetGeoHeadPosition(); pos;) {
        const CBasicGeo& geo = *GetNextGeo(pos);
        if (drawn.Insert(PreviewLook(geo, scale))) DrawPreviewElement(canvas, geo, scale);
    }
    canvas.RotateTransform(-m_fAngle);
    canvas.TranslateTransform(-centerX, -centerY);
}
