#pragma once
// What the nesting analysis of a tool's outlines needs to know of them,
// answered without looking at every point or edge, and always as the tests
// of every point and edge answer:
//
// - DrawingEdges: the edges of all vertex outlines in a BoxTree. About
//   each edge lies a zone outside which the point test never finds a point
//   on the edge, and an edge counts as a crossing of the ray from a point
//   outside it exactly when it crosses that ray (float rounding of the
//   crossing's abscissa included).
// - OutlineRuns: the points of one outline in a tree of runs of consecutive
//   points with the box of each run, the box of its edges' zones and a bound
//   on the lines of its edges, for the walk along an outline, the tests
//   against a circle, and the edges and zones of one outline near a point, a
//   ray or a box.
//
// Every step counts its work in NestingWork, which ends the analysis of a
// drawing that would pass its budget.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include <opencv2/core/types.hpp>

#include "outlines/BoxTree.h"
#include "outlines/NestingWork.h"

// The point test's parts, shared by CToolDatabase::PointInPolygon and the
// indexes: a point lies on an edge when its distance from the edge (the
// segment, in double arithmetic) is at most kOnEdgeGap, a band of the same
// width along the whole edge, and an edge counts as a crossing of the ray
// from the point to the right. Beside them, the test of an edge against a
// circle.
namespace point_test {
inline constexpr double kOnEdgeGap = 0.001;
bool OnEdge(cv::Point2f t, cv::Point2f a, cv::Point2f b);
bool Crosses(cv::Point2f t, cv::Point2f a, cv::Point2f b);
// CToolDatabase::LineIntersectsCircle: the circle's curve crosses the edge
// from a to b, in double arithmetic: the edge's point nearest to the centre
// lies nearer than the radius by more than kOnEdgeGap, and its farthest (one
// of its ends) farther by more than that. An edge wholly inside the disc, or
// wholly outside it, does not meet the circle, nor does one that only
// touches it within the tolerance; nor does the line of the edge beyond its
// ends.
bool EdgeMeetsCircle(cv::Point2f a, cv::Point2f b, cv::Point2f center, float radius);
// Whether the edges from u to v and from a to b cross each other: each
// separates the other's ends, and no end lies on the other edge (within
// kOnEdgeGap). Edges that touch, or lie on one another, do not cross.
bool EdgesCross(cv::Point2f u, cv::Point2f v, cv::Point2f a, cv::Point2f b);
// The distance of t from the edge from a to b, in double arithmetic.
double EdgeDistance(cv::Point2f t, cv::Point2f a, cv::Point2f b);
// A point within the closed outline of the given points, as far inside as
// one line across it finds: the middle of the widest span of the outline
// that the line at the height of the middle of the points' box passes
// inside, the crossings found as Crosses finds them (its first point when
// the line finds none). Counts each edge as a test of the ray.
cv::Point2f PointWithin(const std::vector<cv::Point2f>& points, NestingWork& work);
// Whether two edges of the closed run of points cross each other, away from
// the points they share, tried pair by pair: for the few points of an
// outline of no area (a bow tie), false beyond 256 points.
bool RunCrossesItself(const std::vector<cv::Point2f>& points);
}  // namespace point_test

// A box of doubles: a run of points, or the reach of an edge.
struct OutlineBox {
    double minX, minY, maxX, maxY;
};

class DrawingEdges {
public:
    // The edges of the given outlines' points, each outline known by its place
    // in the list (an outline of no point has no edge): edge g of an outline
    // runs from point g to the next, the last back to the first. The points
    // must be finite and stay, unchanged, while the index lives.
    explicit DrawingEdges(const std::vector<const std::vector<cv::Point2f>*>& outlines);
    ~DrawingEdges();
    DrawingEdges(const DrawingEdges&) = delete;
    DrawingEdges& operator=(const DrawingEdges&) = delete;

    using Box = BoxTree::Box;
    // The float box holding a box of doubles.
    static Box Holding(const OutlineBox& box);

