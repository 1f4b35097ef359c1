#pragma once
// The group range fill of the punch-mode selection: for target sizes evenly
// spaced from the smallest to the largest tool of the template's group range,
// the library tool of the group shape nearest to each target joins the
// selection.

#include <cstdint>
#include <string>
#include <vector>

class CTaldorPerf;
class CTemplateDatabase;
class CToolDatabase;
class ToolLibrary;

// The size a group compares: the radius for round, triangle, hexagon and
// octagon; the width for square and diamond; the diagonal of width and
// height for any other shape.
float GroupSizeKey(int32_t groupShape, float radius, float width, float height);

// Candidates are the library tools of the group shape whose names are not
// selected yet, as copies in the document's unit (`systemUnit` 1 millimetres,
// else inches), within the range (bounds included). For each target, smallest
// first, the untaken candidate nearest to it is picked (of equally near ones
// the later in the library) and a copy of it appended to the selection. Once
// every candidate is taken the remaining targets add nothing; nothing is
// said. Clears the picked row. Returns the names added, in order.
std::vector<std::string> FillGroupRange(CTaldorPerf& perf, const ToolLibrary& library, int32_t systemUnit);

// Why a fill over the group range of `range` (a template holding the range
// the user chose) would add no tool at all, as a message naming the range and
// the library's tools of the shape nearest to it, in the document's unit
// (and in a tool's own unit where that differs); empty when the fill would
// add a tool. A fill that adds fewer tools than asked is not told.
std::string NoGroupToolMessage(const CTaldorPerf& perf, const CTemplateDatabase& range, const ToolLibrary& library,
                               int32_t systemUnit);
