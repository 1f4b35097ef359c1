#pragma once
// The chaining of outline elements into outlines, shared by the tool records
// and the Voronoi cell record: circles become circle outlines, lines and arcs
// are joined end to end into vertex outlines, closed or open.

#include "records/BasicGeo.h"
#include "records/MyPolygon.h"
#include "records/NestingWork.h"
#include "records/OwnedList.h"

// Appends to `outlines`, in this order, a circle outline for every circle
// element (list order), then one vertex outline per chain of lines and arcs.
// A chain starts at the first element not yet taken and grows forwards from
// its end: an element joins at its start point across a gap of up to 0.01, at
// its end point (run backwards) across up to 0.001, and every join restarts
// the scan at the head of the list. A chain whose end comes back to its start
// within 0.001 is closed (IsClosed 1, one vertex per element). Otherwise it is
// open (IsClosed 0): its end point is appended as a last vertex, and it grows
// before its start across gaps of up to 0.001 at either end of an element.
// A vertex carries the bulge of the segment it starts: 0 on a line, the arc's
// bulge when the chain runs through the arc in its own direction, minus it
// otherwise. An element that is neither line nor arc shows "Error Geo element
// code!", gives no vertex and is still taken. Marks every element as taken
// (CBasicGeo::SetUsed) and recomputes the end points of every arc.
void ChainOutlines(const OwnedList<CBasicGeo>& elements, OwnedList<CMyPolygon>& outlines);
// The same, counting its work in `work`: past the budget, NestingTooComplex
// is thrown, with the outlines chained so far in `outlines`.
void ChainOutlines(const OwnedList<CBasicGeo>& elements, OwnedList<CMyPolygon>& outlines, NestingWork& work);
