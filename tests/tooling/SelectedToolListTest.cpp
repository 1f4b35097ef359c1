/*
 * Checks the operations on a document's selected tools: removing, moving, adding from the library,
 * replacing, sorting and dropping a dragged row. SelectedToolList works directly on the
 * CTaldorPerf it is given, so the tests read the results there, as the order of names and as
 * `m_nSelectedToolIndex`, the picked row, where -1 means none. Most operations either clear that
 * pick or leave it as it was, and the tests pin down which. Refusals show up as a false result and
 * a recorded message.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/TestSupport.h"
#include "tests/tooling/ToolingTestSupport.h"
#include "tooling/SelectedToolList.h"

namespace {

using Names = std::vector<std::string>;

// The exact texts expected from refused operations; moving up and moving down share the one for a
// missing pick.
const char* const kSameTool = "Please select the other tools! Should not be same!";
const char* const kNoPickToRemove = "Please select a tool to be removed";
const char* const kNoPickToMove = "Please select a tool by clicking the Toolname to be moved up !";
const char* const kAtTop = "The Tool is already in the TOP list of selected tools !";
const char* const kAtBottom = "The Tool is already in the BOTTOM list of selected tools !";

// The library holds round tools A to D (diameters 2, 4, 6, 8 mm), a square S
// and, last, an inch round tool "INCH" turned by 30 degrees; A to D are selected.
class SelectedToolListTest : public ::testing::Test {
protected:
    SelectedToolListTest() {
        const std::pair<const char*, float> rounds[] = {{"A", 1.0f}, {"B", 2.0f}, {"C", 3.0f}, {"D", 4.0f}};
        for (const auto& [name, radius] : rounds) m_library.AddTool(RoundTool(name, radius));
        m_library.AddTool(SquareTool("S", 3.0f));
        auto inch = RoundTool("INCH", 0.25f, 0);
        inch->SetAngle(30.0f);
        // Setting the angle does not redo the outline, so it is generated again before the library
        // takes the tool.
        inch->GenerateOutline();
        m_library.AddTool(std::move(inch));
        Select(m_perf, m_library, {"A", "B", "C", "D"});
    }

    // Refers to the selected tool itself, so a test can change it in place; a row that does not
    // exist throws.
    CToolDatabase& At(int row) { return *SelectedTools(m_perf).at(row); }

    ToolLibrary m_library;
    CTaldorPerf m_perf;
    // Declared last because it is built from the two members above. At that point both are still
    // empty: the constructor body fills them afterwards, and the list sees those tools because it
    // keeps no copy of its own.
    SelectedToolList m_list{m_perf, m_library};
};

// An operation that succeeds clears the pick; a refused one leaves it untouched, even the row 7
// that does not exist among four tools.
TEST_F(SelectedToolListTest, RemoveAndMoveActOnThePickedRow) {
    struct Case {
        const char* what;
        int picked;
        std::function<bool(SelectedToolList&)> operation;
        bool done;
        Names names;
        std::vector<std::string> messages;
        int pickedAfter;
    };
    const auto remove = [](SelectedToolList& l) { return l.RemovePicked(); };
    const auto up = [](SelectedToolList& l) { return l.MovePickedUp(); };
    const auto down = [](SelectedToolList& l) { return l.MovePickedDown(); };
    const Names unchanged = {"A", "B", "C", "D"};
    const Case cases[] = {
        {"remove without a pick", -1, remove, false, unchanged, {kNoPickToRemove}, -1},
        {"remove the second", 1, remove, true, {"A", "C", "D"}, {}, -1},
        {"remove a row that no longer exists", 7, remove, false, unchanged, {kNoPickToRemove}, 7},
        {"up without a pick", -1, up, false, unchanged, {kNoPickToMove}, -1},
        {"up at the top", 0, up, false, unchanged, {kAtTop}, 0},
        {"up from the third", 2, up, true, {"A", "C", "B", "D"}, {}, -1},
        {"down without a pick", -1, down, false, unchanged, {kNoPickToMove}, -1},
        {"down at the bottom", 3, down, false, unchanged, {kAtBottom}, 3},
        {"down from the second", 1, down, true, {"A", "C", "B", "D"}, {}, -1},
        {"down from the third", 2, down, true, {"A", "B", "D", "C"}, {}, -1},
    };
    // Each case gets its own selection, so no row depends on the one before it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CTaldorPerf perf;
        Select(perf, m_library, unchanged);
        SelectedToolList list(perf, m_library);
        list.Pick(c.picked);
        ScopedMessageRecorder messages;
        EXPECT_EQ(c.operation(list), c.done);
        EXPECT_EQ(SelectedNames(perf), c.names);
        EXPECT_EQ(messages.Texts(), c.messages);
        EXPECT_EQ(perf.m_nSelectedToolIndex, c.pickedAfter);
    }
}

// No recorder is alive here, so a question or message would fail the test.
TEST_F(SelectedToolListTest, RemoveAllAsksNothing) {
    m_list.Pick(2);
    m_list.RemoveAll();
    EXPECT_EQ(m_perf.GetSelectedToolCount(), 0);
    EXPECT_EQ(m_perf.m_nSelectedToolIndex, -1);
    m_list.RemoveAll();  // an empty list: silent as well
    EXPECT_EQ(m_list.Picked(), -1);
}

// Adding appends at the end and clears the pick, here row 1. The selection gets a tool of its own,
// with the library tool's unit, radius, angle and outline.
TEST_F(SelectedToolListTest, AddSingleCopiesTheLibraryToolAsItIsKept) {
    m_list.Pick(1);
    EXPECT_TRUE(m_list.AddSingle("INCH"));
    EXPECT_EQ(SelectedNames(m_perf), (Names{"A", "B", "C", "D", "INCH"}));
    EXPECT_EQ(m_perf.m_nSelectedToolIndex, -1);
    const CToolDatabase& added = At(4);
    const CToolDatabase& source = *m_library.FindTool("INCH");
    EXPECT_NE(&added, &source);
    EXPECT_EQ(added.GetMetric(), 0);  // no conversion, whatever the document's unit
    EXPECT_EQ(added.GetRadius(), 0.25f);
    EXPECT_EQ(added.GetAngle(), 30.0f);
    EXPECT_EQ(added.GetGeoCount(), source.GetGeoCount());

    // Created only now, so that the successful add above has to be silent. A name that is already
    // selected is refused and the count stays at 5.
    ScopedMessageRecorder messages;
    EXPECT_FALSE(m_list.AddSingle("B"));
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{kSameTool});
    EXPECT_EQ(m_perf.GetSelectedToolCount(), 5);
}

// The new tool takes over the row, so the order of the others stays, and the row becomes the
// picked one.
TEST_F(SelectedToolListTest, ReplacingTakesTheWholeLibraryTool) {
    // The selected B has gone stale: another size, no outline.
    At(1).SetRadius(9.0f);
    // With the outline gone as well, the counts of 1 checked below can only come from the
    // replacement.
    At(1).DeleteAllGeo();
    EXPECT_TRUE(m_list.Replace(1, "INCH"));
    EXPECT_EQ(SelectedNames(m_perf), (Names{"A", "INCH", "C", "D"}));
    EXPECT_EQ(m_perf.m_nSelectedToolIndex, 1);
    const CToolDatabase& replaced = At(1);
    EXPECT_EQ(replaced.GetRadius(), 0.25f);
    EXPECT_EQ(replaced.GetMetric(), 0);
    EXPECT_EQ(replaced.GetAngle(), 30.0f);
    EXPECT_EQ(replaced.GetColorIndex(), m_library.FindTool("INCH")->GetColorIndex());
    EXPECT_EQ(replaced.GetGeoCount(), 1);  // the outline rebuilt from the new sizes
    EXPECT_EQ(replaced.GetPolygonCount(), 1);

    // The same row may take its own tool again; another row's tool is refused.
    At(2).SetRadius(7.0f);
    // C is selected already, but in this very row, so it does not count as a duplicate; the
    // changed radius 7 goes back to the library's 3.
    EXPECT_TRUE(m_list.Replace(2, "C"));
    EXPECT_EQ(At(2).GetRadius(), 3.0f);
    ScopedMessageRecorder messages;
    // Row 0 holds A, so row 3 cannot take it. The names stay, yet the pick still moves to row 3.
    EXPECT_FALSE(m_list.Replace(3, "A"));
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{kSameTool});
    EXPECT_EQ(SelectedNames(m_perf), (Names{"A", "INCH", "C", "D"}));
    EXPECT_EQ(m_perf.m_nSelectedToolIndex, 3);
}

// Equal sizes keep their order in both directions: descending gives 8, 5, 3a, 3b, whereas
// reversing the ascending result would put 3b before 3a. The pick is cleared even when a single
// tool leaves nothing to move.
TEST_F(SelectedToolListTest, SortsByOutlineSizeKeepingEqualSizesInOrder) {
    struct Case {
        std::vector<std::pair<const char*, float>> radii;
        bool ascending;
        Names names;
    };
    const Case cases[] = {
        {{{"5", 2.5f}, {"3a", 1.5f}, {"3b", 1.5f}, {"8", 4.0f}}, true, {"3a", "3b", "5", "8"}},
        {{{"5", 2.5f}, {"3a", 1.5f}, {"3b", 1.5f}, {"8", 4.0f}}, false, {"8", "5", "3a", "3b"}},
        {{{"8", 4.0f}, {"3", 1.5f}}, true, {"3", "8"}},
        {{{"3", 1.5f}, {"8", 4.0f}}, false, {"8", "3"}},
        {{{"1", 0.5f}}, true, {"1"}},
    };
    for (const Case& c : cases) {
        CTaldorPerf perf;
        for (const auto& [name, radius] : c.radii) perf.AddSelectedTool(RoundTool(name, radius));
        perf.m_nSelectedToolIndex = 0;
        SelectedToolList(perf, m_library).SortBySize(c.ascending);
        EXPECT_EQ(SelectedNames(perf), c.names);
        EXPECT_EQ(perf.m_nSelectedToolIndex, -1);
    }

    // The size comes from the outline, not from the radius field.
    CTaldorPerf perf;
    perf.AddSelectedTool(RoundTool("big", 4.0f));
    perf.AddSelectedTool(RoundTool("small", 1.0f));
    // Changes the field but not the outline of "big". Sorted by the field, 0.5 would come before
    // 1; by the outline, "small" stays the smaller.
    SelectedTools(perf)[0]->SetRadius(0.5f);
    SelectedToolList(perf, m_library).SortBySize(true);
    EXPECT_EQ(SelectedNames(perf), (Names{"small", "big"}));

    // Selected tools keep their own units: an inch tool of radius 0.1 is the larger beside one of 2 mm.
    CTaldorPerf mixed;
    // 0.1 inch is 2.54 mm and so larger than 2 mm, although the bare number is smaller.
    mixed.AddSelectedTool(RoundTool("0.1 inch", 0.1f, 0));
    mixed.AddSelectedTool(RoundTool("2 mm", 2.0f));
    SelectedToolList(mixed, m_library).SortBySize(true);
    EXPECT_EQ(SelectedNames(mixed), (Names{"2 mm", "0.1 inch"}));
}

// Without the lower strip the dragged tool ends up in the drop row: A from row 0 on row 2 gives B,
// C, A, D. On the lower strip it goes behind that row: D from row 3 on row 0 gives A, D, B, C.
TEST_F(SelectedToolListTest, DropsMoveTheDraggedTool) {
    struct Case {
        int from, dropRow;
        bool lowerStrip;
        Names names;
    };
    const Case cases[] = {
        {0, 2, false, {"B", "C", "A", "D"}},
        {0, 3, true, {"B", "C", "D", "A"}},   // below the last row: the tail
        {3, 0, false, {"D", "A", "B", "C"}},
        {3, 0, true, {"A", "D", "B", "C"}},
        {2, 0, true, {"A", "C", "B", "D"}},
        {1, 1, false, {"A", "B", "C", "D"}},  // on itself
        {2, 1, true, {"A", "B", "C", "D"}},   // behind the row above: its own place
    };
    for (const Case& c : cases) {
        CTaldorPerf perf;
        Select(perf, m_library, {"A", "B", "C", "D"});
        perf.m_nSelectedToolIndex = 2;
        SelectedToolList(perf, m_library).Drop(c.from, c.dropRow, c.lowerStrip);
        EXPECT_EQ(SelectedNames(perf), c.names) << c.from << " on " << c.dropRow << (c.lowerStrip ? " low" : "");
        // The pick stays a row number and does not follow a tool: in the first case row 2 holds C
        // before the drop and A after it.
        EXPECT_EQ(perf.m_nSelectedToolIndex, 2);
    }
}

// Case matters, and a name that only the library holds, such as S, is not found. The second
// argument is a row to leave out: C is in row 2, so leaving out row 2 finds nothing while leaving
// out row 1 still finds it.
TEST_F(SelectedToolListTest, FindsNamesExactly) {
    EXPECT_TRUE(m_list.ContainsName("C"));
    EXPECT_FALSE(m_list.ContainsName("c"));
    EXPECT_FALSE(m_list.ContainsName("C", 2));
    EXPECT_TRUE(m_list.ContainsName("C", 1));
    EXPECT_FALSE(m_list.ContainsName("S"));
}

}  // namespace
