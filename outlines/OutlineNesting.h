#pragma once
// Which of a tool's closed outlines enclose which, and which pairs touch or
// cross, as the tests of every outline against every other in both roles
// give them (CToolDatabase::CheckPolygonNesting):
//
// - a vertex outline (the tester) encloses another (the testee) when the
//   point test (CToolDatabase::PointInPolygon) finds every point of the
//   testee inside it or on its edge and no edge of the one crosses an edge
//   of the other (point_test::EdgesCross); some in and some out, or edges
//   that cross: the two cross, unless the one encloses the other (the other
//   touching it from inside: points on an edge count as inside); a testee
//   whose points all lie on the tester's edges is inside only if the point
//   within it (point_test::PointWithin) lies strictly inside the tester
//   (inside and on no edge), and they cross otherwise (a block between the
//   walls of a slot, a rectangle across a notch's mouth); and wherever its
//   points lie, the testee is inside only if no corner of the tester, nor
//   the middle of one of its edges, lies strictly inside the testee (a
//   rectangle over a notch of its plate holds the notch's corners): they
//   cross otherwise;
// - a circle encloses a vertex outline when every point of it lies within
//   the radius and the point test's tolerance (kOnEdgeGap); two points or
//   more nearer than the radius less the tolerance and two or more beyond
//   it and the tolerance, or a curve that crosses an edge of an outline
//   whose point test does not hold the circle's centre: they cross;
// - a vertex outline encloses a circle when its point test finds the centre
//   inside and no edge comes nearer to the centre than the radius less the
//   tolerance: the whole disc lies inside or on the edges; two points or
//   more nearer and farther as above: the polygon's nodes lie in the circle;
//   an edge that meets it (CToolDatabase::LineIntersectsCircle): its line
//   crosses the circle;
// - a circle encloses another when its radius is no smaller and the other
//   reaches no farther from its centre than the radius and the tolerance,
//   in double; otherwise, a larger circle within the sum of the radii
//   crosses it;
// - a vertex outline two of whose edges that do not follow each other
//   cross (a figure eight) crosses itself, and warns as a pair of
//   crossing vertex outlines (of it with itself);
// - an outline of no point is enclosed by every other;
// - and two outlines never enclose each other: of two found inside each
//   other (as outlines within the tolerance of each other can be) only the
//   one of larger area, or of the same area and earlier, encloses the other.
//
// Each vertex outline is walked once, point after point, against the vertex
// outlines near it at once (those whose reach holds a point of it): the
// crossings of the ray from its first point are counted, and then change
// only where the outline passes through the zone of another's edge, where
// the change is found from the edges there; a point is tested for lying on
// an edge only where it lies in a zone. An outline clear of the zones of
// every outline near it keeps the count of its first point throughout. The
// edges near a walk come from the runs of the few outlines near it
// (OutlineRuns), or from the index of all edges (DrawingEdges), made when
// many are. Circles look for each other in a tree of their boxes. The work
// grows with the points, the edges near each other and the crossings of the
// first rays, not with the pairs of outlines that lie apart.

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "outlines/MyPolygon.h"
#include "outlines/OutlineIndex.h"

struct OutlineNesting {
    // The kinds of warning, in the order their boxes come.
    enum Warning { polygons, polygonCircle, nodesInCircle, lineCircle, circles, kinds };

    // Per outline (by its place in the list): the number of outlines that
    // enclose it, and the place of its parent, -1 for none. The parent is,
    // of the outlines one level up that enclose it, the last once the list
    // is sorted by level (a stable sort).
    std::vector<int32_t> levels;
    std::vector<int32_t> parents;
    // The number of pairs of outlines that gave each kind, in whichever roles.
    std::array<uint64_t, kinds> pairs{};
    // The pairs (tester vertex outline, testee circle) whose polygon's nodes lie in the circle.
    std::vector<std::pair<uint32_t, uint32_t>> nodesInCircles;
};

// Per outline, the points that the analysis takes a vertex outline by
// (CMyPolygon::AnalysisPoints); none, or a null one, for its sampled points.
using OutlinePoints = std::vector<const std::vector<cv::Point2f>*>;

// The outlines must be sampled (CMyPolygon::Rebuild), with finite points and
// circles. Throws NestingTooComplex when the work passes its budget.
OutlineNesting NestOutlines(const std::vector<const CMyPolygon*>& outlines, NestingWork& work,
                            const OutlinePoints& points = {});
// The parents of outlines whose levels are set already, in a list already
// sorted by level, and the warnings of every pair.
OutlineNesting ParentsAtLevels(const std::vector<const CMyPolygon*>& outlines, NestingWork& work,
                               const OutlinePoints& points = {});
