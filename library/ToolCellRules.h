#pragma once
// The checks of a typed cell of the tool library editor's grid: which texts a
// column takes, its limits and the rules against the row tool's other sizes,
// each refusal with the message the user is shown. An accepted value is then
// written into the row's tool as it stands, converting nothing and rebuilding
// nothing: its outline is rebuilt from the values by whoever draws it.
//
// The limits are the grid's own (records/ValueRules.h), narrower than what a
// stored tool may hold: they apply to the numbers as stored, whatever the
// tool's unit.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ToolGridLayout.h"

class CToolDatabase;
class ToolLibrary;

struct ToolCellVerdict {
    std::vector<std::string> messages;  // in the order they are shown; empty when accepted
    float value = 0.0f;                 // the number typed (D: the diameter)
    int32_t station = 0;

    bool Accepted() const { return messages.empty(); }
};

// Checks `text` typed into a number column (D, W, H, O, A, CC or the station)
// of the shape's grid. The rules that compare with the tool's other sizes are
// skipped when there is no row tool. A text that is no number is refused,
// "1.2.3" included; an empty text reads as 0 in the D, W, H and station
// columns (and is refused there as zero) and is refused in O, A and CC.
//
// `stored`, in a column other than the station, is the number the cell holds
// when `text` is what its editor offered for it, which only rounds it: the
// text is checked as typed, and the stored number then stands for the text in
// the range checks and the shape rules and is the verdict's value, whole.
ToolCellVerdict CheckToolCell(ToolColumn column, int32_t shape, const std::string& text, const CToolDatabase* rowTool,
                              std::optional<float> stored = std::nullopt);

// Writes an accepted number into the tool: D as its radius (half the
// diameter), the others as they are.
void StoreToolCell(ToolColumn column, const ToolCellVerdict& verdict, CToolDatabase& tool);

// What a number column shows of the tool: D is twice the radius.
float ToolCellNumber(ToolColumn column, const CToolDatabase& tool);

// Checks a name typed for the row tool against every tool of the library, of
// every shape, exactly (letter case counts, nothing trimmed). The message to
// show, empty when the name is taken: the tool's own name is accepted.
std::string CheckToolName(const ToolLibrary& library, const CToolDatabase* rowTool, const std::string& name);