    // The zone of the edge from a to b, as the index holds it; how far the
    // zones of the edges of a closed run of points reach beyond the points.
    static Box ZoneOf(cv::Point2f a, cv::Point2f b);
    static double Reach(const std::vector<cv::Point2f>& points);
    // The outline of an edge, and its place g on it (from point g to the next).
    uint32_t OutlineOf(uint32_t edge) const { return m_outline[edge]; }
    uint32_t IndexOf(uint32_t edge) const { return m_index[edge]; }
    cv::Point2f Start(uint32_t edge) const { return Point(edge, 0); }
    cv::Point2f End(uint32_t edge) const { return Point(edge, 1); }
    // The box of the edge's zone.
    const Box& Zone(uint32_t edge) const { return m_zones.EntryBox(edge); }

    // The edges whose zone meets the box; edges among which are all that the
    // ray from t to the right can cross. Each replaces `found`.
    void ZonesMeeting(const Box& box, std::vector<uint32_t>& found, NestingWork& work) const;
    void ZonesOnRay(cv::Point2f t, std::vector<uint32_t>& found, NestingWork& work) const;

private:
    cv::Point2f Point(uint32_t edge, uint32_t step) const;

    // Edges are numbered by their place in the tree, where those found
    // together lie together. Per edge: its outline and its index on it.
    std::vector<const std::vector<cv::Point2f>*> m_points;  // per outline
    LargeVector<uint32_t> m_outline, m_index;
    BoxTree m_zones;
    float m_maxX = 0;
};

class OutlineRuns {
public:
    // The points must stay referenced, unchanged, while the tree lives.
    explicit OutlineRuns(const std::vector<cv::Point2f>& points);

    // Runs of kRun edges: leaf k holds edges RunBegin(k) ... RunEnd(k) - 1
    // and its box the points from the first to the end of the last edge.
    static constexpr size_t kRun = 8;
    size_t Leaves() const { return m_leaves; }
    size_t RunBegin(size_t leaf) const { return leaf * kRun; }
    size_t RunEnd(size_t leaf) const { return std::min((leaf + 1) * kRun, m_points.size()); }
    const OutlineBox& LeafBox(size_t leaf) const { return m_nodes[m_base + leaf].box; }
    // The zone of edge g (DrawingEdges::ZoneOf).
    const BoxTree::Box& Zone(size_t g) const { return m_zones[g]; }

    // The number of points nearer to the centre than `inner`, and farther
    // than `outer`, each counted up to `cap` (distances by geo::Distance).
    struct Counts {
        size_t within = 0, beyond = 0;
    };
    Counts CountAbout(cv::Point2f center, double inner, double outer, size_t cap, NestingWork& work) const;

    // Whether some edge meets the circle by point_test::EdgeMeetsCircle.
    bool SomeEdgeMeets(cv::Point2f center, float radius, NestingWork& work) const;
    // Whether some edge comes nearer to the point than `distance`
    // (point_test::EdgeDistance).
    bool SomeEdgeNearer(cv::Point2f center, double distance, NestingWork& work) const;

    // Whether some point lies in the box (its edges included).
    bool SomePointIn(const OutlineBox& box, NestingWork& work) const;
    // Calls edge(a, b) for every edge (from a to b) of the runs whose box
    // meets `box`: among them every edge that meets it. Counts each edge as
    // a test of the ray.
    template <class Edge>
    void EdgesMeeting(const BoxTree::Box& box, Edge&& edge, NestingWork& work) const;
    // Calls found(g, zone) for every edge g whose zone meets `box`. Ends at
    // the first call that returns true, and returns whether one did.
    template <class Found>
    bool ZonesMeeting(const BoxTree::Box& box, Found&& found, NestingWork& work) const;
    // Calls found(leaf) for every run the box of whose zones meets `box`.
    // Ends at the first call that returns true, and returns whether one did.
    template <class Found>
    bool RunsMeeting(const BoxTree::Box& box, Found&& found, NestingWork& work) const;

private:
    struct Node {
        OutlineBox box;  // the run's points, the end of its last edge included
        double nx, ny;   // a unit normal near every edge's normal, up to sign
        double turn;     // the largest distance of an edge's normal (signed to suit) from it
        double offset;   // the largest distance of an edge's line from the box's middle
        bool lines;      // whether some edge of the run has a length
        bool tiny;       // an edge too short for the line bound to hold
    };
    // Looks into the nodes whose boxes `meets` accepts, down to the runs, and
    // calls run(leaf) for each run it reaches; ends at the first call that
    // returns true, and returns whether one did.
    template <class Meets, class Run>
    bool Descend(Meets&& meets, Run&& run, NestingWork& work) const;
    cv::Point2f PointAt(size_t i) const { return m_points[i < m_points.size() ? i : 0]; }
    void Count(size_t node, size_t first, size_t last, cv::Point2f center, double inner, double outer, size_t cap,
               Counts& counts, NestingWork& work) const;
    bool EdgeMeets(size_t node, size_t first, size_t last, cv::Point2f center, float radius,
                   NestingWork& work) const;
    bool EdgeNearer(size_t node, size_t first, size_t last, cv::Point2f center, double distance,
                    NestingWork& work) const;

