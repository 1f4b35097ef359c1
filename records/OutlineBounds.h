#pragma once
// Bounds of a vertex outline's sampled points that let the nesting checks
// answer for many points or edges at once what the tests of each one give,
// in float arithmetic as well, and leave to those tests only what lies too
// near to be sure of:
//
// - As a tester, a disc about its middle clear of a band about every edge
//   (within which the point test may find a point on the edge, or count the
//   edge's crossing otherwise than by the side the point lies on), a disc
//   holding every band, and the same per sector of directions from the
//   middle. Away from every band the point test gives the side of the
//   outline that a point lies on, the same within any region the outline
//   does not pass through: in the clear region that is the side of its
//   centre, beyond the outer one it is outside. A round outline also holds
//   the points of a thin ring about it on its edges.
// - As a testee, the ring about its middle that holds its points.
// - A tree over runs of consecutive points with the box of each run and a
//   bound on the lines of its edges, so that counting the points within a
//   circle, or looking for an edge whose line passes through a circle,
//   descends only where the answer is in doubt.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <opencv2/core/types.hpp>

class OutlineBounds {
public:
    // None for an outline of fewer than a few points, or with a coordinate that
    // is no number or too large for the bounds to hold. `insideTest` is the
    // point test against the outline; it is run once, at the centre.
    static std::unique_ptr<OutlineBounds> Of(const std::vector<cv::Point2f>& points,
                                             const std::function<bool(cv::Point2f)>& insideTest);

    enum class Side { inside, outside, unknown };

    // Beyond this distance from the edge from a to b the point test finds no
    // point on the edge, in float arithmetic as well.
    static double OffEdgeDistance(cv::Point2f a, cv::Point2f b);
    // The distance of (x, y) from the edge from a to b.
    static double EdgeDistance(double x, double y, cv::Point2f a, cv::Point2f b);

    // The bounds about the middle, for a copy kept beside those of other
    // outlines. Every point of a testee whose ring about its middle lies
    // within the clear disc, or beyond the outer one, is on that side; within
    // the on-edge range, on an edge.
    cv::Point2f Center() const { return m_center; }
    double Clear() const { return m_clear; }
    double ClearOfCrossings() const { return m_clearOfCrossings; }
    double Outer() const { return m_outer; }
    double RingLow() const { return m_ringLow; }
    double RingHigh() const { return m_ringHigh; }
    // Distances from the centre within which a point lies on an edge by the
    // point test's tolerance (an empty range when the bounds do not show it).
    double OnEdgeLow() const { return m_onEdgeLow; }
    double OnEdgeHigh() const { return m_onEdgeHigh; }
    bool CenterInside() const { return m_centerInside; }

    // What the point test against this outline gives for the point, when the
    // bounds decide it.
    Side SideOf(cv::Point2f t) const;

    // The number of points of the outline within the circle, and beyond it,
    // each counted up to `cap`: a point is within when its distance from the
    // centre (geo::Distance) is at most the radius, or, with `strict`, less.
    struct Counts {
        size_t within = 0, beyond = 0;
    };
    Counts CountWithin(cv::Point2f center, float radius, bool strict, size_t cap, uint64_t& looked) const;

    // Whether the line of some edge of the outline (each point to the next, the
    // last to the first) passes through the circle by
    // CToolDatabase::LineIntersectsCircle.
    bool SomeLineMeets(cv::Point2f center, float radius, uint64_t& looked) const;

private:
    struct Node {
        double minX, minY, maxX, maxY;  // the run's points, the end of its last edge included
        double nx, ny;                  // a unit normal near every edge's normal, up to sign
        double turn;                    // the largest distance of an edge's normal (signed to suit) from it
        double offset;                  // the largest distance of an edge's line from the box's middle
        bool lines;                     // whether some edge of the run has a length
        bool tiny;                      // an edge too short for the line bound to hold
    };

    explicit OutlineBounds(const std::vector<cv::Point2f>& points);
    void BuildTree() const;
    void FindRingOfEdges();
    size_t RunBegin(size_t leaf) const { return leaf * kRun; }
    size_t RunEnd(size_t leaf) const { return std::min((leaf + 1) * kRun, m_points.size()); }
    void Count(size_t node, size_t first, size_t last, cv::Point2f center, float radius, bool strict, size_t cap,
               Counts& counts, uint64_t& looked) const;
    bool LineMeets(size_t node, size_t first, size_t last, cv::Point2f center, float radius,
                   uint64_t& looked) const;

    static constexpr size_t kRun = 8;

    // The sector of the direction from the centre, by a measure of angle
    // that rises with it (0 to 4 for a whole turn).
    size_t SectorOf(double dx, double dy) const;

    const std::vector<cv::Point2f>& m_points;

    cv::Point2f m_center;            // the middle of the points' box
    double m_ringLow = 0, m_ringHigh = 0;  // the points lie this near to and far from it
    double m_clear = 0;              // no edge's band comes nearer to the centre
    // The point test gives true when a point lies on an edge or its crossings
    // are odd. Where only the narrower bands within which an edge's crossing
    // could be counted other than by the point's side stay away, the
    // crossings are those of the centre: with the centre inside, a point
    // there is inside, whether it lies on an edge or not.
    double m_clearOfCrossings = 0;
    double m_outer = 0;              // every edge's band lies this near
    // An outline about its centre that keeps within a thin ring (a circle)
    // passes within the point test's tolerance of every point of that ring.
    double m_onEdgeLow = 1, m_onEdgeHigh = 0;
    // Per sector of directions from the centre, the squares of the nearest
    // and the farthest distance of an edge's band that reaches into it:
    // nearer, a point lies in a region about the centre that no band meets,
    // farther, in one that reaches beyond every band; the same for the
    // narrower bands of the crossings.
    std::vector<double> m_sectorClear, m_sectorOuter, m_sectorClearOfCrossings;
    bool m_centerInside = false;     // the point test at the centre
    // The tree, made when first asked: leaves are nodes m_base ... m_base +
    // m_leaves - 1, runs of kRun points each; node i has children 2 i and 2 i + 1.
    mutable size_t m_leaves = 0;
    mutable size_t m_base = 1;
    mutable std::vector<Node> m_nodes;
};
