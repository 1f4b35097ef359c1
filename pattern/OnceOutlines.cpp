#include "OnceOutlines.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include <opencv2/imgproc.hpp>

namespace {

// Measured on the renderer's work (nanoseconds): setting out an outline,
// turning a point into a pixel, a row of a circle outlined and filled, a
// row of a polygon or a crossing of a row by an edge, a pixel of a line,
// 64 pixels of a filled span looked at.
constexpr double kOutlineCost = 120;
constexpr double kPointCost = 8;
constexpr double kCircleRowCost = 20;
constexpr double kDiskRowCost = 10;
constexpr double kRowCost = 6;
constexpr double kLinePixelCost = 4;
constexpr double kWordCost = 2;

int64_t IntegerRoot(int64_t v) {
    if (v <= 0) return 0;
    auto root = static_cast<int64_t>(std::sqrt(static_cast<double>(v)));
    while (root * root > v) --root;
    while ((root + 1) * (root + 1) <= v) ++root;
    return root;
}

// cv::circle's pixels without subpixels: the rows t from the centre within
// the radius; filled, the span of half-width isqrt(r² - t²); outlined, the
// points of its octant steps (dx, dy), dx = isqrt(r² - dy²) while dx >= dy,
// mirrored: on row t the points at ±dx where t is a dy, and the run of
// those dy whose dx is t.
void Circle(OnceRaster& raster, cv::Point center, int radius, bool solid) {
    const int64_t r = radius, r2 = r * r;
    const int first = std::max(center.y - radius, 0), last = std::min(center.y + radius, raster.Height() - 1);
    if (first > last || center.x - radius >= raster.Width() || center.x + radius < 0) return;
    if (raster.RowsWritten(first, last)) return;
    const int64_t octant = IntegerRoot(r2 / 2);
    // The half-width of the row t from the centre, and of the row beyond
    // it, each worked out once as the rows go towards the centre and away.
    const auto half = [r, r2](int64_t t) { return t > r ? int64_t{-1} : IntegerRoot(r2 - t * t); };
    int64_t held = -2, heldT = -1;
    const auto halfAt = [&](int64_t t) {
        if (t != heldT) held = half(t), heldT = t;
        return held;
    };
    for (int row = first; row <= last; ++row) {
        if (raster.RowWritten(row)) continue;
        const int64_t t = std::abs(static_cast<int64_t>(row) - center.y);
        const int64_t width = halfAt(t);
        if (solid) {
            raster.Span(row, static_cast<int>(center.x - width), static_cast<int>(center.x + width));
            continue;
        }
        if (t <= octant) {
            raster.Span(row, static_cast<int>(center.x - width), static_cast<int>(center.x - width));
            raster.Span(row, static_cast<int>(center.x + width), static_cast<int>(center.x + width));
        }
        const int64_t beyond = row < center.y ? halfAt(t + 1) : half(t + 1);
        const int64_t high = std::min(octant, width), low = beyond + 1;
        if (row < center.y) heldT = t + 1, held = beyond;
        if (low > high) continue;
        raster.Span(row, static_cast<int>(center.x - high), static_cast<int>(center.x - low));
        raster.Span(row, static_cast<int>(center.x + low), static_cast<int>(center.x + high));
    }
}

// The line cv::line draws from a to b, cut to the image: cv::LineIterator's
// steps, 8-connected from left to right, without its setting out (which
// cost more than the lines of a small tool).
void Line(OnceRaster& raster, cv::Point a, cv::Point b) {
    const int width = raster.Width(), height = raster.Height();
    const auto outside = [width, height](cv::Point p) {
        return static_cast<unsigned>(p.x) >= static_cast<unsigned>(width) ||
               static_cast<unsigned>(p.y) >= static_cast<unsigned>(height);
    };
    if ((outside(a) || outside(b)) && !cv::clipLine(cv::Size(width, height), a, b)) return;
    if (b.x < a.x) std::swap(a, b);
    const int rowStep = b.y < a.y ? -1 : 1;
    int along = b.x - a.x, across = std::abs(b.y - a.y);
    const bool steep = across > along;
    if (steep) std::swap(along, across);
    int error = along - 2 * across;
    for (int i = 0, x = a.x, y = a.y; i <= along; ++i) {
        raster.Span(y, x, x);
        const bool turn = error < 0;
        error += -2 * across + (turn ? 2 * along : 0);
        if (steep) {
            y += rowStep;
            x += turn ? 1 : 0;
        } else {
            x += 1;
            y += turn ? rowStep : 0;
        }
    }
}

constexpr int kShift = 16;  // cv::fillPoly's fixed point
constexpr int64_t kOne = int64_t{1} << kShift;

struct Edge {
    int y0, y1;   // the rows from y0 to before y1
    int64_t x;    // at y0, fixed point
    int64_t dx;   // a row
    int64_t At(int y) const { return x + (y - y0) * dx; }
};

// cv::fillPoly of one outline: its edges as lines, and between the edges
// that cross each row, taken in pairs from the left, the pixels from the
// left crossing rounded up to the right one rounded down, the crossings
// stepped from row to row in fixed point as cv::fillPoly steps them.
void FilledPolygon(OnceRaster& raster, const std::vector<cv::Point>& points, std::vector<Edge>& edges,
                   std::vector<const Edge*>& active) {
    edges.clear();
    const cv::Size size(raster.Width(), raster.Height());
    cv::Point p0 = points.back();
    for (const cv::Point& p1 : points) {
        Line(raster, p0, p1);
        const int64_t x0 = int64_t{p0.x} << kShift, x1 = int64_t{p1.x} << kShift;
        const int64_t y0c = p0.y, y1c = p1.y;
        if (p0.y != p1.y) {
            Edge edge;
            edge.dx = (x1 - x0) / (y1c - y0c);
            if (p0.y < p1.y)
                edge.y0 = p0.y, edge.y1 = p1.y, edge.x = x0 + (edge.y0 - y0c) * edge.dx;
            else
                edge.y0 = p1.y, edge.y1 = p0.y, edge.x = x1 + (edge.y0 - y1c) * edge.dx;
            edges.push_back(edge);
        }
        p0 = p1;
    }
    if (edges.size() < 2) return;
    std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) { return a.y0 < b.y0; });
    const int top = std::max(edges.front().y0, 0);
    int bottom = 0;
    for (const Edge& edge : edges) bottom = std::max(bottom, edge.y1);
    bottom = std::min(bottom, size.height);
    active.clear();
    size_t next = 0;
    while (next < edges.size() && edges[next].y0 < top) {
        if (edges[next].y1 > top) active.push_back(&edges[next]);
        ++next;
    }
    for (int y = top; y < bottom; ++y) {
        active.erase(std::remove_if(active.begin(), active.end(), [y](const Edge* e) { return e->y1 <= y; }),
                     active.end());
        for (; next < edges.size() && edges[next].y0 == y; ++next) active.push_back(&edges[next]);
        // Nearly in order from the row before: an insertion sort.
        for (size_t i = 1; i < active.size(); ++i) {
            const Edge* e = active[i];
            const int64_t x = e->At(y);
            size_t j = i;
            for (; j > 0 && active[j - 1]->At(y) > x; --j) active[j] = active[j - 1];
            active[j] = e;
        }
        if (raster.RowsWritten(y, y)) continue;
        for (size_t i = 0; i + 1 < active.size(); i += 2) {
            const int64_t left = (active[i]->At(y) + kOne - 1) >> kShift, right = active[i + 1]->At(y) >> kShift;
            if (left < size.width && right >= 0) raster.Span(y, static_cast<int>(left), static_cast<int>(right));
        }
    }
}

}  // namespace