    const std::vector<cv::Point2f>& m_points;
    // Leaves are nodes m_base ... m_base + m_leaves - 1, runs of kRun edges
    // each; node i has children 2 i and 2 i + 1.
    size_t m_leaves = 0;
    size_t m_base = 1;
    LargeVector<Node> m_nodes;
    LargeVector<BoxTree::Box> m_boxes;  // per node, its box (points are floats)
    LargeVector<BoxTree::Box> m_zones;  // per edge
    // The box of each run's zones, by the run: runs that lie near each other
    // lie together in it, wherever they come along the outline.
    BoxTree m_zoneTree;
};

template <class Meets, class Run>
bool OutlineRuns::Descend(Meets&& meets, Run&& run, NestingWork& work) const {
    // Nodes to look into with the runs they span, [first, last).
    struct Pending {
        size_t node, first, last;
    };
    std::array<Pending, 64> pending;
    size_t waiting = 0;
    pending[waiting++] = {1, 0, m_base};
    uint64_t nodes = 0;
    bool ended = false;
    while (waiting > 0 && !ended) {
        const auto [node, first, last] = pending[--waiting];
        if (first >= m_leaves) continue;
        ++nodes;
        if (!meets(m_boxes[node])) continue;
        if (last - first == 1) {
            ended = run(first);
            continue;
        }
        const size_t middle = (first + last) / 2;
        pending[waiting++] = {2 * node + 1, middle, last};
        pending[waiting++] = {2 * node, first, middle};
    }
    work.Add(NestingStep::runBox, nodes);
    return ended;
}

template <class Edge>
void OutlineRuns::EdgesMeeting(const BoxTree::Box& box, Edge&& edge, NestingWork& work) const {
    Descend([&](const BoxTree::Box& b) { return b.Meets(box); }, [&](size_t leaf) {
        work.Add(NestingStep::rayTest, RunEnd(leaf) - RunBegin(leaf));
        for (size_t g = RunBegin(leaf); g < RunEnd(leaf); ++g) edge(PointAt(g), PointAt(g + 1));
        return false;
    }, work);
}

template <class Found>
bool OutlineRuns::ZonesMeeting(const BoxTree::Box& box, Found&& found, NestingWork& work) const {
    bool ended = false;
    work.Add(NestingStep::treeBox, m_zoneTree.Search(box, [&](uint32_t leaf) {
        work.Add(NestingStep::boxTest, RunEnd(leaf) - RunBegin(leaf));
        for (size_t g = RunBegin(leaf); g < RunEnd(leaf); ++g)
            if (m_zones[g].Meets(box) && found(g, m_zones[g])) return ended = true;
        return false;
    }));
    return ended;
}

template <class Found>
bool OutlineRuns::RunsMeeting(const BoxTree::Box& box, Found&& found, NestingWork& work) const {
    bool ended = false;
    work.Add(NestingStep::treeBox, m_zoneTree.Search(box, [&](uint32_t leaf) { return ended = found(leaf); }));
    return ended;
}
