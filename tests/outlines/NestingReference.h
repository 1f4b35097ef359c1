#pragma once
// The nesting analysis of a tool's outlines as it was first written, to hold
// the fast one to: every outline against every other in both roles, every
// point tested, the point test on every edge, and the sort that swaps
// neighbours and starts again at the head. Used by the unit tests and by the
// fuzzing harness, so without the test framework.

#include <string>

#include "records/ToolDatabase.h"

namespace nesting_reference {

// What BuildPolygons made of the tool: each outline in list order by its
// shape, level, parent, area and cutting length, then the tool's net area
// and cutting length, then the messages it showed. BuildPolygons runs here.
std::string Built(CToolDatabase& tool);

// The same for the tool's elements chained again and nested by the checks
// of every pair; the tool is left as it was.
std::string Reference(const CToolDatabase& tool);

// Turns the tool's elements by `degrees` about the origin, mirrors them
// across the y axis when asked, then moves them by (dx, dy).
void Place(CToolDatabase& tool, float degrees, bool mirrored, float dx, float dy);

// The sort of the reference: swaps neighbours by level, starting again at
// the head after each swap.
void SwapSort(OwnedList<CMyPolygon>& list);

}  // namespace nesting_reference
