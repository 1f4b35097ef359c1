#include "OutlineIndex.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <limits>


#include "GeoMath.h"


namespace {

double Square(double v) { return v * v; }
double Hypot(double x, double y) { return std::sqrt(x * x + y * y); }
double Gap(double v, double lo, double hi) { return std::max({0.0, lo - v, v - hi}); }
double Span(double v, double lo, double hi) { return std::max(std::fabs(v - lo), std::fabs(v - hi)); }

float Distance(cv::Point2f a, cv::Point2f b) { return geo::Distance(a.x, a.y, b.x, b.y); }

double EdgeLength(cv::Point2f a, cv::Point2f b) {
    return std::sqrt(Square(static_cast<double>(b.x) - a.x) + Square(static_cast<double>(b.y) - a.y));
}

// Beyond this distance from an edge the point test counts the edge as a
// crossing of a point's ray exactly when the edge crosses that ray. The
// crossing abscissa at the point's height is a.x + (y - a.y) (b.x - a.x) /
// (b.y - a.y) in float: five roundings of terms no larger than the edge's
// width, one of a.x, so it errs by less than 1e-6 of the largest coordinate
// and the length, and a point that far from the edge lies at least that far
// across from it. The heights are compared exactly.
double CrossingBand(cv::Point2f a, cv::Point2f b) {
    const double largest = std::max({std::fabs(a.x), std::fabs(a.y), std::fabs(b.x), std::fabs(b.y)});
    return 2e-6 * (largest + EdgeLength(a, b)) + 1e-9;
}

// Beyond this distance from an edge the point test finds no point on it
// (its distance, worked out in double from float points, errs by far less
// than the millionth allowed here), and counts the edge as a crossing as above.
// The crossing band is the wider only for edges far out or long: below that
// (the length is at most the sum of the two spans) it is not worked out.
constexpr double kOnEdgeReach = point_test::kOnEdgeGap * (1 + 1e-6) + 1e-9;
double ZoneReach(cv::Point2f a, cv::Point2f b) {
    const double largest = std::max({std::fabs(a.x), std::fabs(a.y), std::fabs(b.x), std::fabs(b.y)});
    const double spans = std::fabs(static_cast<double>(b.x) - a.x) + std::fabs(static_cast<double>(b.y) - a.y);
    if (2e-6 * (largest + spans) + 1e-9 <= kOnEdgeReach) return kOnEdgeReach;
    return std::max(kOnEdgeReach, CrossingBand(a, b));
}

// The next float below and above a finite float (past the largest, an infinity).
float StepDown(float f) {
    if (f == 0) return -std::numeric_limits<float>::denorm_min();
    const auto bits = std::bit_cast<uint32_t>(f);
    return std::bit_cast<float>(f > 0 ? bits - 1 : bits + 1);
}
float StepUp(float f) { return -StepDown(-f); }

float Below(double v) {
    const auto f = static_cast<float>(v);
    return static_cast<double>(f) > v ? StepDown(f) : f;
}
float Above(double v) {
    const auto f = static_cast<float>(v);
    return static_cast<double>(f) < v ? StepUp(f) : f;
}

OutlineBox Around(cv::Point2f a, cv::Point2f b, double reach) {
    return {std::min<double>(a.x, b.x) - reach, std::min<double>(a.y, b.y) - reach,
            std::max<double>(a.x, b.x) + reach, std::max<double>(a.y, b.y) + reach};
}

// The offset from the point of the segment from a to b nearest to t, to t,
// in double arithmetic.
cv::Point2d OffsetFromSegment(cv::Point2f t, cv::Point2f a, cv::Point2f b) {
    const double dx = static_cast<double>(b.x) - a.x, dy = static_cast<double>(b.y) - a.y;
    const double wx = static_cast<double>(t.x) - a.x, wy = static_cast<double>(t.y) - a.y;
    const double length2 = dx * dx + dy * dy;
    // The nearest point's place along the edge, 0 at a and 1 at b.
    const double along = length2 > 0 ? std::clamp((wx * dx + wy * dy) / length2, 0.0, 1.0) : 0.0;
    return {wx - along * dx, wy - along * dy};
}

}  // namespace

