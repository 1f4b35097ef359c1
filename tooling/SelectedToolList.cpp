/*
 * Edits the engine's list of selected tools in place and keeps the engine's picked row in step
 * with it. A row is a position counted from the head of the list, and a name serves both to find a
 * tool in the library and to keep the selection free of duplicates. Removing and moving go through
 * Picked(), so an index that no longer fits the list is refused there. Edits that add, remove or
 * reorder tools reset the index to -1, except Drop, which leaves it alone, while Replace sets it
 * to its own row.
 */
#include "SelectedToolList.h"

#include <algorithm>
#include <memory>

#include "datafiles/ToolLibrary.h"
#include "pattern/TaldorPerf.h"
#include "platform/core/MessageSink.h"

namespace {

const char* const kSameTool = "Please select the other tools! Should not be same!";
const char* const kNoPickToRemove = "Please select a tool to be removed";
// DOWN shows the same text as UP.
const char* const kNoPickToMove = "Please select a tool by clicking the Toolname to be moved up !";
const char* const kAtTop = "The Tool is already in the TOP list of selected tools !";
const char* const kAtBottom = "The Tool is already in the BOTTOM list of selected tools !";

// Counts along from the head; a negative row or one past the end matches nothing and gives null,
// which Replace relies on.
CToolDatabase* SelectedAt(const CTaldorPerf& perf, int row) {
    int k = 0;
    for (auto pos = perf.GetSelectedToolHeadPosition(); pos; ++k) {
        CToolDatabase* tool = perf.GetNextSelectedTool(pos);
        if (k == row) return tool;
    }
    return nullptr;
}

}  // namespace

std::vector<std::string> SelectedToolList::Names() const {
    std::vector<std::string> names;
    for (auto pos = m_perf.GetSelectedToolHeadPosition(); pos;)
        names.push_back(m_perf.GetNextSelectedTool(pos)->GetToolName());
    return names;
}

// `row` advances only after the body, so it still belongs to the tool just fetched although `pos`
// has moved on. The default -1 equals no row, so every tool is compared.
bool SelectedToolList::ContainsName(const std::string& name, int exceptRow) const {
    int row = 0;
    for (auto pos = m_perf.GetSelectedToolHeadPosition(); pos; ++row)
        if (m_perf.GetNextSelectedTool(pos)->GetToolName() == name && row != exceptRow) return true;
    return false;
}

void SelectedToolList::Pick(int row) { m_perf.m_nSelectedToolIndex = row; }

int SelectedToolList::Picked() const {
    const int row = m_perf.m_nSelectedToolIndex;
    // Pick stores its row unchecked, so the range is tested here: with 3 tools, index 2 is
    // returned and index 3 gives -1.
    return row >= 0 && row < m_perf.GetSelectedToolCount() ? row : -1;
}

bool SelectedToolList::AddSingle(const std::string& name) {
    // Cleared before the checks, so a refused add loses the pick too.
    m_perf.m_nSelectedToolIndex = -1;
    if (ContainsName(name)) {
        ShowMessage(kSameTool);
        return false;
    }
    const CToolDatabase* source = m_library.FindTool(name);
    if (!source) return false;
    m_perf.AddSelectedTool(std::make_unique<CToolDatabase>(*source, false));
    return true;
}

bool SelectedToolList::Replace(int row, const std::string& name) {
    CToolDatabase* tool = SelectedAt(m_perf, row);
    const CToolDatabase* source = m_library.FindTool(name);
    // Tested before the index is set: an unknown row or name leaves the pick alone, whereas a
    // duplicate name leaves `row` picked.
    if (!tool || !source) return false;
    m_perf.m_nSelectedToolIndex = row;
    if (ContainsName(name, row)) {
        ShowMessage(kSameTool);
        return false;
    }
    // Overwrites the existing object, so the tool keeps its place in the order.
    tool->CopyFrom(*source, true);
    return true;
}

bool SelectedToolList::RemovePicked() {
    const int row = Picked();
    if (row < 0) {
        ShowMessage(kNoPickToRemove);
        return false;
    }
    m_perf.m_listSelectedTools.Remove(SelectedAt(m_perf, row));
    m_perf.m_nSelectedToolIndex = -1;
    return true;
}

void SelectedToolList::RemoveAll() {
    m_perf.DeleteSelectedTools();
    m_perf.m_nSelectedToolIndex = -1;
}

bool SelectedToolList::MovePickedUp() {
    const int row = Picked();
    if (row < 0) {
        ShowMessage(kNoPickToMove);
        return false;
    }
    if (row == 0) {
        ShowMessage(kAtTop);
        return false;
    }
    m_perf.MoveSelectedTool(row, row - 1);
    m_perf.m_nSelectedToolIndex = -1;
    return true;
}

bool SelectedToolList::MovePickedDown() {
    const int row = Picked();
    if (row < 0) {
        ShowMessage(kNoPickToMove);
        return false;
    }
    if (row == m_perf.GetSelectedToolCount() - 1) {
        ShowMessage(kAtBottom);
        return false;
    }
    m_perf.MoveSelectedTool(row, row + 1);
    m_perf.m_nSelectedToolIndex = -1;
    return true;
}

// The selected tools stay in their own units, so sizes are compared in millimetres.
void SelectedToolList::SortBySize(bool ascending) {
    m_perf.m_nSelectedToolIndex = -1;
    // The comparison below only reads the stored diameter, so each one is measured first.
    for (auto pos = m_perf.GetSelectedToolHeadPosition(); pos;) m_perf.GetNextSelectedTool(pos)->ComputeDiameterMax();
    const auto size = [](const CToolDatabase& tool) {
        // A 0.5 inch tool counts as 12.7 and sorts above a 12 mm one.
        return tool.GetMetric() == 0 ? tool.GetDiameterMax() * 25.4 : static_cast<double>(tool.GetDiameterMax());
    };
    m_perf.m_listSelectedTools.StableSort([ascending, size](const CToolDatabase& a, const CToolDatabase& b) {
        // Descending swaps the strict comparison instead of reversing the result, which would also
        // reverse tools of equal size.
        return ascending ? size(a) < size(b) : size(a) > size(b);
    });
}

void SelectedToolList::Drop(int from, int dropRow, bool lowerStrip) {
    const int count = m_perf.GetSelectedToolCount();
    // With 4 tools, the lower strip of row 1 gives 2, and that of row 3 gives 4, held to 3. The
    // inner max keeps the upper bound at 0 for an empty list, as clamp needs bounds in order.
    const int to = std::clamp(lowerStrip ? dropRow + 1 : dropRow, 0, std::max(count - 1, 0));
    if (to == from) return;
    m_perf.MoveSelectedTool(from, to);
}
