/*
 * Drives the punch-mode tool selection dialog, and the selector and group range dialogs opened
 * from it, with scripted steps in place of a user. A step is queued before the action that opens
 * its dialog, so steps for nested dialogs are queued from within the outer dialog's step. The
 * dialogs edit the fixture's m_perf directly: the selected tools, the picked row and the group
 * range in its template. The tests therefore compare the grid with expected names while the dialog
 * is open, and look at m_perf again once it has closed.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QTreeWidget>

#include <string>
#include <vector>

#include "support/QtTestSupport.h"
#include "support/TestSupport.h"
#include "tests/tooling/ToolingDialogSupport.h"
#include "tests/tooling/ToolingTestSupport.h"
#include "tooling/DialogAddGroup.h"
#include "tooling/DialogLaserModeTooling.h"

namespace {

using Names = std::vector<std::string>;

// Recorded messages are compared for equality, so both texts must match the dialog's wording to
// the letter.
const char* const kSameTool = "Please select the other tools! Should not be same!";
const char* const kNoPickToMove = "Please select a tool by clicking the Toolname to be moved up !";

// Round tools of diameters 4, 4.8, 6 and 10, a square, a cluster and a custom
// tool; "ROUND 6" is selected.
class PunchSelectionTest : public ::testing::Test {
protected:
    // RoundTool takes a radius, so 2.4f gives the tool of diameter 4.8. That tool is added last,
    // after ROUND 10, which makes library order differ from size order; the child positions and
    // the group result below depend on this order.
    PunchSelectionTest() {
        m_library.AddTool(RoundTool("ROUND 4", 2.0f));
        m_library.AddTool(SquareTool("SQUARE 5", 5.0f));
        m_library.AddTool(RoundTool("ROUND 6", 3.0f));
        m_library.AddTool(ToolOfType(CToolDatabase::toolCluster2x2, "CLUSTER"));
        m_library.AddTool(RoundTool("ROUND 10", 5.0f));
        m_library.AddTool(ToolOfType(CToolDatabase::toolCustom, "CUSTOM"));
        m_library.AddTool(RoundTool("ROUND 4.8", 2.4f));
        Select(m_perf, m_library, {"ROUND 6"});
        // Lies outside the one-tool selection, so the later check for -1 shows that opening the
        // dialog clears an old pick.
        m_perf.m_nSelectedToolIndex = 3;
    }

    // Runs the selection dialog through `step` (and the dialogs it opens through the script).
    bool Run(std::function<void(ModalDialog&)> step, int32_t systemUnit = 1) {
        // Must come before the call below, which returns only when the dialog has closed. The
        // result is true after OK and false after the dialog is rejected. Unit 1 is millimetres, 0
        // is inches.
        m_script.Queue(std::move(step));
        return RunPunchToolSelection(m_perf, m_library, systemUnit, nullptr);
    }

    QApplication& m_application = TestApplication();  // before the script, which it would undo
    ToolLibrary m_library;
    CTaldorPerf m_perf;
    ScopedModalScript m_script;
};

TEST_F(PunchSelectionTest, ToolSelectorOffersTheBasicShapesInGroups) {
    CDialogToolSelector selector(m_library);
    m_script.Queue([](ModalDialog& d) {
        EXPECT_EQ(d.windowTitle(), "Tool Selector");
        auto* tree = qobject_cast<QTreeWidget*>(FindControl(&d, CDialogToolSelector::IDC_TOOL_TREE));
        // A failed ASSERT leaves only this lambda, not the test, so the expectations after DoModal
        // still run.
        ASSERT_EQ(tree->topLevelItemCount(), 9);
        const char* groups[] = {"Round Tool", "Square Tool", "Rectangle Tool", "Obround Horizontal Tool",
                                "Obround Vertical Tool", "Diamond Tool", "Triangle Tool", "Hexagon Tool",
                                "Octagon Tool"};
        for (int i = 0; i < 9; ++i) {
            EXPECT_EQ(tree->topLevelItem(i)->text(0), groups[i]);
            EXPECT_EQ(tree->topLevelItem(i)->foreground(0).color(), QColor(150, 150, 150));
        }
        QTreeWidgetItem* round = tree->topLevelItem(0);
        // Round tools keep library order within their group: 4, 6, 10, 4.8. ROUND 6 is therefore
        // child 1, although a square was added before it, and ROUND 4.8 is child 3.
        ASSERT_EQ(round->childCount(), 4);
        EXPECT_EQ(round->child(1)->text(0), "ROUND 6");
        EXPECT_EQ(round->child(3)->text(0), "ROUND 4.8");
        EXPECT_EQ(tree->topLevelItem(1)->childCount(), 1);
        // A group without tools still has its heading, which is why nine groups appear for a
        // library with only round and square basic shapes.
        EXPECT_EQ(tree->topLevelItem(2)->childCount(), 0);
        EXPECT_TRUE(tree->findItems("CLUSTER", Qt::MatchExactly | Qt::MatchRecursive).isEmpty());
        EXPECT_TRUE(tree->findItems("CUSTOM", Qt::MatchExactly | Qt::MatchRecursive).isEmpty());
        emit tree->itemDoubleClicked(round, 0);  // a group picks nothing
        // Rejected is also a QDialog's result before it is closed, so this shows that the group's
        // double click did not accept the dialog.
        EXPECT_EQ(d.result(), QDialog::Rejected);
        PickTool("SQUARE 5")(d);
    });
    EXPECT_EQ(selector.DoModal(), ModalDialog::IDOK);
    EXPECT_EQ(selector.m_strSelectedToolName, "SQUARE 5");

    CDialogToolSelector cancelled(m_library);
    m_script.Queue(CancelDialog());
    EXPECT_EQ(cancelled.DoModal(), ModalDialog::IDCANCEL);
}

TEST_F(PunchSelectionTest, ButtonsEditTheSelectionInPlace) {
    const bool closed = Run([this](ModalDialog& d) {
        EXPECT_EQ(d.windowTitle(), "Tooling Selection - Punch Mode");
        CMyExtGridWnd* grid = GridOf(d);
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(grid->horizontalHeaderItem(0)->text(), "Selected Tool List");
        EXPECT_EQ(grid->columnWidth(0), 200);
        EXPECT_EQ(GridNames(grid), Names{"ROUND 6"});
        EXPECT_EQ(m_perf.m_nSelectedToolIndex, -1);
        EXPECT_EQ(ButtonOf(d, CDialogSelectedTool::IDC_ADD_SINGLE)->toolTip(),
                  "Add a tool for raster generation process");
        EXPECT_EQ(ButtonOf(d, ModalDialog::IDOK)->text(), "Close The Dialog");

        // Queued first because the click opens the selector and does not return until that dialog
        // is closed.
        m_script.Queue(PickTool("SQUARE 5"));
        Press(d, CDialogSelectedTool::IDC_ADD_SINGLE);
        m_script.Queue(CancelDialog());
        Press(d, CDialogSelectedTool::IDC_ADD_SINGLE);
        // Two presses, one new row: the cancelled selector added nothing, and the picked tool went
        // to the end.
        EXPECT_EQ(GridNames(grid), (Names{"ROUND 6", "SQUARE 5"}));
        {
            // Texts are kept in the order of the presses. ROUND 6 is already listed and is
            // refused; no row has been pressed yet, so Move Up has nothing to move.
            ScopedMessageRecorder messages;
            m_script.Queue(PickTool("ROUND 6"));
            Press(d, CDialogSelectedTool::IDC_ADD_SINGLE);
            Press(d, CDialogSelectedTool::IDC_MOVE_UP);
            EXPECT_EQ(messages.Texts(), (std::vector<std::string>{kSameTool, kNoPickToMove}));
        }

        // A press picks the row; after a move the pick is gone.
        PressRow(grid, 1);
        EXPECT_EQ(m_perf.m_nSelectedToolIndex, 1);
        Press(d, CDialogSelectedTool::IDC_MOVE_UP);
        EXPECT_EQ(GridNames(grid), (Names{"SQUARE 5", "ROUND 6"}));
        {
            ScopedMessageRecorder messages;
            Press(d, CDialogSelectedTool::IDC_MOVE_DOWN);
            EXPECT_EQ(messages.Texts(), std::vector<std::string>{kNoPickToMove});
        }

        // A double click replaces the tool; Cancel in the selector keeps it.
        m_script.Queue(PickTool("ROUND 10"));
        // The double click includes a plain press, so row 0 also becomes the pick. The new tool
        // takes over the row of SQUARE 5 instead of being appended.
        DoubleClickRow(grid, 0);
        EXPECT_EQ(GridNames(grid), (Names{"ROUND 10", "ROUND 6"}));
        EXPECT_EQ(m_perf.m_nSelectedToolIndex, 0);
        m_script.Queue(CancelDialog());
        DoubleClickRow(grid, 1);
        EXPECT_EQ(GridNames(grid), (Names{"ROUND 10", "ROUND 6"}));

        // The group range: diameters 4 to 10, three tools; 6 and 10 are selected already.
        m_script.Queue([](ModalDialog& group) {
            EXPECT_EQ(group.windowTitle(), "Add Tool as Group Range");
            // The edits show diameters while the template holds radii.
            EXPECT_EQ(EditOf(group, ToolRangeDialog::IDC_MIN_DIAMETER)->text(), "4");
            EXPECT_EQ(EditOf(group, ToolRangeDialog::IDC_MAX_DIAMETER)->text(), "10");
            EXPECT_EQ(FindControl(&group, CDialogLaserModeTooling::IDC_ANGLE), nullptr);
            EditOf(group, ToolRangeDialog::IDC_TOTAL_TOOLS)->setText("3");
            PressButton(group, ModalDialog::IDOK);
        });
        Press(d, CDialogSelectedTool::IDC_ADD_GROUP);
        // Tools already listed are not doubled, and the new ones follow the existing rows. The
        // template keeps the number asked for, 3, though only two tools were added.
        EXPECT_EQ(GridNames(grid), (Names{"ROUND 10", "ROUND 6", "ROUND 4", "ROUND 4.8"}));
        EXPECT_EQ(m_perf.m_template.m_nGroupToolCount, 3);

        Press(d, CDialogSelectedTool::IDC_SORT_ASCENDING);
        // The order goes by size, not by text: compared as text, ROUND 10 would come before ROUND
        // 4.
        EXPECT_EQ(GridNames(grid), (Names{"ROUND 4", "ROUND 4.8", "ROUND 6", "ROUND 10"}));
        Press(d, CDialogSelectedTool::IDC_SORT_DESCENDING);
        EXPECT_EQ(GridNames(grid), (Names{"ROUND 10", "ROUND 6", "ROUND 4.8", "ROUND 4"}));

        // Drags: the last row to the head, the head into the lower strip of the last row, a row on itself.
        DropRow(grid, 3, 0, false);
        // A drop on the middle of a row puts the dragged row in front of it, and the rows from
        // there on move down.
        EXPECT_EQ(GridNames(grid), (Names{"ROUND 4", "ROUND 10", "ROUND 6", "ROUND 4.8"}));
        DropRow(grid, 0, 3, true);
        // The lower strip means behind the target, the only way to reach the end of the list by
        // dropping on a row.
        EXPECT_EQ(GridNames(grid), (Names{"ROUND 10", "ROUND 6", "ROUND 4.8", "ROUND 4"}));
        DropRow(grid, 2, 2, false);
        EXPECT_EQ(GridNames(grid), (Names{"ROUND 10", "ROUND 6", "ROUND 4.8", "ROUND 4"}));

        PressRow(grid, 2);
        Press(d, CDialogSelectedTool::IDC_REMOVE);
        EXPECT_EQ(GridNames(grid), (Names{"ROUND 10", "ROUND 6", "ROUND 4"}));
        // Compared before OK is pressed: each edit has already reached m_perf, and OK only closes
        // the dialog.
        EXPECT_EQ(GridNames(grid), SelectedNames(m_perf));
        Press(d, ModalDialog::IDOK);
    });
    EXPECT_TRUE(closed);
    EXPECT_EQ(SelectedNames(m_perf), (Names{"ROUND 10", "ROUND 6", "ROUND 4"}));
}

TEST_F(PunchSelectionTest, CancelledGroupAndClosingWithoutOkKeepWhatWasDone) {
    // A copy, since the dialog works on m_perf itself and a reference would follow any change.
    const CTemplateDatabase before = m_perf.m_template;
    const bool closed = Run([this](ModalDialog& d) {
        m_script.Queue([](ModalDialog& group) {
            EditOf(group, ToolRangeDialog::IDC_TOTAL_TOOLS)->setText("9");
            PressButton(group, ModalDialog::IDCANCEL);
        });
        Press(d, CDialogSelectedTool::IDC_ADD_GROUP);
        EXPECT_EQ(GridNames(GridOf(d)), Names{"ROUND 6"});
        Press(d, CDialogSelectedTool::IDC_REMOVE_ALL);
        EXPECT_EQ(GridOf(d)->rowCount(), 0);
        Press(d, CDialogSelectedTool::IDC_REMOVE_ALL);  // an empty list: nothing is said
        d.reject();  // the close box
    });
    // False does not mean that nothing changed: the removal stays in m_perf, and only the
    // cancelled group's count of 9 is dropped.
    EXPECT_FALSE(closed);
    EXPECT_EQ(m_perf.GetSelectedToolCount(), 0);
    EXPECT_EQ(m_perf.m_template.m_nGroupToolCount, before.m_nGroupToolCount);
}

// A group range that holds no tool of the library is told at OK, in the
// document's unit, and the dialog stays open: Cancel then leaves the list and
// the template's range as they were, a range that holds tools adds them.
TEST_F(PunchSelectionTest, AGroupRangeThatAddsNoToolIsToldAndKeepsTheDialogOpen) {
    // Both refused ranges miss the library from opposite sides: 12 to 20 mm lies above the largest
    // round tool, 10 mm, and 0.04 to 0.12 in is about 1.02 to 3.05 mm, below the smallest, 4 mm.
    // In inches 4 mm is 4 / 25.4 = 0.15748, so 0.15 to 0.16 in holds that tool alone.
    const struct {
        int32_t unit;
        const char* minimum;
        const char* maximum;
        const char* message;
        const char* fitting[2];  // a range of ROUND 4 alone
    } cases[] = {
        {1, "12", "20",
         "The tool library has no round tool of diameter 12 to 20 mm: no tool is added.\n"
         "The library's nearest round tools: diameter 10 mm.",
         {"3.9", "4.1"}},
        {0, "0.04", "0.12",
         "The tool library has no round tool of diameter 0.04 to 0.12 in: no tool is added.\n"
         "The library's nearest round tools: diameter 0.15748 in (4 mm).",
         {"0.15", "0.16"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.unit == 1 ? "millimetres" : "inches");
        // The previous case left ROUND 4 selected, and a tool already listed would not be added
        // again.
        m_perf.DeleteSelectedTools();
        Select(m_perf, m_library, {"ROUND 6"});
        // Taken anew for each case, because the first one ends with its fitting range stored in
        // the template.
        const CTemplateDatabase before = m_perf.m_template;
        const Names selected = SelectedNames(m_perf);
        Run(
            [&](ModalDialog& d) {
                // Capturing by reference holds because the step runs inside the Press below, while
                // c is still alive.
                m_script.Queue([&](ModalDialog& group) {
                    EditOf(group, ToolRangeDialog::IDC_MIN_DIAMETER)->setText(c.minimum);
                    EditOf(group, ToolRangeDialog::IDC_MAX_DIAMETER)->setText(c.maximum);
                    ScopedMessageRecorder messages;
                    PressButton(group, ModalDialog::IDOK);
                    EXPECT_EQ(messages.Texts(), std::vector<std::string>{c.message});
                    EXPECT_EQ(group.result(), QDialog::Rejected);
                    // The refused OK left the dialog open, so it has to be closed here before the
                    // outer Press can return.
                    PressButton(group, ModalDialog::IDCANCEL);
                });
                Press(d, CDialogSelectedTool::IDC_ADD_GROUP);
                EXPECT_EQ(GridNames(GridOf(d)), selected);
                EXPECT_EQ(m_perf.m_template.m_fGroupMinRadius, before.m_fGroupMinRadius);
                EXPECT_EQ(m_perf.m_template.m_fGroupMaxRadius, before.m_fGroupMaxRadius);

                // Corrected while open, the range adds its tool.
                m_script.Queue([&](ModalDialog& group) {
                    EditOf(group, ToolRangeDialog::IDC_MIN_DIAMETER)->setText(c.minimum);
                    EditOf(group, ToolRangeDialog::IDC_MAX_DIAMETER)->setText(c.maximum);
                    {
                        ScopedMessageRecorder messages;
                        PressButton(group, ModalDialog::IDOK);
                        EXPECT_EQ(messages.Texts().size(), 1u);
                    }
                    EditOf(group, ToolRangeDialog::IDC_MIN_DIAMETER)->setText(c.fitting[0]);
                    EditOf(group, ToolRangeDialog::IDC_MAX_DIAMETER)->setText(c.fitting[1]);
                    PressButton(group, ModalDialog::IDOK);
                });
                Press(d, CDialogSelectedTool::IDC_ADD_GROUP);
                Names grown = selected;
                grown.push_back("ROUND 4");
                EXPECT_EQ(GridNames(GridOf(d)), grown);
                Press(d, ModalDialog::IDOK);
            },
            c.unit);
        // The radius is half the typed diameter in the document's own unit, with no conversion to
        // millimetres: 4.1 gives 2.05, and 0.16 in gives 0.08.
        EXPECT_EQ(m_perf.m_template.m_fGroupMaxRadius, std::stof(c.fitting[1]) / 2.0f);
    }
}

}  // namespace