namespace point_test {

bool OnEdge(cv::Point2f t, cv::Point2f a, cv::Point2f b) {
    const cv::Point2d offset = OffsetFromSegment(t, a, b);
    return offset.x * offset.x + offset.y * offset.y <= kOnEdgeGap * kOnEdgeGap;
}

bool EdgeMeetsCircle(cv::Point2f a, cv::Point2f b, cv::Point2f center, float radius) {
    const cv::Point2d offset = OffsetFromSegment(center, a, b);
    const double nearest = std::sqrt(offset.x * offset.x + offset.y * offset.y);
    const double farthest = std::max(Hypot(static_cast<double>(a.x) - center.x, static_cast<double>(a.y) - center.y),
                                     Hypot(static_cast<double>(b.x) - center.x, static_cast<double>(b.y) - center.y));
    const double r = radius;
    return nearest < r - kOnEdgeGap && farthest > r + kOnEdgeGap;
}

double EdgeDistance(cv::Point2f t, cv::Point2f a, cv::Point2f b) {
    const cv::Point2d offset = OffsetFromSegment(t, a, b);
    return std::sqrt(offset.x * offset.x + offset.y * offset.y);
}

bool EdgesCross(cv::Point2f u, cv::Point2f v, cv::Point2f a, cv::Point2f b) {
    const auto side = [](cv::Point2f p, cv::Point2f q, cv::Point2f r) {
        return (static_cast<double>(q.x) - p.x) * (static_cast<double>(r.y) - p.y) -
               (static_cast<double>(q.y) - p.y) * (static_cast<double>(r.x) - p.x);
    };
    const auto apart = [](double s, double t) { return (s > 0 && t < 0) || (s < 0 && t > 0); };
    if (!apart(side(u, v, a), side(u, v, b)) || !apart(side(a, b, u), side(a, b, v))) return false;
    return !OnEdge(a, u, v) && !OnEdge(b, u, v) && !OnEdge(u, a, b) && !OnEdge(v, a, b);
}

bool Crosses(cv::Point2f t, cv::Point2f a, cv::Point2f b) {
    if (t.y > std::min(a.y, b.y) && t.y <= std::max(a.y, b.y) && t.x <= std::max(a.x, b.x) && a.y != b.y) {
        const float xi = a.x + (t.y - a.y) * (b.x - a.x) / (b.y - a.y);
        return a.x == b.x || t.x <= xi;
    }
    return false;
}

// Whether two edges of the closed run of points cross each other, away from
// the points they share: looked at pair by pair, for the few points of an
// outline of no area (longer ones are taken as having none).
bool RunCrossesItself(const std::vector<cv::Point2f>& points) {
    const size_t n = points.size();
    if (n < 4 || n > 256) return false;
    const auto side = [](cv::Point2d a, cv::Point2d b, cv::Point2d c) { return (b - a).cross(c - a); };
    for (size_t i = 0; i < n; ++i) {
        const cv::Point2d a = points[i], b = points[(i + 1) % n];
        for (size_t j = i + 2; j < n; ++j) {
            if ((j + 1) % n == i) continue;
            const cv::Point2d c = points[j], d = points[(j + 1) % n];
            const double s1 = side(a, b, c), s2 = side(a, b, d), s3 = side(c, d, a), s4 = side(c, d, b);
            if (((s1 > 0 && s2 < 0) || (s1 < 0 && s2 > 0)) && ((s3 > 0 && s4 < 0) || (s3 < 0 && s4 > 0))) return true;
        }
    }
    return false;
}

cv::Point2f PointWithin(const std::vector<cv::Point2f>& points, NestingWork& work) {
    if (points.empty()) return {};
    work.Add(NestingStep::rayTest, points.size());
    float low = points[0].y, high = points[0].y;
    for (const cv::Point2f& p : points) {
        low = std::min(low, p.y);
        high = std::max(high, p.y);
    }
    const float y = low + (high - low) / 2;
    std::vector<float> across;
    for (size_t g = 0; g < points.size(); ++g) {
        const cv::Point2f a = points[g], b = points[g + 1 < points.size() ? g + 1 : 0];
        if (y > std::min(a.y, b.y) && y <= std::max(a.y, b.y) && a.y != b.y)
            across.push_back(a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y));
    }
    std::sort(across.begin(), across.end());
    cv::Point2f within = points[0];
    float widest = -1;
    for (size_t k = 0; k + 1 < across.size(); k += 2) {
        if (across[k + 1] - across[k] <= widest) continue;
        widest = across[k + 1] - across[k];
        within = {across[k] + widest / 2, y};
    }
    return within;
}

}  // namespace point_test

