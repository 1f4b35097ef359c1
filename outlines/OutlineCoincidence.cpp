#include "OutlineCoincidence.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <memory>
#include <numbers>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <xmmintrin.h>
#endif

#include "GeoMath.h"
#include "LargeBlocks.h"
#include "OutlineIndex.h"
#include "ToolChaining.h"

namespace {

// The boxes of two outlines within `gap` of each other agree within the
// gap and this: the sagitta of the pieces of each one's arcs (at most
// 0.0014, where the sampling's steps of 6 degrees and of 0.1 give the same
// pieces).
constexpr double kSagittaSlack = 0.003;
// Outlines are filed by the cells of their box's sides, cells far wider
// than the gap and kSagittaSlack, so that a side seldom lies that near the next cell. The
// cells' middles lie at the multiples of their width, where drawings put
// their sides (whole numbers, halves, ... sixteenths).
constexpr double kCellsPerUnit = 16;

int64_t CellOf(double v) { return static_cast<int64_t>(std::clamp(std::floor(v * kCellsPerUnit + 0.5), -4e18, 4e18)); }

// The cells within `slack` of v: its own, then the next one it lies that near, if any.
size_t CellsNear(double v, double slack, std::array<int64_t, 2>& cells) {
    cells[0] = CellOf(v);
    const int64_t low = CellOf(v - slack), high = CellOf(v + slack);
    cells[1] = low != cells[0] ? low : high;
    return cells[1] != cells[0] ? 2 : 1;
}

uint64_t KeyOf(const std::array<int64_t, 4>& cells) {
    uint64_t h = 0x13198A2E03707344ull;
    for (const int64_t v : cells) {
        h ^= static_cast<uint64_t>(v) + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
        h *= 0xBF58476D1CE4E5B9ull;
        h ^= h >> 31;
    }
    return h;
}

double SegmentDistance(cv::Point2d t, cv::Point2f a, cv::Point2f b) {
    const double dx = static_cast<double>(b.x) - a.x, dy = static_cast<double>(b.y) - a.y;
    const double wx = t.x - a.x, wy = t.y - a.y;
    const double length2 = dx * dx + dy * dy;
    const double along = length2 > 0 ? std::clamp((wx * dx + wy * dy) / length2, 0.0, 1.0) : 0.0;
    return std::hypot(wx - along * dx, wy - along * dy);
}

// An outline as it is compared.
struct Shape {
    const CMyPolygon* outline = nullptr;
    bool circle = false;
    cv::Point2d center;
    double radius = 0;
    std::array<double, 4> box{};  // min x, min y, max x, max y
    double area = 0, perimeter = 0;
    mutable double sagitta = -1;  // found when first compared
    bool comparable = false;

    double Sagitta() const {
        if (sagitta < 0) sagitta = circle ? 0.0 : outline->SamplingSagitta();
        return sagitta;
    }
};

Shape ShapeOf(const CMyPolygon& outline, NestingWork& work) {
    Shape shape;
    shape.outline = &outline;
    shape.circle = !outline.IsPolygon();
    shape.area = outline.GetArea();
    shape.perimeter = outline.GetPerimeter();
    if (shape.circle) {
        shape.center = {outline.GetCenterX(), outline.GetCenterY()};
        shape.radius = std::fabs(static_cast<double>(outline.GetRadius()));
        shape.box = {shape.center.x - shape.radius, shape.center.y - shape.radius, shape.center.x + shape.radius,
                     shape.center.y + shape.radius};
    } else {
        if (outline.m_vecPoints.empty()) return shape;
        work.Add(NestingStep::buildPoint, outline.m_vecPoints.size());
        // In floats, as the points are: each widened to double once, the box
        // is the same, and an outline's box is found for each of its holes.
        float minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
#if defined(__SSE2__)
        // x and y side by side: min(p, low) is p where p < low and low
        // otherwise, as std::min(low, p) takes it.
        __m128 low = _mm_set1_ps(INFINITY), high = _mm_set1_ps(-INFINITY);
        for (const cv::Point2f& p : outline.m_vecPoints) {
            const __m128 v = _mm_loadl_pi(_mm_setzero_ps(), reinterpret_cast<const __m64*>(&p));
            low = _mm_min_ps(v, low);
            high = _mm_max_ps(v, high);
        }
        alignas(16) float lows[4], highs[4];
        _mm_store_ps(lows, low);
        _mm_store_ps(highs, high);
        minX = lows[0], minY = lows[1], maxX = highs[0], maxY = highs[1];
#else
        for (const cv::Point2f& p : outline.m_vecPoints) {
            minX = std::min(minX, p.x);
            minY = std::min(minY, p.y);
            maxX = std::max(maxX, p.x);
            maxY = std::max(maxY, p.y);
        }
#endif
        shape.box = {minX, minY, maxX, maxY};
    }
    shape.comparable = std::isfinite(shape.area) && std::isfinite(shape.perimeter);
    for (const double v : shape.box) shape.comparable = shape.comparable && std::isfinite(v);
    return shape;
}

class Comparison {
public:
    Comparison(const std::vector<Shape>& shapes, double gap, NestingWork& work)
        : m_shapes(shapes), m_gap(gap), m_runs(shapes.size()), m_work(work) {}

