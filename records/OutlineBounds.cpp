#include "OutlineBounds.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

#include "GeoMath.h"
#include "ToolDatabase.h"

namespace {

double Square(double v) { return v * v; }

struct Box {
    double minX, minY, maxX, maxY;
};

// Below this many points the tests of each point are as quick.
constexpr size_t kFewest = 16;

// Coordinates up to this size keep every bound below far from overflow.
constexpr double kLargest = 1e15;

// Slack of the comparisons of double bounds with float results: geo::Distance
// is within a relative 5 float epsilons of the true distance, and within an
// absolute 1e-22 of it where the squares of tiny differences lose precision.
constexpr double kDistanceRelative = 1e-6;
constexpr double kDistanceAbsolute = 1e-20;

// Rounding of the double bounds themselves.
constexpr double kRound = 1e-12;

// How near to an edge a point must lie for the point test to find it on the
// edge, or to count the edge as a crossing other than by the side the point
// lies on, in float arithmetic as well. At a distance D from an edge of
// length L the sum of the point's distances from the ends exceeds L by at
// least 2 D^2 / (L + D), and the three float distances err by less than
// 2e-6 (L + D) together: beyond D* with 2 D*^2 = k (L + D*), k = 0.001 +
// 2e-6 (2 L + 1), the point is off the edge. The crossing abscissa at the
// point's height errs by less than 1e-6 of the largest coordinate and the
// length, and the point lies at least D across from it.
double EdgeBand(cv::Point2f a, cv::Point2f b) {
    const double length = std::sqrt(Square(static_cast<double>(b.x) - a.x) + Square(static_cast<double>(b.y) - a.y));
    const double largest = std::max({std::fabs(a.x), std::fabs(a.y), std::fabs(b.x), std::fabs(b.y)});
    const double k = 0.001 + 2e-6 * (2 * length + 1);
    const double off = (k + std::sqrt(k * k + 8 * k * length)) / 4;
    return std::max(off * (1 + 1e-6), 2e-6 * (largest + length)) + 1e-9;
}

// How near to an edge a point must lie for the point test to count the edge
// as a crossing other than by the side the point lies on: the crossing
// abscissa errs by less than 1e-6 of the largest coordinate and the length.
double EdgeCrossingBand(cv::Point2f a, cv::Point2f b) {
    const double length = std::sqrt(Square(static_cast<double>(b.x) - a.x) + Square(static_cast<double>(b.y) - a.y));
    const double largest = std::max({std::fabs(a.x), std::fabs(a.y), std::fabs(b.x), std::fabs(b.y)});
    return 2e-6 * (largest + length) + 1e-9;
}

// The distance of (x, y) from the segment from a to b.
double SegmentDistance(double x, double y, cv::Point2f a, cv::Point2f b) {
    const double dx = static_cast<double>(b.x) - a.x, dy = static_cast<double>(b.y) - a.y;
    const double length2 = dx * dx + dy * dy;
    double along = length2 > 0 ? ((x - a.x) * dx + (y - a.y) * dy) / length2 : 0;
    along = std::clamp(along, 0.0, 1.0);
    return std::sqrt(Square(x - (a.x + along * dx)) + Square(y - (a.y + along * dy)));
}

double Hypot(double x, double y) { return std::sqrt(x * x + y * y); }

double Gap(double v, double lo, double hi) { return std::max({0.0, lo - v, v - hi}); }

// A measure of the direction of (dx, dy) that rises with its angle, from 0
// along +x through 1, 2 and 3 to just under 4.
double PseudoAngle(double dx, double dy) {
    const double s = std::fabs(dx) + std::fabs(dy);
    if (!(s > 0)) return 0;
    if (dy >= 0) return dx >= 0 ? dy / s : 1 - dx / s;
    return dx <= 0 ? 2 - dy / s : 3 + dx / s;
}

// Ranges of sectors, each made as near (or as far) as the nearest (farthest)
// value set on a range that holds it, in a tree of halves.
class SectorRanges {
public:
    SectorRanges(size_t sectors, double start, bool nearest)
        : m_sectors(sectors), m_nearest(nearest), m_values(2 * sectors, start) {}

    // Sets the value on sectors first ... last, going round past the last sector.
    void Set(int64_t first, int64_t last, double value) {
        const auto count = static_cast<int64_t>(m_sectors);
        if (last - first + 1 >= count) return SetLinear(0, m_sectors, value);
        first = (first % count + count) % count;
        last = (last % count + count) % count;
        if (first <= last) return SetLinear(static_cast<size_t>(first), static_cast<size_t>(last) + 1, value);
        SetLinear(static_cast<size_t>(first), m_sectors, value);
        SetLinear(0, static_cast<size_t>(last) + 1, value);
    }