// ---- DrawingEdges -------------------------------------------------------------

DrawingEdges::Box DrawingEdges::Holding(const OutlineBox& box) {
    return {Below(box.minX), Below(box.minY), Above(box.maxX), Above(box.maxY)};
}

DrawingEdges::DrawingEdges(const std::vector<const std::vector<cv::Point2f>*>& outlines) : m_points(outlines) {
    // An edge's zone holds its crossing band (ZoneReach), so one tree of the
    // zones finds the edges for the point test and for the crossings alike.
    // Edges are numbered outline after outline at first.
    std::vector<uint32_t> first{0};
    for (const auto* points : outlines) first.push_back(first.back() + (points ? static_cast<uint32_t>(points->size()) : 0));
    BoxTree::Entries entries;
    entries.reserve(BoxTree::Capacity(first.back()));
    m_maxX = -std::numeric_limits<float>::infinity();
    for (uint32_t o = 0; o < outlines.size(); ++o) {
        if (!outlines[o]) continue;
        const std::vector<cv::Point2f>& points = *outlines[o];
        const auto n = static_cast<uint32_t>(points.size());
        for (uint32_t g = 0; g < n; ++g) {
            const cv::Point2f a = points[g], b = points[g + 1 < n ? g + 1 : 0];
            entries.push_back({ZoneOf(a, b), first[o] + g, 0});
            m_maxX = std::max(m_maxX, a.x);
        }
    }
    m_zones = BoxTree(std::move(entries));
    // Then by their place in the tree.
    const LargeVector<uint32_t> was = m_zones.NumberByPlace();
    LargeVector<uint32_t> outlineOf(was.size());
    for (uint32_t o = 0; o < outlines.size(); ++o)
        std::fill(outlineOf.begin() + first[o], outlineOf.begin() + first[o + 1], o);
    m_outline.reserve(was.size());
    m_index.reserve(was.size());
    for (const uint32_t number : was) {
        m_outline.push_back(outlineOf[number]);
        m_index.push_back(number - first[outlineOf[number]]);
    }
}

cv::Point2f DrawingEdges::Point(uint32_t edge, uint32_t step) const {
    const std::vector<cv::Point2f>& points = *m_points[m_outline[edge]];
    const uint32_t i = m_index[edge] + step;
    return points[i < points.size() ? i : 0];
}

DrawingEdges::~DrawingEdges() = default;

DrawingEdges::Box DrawingEdges::ZoneOf(cv::Point2f a, cv::Point2f b) { return Holding(Around(a, b, ZoneReach(a, b))); }

double DrawingEdges::Reach(const std::vector<cv::Point2f>& points) {
    double reach = 0;
    for (size_t g = 0; g < points.size(); ++g) reach = std::max(reach, ZoneReach(points[g], points[g + 1 < points.size() ? g + 1 : 0]));
    return reach;
}

void DrawingEdges::ZonesMeeting(const Box& box, std::vector<uint32_t>& found, NestingWork& work) const {
    found.clear();
    work.Add(NestingStep::treeBox, m_zones.Search(box, [&found](uint32_t e) { found.push_back(e); }));
}

// Only an edge whose height takes in the point's and that reaches to its
// right can count; the zones hold the edges.
void DrawingEdges::ZonesOnRay(cv::Point2f t, std::vector<uint32_t>& found, NestingWork& work) const {
    found.clear();
    if (!(t.x <= m_maxX)) return;
    ZonesMeeting({t.x, t.y, m_maxX, t.y}, found, work);
}

