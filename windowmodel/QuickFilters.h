#pragma once
// The quick filters of the document's "Filter" menu: one operation each with
// fixed parameters, no dialog, inside the active selection, recorded under
// the operation's own undo name so that undo and redo treat them like any
// other edit.

#include <array>

class CUndoRedoList;

struct QuickFilter {
    int command;
    const char* undoName;
    // Sets the record's parameters as the operation receives them.
    void (*parameters)(CUndoRedoList& record);
};

const std::array<QuickFilter, 9>& QuickFilters();
// Null for a command that is no quick filter.
const QuickFilter* FindQuickFilter(int command);
