#pragma once
// The lines and arcs of a drawing as one planar map: the sides (the
// elements, those drawn over each other merged into one, each split where
// another crosses or touches it), and the points where their ends meet.
// The outlines are closed on the map (CloseAcross), whatever elements its
// sides were drawn as: lines, arcs, the segments of closed polylines or the
// halves of circles.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "ToolChaining.h"

class CBasicGeo;
class NestingWork;

namespace tool_chaining {

// A circle of the drawing, at the place of the element that draws it.
struct Round {
    float x, y, radius;
    size_t place;
};

// Whether the circle's halves keep their ends apart as points of the
// drawing: it lies at a finite place, and is wider than the gap that joins ends.
bool HalvesHold(const Round& round);

// The upper (0) or lower (1) half of the circle, counter-clockwise.
std::unique_ptr<CBasicGeo> HalfOf(const Round& round, int half);

class PlanarMap {
public:
    // Per side of the map: the line or arc, the place in the drawing of the
    // element it is drawn from, the merged side it lies along, the circle
    // (of the rounds BuildPlanarMap was given) it is a half or a piece of,
    // or kNone, and the side before the split it is a piece of.
    std::vector<const CBasicGeo*> sides;
    std::vector<size_t> placeOf;
    std::vector<const Side*> mergedOf;
    std::vector<uint32_t> roundAt;
    std::vector<uint32_t> pieceOf;
    // Per side, the ends at which it leaves along its circle (see
    // CrossedSides::alongCircle); empty where no side was split.
    std::vector<uint8_t> alongCircle;
    // The point of each end of a side: end 2 i is the start of side i, end
    // 2 i + 1 its end (as JoinEnds numbers them).
    std::vector<uint32_t> points;
    // Per side, whether it is a piece of a side of a closed shape that
    // another crosses, lying inside that one; empty where no shapes cross.
    std::vector<uint8_t> overlapping;
    // Where closed shapes cross: the loops of the drawing as drawn (elements
    // joined at their own ends, before sides drawn over each other are
    // merged, into one loop each point of which two ends meet), per piece
    // the loops of the elements it is drawn from (`pieceLoops` from
    // `pieceLoopFirst[k]` to `pieceLoopFirst[k + 1]`), each loop's elements
    // (`loopSides` from `loopFirst[l]`), and per loop the loops it crosses
    // (`loopCrossed` from `crossedFirst[l]`). Empty where no sides cross.
    std::vector<uint32_t> pieceLoopFirst, pieceLoops;
    // Per side, whether every element it is drawn from lies in a loop;
    // empty where no sides cross.
    std::vector<uint8_t> pieceOfLoopsOnly;
    std::vector<const CBasicGeo*> loopSides;
    std::vector<uint32_t> loopFirst, crossedFirst, loopCrossed;
    // Circles drawn as arcs all round, too small for halves of their own:
    // outlines of their own.
    std::vector<Round> whole;
    // The pairs of closed shapes of lines and arcs that cross, and the
    // outlines counted (CountRepeated) as drawn over another, as many times
    // as they are drawn more than once.
    int overlappingShapes = 0;
    int repeatedOutlines = 0;
    // Pieces of split sides that went as drawn twice over another piece or
    // run between the same two points, while other pieces of their side
    // stay: per such piece, its two points and the first side of the map
    // (of `sides`) it was drawn twice over. A line left out whose stretch so
    // went is still one line left out where the stretch it copies is too.
    struct PieceGone {
        uint32_t from, to, over;
    };
    std::vector<PieceGone> piecesGone;

    // Counts the outline of these sides as drawn over another when each of
    // its sides is drawn twice or more all along.
    void CountRepeated(const std::vector<const Side*>& outline);
    // The elements that merges took but one, of the merges with a side in
    // no outline counted as drawn over another.
    int RepeatedElements() const;

private:
    friend PlanarMap BuildPlanarMap(const std::vector<const CBasicGeo*>&, const std::vector<size_t>&,
                                    const std::vector<uint32_t>&, const std::vector<uint32_t>&, std::vector<Round>&,
                                    NestingWork&);
    MergedSides m_merged;
    std::vector<std::unique_ptr<CBasicGeo>> m_made;  // the halves and the pieces the map made
    // Per merge, its sides, and those of them in outlines drawn over another.
    std::vector<uint32_t> m_piecesOfMerge, m_repeatedOfMerge;
    // Sides drawn once left out as copies of another between the same points.
    int m_copiesLeftOut = 0;
};

// The map of the elements (lines and arcs; per element, its place in the
// drawing, the circle of `rounds` it is a half of or kNone, and per place in
// the drawing its closed polyline or circle or kNone): the sides drawn over
// each other merged (MergeDrawnOver; arcs merged all round their circle are
// added to `rounds` and walked as its halves), and split where they cross or
// touch (SplitWhereCrossed). Closed shapes of the map's lines and arcs that
// cross each other are found, and the pieces of their sides inside another
// marked (`overlapping`).
PlanarMap BuildPlanarMap(const std::vector<const CBasicGeo*>& elements, const std::vector<size_t>& places,
                         const std::vector<uint32_t>& roundOf, const std::vector<uint32_t>& closedOf,
                         std::vector<Round>& rounds, NestingWork& work);

}  // namespace tool_chaining