// ---- OutlineRuns --------------------------------------------------------------

OutlineRuns::OutlineRuns(const std::vector<cv::Point2f>& points) : m_points(points) {
    const size_t n = points.size();
    m_leaves = (n + kRun - 1) / kRun;
    m_base = std::max<size_t>(1, std::bit_ceil(m_leaves));
    const double inf = std::numeric_limits<double>::infinity();
    m_nodes.assign(2 * m_base, Node{{inf, inf, -inf, -inf}, 1, 0, 0, 0, false, false});
    m_zones.resize(n);
    BoxTree::Entries runZones;
    runZones.reserve(BoxTree::Capacity(m_leaves));
    for (size_t leaf = 0; leaf < m_leaves; ++leaf) {
        Node& node = m_nodes[m_base + leaf];
        const size_t first = RunBegin(leaf), last = RunEnd(leaf);
        for (size_t i = first; i <= last; ++i) {
            const cv::Point2f p = PointAt(i);
            node.box = {std::min<double>(node.box.minX, p.x), std::min<double>(node.box.minY, p.y),
                        std::max<double>(node.box.maxX, p.x), std::max<double>(node.box.maxY, p.y)};
        }
        BoxTree::Box zones = DrawingEdges::ZoneOf(PointAt(first), PointAt(first + 1));
        for (size_t g = first; g < last; ++g) {
            m_zones[g] = DrawingEdges::ZoneOf(PointAt(g), PointAt(g + 1));
            zones = BoxTree::Box::Union(zones, m_zones[g]);
        }
        runZones.push_back({zones, static_cast<uint32_t>(leaf), 0});
        const double mx = (node.box.minX + node.box.maxX) / 2, my = (node.box.minY + node.box.maxY) / 2;
        // The normals of the edges with a length, turned to the side of the first one.
        std::array<std::pair<double, double>, kRun> normals;
        size_t count = 0;
        double sx = 0, sy = 0;
        for (size_t g = first; g < last; ++g) {
            const cv::Point2f a = PointAt(g), b = PointAt(g + 1);
            const double dx = static_cast<double>(b.x) - a.x, dy = static_cast<double>(b.y) - a.y;
            const double length = Hypot(dx, dy);
            if (length == 0) continue;
            if (length < 1e-6) node.tiny = true;
            double nx = -dy / length, ny = dx / length;
            if (count > 0 && nx * normals[0].first + ny * normals[0].second < 0) {
                nx = -nx;
                ny = -ny;
            }
            normals[count++] = {nx, ny};
            sx += nx;
            sy += ny;
            node.offset = std::max(node.offset, std::fabs((a.x - mx) * nx + (a.y - my) * ny));
        }
        if (count == 0) continue;
        node.lines = true;
        const double s = Hypot(sx, sy);
        node.nx = sx / s;
        node.ny = sy / s;
        for (size_t k = 0; k < count; ++k) node.turn = std::max(node.turn, Hypot(normals[k].first - node.nx, normals[k].second - node.ny));
    }
    m_zoneTree = BoxTree(std::move(runZones));
    for (size_t i = m_base - 1; i >= 1; --i) {
        const Node& l = m_nodes[2 * i];
        const Node& r = m_nodes[2 * i + 1];
        Node& node = m_nodes[i];
        node.box = {std::min(l.box.minX, r.box.minX), std::min(l.box.minY, r.box.minY),
                    std::max(l.box.maxX, r.box.maxX), std::max(l.box.maxY, r.box.maxY)};
        node.tiny = l.tiny || r.tiny;
        node.lines = l.lines || r.lines;
        if (!node.lines) continue;
        const double mx = (node.box.minX + node.box.maxX) / 2, my = (node.box.minY + node.box.maxY) / 2;
        const auto moved = [&](const Node& child) {
            return child.offset +
                   Hypot((child.box.minX + child.box.maxX) / 2 - mx, (child.box.minY + child.box.maxY) / 2 - my);
        };
        if (!l.lines || !r.lines) {
            const Node& only = l.lines ? l : r;
            node.nx = only.nx;
            node.ny = only.ny;
            node.turn = only.turn;
            node.offset = moved(only);
            continue;
        }
        const double sign = l.nx * r.nx + l.ny * r.ny < 0 ? -1 : 1;
        double nx = l.nx + sign * r.nx, ny = l.ny + sign * r.ny;
        const double s = Hypot(nx, ny);
        nx /= s;
        ny /= s;
        node.nx = nx;
        node.ny = ny;
        node.turn = std::max(Hypot(l.nx - nx, l.ny - ny) + l.turn, Hypot(sign * r.nx - nx, sign * r.ny - ny) + r.turn);
        node.offset = std::max(moved(l), moved(r));
    }
    m_boxes.reserve(m_nodes.size());
    for (const Node& node : m_nodes)
        m_boxes.push_back({static_cast<float>(node.box.minX), static_cast<float>(node.box.minY),
                           static_cast<float>(node.box.maxX), static_cast<float>(node.box.maxY)});
}

