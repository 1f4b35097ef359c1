#pragma once
// A document's edit history: its records, oldest first, with the number of
// records applied to the working image (undo count) and the number of undone
// records at the tail (redo count). Every operation keeps
// undo count + redo count = number of records, both 0 or more.

#include <cstdint>
#include <memory>
#include <vector>

#include "UndoRedoList.h"

class UndoHistory {
public:
    UndoHistory() = default;
    UndoHistory(const UndoHistory&) = delete;
    UndoHistory& operator=(const UndoHistory&) = delete;

    // Appends the record at the tail; the counts are the caller's.
    void AddUndoRecord(std::unique_ptr<CUndoRedoList> record);
    // Deletes the undone records: the redo count becomes 0.
    void DiscardRedoRecords();
    // Deletes the tail record; nothing on an empty history.
    void RemoveLastUndoRecord();
    // Deletes every record; the counts are the caller's.
    void ClearUndoList();

    int GetUndoListCount() const { return static_cast<int>(m_UndoList.size()); }
    // Record i, counted from the oldest.
    const CUndoRedoList& GetUndoRecord(int i) const { return *m_UndoList[static_cast<size_t>(i)]; }

    int32_t m_nUndoCount = 0;
    int32_t m_nRedoCount = 0;

private:
    std::vector<std::unique_ptr<CUndoRedoList>> m_UndoList;
};
