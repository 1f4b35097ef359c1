#pragma once
// The punch-mode selection as its dialog edits it: the selected tools of a
// document's engine, in the order in which generation receives them, and the
// row that the user picked (CTaldorPerf::m_nSelectedToolIndex, -1 for none).
// Every operation acts on the engine at once. A refused operation shows its
// message and leaves the list as it was.

#include <string>
#include <vector>

class CTaldorPerf;
class ToolLibrary;

class SelectedToolList {
public:
    SelectedToolList(CTaldorPerf& perf, const ToolLibrary& library) : m_perf(perf), m_library(library) {}

    std::vector<std::string> Names() const;
    // Whether a selected tool bears exactly `name`; the row `exceptRow` is not looked at.
    bool ContainsName(const std::string& name, int exceptRow = -1) const;

    // A press on the name of `row`.
    void Pick(int row);
    // The picked row; -1 when none is picked or the row no longer exists.
    int Picked() const;

    // Appends a copy of the library tool `name` as the library keeps it (every
    // field and the outline, no unit conversion). Refused when a selected tool
    // bears the name. Clears the picked row. True when a tool was added.
    bool AddSingle(const std::string& name);
    // Makes the tool of `row` a copy of the library tool `name`, every field
    // with its outline rebuilt. Refused when another row bears the name; the
    // same row may take its own tool again, fresh from the library. The row
    // is picked afterwards. True when the tool was replaced.
    bool Replace(int row, const std::string& name);
    // Removes the picked tool. Refused without a picked row.
    bool RemovePicked();
    // Removes every tool, without asking.
    void RemoveAll();
    // Move the picked tool one row up or down; refused without a picked row
    // and at the top or bottom (the pick then stays). A move clears the pick.
    bool MovePickedUp();
    bool MovePickedDown();
    // Orders the tools by their largest diameter, measured from their
    // outlines; tools of equal size keep their order. Clears the picked row.
    void SortBySize(bool ascending);
    // A row dragged from `from` and dropped on `dropRow`, in its lower border
    // strip when `lowerStrip` (the tool then goes behind it). The target is
    // kept within the list. A drop on the row's own place does nothing. The
    // picked row stays as it was.
    void Drop(int from, int dropRow, bool lowerStrip);

private:
    CTaldorPerf& m_perf;
    const ToolLibrary& m_library;
};