    std::vector<double> Values() {
        for (size_t i = 2; i < 2 * m_sectors; ++i) m_values[i] = Pick(m_values[i], m_values[i / 2]);
        return {m_values.begin() + static_cast<std::ptrdiff_t>(m_sectors), m_values.end()};
    }

private:
    double Pick(double a, double b) const { return m_nearest ? std::min(a, b) : std::max(a, b); }
    void SetLinear(size_t first, size_t end, double value) {
        for (first += m_sectors, end += m_sectors; first < end; first /= 2, end /= 2) {
            if (first & 1) m_values[first] = Pick(m_values[first], value), ++first;
            if (end & 1) --end, m_values[end] = Pick(m_values[end], value);
        }
    }

    size_t m_sectors;
    bool m_nearest;
    std::vector<double> m_values;
};

double Span(double v, double lo, double hi) { return std::max(std::fabs(v - lo), std::fabs(v - hi)); }

}  // namespace

double OutlineBounds::OffEdgeDistance(cv::Point2f a, cv::Point2f b) { return EdgeBand(a, b); }

double OutlineBounds::EdgeDistance(double x, double y, cv::Point2f a, cv::Point2f b) {
    return SegmentDistance(x, y, a, b);
}

std::unique_ptr<OutlineBounds> OutlineBounds::Of(const std::vector<cv::Point2f>& points,
                                                 const std::function<bool(cv::Point2f)>& insideTest) {
    if (points.size() < kFewest) return nullptr;
    for (const cv::Point2f& p : points)
        if (!(std::fabs(p.x) <= kLargest && std::fabs(p.y) <= kLargest)) return nullptr;
    std::unique_ptr<OutlineBounds> bounds(new OutlineBounds(points));
    if (bounds->m_clear > 0) bounds->m_centerInside = insideTest(bounds->m_center);
    bounds->FindRingOfEdges();
    return bounds;
}

OutlineBounds::OutlineBounds(const std::vector<cv::Point2f>& points) : m_points(points) {
    double minX = points[0].x, minY = points[0].y, maxX = minX, maxY = minY;
    for (const cv::Point2f& p : points) {
        minX = std::min<double>(minX, p.x);
        minY = std::min<double>(minY, p.y);
        maxX = std::max<double>(maxX, p.x);
        maxY = std::max<double>(maxY, p.y);
    }
    m_center = {static_cast<float>((minX + maxX) / 2), static_cast<float>((minY + maxY) / 2)};
    const double cx = m_center.x, cy = m_center.y;
    double ringLow = std::numeric_limits<double>::infinity(), ringHigh = 0;
    double clear = std::numeric_limits<double>::infinity(), outer = 0;
    double clearOfCrossings = std::numeric_limits<double>::infinity();
    const size_t n = points.size();
    const size_t sectors = std::min<size_t>(std::bit_ceil(n), size_t{1} << 18);
    SectorRanges sectorClear(sectors, std::numeric_limits<double>::infinity(), true);
    SectorRanges sectorClearOfCrossings(sectors, std::numeric_limits<double>::infinity(), true);
    SectorRanges sectorOuter(sectors, 0, false);
    const double perTurn = static_cast<double>(sectors) / 4;
    for (size_t g = 0; g < n; ++g) {
        const cv::Point2f& a = points[g];
        const double r = Hypot(a.x - cx, a.y - cy);
        ringLow = std::min(ringLow, r);
        ringHigh = std::max(ringHigh, r);
        const cv::Point2f& b = points[g + 1 < n ? g + 1 : 0];
        const double band = EdgeBand(a, b);
        const double away = SegmentDistance(cx, cy, a, b);
        const double nearest = (away - band) * (1 - kRound);
        const double nearestCrossing = std::max((away - EdgeCrossingBand(a, b)) * (1 - kRound), 0.0);
        clearOfCrossings = std::min(clearOfCrossings, nearestCrossing);
        const double farthest = (std::max(r, Hypot(b.x - cx, b.y - cy)) + band) * (1 + kRound);
        clear = std::min(clear, std::max(nearest, 0.0));
        outer = std::max(outer, farthest);
        // The directions the band takes in, seen from outside its box, span
        // less than half a turn; a sector more on each side covers their
        // rounding, and near half a turn every sector is taken.
        const Box box{std::min<double>(a.x, b.x) - band, std::min<double>(a.y, b.y) - band,
                      std::max<double>(a.x, b.x) + band, std::max<double>(a.y, b.y) + band};
        int64_t first = 0, last = static_cast<int64_t>(sectors);
        if (Hypot(Gap(cx, box.minX, box.maxX), Gap(cy, box.minY, box.maxY)) > 0) {
            double low = 4, high = 0;
            for (const double x : {box.minX, box.maxX})
                for (const double y : {box.minY, box.maxY}) {
                    const double p = PseudoAngle(x - cx, y - cy);
                    low = std::min(low, p);
                    high = std::max(high, p);
                }
            if (high - low > 2) std::swap(low, high), high += 4;
            if (high - low < 1.9) {
                first = static_cast<int64_t>(std::floor(low * perTurn)) - 1;
                last = static_cast<int64_t>(std::floor(high * perTurn)) + 1;
            }
        }
        const double nearest0 = std::max(nearest, 0.0);
        sectorClear.Set(first, last, nearest0 * nearest0);
        // The narrower band lies within the box, so within the same sectors.
        sectorClearOfCrossings.Set(first, last, nearestCrossing * nearestCrossing);
        sectorOuter.Set(first, last, farthest * farthest);
    }
    m_ringLow = ringLow * (1 - kRound);
    m_ringHigh = ringHigh * (1 + kRound);
    m_clear = clear;
    m_clearOfCrossings = clearOfCrossings;
    m_outer = outer;
    m_sectorClear = sectorClear.Values();
    m_sectorClearOfCrossings = sectorClearOfCrossings.Values();
    m_sectorOuter = sectorOuter.Values();
}