    // Whether each of the two outlines lies within the gap of the other.
    bool Coincide(size_t i, size_t j) {
        m_work.Add(NestingStep::candidate, 1);
        const Shape& a = m_shapes[i];
        const Shape& b = m_shapes[j];
        if (!(std::fabs(a.box[0] - b.box[0]) <= m_gap + kSagittaSlack)) return false;
        // Outlines far smaller than the gap would lie within it of each
        // other whatever their shapes: the gap is no wider than an eighth of
        // their narrowest side, and never below the gap of sides drawn again.
        const double narrowest = std::min({a.box[2] - a.box[0], a.box[3] - a.box[1], b.box[2] - b.box[0], b.box[3] - b.box[1]});
        m_pairGap = std::min(m_gap, std::max(tool_chaining::kRepeatGap, narrowest / 8));
        const double band = m_pairGap + a.Sagitta() + b.Sagitta();
        if (!std::isfinite(band)) return false;
        const double slack = 1e-6 * (std::fabs(a.box[0]) + std::fabs(a.box[1]) + std::fabs(a.box[2]) + std::fabs(a.box[3]));
        for (size_t k = 0; k < 4; ++k)
            if (!(std::fabs(a.box[k] - b.box[k]) <= band + slack)) return false;
        if (a.circle && b.circle)
            return std::hypot(a.center.x - b.center.x, a.center.y - b.center.y) <= m_pairGap &&
                   std::fabs(a.radius - b.radius) <= m_pairGap;
        const double bigger = std::max(std::fabs(a.area), std::fabs(b.area));
        if (!(std::fabs(a.area - b.area) <= band * std::max(a.perimeter, b.perimeter) + 1e-6 * bigger)) return false;
        if (a.circle) return Lies(j, i);
        if (b.circle) return Lies(i, j);
        return Lies(i, j) && Lies(j, i);
    }

private:
    // Whether every point of outline `i` (a vertex outline), and the middle
    // of each of its edges, lies on outline `j`'s curve within the gap and
    // the sampling's sagittas.
    bool Lies(size_t i, size_t j) {
        const Shape& a = m_shapes[i];
        const Shape& b = m_shapes[j];
        const std::vector<cv::Point2f>& points = a.outline->m_vecPoints;
        const double onPoints = m_pairGap + b.Sagitta() + 1e-6 * (std::fabs(b.box[2]) + std::fabs(b.box[3]) + 1);
        const double onMiddles = onPoints + a.Sagitta();
        for (size_t k = 0; k < points.size(); ++k) {
            const cv::Point2f p = points[k], q = points[k + 1 < points.size() ? k + 1 : 0];
            const cv::Point2d middle{(static_cast<double>(p.x) + q.x) / 2, (static_cast<double>(p.y) + q.y) / 2};
            if (!Near(j, {p.x, p.y}, onPoints) || !Near(j, middle, onMiddles)) return false;
        }
        return true;
    }

