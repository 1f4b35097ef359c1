#pragma once
// The chaining of outline elements into outlines, for the Voronoi cell
// record (a tool's drawing is chained by ChainDrawing, ToolChaining.h):
// circles become circle outlines, lines and arcs are joined end to end into
// vertex outlines, closed or open.

#include "outlines/BasicGeo.h"
#include "outlines/MyPolygon.h"
#include "outlines/NestingWork.h"
#include "platform/core/OwnedList.h"

// Appends to `outlines`, in this order, a circle outline for every circle
// element (list order), then one vertex outline per chain of lines and arcs.
// A chain starts at the first element not yet taken and grows forwards from
// its end: the element whose end (start or end point) lies nearest to the
// chain end within a gap of 0.01 joins, an end at the very point before any
// other, and of ends alike the element first in list order, its start point
// before its end point. So the outlines do not depend on the order of the
// elements, and elements whose ends meet exactly join as they come. A chain
// whose end comes back to its start within the gap, with no element's end
// before the start, is closed (IsClosed 1, one vertex per element).
// Otherwise it is open (IsClosed 0): its end point is appended as a last
// vertex, and it grows before its start in the same way.
// A vertex carries the bulge of the segment it starts: 0 on a line, the arc's
// bulge when the chain runs through the arc in its own direction, minus it
// otherwise. An element that is neither line nor arc shows "Error Geo element
// code!", gives no vertex and is still taken. Marks every element as taken
// (CBasicGeo::SetUsed) and recomputes the end points of every arc.
void ChainOutlines(const OwnedList<CBasicGeo>& elements, OwnedList<CMyPolygon>& outlines);
// The same, counting its work in `work`: past the budget, NestingTooComplex
// is thrown, with the outlines chained so far in `outlines`.
void ChainOutlines(const OwnedList<CBasicGeo>& elements, OwnedList<CMyPolygon>& outlines, NestingWork& work);