size_t OutlineBounds::SectorOf(double dx, double dy) const {
    const double at = PseudoAngle(dx, dy) * (static_cast<double>(m_sectorClear.size()) / 4);
    return std::min(static_cast<size_t>(at), m_sectorClear.size() - 1);
}

// The centre lies inside, in a region clear of the edges, so every ray from
// it crosses the outline, on an edge whose points lie between low - dip and
// high from the centre (low and high those of the points; an edge of length
// L between points at least low away comes no nearer than low - L^2 / (8
// low) - L^4 / (32 low^3)). A point at distance rho on the ray then lies
// within D = max(rho - low + dip, high - rho) of the outline. Where the
// nearest point of the outline lies within an edge, the sum of the point's
// distances from that edge's ends exceeds its length L by at most D + D^2 /
// (2 L); where it is a vertex, the point lies beyond both edges there, and
// for the edge on which the outline turns by t at that vertex the excess is
// at most D (1 + sin t) + D^2 / (2 L). Float rounding adds less than 2e-6
// (longest + 1): within the tolerance of 0.001, the point test finds the
// point on an edge.
void OutlineBounds::FindRingOfEdges() {
    if (!(m_clear > 0 && m_centerInside)) return;
    const size_t n = m_points.size();
    double longest = 0, shortest = std::numeric_limits<double>::infinity(), turn = 0;
    double px = 0, py = 0;  // the direction of the last edge with a length
    bool first = true;
    for (size_t g = 0; g <= n; ++g) {
        const cv::Point2f& a = m_points[g % n];
        const cv::Point2f& b = m_points[(g + 1) % n];
        const double dx = static_cast<double>(b.x) - a.x, dy = static_cast<double>(b.y) - a.y;
        const double length = Hypot(dx, dy);
        if (length == 0) continue;
        longest = std::max(longest, length);
        shortest = std::min(shortest, length);
        const double ux = dx / length, uy = dy / length;
        // The sine of the turn from the last edge; a turn beyond a right angle counts as 1.
        if (!first) turn = std::max(turn, ux * px + uy * py < 0 ? 1.0 : std::fabs(px * uy - py * ux));
        first = false;
        px = ux;
        py = uy;
    }
    if (!(m_ringLow > longest && shortest > 0)) return;
    const double dip = longest * longest / (8 * m_ringLow) + std::pow(longest, 4) / (32 * std::pow(m_ringLow, 3));
    const double excess = 0.001 - 2e-6 * (longest + 1) - 1e-9;
    // The largest D with D (1 + turn) + D^2 / (2 shortest) within the excess, a little less.
    const double slope = 1 + turn, bend = 1 / (2 * shortest);
    const double allowed = 2 * excess / (slope + std::sqrt(slope * slope + 4 * bend * excess)) * (1 - 1e-9);
    m_onEdgeLow = m_ringHigh - allowed;
    m_onEdgeHigh = m_ringLow - dip + allowed;
}