    bool Near(size_t j, cv::Point2d t, double within) {
        const Shape& b = m_shapes[j];
        if (b.circle) {
            m_work.Add(NestingStep::nearCircle, 1);
            return std::fabs(std::hypot(t.x - b.center.x, t.y - b.center.y) - b.radius) <= within;
        }
        const std::vector<cv::Point2f>& points = b.outline->m_vecPoints;
        if (!m_runs[j]) {
            m_work.Add(NestingStep::runPoint, points.size());
            m_runs[j] = std::make_unique<OutlineRuns>(points);
        }
        const DrawingEdges::Box box = DrawingEdges::Holding({t.x - within, t.y - within, t.x + within, t.y + within});
        return m_runs[j]->ZonesMeeting(box, [&](size_t g, const DrawingEdges::Box&) {
            m_work.Add(NestingStep::onEdge, 1);
            return SegmentDistance(t, points[g], points[g + 1 < points.size() ? g + 1 : 0]) <= within;
        }, m_work);
    }

    const std::vector<Shape>& m_shapes;
    const double m_gap;
    double m_pairGap = 0;  // the gap of the two compared
    std::vector<std::unique_ptr<OutlineRuns>> m_runs;
    NestingWork& m_work;
};

// Marks each outline that lies within `gap` of an earlier one kept. How many it marked.
size_t MarkCoinciding(const std::vector<Shape>& shapes, double gap, std::vector<uint8_t>& left, NestingWork& work) {
    const double slack = gap + kSagittaSlack;
    work.Add(NestingStep::repeatTest, shapes.size());
    LargeVector<std::pair<uint64_t, uint32_t>> filed;
    for (uint32_t i = 0; i < shapes.size(); ++i)
        if (shapes[i].comparable)
            filed.emplace_back(KeyOf({CellOf(shapes[i].box[0]), CellOf(shapes[i].box[1]), CellOf(shapes[i].box[2]),
                                      CellOf(shapes[i].box[3])}),
                               i);
    std::sort(filed.begin(), filed.end());
    // Where each key's outlines begin in `filed`, in a table addressed by the key.
    const size_t slots = std::bit_ceil(2 * filed.size() + 2);
    std::vector<std::pair<uint64_t, uint32_t>> table(slots, {0, UINT32_MAX});
    for (uint32_t k = 0; k < filed.size(); ++k) {
        if (k > 0 && filed[k].first == filed[k - 1].first) continue;
        size_t slot = filed[k].first & (slots - 1);
        while (table[slot].second != UINT32_MAX) slot = (slot + 1) & (slots - 1);
        table[slot] = {filed[k].first, k};
    }
    const auto begin = [&](uint64_t key) -> size_t {
        for (size_t slot = key & (slots - 1);; slot = (slot + 1) & (slots - 1)) {
            if (table[slot].second == UINT32_MAX) return filed.size();
            if (table[slot].first == key) return table[slot].second;
        }
    };
    // An outline alone in its cell, whose sides all lie clear of the next
    // cells, lies on no other: most of a drawing's outlines. `runOf`: where
    // the run of each outline's key begins in `filed`.
    std::vector<uint8_t> alone(shapes.size(), 0);
    std::vector<uint32_t> runOf(shapes.size(), 0);
    for (uint32_t k = 0, run = 0; k < filed.size(); ++k) {
        if (k > 0 && filed[k - 1].first != filed[k].first) run = k;
        runOf[filed[k].second] = run;
        alone[filed[k].second] = (k == 0 || filed[k - 1].first != filed[k].first) &&
                                 (k + 1 == filed.size() || filed[k + 1].first != filed[k].first);
    }
    // The outlines of each run kept so far, in list order, in the run's own
    // places: an outline is compared with those, never again with the
    // copies already left out (an outline drawn a thousand times).
    std::vector<uint32_t> kept(filed.size()), keptCount(filed.size(), 0);
    Comparison comparison(shapes, gap, work);
    left.assign(shapes.size(), 0);
    size_t removed = 0;
    for (uint32_t j = 0; j < shapes.size(); ++j) {
        if (!shapes[j].comparable) continue;
        std::array<std::array<int64_t, 2>, 4> cells;
        std::array<size_t, 4> sizes;
        size_t combinations = 1;
        for (size_t k = 0; k < 4; ++k) combinations *= sizes[k] = CellsNear(shapes[j].box[k], slack, cells[k]);
        const bool lookedFor = !(combinations == 1 && alone[j]);
        for (size_t c = 0; lookedFor && c < combinations && !left[j]; ++c) {
            std::array<int64_t, 4> at;
            for (size_t k = 0, rest = c; k < 4; ++k) {
                at[k] = cells[k][rest % sizes[k]];
                rest /= sizes[k];
            }
            const uint64_t key = KeyOf(at);
            work.Add(NestingStep::repeatTest, 1);
            const size_t run = begin(key);
            if (run == filed.size()) continue;
            for (uint32_t k = 0; k < keptCount[run]; ++k) {
                if (!comparison.Coincide(kept[run + k], j)) continue;
                left[j] = 1;
                ++removed;
                break;
            }
        }
        if (!left[j]) kept[runOf[j] + keptCount[runOf[j]]++] = j;
    }
    return removed;
}

}  // namespace

