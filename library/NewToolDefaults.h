#pragma once
// The tools that the library editor's Add creates: the default sizes of each
// shape type 1..18 in millimetres or inches, and the start of a custom shape
// (type 19) whose outline is then read from a DXF file.

#include <cstdint>
#include <memory>
#include <string>

class CToolDatabase;

// A new tool of the type (1..18) named `name`, black, angle 0, with the
// type's default sizes in millimetres when `systemUnit` is 1 and in inches for
// any other value; its outline is built. Null for a type outside 1..18.
std::unique_ptr<CToolDatabase> MakeNewTool(int32_t toolType, int32_t systemUnit, const std::string& name);

// A custom tool before its outline is read: station 1901, grey 200, R 6,
// W 1, H 1, O 0, A 0, the given cluster centre radius, millimetres whatever
// the document's unit.
std::unique_ptr<CToolDatabase> MakeCustomTool(const std::string& name, float clusterCenterRadius);

// The cluster centre radius of a custom tool added in the library editor, and
// of one imported by the main frame's command.
constexpr float kEditorCustomClusterCenter = 0.75f;
constexpr float kImportCustomClusterCenter = 0.25f;