OutlineBounds::Side OutlineBounds::SideOf(cv::Point2f t) const {
    const double dx = static_cast<double>(t.x) - m_center.x, dy = static_cast<double>(t.y) - m_center.y;
    const double d2 = dx * dx + dy * dy;
    if (d2 > m_outer * m_outer) return Side::outside;
    if (d2 < m_clear * m_clear) return m_centerInside ? Side::inside : Side::outside;
    if (!(d2 >= 0)) return Side::unknown;
    if (m_centerInside && d2 < m_clearOfCrossings * m_clearOfCrossings) return Side::inside;
    if (m_onEdgeLow * m_onEdgeLow < d2 && d2 < m_onEdgeHigh * m_onEdgeHigh && m_onEdgeLow > 0) return Side::inside;
    const size_t sector = SectorOf(dx, dy);
    if (d2 < m_sectorClear[sector]) return m_centerInside ? Side::inside : Side::outside;
    if (m_centerInside && d2 < m_sectorClearOfCrossings[sector]) return Side::inside;
    if (d2 > m_sectorOuter[sector]) return Side::outside;
    return Side::unknown;
}

void OutlineBounds::BuildTree() const {
    const size_t n = m_points.size();
    m_leaves = (n + kRun - 1) / kRun;
    m_base = std::bit_ceil(m_leaves);
    const double inf = std::numeric_limits<double>::infinity();
    m_nodes.assign(2 * m_base, Node{inf, inf, -inf, -inf, 1, 0, 0, 0, false, false});
    for (size_t leaf = 0; leaf < m_leaves; ++leaf) {
        Node& node = m_nodes[m_base + leaf];
        const size_t first = RunBegin(leaf), last = RunEnd(leaf);
        for (size_t i = first; i <= last; ++i) {
            const cv::Point2f& p = m_points[i < n ? i : 0];
            node.minX = std::min<double>(node.minX, p.x);
            node.minY = std::min<double>(node.minY, p.y);
            node.maxX = std::max<double>(node.maxX, p.x);
            node.maxY = std::max<double>(node.maxY, p.y);
        }
        const double mx = (node.minX + node.maxX) / 2, my = (node.minY + node.maxY) / 2;
        // The normals of the edges with a length, turned to the side of the first one.
        std::vector<std::pair<double, double>> normals;
        double sx = 0, sy = 0;
        for (size_t g = first; g < last; ++g) {
            const cv::Point2f& a = m_points[g];
            const cv::Point2f& b = m_points[g + 1 < n ? g + 1 : 0];
            const double dx = static_cast<double>(b.x) - a.x, dy = static_cast<double>(b.y) - a.y;
            const double length = Hypot(dx, dy);
            if (length == 0) continue;
            if (length < 1e-6) node.tiny = true;
            double nx = -dy / length, ny = dx / length;
            if (!normals.empty() && nx * normals[0].first + ny * normals[0].second < 0) {
                nx = -nx;
                ny = -ny;
            }
            normals.emplace_back(nx, ny);
            sx += nx;
            sy += ny;
            node.offset = std::max(node.offset, std::fabs((a.x - mx) * nx + (a.y - my) * ny));
        }
        if (normals.empty()) continue;
        node.lines = true;
        const double s = Hypot(sx, sy);
        node.nx = sx / s;
        node.ny = sy / s;
        for (const auto& [nx, ny] : normals) node.turn = std::max(node.turn, Hypot(nx - node.nx, ny - node.ny));
    }
    for (size_t i = m_base - 1; i >= 1; --i) {
        const Node& l = m_nodes[2 * i];
        const Node& r = m_nodes[2 * i + 1];
        Node& node = m_nodes[i];
        node.minX = std::min(l.minX, r.minX);
        node.minY = std::min(l.minY, r.minY);
        node.maxX = std::max(l.maxX, r.maxX);
        node.maxY = std::max(l.maxY, r.maxY);
        node.tiny = l.tiny || r.tiny;
        node.lines = l.lines || r.lines;
        if (!node.lines) continue;
        const double mx = (node.minX + node.maxX) / 2, my = (node.minY + node.maxY) / 2;
        const auto moved = [&](const Node& child) {
            return child.offset + Hypot((child.minX + child.maxX) / 2 - mx, (child.minY + child.maxY) / 2 - my);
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
        node.turn = std::max(Hypot(l.nx - nx, l.ny - ny) + l.turn,
                             Hypot(sign * r.nx - nx, sign * r.ny - ny) + r.turn);
        node.offset = std::max(moved(l), moved(r));
    }
}

OutlineBounds::Counts OutlineBounds::CountWithin(cv::Point2f center, float radius, bool strict, size_t cap,
                                                 uint64_t& looked) const {
    if (m_nodes.empty()) BuildTree();
    Counts counts;
    Count(1, 0, m_base, center, radius, strict, cap, counts, looked);
    return counts;
}

void OutlineBounds::Count(size_t node, size_t first, size_t last, cv::Point2f center, float radius, bool strict,
                          size_t cap, Counts& counts, uint64_t& looked) const {
    if (first >= m_leaves || (counts.within >= cap && counts.beyond >= cap)) return;
    ++looked;
    const Node& box = m_nodes[node];
    const double cx = center.x, cy = center.y;
    const double nearest = Hypot(Gap(cx, box.minX, box.maxX), Gap(cy, box.minY, box.maxY));
    const double farthest = Hypot(Span(cx, box.minX, box.maxX), Span(cy, box.minY, box.maxY));
    const size_t points = RunEnd(std::min(last, m_leaves) - 1) - RunBegin(first);
    if (nearest * (1 - kDistanceRelative) - kDistanceAbsolute > radius) {
        counts.beyond = std::min(cap, counts.beyond + points);
        return;
    }
    if (farthest * (1 + kDistanceRelative) + kDistanceAbsolute < radius) {
        counts.within = std::min(cap, counts.within + points);
        return;
    }
    if (last - first == 1) {
        for (size_t i = RunBegin(first); i < RunEnd(first); ++i) {
            const float d = geo::Distance(center.x, center.y, m_points[i].x, m_points[i].y);
            size_t& count = (strict ? d < radius : d <= radius) ? counts.within : counts.beyond;
            count = std::min(cap, count + 1);
        }
        return;
    }
    const size_t middle = (first + last) / 2;
    Count(2 * node, first, middle, center, radius, strict, cap, counts, looked);
    Count(2 * node + 1, middle, last, center, radius, strict, cap, counts, looked);
}

bool OutlineBounds::SomeLineMeets(cv::Point2f center, float radius, uint64_t& looked) const {
    if (m_nodes.empty()) BuildTree();
    return LineMeets(1, 0, m_base, center, radius, looked);
}

// The float test of an edge's line against a circle is b^2 - 4 a c > 0 with
// a = |d|^2, b = 2 d.w, c = |w|^2 - r^2 (d the edge, w from the centre to its
// start), that is 4 |d|^2 (r^2 - distance^2) for the distance of the line
// from the centre. Its rounding stays below 4 |d|^2 times some 20 float
// epsilons of |w|^2 + |centre|^2 + |start|^2 + r^2, so a line whose distance
// exceeds the radius by more than that misses the circle in float as well.
bool OutlineBounds::LineMeets(size_t node, size_t first, size_t last, cv::Point2f center, float radius,
                              uint64_t& looked) const {
    if (first >= m_leaves) return false;
    const Node& bound = m_nodes[node];
    if (!bound.lines) return false;
    ++looked;
    if (!bound.tiny) {
        const double mx = (bound.minX + bound.maxX) / 2, my = (bound.minY + bound.maxY) / 2;
        const double vx = center.x - mx, vy = center.y - my;
        const double away = Hypot(vx, vy);
        const double spread = Hypot(bound.maxX - bound.minX, bound.maxY - bound.minY) / 2;
        const double w = away + spread;
        const double nearest = std::fabs(vx * bound.nx + vy * bound.ny) - away * bound.turn - bound.offset - 1e-6 * w;
        const double r = radius;
        const double c = Hypot(static_cast<double>(center.x), static_cast<double>(center.y));
        const double start = Hypot(mx, my) + spread;
        if (nearest > 0 && nearest * nearest > r * r + 1e-5 * (w * w + c * c + start * start + r * r) + 1e-30)
            return false;
    }
    if (last - first == 1) {
        const size_t n = m_points.size();
        for (size_t g = RunBegin(first); g < RunEnd(first); ++g) {
            const cv::Point2f& a = m_points[g];
            const cv::Point2f& b = m_points[g + 1 < n ? g + 1 : 0];
            if (CToolDatabase::LineIntersectsCircle(a.x, a.y, b.x, b.y, center.x, center.y, radius)) return true;
        }
        return false;
    }
    const size_t middle = (first + last) / 2;
    return LineMeets(2 * node, first, middle, center, radius, looked) ||
           LineMeets(2 * node + 1, middle, last, center, radius, looked);
}