OutlineRuns::Counts OutlineRuns::CountAbout(cv::Point2f center, double inner, double outer, size_t cap,
                                            NestingWork& work) const {
    Counts counts;
    Count(1, 0, m_base, center, inner, outer, cap, counts, work);
    return counts;
}

void OutlineRuns::Count(size_t node, size_t first, size_t last, cv::Point2f center, double inner, double outer,
                        size_t cap, Counts& counts, NestingWork& work) const {
    if (first >= m_leaves || (counts.within >= cap && counts.beyond >= cap)) return;
    work.Add(NestingStep::circleBox, 1);
    const OutlineBox& box = m_nodes[node].box;
    const double cx = center.x, cy = center.y;
    const double nearest = geo::LeastDistance(Hypot(Gap(cx, box.minX, box.maxX), Gap(cy, box.minY, box.maxY)));
    const double farthest = geo::MostDistance(Hypot(Span(cx, box.minX, box.maxX), Span(cy, box.minY, box.maxY)));
    const size_t points = RunEnd(std::min(last, m_leaves) - 1) - RunBegin(first);
    if (nearest > outer) {
        counts.beyond = std::min(cap, counts.beyond + points);
        return;
    }
    if (farthest < inner) {
        counts.within = std::min(cap, counts.within + points);
        return;
    }
    if (nearest >= inner && farthest <= outer) return;
    if (last - first == 1) {
        for (size_t i = RunBegin(first); i < RunEnd(first); ++i) {
            work.Add(NestingStep::nearCircle, 1);
            const double d = Distance(center, m_points[i]);
            if (d < inner) counts.within = std::min(cap, counts.within + 1);
            if (d > outer) counts.beyond = std::min(cap, counts.beyond + 1);
        }
        return;
    }
    const size_t middle = (first + last) / 2;
    Count(2 * node, first, middle, center, inner, outer, cap, counts, work);
    Count(2 * node + 1, middle, last, center, inner, outer, cap, counts, work);
}

bool OutlineRuns::SomePointIn(const OutlineBox& box, NestingWork& work) const {
    const auto holds = [&box](double x, double y) { return box.minX <= x && x <= box.maxX && box.minY <= y && y <= box.maxY; };
    return Descend([&box](const BoxTree::Box& b) {
                       return b.maxX >= box.minX && box.maxX >= b.minX && b.maxY >= box.minY && box.maxY >= b.minY;
                   },
                   [&](size_t leaf) {
                       work.Add(NestingStep::boxTest, RunEnd(leaf) - RunBegin(leaf));
                       for (size_t i = RunBegin(leaf); i < RunEnd(leaf); ++i)
                           if (holds(m_points[i].x, m_points[i].y)) return true;
                       return false;
                   },
                   work);
}

bool OutlineRuns::SomeEdgeMeets(cv::Point2f center, float radius, NestingWork& work) const {
    return EdgeMeets(1, 0, m_base, center, radius, work);
}

