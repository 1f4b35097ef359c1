#pragma once
// The snapping of a drawing's elements before they are chained
// (ToolChaining.h): what lies within a gap of the drawing's sides is drawn
// on them, so that the steps after it find it on them exactly, whatever the
// last digits of its coordinates.

#include <memory>
#include <vector>

#include "outlines/BasicGeo.h"
#include "outlines/NestingWork.h"

namespace tool_chaining {

// Sides drawn again on their own: a line or an arc (of `loose`, per element:
// one of no closed polyline, no circle) neither of whose ends lies at the
// very point of another element's end, that lies within the join gap (kGap,
// and an eighth of its own length) of a side of the drawing all along it (a
// line of a line, an arc of an arc or a circle; the side one whose ends meet
// others', a segment of a closed polyline or a circle) is drawn on that
// side: a line on its line, each end at the side's end where it lies within
// kGap of it, at its foot on the line otherwise; an arc on its circle, each
// end at the angle of the side's end where it lies within kGap of it, at its
// own angle otherwise. So a side drawn again a little apart, its ends short
// of the corners or past them, is drawn over the side it copies (a side
// drawn again between the same two points), never a needle of its ends
// joined to each other's or to a corner. An element that would so end where
// it starts is left as it is. Each of an open chain of such copies that
// meet each other (within kRepeatGap) but no other end, the ends of the
// chain at no end within kGap but their own sides' (two sides of a plate
// drawn again, the copies meeting at the corner between them), is drawn on
// its side so too (one between the same two points first, a piece of a side
// drawn again in pieces among them). One drawn on a side that is drawn on
// another itself is drawn on that other, where it lies along it too.
// Replaces each element snapped in `elements` by the one made for it; the
// others stay.
struct SnappedSides {
    std::vector<std::unique_ptr<CBasicGeo>> made;
    std::vector<uint32_t> onto;  // per element made, the element whose side it is drawn on
};
SnappedSides SnapSidesDrawnAgain(std::vector<CBasicGeo*>& elements, const std::vector<uint8_t>& loose, NestingWork& work);

}  // namespace tool_chaining
