#pragma once
// A document's edit history: its records, oldest first, with the number of
// records applied to the working image (undo count) and the number of undone
// records at the tail (redo count). Every operation keeps
// undo count + redo count = number of records, both 0 or more.
// The history also knows the place of the image as it was opened or last
// saved, which tells whether the working image holds unsaved edits.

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
    // Deletes the undone records: the redo count becomes 0. When the saved
    // image was among them, no place of the history holds it any more.
    void DiscardRedoRecords();
    // Deletes the tail record; nothing on an empty history.
    void RemoveLastUndoRecord();
    // Deletes every record; the counts are the caller's. The history starts
    // again from the source image, which is then the saved image.
    void ClearUndoList();

    // The working image, at the current place of the history, is saved.
    void MarkSaved() { m_nSavedCount = m_nUndoCount; }
    // Whether the working image differs from the image opened or last saved:
    // the current place is another than the saved image's (undoing back to it
    // leaves no edit, redoing away from it again makes one).
    bool HasUnsavedEdits() const { return m_nUndoCount != m_nSavedCount; }

    int GetUndoListCount() const { return static_cast<int>(m_UndoList.size()); }
    // Record i, counted from the oldest.
    const CUndoRedoList& GetUndoRecord(int i) const { return *m_UndoList[static_cast<size_t>(i)]; }

    int32_t m_nUndoCount = 0;
    int32_t m_nRedoCount = 0;

private:
    std::vector<std::unique_ptr<CUndoRedoList>> m_UndoList;
    // The undo count of the saved image; -1 once its records were discarded.
    int32_t m_nSavedCount = 0;
};