bool OutlineRuns::SomeEdgeNearer(cv::Point2f center, double distance, NestingWork& work) const {
    return EdgeNearer(1, 0, m_base, center, distance, work);
}

// An edge lies within its run's box: a run whose box keeps that far from the
// point (allowing for the edge distance's rounding) has no edge nearer.
bool OutlineRuns::EdgeNearer(size_t node, size_t first, size_t last, cv::Point2f center, double distance,
                             NestingWork& work) const {
    if (first >= m_leaves) return false;
    work.Add(NestingStep::circleBox, 1);
    const OutlineBox& box = m_nodes[node].box;
    const double gap = Hypot(Gap(center.x, box.minX, box.maxX), Gap(center.y, box.minY, box.maxY));
    if (gap * (1 - 1e-9) >= distance) return false;
    if (last - first == 1) {
        for (size_t g = RunBegin(first); g < RunEnd(first); ++g) {
            work.Add(NestingStep::nearCircle, 1);
            if (point_test::EdgeDistance(center, PointAt(g), PointAt(g + 1)) < distance) return true;
        }
        return false;
    }
    const size_t middle = (first + last) / 2;
    return EdgeNearer(2 * node, first, middle, center, distance, work) ||
           EdgeNearer(2 * node + 1, middle, last, center, distance, work);
}

// An edge lies within its run's box and on its own line, so a run whose box
// or whose edges' lines all keep farther from the centre than the radius has
// no edge that meets the circle, and neither has a run whose box lies within
// the radius and the tolerance. The edge test measures in double; the bounds
// allow for its rounding, the one on the lines for float rounding as well
// (and more). An edge too short for its direction to hold in float is always tested.
bool OutlineRuns::EdgeMeets(size_t node, size_t first, size_t last, cv::Point2f center, float radius,
                            NestingWork& work) const {
    if (first >= m_leaves) return false;
    const Node& bound = m_nodes[node];
    if (!bound.lines) return false;
    work.Add(NestingStep::circleBox, 1);
    const double gap = Hypot(Gap(center.x, bound.box.minX, bound.box.maxX), Gap(center.y, bound.box.minY, bound.box.maxY));
    if (gap * (1 - geo::kDistanceRelative) > static_cast<double>(radius) - point_test::kOnEdgeGap) return false;
    const double span = Hypot(Span(center.x, bound.box.minX, bound.box.maxX), Span(center.y, bound.box.minY, bound.box.maxY));
    if (span * (1 + 1e-12) <= static_cast<double>(radius) + point_test::kOnEdgeGap) return false;
    if (!bound.tiny) {
        const double mx = (bound.box.minX + bound.box.maxX) / 2, my = (bound.box.minY + bound.box.maxY) / 2;
        const double vx = center.x - mx, vy = center.y - my;
        const double away = Hypot(vx, vy);
        const double spread = Hypot(bound.box.maxX - bound.box.minX, bound.box.maxY - bound.box.minY) / 2;
        const double w = away + spread;
        const double nearest = std::fabs(vx * bound.nx + vy * bound.ny) - away * bound.turn - bound.offset - 1e-6 * w;
        const double r = radius;
        const double c = Hypot(static_cast<double>(center.x), static_cast<double>(center.y));
        const double start = Hypot(mx, my) + spread;
        if (nearest > 0 && nearest * nearest > r * r + 1e-5 * (w * w + c * c + start * start + r * r) + 1e-30)
            return false;
    }
    if (last - first == 1) {
        for (size_t g = RunBegin(first); g < RunEnd(first); ++g) {
            work.Add(NestingStep::nearCircle, 1);
            const cv::Point2f a = PointAt(g), b = PointAt(g + 1);
            if (point_test::EdgeMeetsCircle(a, b, center, radius)) return true;
        }
        return false;
    }
    const size_t middle = (first + last) / 2;
    return EdgeMeets(2 * node, first, middle, center, radius, work) ||
           EdgeMeets(2 * node + 1, middle, last, center, radius, work);
}
