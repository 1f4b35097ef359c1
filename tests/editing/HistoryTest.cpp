#include <gtest/gtest.h>

#include "EditingTestSupport.h"
#include "editing/ElementShapes.h"
#include "history/UndoHistory.h"
#include "windowmodel/ResourceTables.h"

namespace {

// Counts its deletions.
class CountedElement : public overlay::CRectangle {
public:
    explicit CountedElement(int& deletions)
        : CRectangle({0, 0}, {1, 1}, 0, 0, 1, 100, overlay::kCodeLine, 0, 0, 1.0f), m_deletions(deletions) {}
    ~CountedElement() override { ++m_deletions; }

private:
    int& m_deletions;
};

std::unique_ptr<CUndoRedoList> Named(const std::string& name) {
    auto record = std::make_unique<CUndoRedoList>();
    record->SetOperationName(name);
    return record;
}

}  // namespace

TEST(UndoRedoList, NewRecordDefaults) {
    const CUndoRedoList r;
    EXPECT_EQ(r.GetKind(), 1);
    EXPECT_EQ(r.GetOperationName(), "");
    EXPECT_FLOAT_EQ(r.m_fZoom, 1.0f);
    for (const cv::Point& p :
         {r.m_ptOrigin, r.GetCropTopLeft(), r.GetCropBottomRight(), r.GetSelStart(), r.GetSelEnd()})
        EXPECT_EQ(p, cv::Point(0, 0));
    EXPECT_EQ(r.GetSelection(), 0);
    EXPECT_EQ(r.IsSelCircle(), 0);
    EXPECT_EQ(r.GetSelRadius(), 0);
    for (float f : {r.m_fParam1, r.m_fParam2, r.m_fParam7, r.m_fParam13}) EXPECT_FLOAT_EQ(f, 0.0f);
    for (int n : {r.m_nParam1, r.m_nParam3, r.m_nParam4, r.m_nParam5}) EXPECT_EQ(n, 1);
    EXPECT_EQ(r.m_pElement, nullptr);
}

// A new edit after undos deletes the undone records at the tail, and with
// them their elements, each exactly once.
TEST(UndoHistory, DiscardRedoRecordsDeletesTheUndoneTail) {
    int deletions = 0;
    UndoHistory history;
    history.AddUndoRecord(Named("ColorInvert"));
    for (int i = 0; i < 2; ++i) {
        auto drawing = std::make_unique<CUndoRedoList>();
        drawing->SetKind(0);
        drawing->m_pElement = std::make_unique<CountedElement>(deletions);
        history.AddUndoRecord(std::move(drawing));
    }
    history.m_nUndoCount = 1;
    history.m_nRedoCount = 2;
    history.DiscardRedoRecords();
    EXPECT_EQ(history.GetUndoListCount(), 1);
    EXPECT_EQ(history.m_nRedoCount, 0);
    EXPECT_EQ(history.m_nUndoCount, 1);
    EXPECT_EQ(history.GetUndoRecord(0).GetOperationName(), "ColorInvert");
    EXPECT_EQ(deletions, 2);

    history.RemoveLastUndoRecord();
    history.RemoveLastUndoRecord();  // nothing left: nothing happens
    EXPECT_EQ(history.GetUndoListCount(), 0);

    history.AddUndoRecord(Named("ColorSolarize"));
    auto drawing = std::make_unique<CUndoRedoList>();
    drawing->SetKind(0);
    drawing->m_pElement = std::make_unique<CountedElement>(deletions);
    history.AddUndoRecord(std::move(drawing));
    history.ClearUndoList();
    EXPECT_EQ(history.GetUndoListCount(), 0);
    EXPECT_EQ(deletions, 3);
}

// The working image holds unsaved edits exactly while it stands at another
// place of the history than the image opened or last saved. Steps: c crop,
// d drawing, f filter, u undo, r redo, s save, x the history cleared (as a
// saved image or Revert Image leave it); after each step the document has
// unsaved edits (1) or not (0).
TEST(UndoHistory, UnsavedEditsFollowThePlaceOfTheSavedImage) {
    const struct {
        const char* steps;
        const char* edited;
    } cases[] = {
        {"cd", "11"},            // a crop and a drawing
        {"cduu", "1110"},        // undone back to the image as opened
        {"cduur", "11101"},      // and redone again
        {"fs", "10"},            // saved
        {"fsfu", "1010"},        // an edit after the save, undone
        {"fsu", "101"},          // undone past the save
        {"fsur", "1010"},        // and redone to it
        {"fsuf", "1011"},        // another edit in place of the saved one
        {"fsufu", "10111"},      // no place of the history holds the saved image
        {"fsufx", "10110"},      // the history cleared: its source is the saved image
        {"fdx", "110"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.steps);
        TestEditor editor(TestPicture(40, 30));
        VelmoraDocData& doc = editor.Doc();
        EXPECT_FALSE(doc.HasUnsavedEdits());
        for (size_t i = 0; c.steps[i]; ++i) {
            switch (c.steps[i]) {
            case 'c': ASSERT_TRUE(editor.CropWorkingImage(cv::Rect(2, 2, 20, 16), cv::Size(100, 100))); break;
            case 'd': {
                auto element = editor.CreateElement(overlay::kCodeRectangleSolid, {3, 3}, {9, 8});
                ASSERT_TRUE(editor.AddElementToImage(*element));
                break;
            }
            case 'f': ASSERT_TRUE(editor.ApplyQuickFilter(res::ID_QUICK_BLUR)); break;
            case 'u': editor.UndoEdit(); break;
            case 'r': editor.RedoEdit(); break;
            case 's': doc.MarkSaved(); break;
            case 'x':
                doc.ClearUndoList();
                doc.m_nUndoCount = doc.m_nRedoCount = 0;
                break;
            }
            EXPECT_EQ(doc.HasUnsavedEdits(), c.edited[i] == '1') << "after step " << i + 1;
        }
    }
}
