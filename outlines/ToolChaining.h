#pragma once
// The chaining of a custom tool's drawing into closed outlines, in small
// steps, each counting its work in the analysis's budget (NestingWork):
//
// 0. A line or arc drawn again on its own within kGap of a side is drawn on
//    that side (SnapSidesDrawnAgain, Snapping.h).
// 1. Circles, and arcs of a whole turn, are circle outlines, and the
//    segments of a closed polyline (CBasicGeo::GetClosedPolyline) an
//    outline of their own, unless another line or arc meets them, or the
//    polyline runs back along one of its sides or crosses itself, or two
//    such outlines overlap (OutlinesMet): those are
//    their sides (a circle's two halves) among the other lines and arcs, for
//    the steps below, and the halves of a circle that close on their own are
//    the circle again.
// 2. A closed polyline of its own that passes through one of its vertices
//    again is split there into its loops.
// 3. The ends of the other lines and arcs are joined into points of the
//    drawing: ends at the very same point, points of several ends within
//    kRepeatGap of each other and far nearer than the elements there are
//    long, then each end that meets no other there with the nearest end
//    within kGap, not its own element's other end; two such ends joined
//    within kRepeatGap are a point of several ends too (JoinEnds).
// 4. Sides drawn again are one (MergeDrawnOver): lines on one line within
//    kDrawnOverGap whose spans overlap, and arcs on one circle within it whose
//    angles overlap, are merged into the side they draw together, split
//    only where other elements end on it; the ends are joined again.
// 5. Sides that cross or touch within kRepeatGap are split there, so that
//    no way round a part crosses a side (SplitWhereCrossed). Steps 3 to 5
//    make the drawing's planar map (PlanarMap); the steps below are passes
//    over it.
// 6. Of each connected drawing, the outline round it closes; the straight
//    lines that reach it, or a closed polyline or circle, or that run along
//    it and on into the part, are left out, unless they close a polygon
//    among themselves; what remains inside closes by the same rule, round
//    after round (CloseAcross). Within each round, an element with an end
//    that meets no other end is left out, again and again until none is
//    left (PruneFreeEnds), and the outline closes as follows.
// 7. What remains closes: a point where two ends meet passes the outline on.
//    Where more meet, each part of the elements that stays joined when any
//    one such point is taken away (a block: a plate with its bend lines, a
//    disc with its radii) closes into the outline round it, the one that
//    covers the most area with the fewest elements: its inner lines are left
//    out. Parts joined at one point only (a hole touching its outline at a
//    corner, two squares touching at a corner) close each on its own. An
//    outline that passes such a point twice is two there, where both have
//    area (CloseOutlines). The elements left out in 6 and 7 are told as open
//    chains, and outlines of several elements that enclose no area as
//    outlines of no area.
//
// The outlines do not depend on the order of the elements, but where ways
// of closing are alike: the elements of each are taken in the order of the
// first of them, and an outline runs from that element in its own direction.

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "outlines/BasicGeo.h"
#include "outlines/BoxTree.h"
#include "outlines/MyPolygon.h"
#include "outlines/NestingWork.h"
#include "platform/core/OwnedList.h"