void PaintOutlinesOnce(const CToolDatabase& tool, const CToolDatabase::PaintStyle& style, cv::Point2f origin,
                       OnceRaster& raster, uint8_t circleMark, std::optional<float> angle) {
    // Clockwise by the angle with y up, as RotatePolygons turns.
    double c = 1, s = 0;
    const bool turn = angle && *angle >= 0 && *angle <= 360 && !(*angle == tool.GetDrawnAngle());
    if (turn) {
        const double radians = static_cast<double>(*angle) * std::numbers::pi / 180;
        c = std::cos(radians);
        s = std::sin(radians);
    }
    const auto turned = [c, s](cv::Point2f p) {
        return cv::Point2f(static_cast<float>(p.x * c + p.y * s), static_cast<float>(-p.x * s + p.y * c));
    };
    // Kept from call to call: a render paints a small tool thousands of times.
    thread_local std::vector<cv::Point2f> corners;
    thread_local std::vector<const CMyPolygon*> outlines;
    thread_local std::vector<cv::Point> points;
    thread_local std::vector<Edge> edges;
    thread_local std::vector<const Edge*> active;
    outlines.clear();
    for (auto pos = tool.GetPolygonHeadPosition(); pos;) outlines.push_back(tool.GetNextPolygon(pos));
    cv::Point lastCenter;
    int lastRadius = -1;
    for (auto it = outlines.rbegin(); it != outlines.rend() && !raster.AllWritten(); ++it) {
        const CMyPolygon& outline = **it;
        raster.SetColor(outline.GetNestingLevel() % 2 != 0 ? style.odd : style.even,
                        outline.IsPolygon() ? 0 : circleMark);
        if (!outline.IsPolygon()) {
            const cv::Point2f at = turn ? turned({outline.GetScaledCenterX(), outline.GetScaledCenterY()})
                                        : cv::Point2f(outline.GetRotatedCenterX(), outline.GetRotatedCenterY());
            cv::Point center;
            int radius = 0;
            // A circle of the pixels of the one painted just before (rings
            // closer than a pixel) has none left to write.
            if (CToolDatabase::CirclePixels(at, outline.GetScaledRadius(), origin, center, radius) &&
                !(center == lastCenter && radius == lastRadius))
                Circle(raster, center, radius, style.solid);
            lastCenter = center, lastRadius = radius;
            continue;
        }
        lastRadius = -1;
        if (turn) {
            corners.clear();
            for (const cv::Point2f& p : outline.m_vecScaled) corners.push_back(turned(p));
        }
        const std::vector<cv::Point2f>& at = turn ? corners : outline.m_vecRotated;
        if (at.empty()) continue;
        CToolDatabase::PolygonPixels(at, origin, points);
        int top = points.front().y, bottom = top;
        for (const cv::Point& p : points) top = std::min(top, p.y), bottom = std::max(bottom, p.y);
        if (raster.RowsWritten(top, bottom)) continue;
        if (style.solid) {
            FilledPolygon(raster, points, edges, active);
            continue;
        }
        cv::Point p0 = points.back();
        for (const cv::Point& p1 : points) {
            Line(raster, p0, p1);
            p0 = p1;
        }
    }
}

