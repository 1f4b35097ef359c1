#pragma once
// What the steps of chaining a tool's drawing (ToolChaining.h) share: the
// ends and middles of elements, sets of points joined together, and a tree
// of the points of the drawing.

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

#include "GeoMath.h"
#include "LargeBlocks.h"
#include "outlines/BasicGeo.h"
#include "outlines/NestingWork.h"

namespace tool_chaining::parts {

inline constexpr uint32_t kNone = std::numeric_limits<uint32_t>::max();

inline cv::Point2f StartOf(const CBasicGeo& geo) { return {geo.GetStartX(), geo.GetStartY()}; }
inline cv::Point2f EndOf(const CBasicGeo& geo) { return {geo.GetEndX(), geo.GetEndY()}; }
inline bool Finite(cv::Point2f p) { return std::isfinite(p.x) && std::isfinite(p.y); }
inline double Distance(const cv::Point2d& a, const cv::Point2d& b) { return std::hypot(a.x - b.x, a.y - b.y); }
// How far p lies from the segment from a to b.
inline double DistanceToSegment(const cv::Point2d& p, const cv::Point2d& a, const cv::Point2d& b) {
    const cv::Point2d d = b - a;
    const double length2 = d.dot(d);
    const double t = length2 > 0 ? std::clamp((p - a).dot(d) / length2, 0.0, 1.0) : 0.0;
    return Distance(p, a + t * d);
}

// The number of points that ends numbered by point (as JoinEnds numbers
// them, from 0 on) lie at: one more than the highest.
inline uint32_t PointCount(const std::vector<uint32_t>& points) {
    return points.empty() ? 0 : *std::max_element(points.begin(), points.end()) + 1;
}

// A circle, or an arc of a whole turn: the circle it draws.
inline bool IsRound(const CBasicGeo& geo) { return geo.GetGeoType() == CBasicGeo::geoCircle || geo.IsWholeTurn(); }

// The bulge of the element's segment from its start: an arc's; 0 for a line
// and for an element of no known type.
inline double BulgeOf(const CBasicGeo& geo) { return geo.GetGeoType() == CBasicGeo::geoArc ? geo.GetBulge() : 0.0; }

// The point halfway along the element: on an arc, its chord's middle moved
// by the sagitta, to the right of the chord for a counter-clockwise arc.
inline cv::Point2d MiddleOf(const CBasicGeo& geo) {
    const double x1 = geo.GetStartX(), y1 = geo.GetStartY(), x2 = geo.GetEndX(), y2 = geo.GetEndY();
    const double b = BulgeOf(geo);
    return {(x1 + x2) / 2 + b * (y2 - y1) / 2, (y1 + y2) / 2 - b * (x2 - x1) / 2};
}

// A float's bits as a key that sorts as the floats do (-0 as 0).
inline uint32_t SortingBits(float v) {
    const auto bits = std::bit_cast<uint32_t>(v + 0.0f);
    return bits & 0x80000000u ? ~bits : bits | 0x80000000u;
}
// The next float below, or above, as std::nextafter towards -infinity or
// infinity gives it, from the float's bits: boxes are widened so at every
// search.
inline float FloatBelow(float v) {
    if (std::isnan(v) || v == -INFINITY) return v;
    if (v == 0) return -std::numeric_limits<float>::denorm_min();
    const auto bits = std::bit_cast<uint32_t>(v);
    return std::bit_cast<float>(v > 0 ? bits - 1 : bits + 1);
}
inline float FloatAbove(float v) {
    if (std::isnan(v) || v == INFINITY) return v;
    if (v == 0) return std::numeric_limits<float>::denorm_min();
    const auto bits = std::bit_cast<uint32_t>(v);
    return std::bit_cast<float>(v > 0 ? bits + 1 : bits - 1);
}
// A point as a key that sorts by x, then y.
inline uint64_t SortingKey(cv::Point2f p) { return uint64_t{SortingBits(p.x)} << 32 | SortingBits(p.y); }

// The cell of `size` that a value lies in, counted from 0. A value of a
// stored drawing may lie as far as floats reach (an arc's centre at
// -8.7e30), far beyond what an integer counts in cells of a thousandth:
// such cells are the last one on either side, far beyond any tool, so
// that the cells beside them are counted as well; no number lies in none.
inline int64_t SaturatedCell(double value, double size) {
    constexpr double kLast = 0x1p62;
    const double cell = std::floor(value / size);
    return static_cast<int64_t>(cell >= kLast ? kLast : cell >= -kLast ? cell : -kLast);
}

// Sorts by key, in place, keeping the order of equal keys: many in four
// passes of sixteen bits each.
inline void SortByKey(LargeVector<std::pair<uint64_t, uint32_t>>& items) {
    // A few are sorted quicker by comparing them.
    if (items.size() < 4096) {
        std::stable_sort(items.begin(), items.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        return;
    }
    LargeVector<std::pair<uint64_t, uint32_t>> sorted(items.size());
    std::vector<uint32_t> counts(65537);
    for (int shift = 0; shift < 64; shift += 16) {
        std::fill(counts.begin(), counts.end(), 0);
        for (const auto& item : items) ++counts[((item.first >> shift) & 0xFFFF) + 1];
        if (counts[1] == items.size()) continue;  // every digit 0: nothing to move
        for (size_t k = 1; k < counts.size(); ++k) counts[k] += counts[k - 1];
        for (const auto& item : items) sorted[counts[(item.first >> shift) & 0xFFFF]++] = item;
        items.swap(sorted);
    }
}

// Sets of things joined together, each named by its least member.
class Joined {
public:
    explicit Joined(size_t count) : m_parent(count) {
        for (uint32_t k = 0; k < count; ++k) m_parent[k] = k;
    }
    uint32_t Find(uint32_t k) {
        while (m_parent[k] != k) k = m_parent[k] = m_parent[m_parent[k]];
        return k;
    }
    void Join(uint32_t a, uint32_t b) {
        a = Find(a);
        b = Find(b);
        if (a != b) m_parent[std::max(a, b)] = std::min(a, b);
    }

private:
    std::vector<uint32_t> m_parent;
};

// Points in a tree: a box about every run of kLeaf points, halved along its
// longer side down from the box of all.
class PointTree {
public:
    struct Box {
        float minX, minY, maxX, maxY;
    };

    // `about`: the tree is searched about its points (SearchAbout), not only
    // for the nearest to a point.
    explicit PointTree(const std::vector<cv::Point2f>& points, bool about = false) : m_about(about) {
        m_items.resize(points.size());
        for (uint32_t k = 0; k < points.size(); ++k) m_items[k] = {points[k].x, points[k].y, k};
        if (points.empty()) return;
        // A node per run of kLeaf points or fewer, and each node above.
        m_nodes.reserve(4 * (points.size() / kLeaf + 1));
        if (!about) {
            BuildSorted();
            return;
        }
        m_cells.reserve(m_nodes.capacity());
        m_parents.reserve(m_nodes.capacity());
        Build(0, static_cast<uint32_t>(points.size()), {-INFINITY, -INFINITY, INFINITY, INFINITY});
        m_leafOf.resize(points.size());
        for (uint32_t n = 0; n < m_nodes.size(); ++n)
            if (m_nodes[n].left == kNone)
                for (uint32_t k = m_nodes[n].begin; k < m_nodes[n].end; ++k) m_leafOf[m_items[k].point] = n;
    }

    // The point nearest to `at` within `gap` (float distance), other than
    // the points `skip` and `also`, of two alike the first: its number and
    // distance; kNone when there is none.
    std::pair<uint32_t, float> Nearest(cv::Point2f at, double gap, uint32_t skip, uint32_t also, NestingWork& work) const {
        std::pair<uint32_t, float> best{kNone, std::numeric_limits<float>::infinity()};
        if (m_nodes.empty()) return best;
        std::array<uint32_t, 128> pending;
        size_t waiting = 0;
        pending[waiting++] = 0;
        while (waiting > 0) {
            const Node& node = m_nodes[pending[--waiting]];
            work.Add(NestingStep::chainNode, 1);
            const double dx = std::max({0.0, double{node.box.minX} - at.x, double{at.x} - node.box.maxX});
            const double dy = std::max({0.0, double{node.box.minY} - at.y, double{at.y} - node.box.maxY});
            // The distance is no less than the larger of its two parts (as
            // hypot rounds it): a box that far is passed without it.
            const double bound = std::min(gap, double{best.second});
            if (geo::LeastDistance(std::max(dx, dy)) > bound) continue;
            const double apart = dx == 0 && dy == 0 ? geo::LeastDistance(0.0) : geo::LeastDistance(std::hypot(dx, dy));
            if (apart > gap || apart > best.second) continue;
            if (node.left == kNone) {
                work.Add(NestingStep::chainEnd, node.end - node.begin);
                for (uint32_t k = node.begin; k < node.end; ++k) {
                    const Item& item = m_items[k];
                    const uint32_t p = item.point;
                    if (p == skip || p == also) continue;
                    // Farther than the gap along x or y (by more than the
                    // float distance may round below it): no nearer in all.
                    if (double{std::max(std::fabs(item.x - at.x), std::fabs(item.y - at.y))} > gap * (1 + 1e-6)) continue;
                    const float d = geo::Distance(at.x, at.y, item.x, item.y);
                    if (!(d <= gap)) continue;
                    if (d < best.second || (d == best.second && p < best.first)) best = {p, d};
                }
                continue;
            }
            // The child about the point is looked into first.
            const Node& left = m_nodes[node.left];
            const bool leftFirst = node.splitX ? at.x <= left.box.maxX : at.y <= left.box.maxY;
            pending[waiting++] = leftFirst ? node.right : node.left;
            pending[waiting++] = leftFirst ? node.left : node.right;
        }
        return best;
    }

    // Calls `found(p, at)` for every point p (at `at`) that lies in the box `region`, in
    // a leaf whose box `near(box)` keeps (and of each node above it): the
    // points that may lie near a thing, for `found` to weigh. The search
    // climbs from the leaf of point `from` (one in the region) to the least
    // node whose part of the plane holds the region, and looks down from
    // there: about a short thing, a few nodes.
    template <class Near, class Found>
    void SearchAbout(uint32_t from, const Box& region, const Near& near, const Found& found, NestingWork& work) const {
        if (m_nodes.empty()) return;
        uint32_t top = from < m_leafOf.size() ? m_leafOf[from] : 0;
        while (top != 0 && !(region.minX > m_cells[top].minX && region.maxX < m_cells[top].maxX &&
                             region.minY > m_cells[top].minY && region.maxY < m_cells[top].maxY)) {
            work.Add(NestingStep::sideNear, 1);
            top = m_parents[top];
        }
        std::array<uint32_t, 128> pending;
        size_t waiting = 0;
        pending[waiting++] = top;
        while (waiting > 0) {
            const Node& node = m_nodes[pending[--waiting]];
            work.Add(NestingStep::sideNear, 1);
            if (!near(node.box)) continue;
            if (node.left == kNone) {
                work.Add(NestingStep::sideNear, node.end - node.begin);
                for (uint32_t k = node.begin; k < node.end; ++k) {
                    const Item& item = m_items[k];
                    if (item.x >= region.minX && item.x <= region.maxX && item.y >= region.minY && item.y <= region.maxY)
                        found(item.point, cv::Point2f(item.x, item.y));
                }
                continue;
            }
            pending[waiting++] = node.right;
            pending[waiting++] = node.left;
        }
    }

    // The leaf that point p lies in, the leaves numbered so that leaves near
    // each other have numbers near each other.
    uint32_t LeafOf(uint32_t p) const { return m_leafOf[p]; }

private:
    static constexpr uint32_t kLeaf = 8;

    struct Node {
        Box box;
        uint32_t begin, end;
        uint32_t left = kNone, right = kNone;
        bool splitX = true;
    };

    // A point and its number, in the order of the tree: the points of each
    // node lie side by side.
    struct Item {
        float x, y;
        uint32_t point;
    };

    uint32_t Build(uint32_t begin, uint32_t end, const Box& cell) {
        Node node{{INFINITY, INFINITY, -INFINITY, -INFINITY}, begin, end};
        for (uint32_t k = begin; k < end; ++k) {
            const Item& p = m_items[k];
            node.box.minX = std::min(node.box.minX, p.x);
            node.box.minY = std::min(node.box.minY, p.y);
            node.box.maxX = std::max(node.box.maxX, p.x);
            node.box.maxY = std::max(node.box.maxY, p.y);
        }
        const auto at = static_cast<uint32_t>(m_nodes.size());
        m_nodes.push_back(node);
        if (m_about) {
            m_cells.push_back(cell);
            m_parents.push_back(0);
        }
        if (end - begin <= kLeaf) return at;
        const bool splitX = double{node.box.maxX} - node.box.minX >= double{node.box.maxY} - node.box.minY;
        const uint32_t middle = begin + (end - begin) / 2;
        const auto first = m_items.begin() + begin, last = m_items.begin() + end, nth = m_items.begin() + middle;
        if (splitX)
            std::nth_element(first, nth, last, [](const Item& p, const Item& q) {
                return p.x < q.x || (p.x == q.x && p.point < q.point);
            });
        else
            std::nth_element(first, nth, last, [](const Item& p, const Item& q) {
                return p.y < q.y || (p.y == q.y && p.point < q.point);
            });
        // The points of the right half lie at or after the first of them,
        // those of the left half at or before the last of them: no point of
        // the other half lies strictly within either's cell.
        Box leftCell = cell, rightCell = cell;
        if (m_about) {
            const auto along = [&](uint32_t k) { return splitX ? m_items[k].x : m_items[k].y; };
            float leftLast = along(begin);
            for (uint32_t k = begin + 1; k < middle; ++k) leftLast = std::max(leftLast, along(k));
            (splitX ? leftCell.maxX : leftCell.maxY) = along(middle);
            (splitX ? rightCell.minX : rightCell.minY) = leftLast;
        }
        const uint32_t left = Build(begin, middle, leftCell);
        const uint32_t right = Build(middle, end, rightCell);
        m_nodes[at].left = left;
        m_nodes[at].right = right;
        m_nodes[at].splitX = splitX;
        if (m_about) m_parents[left] = m_parents[right] = at;
        return at;
    }

    // The same nodes as Build makes (each halved at the middle of its points
    // in the order of x, or of y, then of their numbers), the points of each
    // leaf in another order: from the points sorted once by x and once by y,
    // each node's box read at the ends of both, and the order along the
    // other axis carried to the halves by a pass over it. Only the nearest
    // point is asked of such a tree, which the order within a leaf does
    // not change.
    void BuildSorted() {
        const auto count = static_cast<uint32_t>(m_items.size());
        std::array<std::vector<uint32_t>, 2> byAxis;  // the points, by x and by y, within each node
        {
            // The coordinate's sorting bits above the number: sorted by the
            // bits a byte at a time, the numbers of equal ones stay in order.
            std::vector<uint64_t> keys(count), sorted(count);
            for (int axis = 0; axis < 2; ++axis) {
                for (uint32_t k = 0; k < count; ++k)
                    keys[k] = uint64_t{SortingBits(axis == 0 ? m_items[k].x : m_items[k].y)} << 32 | k;
                for (int shift = 32; shift < 64; shift += 8) {
                    std::array<uint32_t, 257> start{};
                    for (const uint64_t key : keys) ++start[(key >> shift & 255) + 1];
                    if (start[(keys[0] >> shift & 255) + 1] == count) continue;  // one digit: nothing moves
                    for (size_t b = 1; b < start.size(); ++b) start[b] += start[b - 1];
                    for (const uint64_t key : keys) sorted[start[key >> shift & 255]++] = key;
                    keys.swap(sorted);
                }
                byAxis[axis].resize(count);
                for (uint32_t k = 0; k < count; ++k) byAxis[axis][k] = static_cast<uint32_t>(keys[k]);
            }
        }
        std::vector<uint8_t> toLeft(count);
        std::vector<uint32_t> right;
        const std::vector<Item> items = m_items;
        // The nodes in the order Build makes them: each node, then its left
        // half's, then its right half's.
        struct Pending {
            uint32_t begin, end, parent;
            bool left;
        };
        std::vector<Pending> pending{{0, count, kNone, false}};
        while (!pending.empty()) {
            const Pending at = pending.back();
            pending.pop_back();
            const auto& xs = byAxis[0];
            const auto& ys = byAxis[1];
            Node node{{items[xs[at.begin]].x, items[ys[at.begin]].y, items[xs[at.end - 1]].x, items[ys[at.end - 1]].y},
                      at.begin, at.end};
            const auto n = static_cast<uint32_t>(m_nodes.size());
            if (at.parent != kNone) (at.left ? m_nodes[at.parent].left : m_nodes[at.parent].right) = n;
            m_nodes.push_back(node);
            if (at.end - at.begin <= kLeaf) {
                for (uint32_t k = at.begin; k < at.end; ++k) m_items[k] = items[xs[k]];
                continue;
            }
            const bool splitX = double{node.box.maxX} - node.box.minX >= double{node.box.maxY} - node.box.minY;
            m_nodes[n].splitX = splitX;
            const uint32_t middle = at.begin + (at.end - at.begin) / 2;
            // The halves along the axis split are its runs already; the
            // other axis's order is parted, keeping its order in each.
            const std::vector<uint32_t>& split = byAxis[splitX ? 0 : 1];
            std::vector<uint32_t>& other = byAxis[splitX ? 1 : 0];
            for (uint32_t k = at.begin; k < at.end; ++k) toLeft[split[k]] = k < middle;
            right.clear();
            uint32_t kept = at.begin;
            for (uint32_t k = at.begin; k < at.end; ++k) {
                const uint32_t p = other[k];
                if (toLeft[p])
                    other[kept++] = p;
                else
                    right.push_back(p);
            }
            std::copy(right.begin(), right.end(), other.begin() + kept);
            pending.push_back({middle, at.end, n, false});
            pending.push_back({at.begin, middle, n, true});
        }
    }

    std::vector<Item> m_items;
    std::vector<Node> m_nodes;
    bool m_about;
    // When searched about its points: per node, the part of the plane
    // strictly within which no point of another node lies, and its parent;
    // per point, its leaf.
    std::vector<Box> m_cells;
    std::vector<uint32_t> m_parents;
    std::vector<uint32_t> m_leafOf;
};

}  // namespace tool_chaining::parts