namespace tool_chaining {

class PlanarMap;

// Ends within kGap of each other join; points within kRepeatGap of each
// other are one, and an end within it of a side touches it; sides within
// kDrawnOverGap of each other are one drawn twice.
inline constexpr double kGap = 0.01;
inline constexpr double kRepeatGap = 0.001;
inline constexpr double kDrawnOverGap = 0.002;

// The point of the drawing that each end lies at: end 2 i is the start of
// element i, end 2 i + 1 its end. Points are numbered from 0 in the order of
// their place (so whatever the order of the elements); an end that is no
// finite point has a point of its own.
std::vector<uint32_t> JoinEnds(const std::vector<const CBasicGeo*>& elements, NestingWork& work);

// A side of the drawing once the elements drawn over each other are one.
struct Side {
    const CBasicGeo* geo;  // an element given, or one that MergeDrawnOver made
    uint32_t first;        // the first of the elements it is drawn from, by their place in the list given
    uint32_t cover;        // how many of them draw every part of it, at least: 1 for an element drawn once
    uint32_t merge;        // the merge it comes of, or kNoMerge
};
inline constexpr uint32_t kNoMerge = UINT32_MAX;

struct MergedSides {
    // By their first element, then along the merge they come of.
    std::vector<Side> sides;
    // The elements the merges made: lines, arcs and circles (arcs drawn
    // together all round, split at one point at most).
    std::vector<std::unique_ptr<CBasicGeo>> made;
    // Per merge, how many elements it took.
    std::vector<uint32_t> taken;
    // Per element, the merge that took it, or kNoMerge.
    std::vector<uint32_t> mergeOf;
};

// The sides that the elements (lines and arcs, in list order, with the
// points of their ends as JoinEnds gives them) draw: two lines whose spans
// overlap (by more than kRepeatGap, or half the shorter) where each lies
// within kDrawnOverGap of the other's line, and two arcs whose centres lie,
// and whose radii agree, each within kDrawnOverGap and whose angles overlap
// as far, are drawn over each other (those within an eighth of the shorter
// one's length as well, and lines that turn from each other by no more than
// twice that over the shorter one's length); so are two elements of a kind
// between the same points whose ends and middles lie within kGap (and half
// the shorter's length) of each other. Elements drawn over each other, one after
// another, are merged into the line from the first end to the last along it
// (the longest one's line, its ends an end each of those merged), or the arc
// of the longest one's circle that they draw together, or that circle; and
// it is split at the ends of the other sides that lie on it, within its ends
// and apart. The rest are sides as they are. Of a stack of near copies each
// a little beside the last, each is weighed against one of each set found
// before it, in an order of their places: so the merges do not depend on the
// order of the elements, and the work grows with the copies, not with their
// pairs. `roundOf`, where given, is per element the circle it is a half of
// (kNone for the others): the points where only one circle's halves meet cut
// no merge.
MergedSides MergeDrawnOver(const std::vector<const CBasicGeo*>& elements, const std::vector<uint32_t>& points,
                           NestingWork& work, const std::vector<uint32_t>& roundOf = {});

// Whether two lines, or two arcs, are one side drawn twice, as
// MergeDrawnOver weighs them by their lines and circles: on one line, or one
// circle, within kDrawnOverGap, their spans overlapping.
bool OneSideDrawnTwice(const CBasicGeo& a, const CBasicGeo& b);

// Whether two lines, or two arcs, between the same two points are one side
// drawn twice, as MergeDrawnOver weighs such: their ends and middles within
// kGap of each other (and half the shorter chord).
bool DrawnTwiceBetweenTheSamePoints(const CBasicGeo& a, const CBasicGeo& b);

// The sides of the drawing split where they cross or touch: every point
// where two lines or arcs (of those `live`) cross, or where an end of one
// lies within kRepeatGap of another away from that one's ends and points,
// becomes a point where both end, so that no way round a part crosses a
// side. The pairs are found through an index of the sides' boxes.
// The pairs of sides that cross there by more than kGap, each reaching
// farther than that beyond the other, are told.
struct CrossedSides {
    // The pieces in the order of the elements, each along its element; an
    // element not split is its own piece.
    std::vector<const CBasicGeo*> pieces;
    std::vector<uint32_t> of;  // per piece, its element
    std::vector<std::unique_ptr<CBasicGeo>> made;
    uint32_t split = 0;        // the elements split
    std::vector<std::pair<uint32_t, uint32_t>> crossing;  // the elements that cross so
    // The points where a side was cut at an end of another lying on it
    // (within kRepeatGap) or reaching through it beside the point where
    // they cross (within kAway of the end), sorted by x, then y.
    std::vector<cv::Point2f> cutAtEnds;
    // Per piece, the ends at which an arc was cut where its circle touches
    // another side within kRepeatGap (the one point between them, off the
    // circle by up to that): 1 its start, 2 its end. The arc leaves such a
    // point along its circle, as the side it touches does.
    std::vector<uint8_t> alongCircle;
};
// Whether the point lies inside the closed shape of the sides `first` to
// `last` (indices into `sides`, lines and arcs), by the parity of the sides
// a ray from it crosses, or within kRepeatGap of one of them.
bool InsideOrOn(const std::vector<const CBasicGeo*>& sides, const uint32_t* first, const uint32_t* last,
                const cv::Point2d& p, NestingWork& work);

// Many points told inside or on closed shapes, each point against each shape
// exactly as InsideOrOn tells it, at the cost of sorting the points once
// across the ray and walking each shape's sides once: a side meets only the
// points across the ray from its own stretch (widened by the gap and far
// more than rounding moves a crossing); the rest it can neither cross nor
// lie near.
class PointsAcrossTheRay {
public:
    PointsAcrossTheRay(std::vector<cv::Point2d> points, NestingWork& work);
    // Marks in `inside` (per point) the points that lie inside or on the
    // closed shape of the sides `first` to `last`, of those not marked yet
    // that `ask` (given a point's index) takes, and that lie across the ray
    // within the shape's stretch.
    void MarkInside(const CBasicGeo* const* first, const CBasicGeo* const* last, const std::function<bool(uint32_t)>& ask,
                    std::vector<uint8_t>& inside, NestingWork& work) const;

private:
    std::vector<cv::Point2d> points_;
    std::vector<uint32_t> order_;  // the points by their coordinate across the ray
    std::vector<double> across_;   // that coordinate, in that order
    double scale_ = 0;             // the largest coordinate of a point
};

CrossedSides SplitWhereCrossed(const std::vector<const CBasicGeo*>& elements, const std::vector<uint32_t>& points,
                               const std::vector<uint8_t>& live, NestingWork& work);

// Which of the closed outlines (closed polylines and circles) meet another
// element of the drawing, per outline: the sides given (lines and arcs, a
// circle as its halves), `outlineOf` per side the outline it is of, or
// kNoMerge for an element of no closed outline. An outline meets another
// element when an end of a side of either lies within kRepeatGap of a side
// of the other, or within kGap of an end of it: the element ends on the
// outline, or the outline has a corner on it.
// An outline also meets every element that crosses one of its sides by
// more than kGap (each reaching farther than that beyond the other). A
// closed polyline meets itself where its sides cross so, or where it runs
// back along its own side from a vertex it passes again (two of its sides,
// not in a row, meeting there and OneSideDrawnTwice), or runs straight there
// and back between the very same two vertices.
// Two outlines meet each other where they overlap (their insides cross):
// where their sides cross by more than kGap, or where a corner of one lies
// on a straight side of the other with a side of it leaving into the
// other's inside while it reaches out of the other's box. Two circles that
// cross only each other are left to the nesting's warnings, as are outlines
// that only touch.
// An element that lies along a side of an outline all its length, within
// kDrawnOverGap (that side drawn again), does not meet that outline.
// `halves` marks the sides that are halves of circles, whose ends are no
// corners.
struct MetOutlines {
    std::vector<uint8_t> met;                              // per outline
    std::vector<std::pair<uint32_t, uint32_t>> crossing;  // the pairs of outlines that overlap, each once
};
MetOutlines OutlinesMet(const std::vector<const CBasicGeo*>& sides, const std::vector<uint32_t>& outlineOf,
                        const std::vector<uint8_t>& halves, size_t outlines, NestingWork& work);

// The sides of the closed polylines and the circles of a drawing, which the
// lines across a part of its other elements may end on or run along.
class OtherOutlines {
public:
    static constexpr uint8_t kOnOutline = 1, kRunsOn = 2;
    OtherOutlines() = default;
    OtherOutlines(const std::vector<const CBasicGeo*>& sides, NestingWork& work);
    // kOnOutline when the point lies within kRepeatGap of a side; kRunsOn as
    // well when a straight side runs on from it in the direction `onward`
    // (a unit vector) along the same line.
    uint8_t At(const cv::Point2d& p, const cv::Point2d& onward, NestingWork& work) const;
    // Whether the line from a to b lies along a straight side, within `gap`
    // of it (and an eighth of its own length) all its length: a side drawn
    // again, not a line that reaches the outline.
    bool Along(const cv::Point2d& a, const cv::Point2d& b, NestingWork& work, double gap = kDrawnOverGap) const;
    bool Empty() const { return m_sides.empty(); }

private:
    struct Side {
        const CBasicGeo* geo = nullptr;
        bool round = false, arc = false;
        cv::Point2d a, b, centre;
        double radius = 0;
    };
    std::vector<Side> m_sides;
    BoxTree m_tree;
};

// The elements (`live`, per element) between the points of their ends
// (`points`, as JoinEnds gives them), none of whose two ends lie at one
// point. Clears `live` of every element left out because an end of it meets
// no end of another live element, until none is left.
void PruneFreeEnds(const std::vector<uint32_t>& points, std::vector<uint8_t>& live, NestingWork& work);

// An element of an outline, and whether the outline runs through it from
// its end to its start.
struct Step {
    uint32_t element;
    bool reversed;
};
using Cycle = std::vector<Step>;

// The outlines that the live elements close into (each live end meets
// another live end at its point), each beginning with its first element in
// list order, run in that element's direction; clears `live` of the elements
// that no outline takes.
std::vector<Cycle> CloseOutlines(const std::vector<const CBasicGeo*>& elements, const std::vector<uint32_t>& points,
                                 std::vector<uint8_t>& live, NestingWork& work);

// Per element, whether it lies on the outline round its connected part of
// the live elements, those with an end that meets no other left out: of a
// part where more than two ends meet, the walk round it; a loop is its own.
std::vector<uint8_t> OnOutlinesRound(const std::vector<const CBasicGeo*>& elements, const std::vector<uint32_t>& points,
                                     std::vector<uint8_t> live, NestingWork& work);

// The outlines that the live sides of the map close into, the lines across
// each part left out: of each connected drawing, the outline round it; the
// straight lines (straight sides that continue one another through the
// points where they meet, pieces of one side before the split)
// that reach that outline or another's (`others`), or run along it and on
// into the part, are left out, but those that close a polygon among
// themselves, every end meeting another's, and those without which another
// element inside would have an end that meets none, and of the others the
// stretches drawn twice or more (a side of a hole that they run along)
// without which such an element would. What remains inside is
// closed again by the same rule, round after round. Of shapes that overlap,
// the outline round them is taken: a side the map marks `overlapping` (a
// piece of a side that another shape crosses, lying inside (or on) a shape its
// own overlaps) that is no side of the outline and reaches it, directly or
// through other such pieces, is left out first, whatever its kind, with
// what it leaves hanging; the lines across are then told of
// what still meets the outline, and what the pieces left out leave apart
// from it (a hole the shapes close between them) is closed in a round of
// its own. A face that the sides of closed shapes close among themselves,
// in a part drawn all of such sides, lines across among them, is closed in
// the next round too where no shape crossing theirs covers it (a pinwheel
// of rectangles whose sides share lines, round an empty middle). Clears
// `live` of the elements no outline takes.
std::vector<Cycle> CloseAcross(const PlanarMap& map, const OtherOutlines& others, std::vector<uint8_t>& live,
                               NestingWork& work);

// Whether a closed run of elements of the given area encloses no area: no
// more than the rounding of its points to floats may make of none (a side
// and the same side drawn again in pieces, a line there and back).
// `rounding` is the sum, over its points, of how far each lies from the
// origin times how far apart its two neighbours lie (the points before and
// after it), which bounds what moving each point changes of the area.
bool EnclosesNoArea(double area, double rounding);

// The number of open chains that the given elements make (`out`, per
// element): of each group of them connected at their points, as many as it
// takes to draw it in strokes, at least one; with them, the pieces between
// the pairs of points `alsoOut` (pieces no longer among the elements).
int OpenChainsOf(const std::vector<uint32_t>& points, const std::vector<uint8_t>& out,
                 const std::vector<std::pair<uint32_t, uint32_t>>& alsoOut = {});

}  // namespace tool_chaining