double PaintOutlinesOnceCost(const CToolDatabase& tool, bool solid, cv::Size size) {
    const double rows = size.height, area = static_cast<double>(size.area()), reach = size.width + size.height;
    double cost = 0;
    for (auto pos = tool.GetPolygonHeadPosition(); pos;) {
        const CMyPolygon* outline = tool.GetNextPolygon(pos);
        cost += kOutlineCost;
        if (!outline->IsPolygon()) {
            const double r = std::fabs(static_cast<double>(outline->GetScaledRadius())) + 1;
            cost += (solid ? kDiskRowCost : kCircleRowCost) * std::min(2 * r, rows);
            if (solid) cost += kWordCost * std::min(4 * r * r, area) / 64;
            continue;
        }
        const std::vector<cv::Point2f>& points = outline->m_vecRotated;
        if (points.empty()) continue;
        float minX = points[0].x, maxX = minX, minY = points[0].y, maxY = minY;
        double line = 0, crossings = 0;
        for (size_t i = 0; i < points.size(); ++i) {
            const cv::Point2f& a = points[i];
            const cv::Point2f& b = points[(i + 1) % points.size()];
            const double dx = std::fabs(static_cast<double>(b.x) - a.x), dy = std::fabs(static_cast<double>(b.y) - a.y);
            line += std::min(std::max(dx, dy) + 1, reach);
            crossings += std::min(dy, rows);
            minX = std::min(minX, a.x), maxX = std::max(maxX, a.x), minY = std::min(minY, a.y), maxY = std::max(maxY, a.y);
        }
        cost += kPointCost * static_cast<double>(points.size()) + kLinePixelCost * line;
        if (solid) {
            const double height = std::min(static_cast<double>(maxY) - minY + 1, rows);
            const double width = std::min(static_cast<double>(maxX) - minX + 1, static_cast<double>(size.width));
            cost += kRowCost * (height + crossings) + kWordCost * height * (width / 64 + 1);
        }
    }
    return cost;
}
