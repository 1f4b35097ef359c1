/*
 * Edits the record list at its tail and keeps the saved place in step with what is deleted.
 */
#include "UndoHistory.h"

void UndoHistory::AddUndoRecord(std::unique_ptr<CUndoRedoList> record) { m_UndoList.push_back(std::move(record)); }

void UndoHistory::DiscardRedoRecords() {
    // Saved at 5 with 3 applied, the saved image lies in the tail about to go; -1 equals no undo
    // count.
    if (m_nSavedCount > m_nUndoCount) m_nSavedCount = -1;
    for (int n = m_nRedoCount; n > 0; --n) {
        if (m_UndoList.empty()) break;
        RemoveLastUndoRecord();
    }
    m_nRedoCount = 0;
}

void UndoHistory::RemoveLastUndoRecord() {
    if (!m_UndoList.empty()) m_UndoList.pop_back();
}

void UndoHistory::ClearUndoList() {
    m_UndoList.clear();
    m_nSavedCount = 0;
}