// What chaining left out of the drawing: the outlines of no area among
// them are those of several elements (EnclosesNoArea).
// An outline whose sides are each drawn twice or more along all of it is
// one outline drawn over another (as many as it is drawn more than once);
// the elements that other merges took but one are drawn over another.
// Closed shapes whose sides cross (their insides overlap) are taken as the
// outline round them; the pairs of them are told as outlines that cross,
// and a closed polyline and a circle drawn as a circle as a polygon and a
// circle that cross.
struct ChainedDrawing {
    int openChains = 0;
    int overlappingShapes = 0;
    int overlappingPolygonCircle = 0;  // pairs of a closed polyline and a circle drawn as a circle
    int overlappingCircles = 0;        // pairs of circles drawn as circles
    int repeatedElements = 0;
    int repeatedOutlines = 0;
    int emptyOutlines = 0;
};

// Appends to `outlines` the closed outlines of the drawing (the steps
// above): circle outlines first, in list order (arcs merged all round their
// circle after them), then the vertex outlines in the order of their first
// element. A vertex carries the bulge of the
// segment it starts (0 on a line, an arc's bulge when the outline runs
// through it in its own direction, minus it otherwise) and the sweep of an
// arc piece. An element that is neither line, circle nor arc shows "Error
// Geo element code!", gives no vertex and still joins its ends. A line of no
// length at a point that an outline passes is a repeated vertex of it; on
// its own it is an outline of its own. Marks every element as taken
// (CBasicGeo::SetUsed) and recomputes the end points of every arc. Past the
// budget, NestingTooComplex is thrown.
ChainedDrawing ChainDrawing(const OwnedList<CBasicGeo>& elements, OwnedList<CMyPolygon>& outlines, NestingWork& work);