size_t LeaveOutCoincidingOutlines(OwnedList<CMyPolygon>& outlines, NestingWork& work) {
    std::vector<Shape> shapes;
    for (const auto& outline : outlines) shapes.push_back(ShapeOf(*outline, work));
    std::vector<uint8_t> left;
    const size_t removed = MarkCoinciding(shapes, kOutlineRepeatGap, left, work);
    if (removed == 0) return 0;
    std::vector<const CMyPolygon*> gone;
    for (size_t k = 0; k < shapes.size(); ++k)
        if (left[k]) gone.push_back(shapes[k].outline);
    std::sort(gone.begin(), gone.end());
    outlines.RemoveIf([&](const CMyPolygon& outline) { return std::binary_search(gone.begin(), gone.end(), &outline); });
    return removed;
}

bool LieWithinTheJoinGap(const CMyPolygon& a, const CMyPolygon& b, NestingWork& work) {
    const std::vector<Shape> shapes = {ShapeOf(a, work), ShapeOf(b, work)};
    if (!shapes[0].comparable || !shapes[1].comparable) return false;
    return Comparison(shapes, tool_chaining::kGap, work).Coincide(0, 1);
}

bool NowhereWiderThanTheJoinGap(const CMyPolygon& outline, const std::vector<const CMyPolygon*>& holes, NestingWork& work) {
    // The shape's boundaries: the outline, then its holes.
    std::vector<const CMyPolygon*> bounds = {&outline};
    bounds.insert(bounds.end(), holes.begin(), holes.end());
    work.Add(NestingStep::repeatTest, bounds.size());
    double area = 0, length = 0;
    for (size_t k = 0; k < bounds.size(); ++k) {
        const CMyPolygon& bound = *bounds[k];
        if (bound.IsPolygon() && bound.m_vecPoints.size() < 2) return false;
        area += (k == 0 ? 1 : -1) * std::fabs(static_cast<double>(bound.GetArea()));
        length += bound.GetPerimeter();
    }
    // A shape nowhere wider than the gap lies within half of it of its
    // edges: its area is at most its length times that (and the rounding of
    // the sampling's areas in floats).
    const auto thin = [&](double gap) { return area <= length * gap / 2 * 1.05 + 1e-6 * std::fabs(area); };
    if (!(std::isfinite(area) && std::isfinite(length) && thin(tool_chaining::kGap))) return false;
    // An eighth of the longer side of its box, as outlines far smaller than
    // the gap are compared.
    const Shape shape = ShapeOf(outline, work);
    if (!shape.comparable) return false;
    const double longer = std::max(shape.box[2] - shape.box[0], shape.box[3] - shape.box[1]);
    const double gap = std::min(tool_chaining::kGap, std::max(tool_chaining::kRepeatGap, longer / 8));
    if (!thin(gap)) return false;
    const double half = gap / 2;
    // Discs of half the gap in radius, each touching a boundary at the
    // middle of one of its edges (a circle's at points along it) on the
    // shape's side: one that no edge reaches into (but for the rounding of
    // its centre in floats) lies within the shape, which is wider there.
    std::vector<std::unique_ptr<OutlineRuns>> runs(bounds.size());
    const auto clear = [&](cv::Point2d centre) {
        const cv::Point2f at(static_cast<float>(centre.x), static_cast<float>(centre.y));
        const double within = half * 0.99 - 2e-7 * (std::fabs(centre.x) + std::fabs(centre.y));
        for (size_t k = 0; k < bounds.size(); ++k) {
            const CMyPolygon& bound = *bounds[k];
            if (!bound.IsPolygon()) {
                work.Add(NestingStep::nearCircle, 1);
                const double r = std::fabs(static_cast<double>(bound.GetRadius()));
                if (std::fabs(std::hypot(at.x - bound.GetCenterX(), at.y - bound.GetCenterY()) - r) < within) return false;
                continue;
            }
            if (!runs[k]) {
                work.Add(NestingStep::runPoint, bound.m_vecPoints.size());
                runs[k] = std::make_unique<OutlineRuns>(bound.m_vecPoints);
            }
            if (runs[k]->SomeEdgeNearer(at, within, work)) return false;
        }
        // Within the outline and out of its holes (the side of an edge of
        // a sliver whose sides cross each other may be out of it).
        for (size_t k = 0; k < bounds.size(); ++k) {
            const CMyPolygon& bound = *bounds[k];
            bool inside = false;
            if (!bound.IsPolygon()) {
                work.Add(NestingStep::nearCircle, 1);
                inside = std::hypot(at.x - bound.GetCenterX(), at.y - bound.GetCenterY()) < std::fabs(bound.GetRadius());
            } else {
                runs[k]->EdgesMeeting({at.x, at.y, INFINITY, at.y}, [&](cv::Point2f a, cv::Point2f b) {
                    if (point_test::Crosses(at, a, b)) inside = !inside;
                }, work);
            }
            if (inside != (k == 0)) return false;
        }
        return true;
    };
    for (size_t k = 0; k < bounds.size(); ++k) {
        const CMyPolygon& bound = *bounds[k];
        // Towards the shape: into the outline, out of a hole.
        const double inwards = k == 0 ? 1 : -1;
        if (!bound.IsPolygon()) {
            const double r = std::fabs(static_cast<double>(bound.GetRadius()));
            const int steps = static_cast<int>(std::clamp(std::ceil(2 * std::numbers::pi * r / 0.1), 60.0, 4096.0));
            for (int step = 0; step < steps; ++step) {
                const double angle = 2 * std::numbers::pi * step / steps;
                const double reach = r - inwards * half;
                if (clear({bound.GetCenterX() + reach * std::cos(angle), bound.GetCenterY() + reach * std::sin(angle)}))
                    return false;
            }
            continue;
        }
        const std::vector<cv::Point2f>& points = bound.m_vecPoints;
        double twice = 0;  // twice the signed area: positive counter-clockwise
        for (size_t g = 0; g < points.size(); ++g) {
            const cv::Point2f p = points[g], q = points[g + 1 < points.size() ? g + 1 : 0];
            twice += static_cast<double>(p.x) * q.y - static_cast<double>(q.x) * p.y;
        }
        // The left of an edge is inside a counter-clockwise outline.
        const double left = (twice > 0 ? 1 : -1) * inwards;
        for (size_t g = 0; g < points.size(); ++g) {
            const cv::Point2f p = points[g], q = points[g + 1 < points.size() ? g + 1 : 0];
            const double dx = static_cast<double>(q.x) - p.x, dy = static_cast<double>(q.y) - p.y;
            const double edge = std::hypot(dx, dy);
            if (!(edge > 0)) continue;
            const cv::Point2d middle{(static_cast<double>(p.x) + q.x) / 2, (static_cast<double>(p.y) + q.y) / 2};
            if (clear(middle + left * half / edge * cv::Point2d(-dy, dx))) return false;
        }
    }
    return true;
}
