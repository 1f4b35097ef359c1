/*
 * Drives the modal tool grid editor through its widgets: cells are typed into, titles and row
 * numbers clicked, buttons pressed, and the library, the recorded messages and the files in a
 * temporary folder are compared with exact expectations. The fixture owns the libraries and the
 * selected-row variable and lends them to a dialog built anew for each run, whose step must be
 * queued before the blocking DoModal call. As the dialog edits the fixture's own library, changes
 * outlive it and can be checked after closing or read back from disk. The closing tests need no
 * dialog: they check preview pixels, first along one row, then against a QPainter rendering of the
 * same drawing calls.
 */
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QPainter>
#include <QLineEdit>
#include <QTableView>
#include <QToolButton>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>

#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "LibraryDialogSupport.h"
#include "datafiles/MaterialLibrary.h"
#include "datafiles/ToolLibrary.h"
#include "library/DialogDXFParser.h"
#include "library/DialogToolDatabase.h"
#include "library/NewToolDefaults.h"
#include "library/ToolCellRules.h"
#include "library/ToolGridLayout.h"
#include "library/ToolPreview.h"
#include "library/ToolShapeModel.h"
#include "platform/core/DataFolder.h"
#include "platform/qt/ControlIds.h"
#include "outlines/PreviewCanvas.h"
#include "records/ToolDatabase.h"
#include "support/TestSupport.h"

namespace {

using Texts = std::vector<std::string>;

const char* const kPickFirst = "Please select the tool by click its number to remove!";
// The %d is filled by Applied through a text replacement, so this string never passes through a
// printf-style call.
const char* const kApplied = "The total number of the tool is %d\nThis will be saved into internal database file!";

// Swaps the two characters of "%d" for the count, so Applied(19) begins "The total number of the
// tool is 19". The placeholder must stay in kApplied: without it find returns npos and replace
// throws std::out_of_range.
std::string Applied(int count) {
    std::string text = kApplied;
    return text.replace(text.find("%d"), 2, std::to_string(count));
}

// Walks the library in its stored order, so comparing the result checks order as well as content.
// A shape of 0 switches the filter off; the tests pass 1 for the round tools. The loop has no
// increment because GetNextTool moves the position on.
Texts Names(const ToolLibrary& library, int32_t shape = 0) {
    Texts names;
    for (auto pos = library.GetToolHeadPosition(); pos;) {
        const CToolDatabase* tool = library.GetNextTool(pos);
        if (shape == 0 || tool->GetToolType() == shape) names.push_back(tool->GetToolName());
    }
    return names;
}

// Apart from the name the numbers are fixed: station 104, radius 4 (a D of 8), metric. Tests that
// add several of these tell them apart by name alone.
std::unique_ptr<CToolDatabase> MakeRound(const std::string& name) {
    return std::make_unique<CToolDatabase>(CToolDatabase::toolRound, 104, name, 0u, 4.0f, 1.0f, 1.0f, 0.0, 0.0f,
                                           0.75f, 1);
}

// Reads names by the model's row count, so the result is in displayed order and includes rows that
// are scrolled out of view. Set against Names, it shows whether grid and library still agree.
Texts GridNames(const QTableView* grid) {
    Texts names;
    for (int row = 0; row < grid->model()->rowCount(); ++row) names.push_back(CellText(grid, row, 0));
    return names;
}

// The default library in a data folder of the test's own; the editor runs
// through `step`, then CLOSE.
class ToolDatabaseDialogTest : public ::testing::Test {
protected:
    // The old path is read in the initialiser list, before the body redirects the data folder;
    // read any later, it would be the temporary path and the destructor would have nothing to
    // restore.
    ToolDatabaseDialogTest() : m_previous(data_folder::Path()) {
        data_folder::SetPath(m_folder.Path());
        m_tools.BuildDefaultToolList();
        m_materials.BuildDefaultMaterialList();
    }
    // The path goes back in the destructor body, which runs before the members are destroyed, so
    // the data folder no longer points at m_folder when that goes away.
    ~ToolDatabaseDialogTest() override { data_folder::SetPath(m_previous); }

    // Opens the editor for one tool type and plays the step inside it. The unit is 1 for
    // millimetres and 0 for inches. A failing ASSERT inside a step returns from the step only, so
    // the button press after it still closes the dialog and DoModal comes back instead of hanging.
    void Run(int32_t type, std::function<void(CDialogToolDatabase&)> step, int32_t unit = 1) {
        CDialogToolDatabase dialog(m_tools, m_materials, m_nSelectedToolRow, unit);
        // Type and count are handed over before DoModal, which runs until the dialog is closed and
        // leaves no later chance to set them.
        dialog.m_nToolType = type;
        dialog.m_nToolCount = m_tools.CountToolsOfType(type);
        // The function is captured by value, so the queued script does not depend on the lifetime
        // of the parameter. The cast holds because the first dialog to open after this is the one
        // built above; dialogs opened from within it use scripts queued later by the step.
        m_script.Queue([step](ModalDialog& d) {
            d.show();
            step(static_cast<CDialogToolDatabase&>(d));
            PressButton(d, ModalDialog::IDOK);
        });
        EXPECT_EQ(dialog.DoModal(), ModalDialog::IDOK);
    }

    // Declared first, hence initialised first: Qt needs its application object before any widget
    // is made.
    QApplication& m_application = TestApplication();
    TempFolder m_folder;
    std::filesystem::path m_previous;
    ToolLibrary m_tools;
    MaterialLibrary m_materials;
    // Starts at a value other than -1, so that finding -1 after opening proves that the dialog
    // cleared the selection. The dialog writes its selection back into this variable, which is how
    // the tests observe it.
    int m_nSelectedToolRow = 4;
    ScopedModalScript m_script;
};

TEST_F(ToolDatabaseDialogTest, GridShowsTheShapesToolsAndEditsThemInPlace) {
    Run(CToolDatabase::toolRound, [this](CDialogToolDatabase& d) {
        EXPECT_EQ(d.windowTitle(), "Round Tool Database");
        EXPECT_EQ(m_nSelectedToolRow, -1);
        QTableView* grid = d.m_wndGrid;
        // An ASSERT, because the title checks below index columns that must exist.
        ASSERT_EQ(grid->model()->columnCount(), 6);
        EXPECT_EQ((Texts{TitleText(grid, 0), TitleText(grid, 1), TitleText(grid, 2), TitleText(grid, 3),
                         TitleText(grid, 4)}),
                  (Texts{"Tool Name", "D", "Color", "Station", "Unit"}));
        EXPECT_EQ(grid->columnWidth(0), 200);
        EXPECT_EQ(GridNames(grid), (Texts{"ROUND R3.00", "ROUND R5.00", "ROUND R6.00"}));
        // The D column shows the diameter with three decimals while the tool stores a radius: 3.0
        // is shown as 6.000.
        EXPECT_EQ(CellText(grid, 0, 1), "6.000");
        EXPECT_EQ(CellText(grid, 0, 3), "101");
        EXPECT_EQ(CellText(grid, 0, 4), "mm");
        EXPECT_EQ(grid->model()->index(0, 4).data(Qt::CheckStateRole).toInt(), Qt::Checked);

        // Enter stores, Escape does not.
        TypeIntoCell(grid, 1, 1, "12");
        // The typed 12 is a diameter, so the stored radius becomes 6.
        EXPECT_FLOAT_EQ(m_tools.FindTool("ROUND R5.00")->GetRadius(), 6.0f);
        EXPECT_EQ(CellText(grid, 1, 1), "12.000");
        TypeIntoCell(grid, 0, 1, "7", Qt::Key_Escape);
        EXPECT_FLOAT_EQ(m_tools.FindTool("ROUND R3.00")->GetRadius(), 3.0f);
        TypeIntoCell(grid, 0, 0, "ROUND 6", Qt::Key_Escape);
        EXPECT_EQ(Names(m_tools, 1)[0], "ROUND R3.00");
        {
            // Three refusals, one message each and in typing order: text that is no number, a name
            // held by a tool of another shape (names are unique across the whole library, not per
            // grid), and a station of zero.
            ScopedMessageRecorder messages;
            TypeIntoCell(grid, 0, 1, "1.2.3");
            TypeIntoCell(grid, 0, 0, "OCTAGON 5.00");
            TypeIntoCell(grid, 0, 3, "0");
            EXPECT_EQ(messages.Texts(),
                      (Texts{"Please enter numerical value for Tool Diameter(D)!",
                             "<< OCTAGON 5.00 >> has been used for other tool name!\nPlease select other name.",
                             "Tool Station number cannot be zero"}));
        }
        // After a refusal the cell shows the stored value again, not the rejected text.
        EXPECT_EQ(CellText(grid, 0, 1), "6.000");
        EXPECT_EQ(CellText(grid, 0, 0), "ROUND R3.00");
        TypeIntoCell(grid, 0, 0, "ROUND 6");
        // Leading zeros are dropped and the text is read as decimal: 0012 gives 12, where an octal
        // reading would give 10. The name is changed first, so the tool is looked up under its new
        // name from here on.
        TypeIntoCell(grid, 0, 3, "0012");
        EXPECT_EQ(m_tools.FindTool("ROUND 6")->GetStation(), 12);

        // The unit toggles the flag only.
        grid->model()->setData(grid->model()->index(0, 4), Qt::Unchecked, Qt::CheckStateRole);
        EXPECT_EQ(m_tools.FindTool("ROUND 6")->GetMetric(), 0);
        EXPECT_EQ(CellText(grid, 0, 4), "inch");
        // A conversion to inches would have left about 0.118 (3 / 25.4) here; the number stays 3
        // and only its unit changes.
        EXPECT_FLOAT_EQ(m_tools.FindTool("ROUND 6")->GetRadius(), 3.0f);
    });
    // The edits stay when the dialog closes.
    EXPECT_EQ(Names(m_tools, 1), (Texts{"ROUND 6", "ROUND R5.00", "ROUND R6.00"}));
}

TEST_F(ToolDatabaseDialogTest, TitlesSortAndRowNumbersSelect) {
    Run(CToolDatabase::toolRound, [this](CDialogToolDatabase& d) {
        QTableView* grid = d.m_wndGrid;
        // Station 300 on the smallest tool makes the order by station differ from the order by
        // diameter; with 101 both sorts would give the same rows and prove nothing.
        TypeIntoCell(grid, 0, 3, "300");
        // The first click sorts upwards, which leaves the rows as they were; the second click
        // reverses them and shows that the sort took place.
        ClickTitle(grid, 1);  // D
        EXPECT_EQ(GridNames(grid), (Texts{"ROUND R3.00", "ROUND R5.00", "ROUND R6.00"}));
        ClickTitle(grid, 1);
        EXPECT_EQ(GridNames(grid), (Texts{"ROUND R6.00", "ROUND R5.00", "ROUND R3.00"}));
        // Sorting reorders the library itself, not just the view, so the row numbers keep matching
        // the library's order within the shape.
        EXPECT_EQ(Names(m_tools, 1), GridNames(grid));
        ClickTitle(grid, 3);  // Station: 300, 102, 103
        EXPECT_EQ(GridNames(grid), (Texts{"ROUND R5.00", "ROUND R6.00", "ROUND R3.00"}));
        EXPECT_EQ(d.m_sort.m_strSortKey, "ToolStation");
        ClickTitle(grid, 0);  // the name sorts nothing and keeps the sort state
        EXPECT_EQ(GridNames(grid), (Texts{"ROUND R5.00", "ROUND R6.00", "ROUND R3.00"}));
        EXPECT_EQ(d.m_sort.m_strSortKey, "ToolStation");

        // Row numbers select; a cell clears; the round grid's right-hand header selects.
        const QIcon shape = d.m_btnPreview->icon();
        ClickRowNumber(grid, 2);
        EXPECT_EQ(m_nSelectedToolRow, 2);
        EXPECT_NE(d.m_btnPreview->icon().cacheKey(), shape.cacheKey());
        // Picking a row also writes the trace file into the data folder, here for the first time
        // in this test.
        EXPECT_TRUE(std::filesystem::exists(m_folder.File("MyToolTrack.txt")));
        ClickCell(grid, 0, 1);
        EXPECT_EQ(m_nSelectedToolRow, -1);
        ClickCell(grid, 1, d.m_pModel->RightHeaderColumn());
        EXPECT_EQ(m_nSelectedToolRow, 1);
        // A sort drops the selection, since the same row number could now stand for another tool.
        ClickTitle(grid, 1);
        EXPECT_EQ(m_nSelectedToolRow, -1);
    });
    Run(CToolDatabase::toolRectangle, [this](CDialogToolDatabase& d) {
        // The right-hand header that picks a row in the round grid leaves the selection empty for
        // this rectangle that came with the default library. Rows added by the user behave
        // differently, as the cluster test shows.
        ClickCell(d.m_wndGrid, 0, d.m_pModel->RightHeaderColumn());
        EXPECT_EQ(m_nSelectedToolRow, -1);
        EXPECT_EQ(d.m_sort.m_strSortKey, "NONE");  // every opening starts anew
    });
}

TEST_F(ToolDatabaseDialogTest, PreviewTracesTheSizesAsEdited) {
    Run(CToolDatabase::toolRectangle, [this](CDialogToolDatabase& d) {
        // Only the width changes. The name keeps its "6.00", so the trace must take its sizes from
        // the tool's numbers and not from its name.
        TypeIntoCell(d.m_wndGrid, 0, 1, "8");  // W of "RECT 6.00 X 10.00"
        ClickRowNumber(d.m_wndGrid, 0);
        const std::vector<uint8_t> bytes = m_folder.Read("MyToolTrack.txt");
        const std::string trace(bytes.begin(), bytes.end());
        // Searching backwards from position 0 can match only at the very start, so this is a
        // "starts with" test. The file is compared as raw bytes, with its CR LF line ends.
        EXPECT_EQ(trace.rfind("Selected Tool Name: RECT 6.00 X 10.00\r\n", 0), 0u);
        EXPECT_NE(trace.find("Width: 8.000000\r\n"), std::string::npos);
        // Corners lie at half the width from the centre: 8 / 2 = 4. The old width would give 6 / 2
        // = 3, which must no longer occur.
        EXPECT_NE(trace.find("X = 4.000000, Y = "), std::string::npos) << trace;
        EXPECT_EQ(trace.find("X = 3.000000, Y = "), std::string::npos);
    });
}

// A custom tool picked as it was made takes the outlines it holds: nothing
// is chained or sampled again. Once its elements change, the pick chains
// them anew, and the trace shows the outlines of the elements as they are.
TEST_F(ToolDatabaseDialogTest, PickingACustomToolTakesTheOutlinesItHoldsUntilItsElementsChange) {
    auto ring = std::make_unique<CToolDatabase>(CToolDatabase::toolCustom, 1901, "RING", 0u, 6.0f, 1.0f, 1.0f, 0.0,
                                                0.0f, 0.75f, 1);
    // Two half circles of radius 2 around the origin, 0 to 180 and 180 to 360 degrees, which chain
    // into one closed outline.
    for (const float from : {0.0f, 180.0f})
        ring->AddGeo(std::make_unique<CBasicGeo>(CBasicGeo::geoArc, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 2.0f, from,
                                                 from == 0 ? 180.0f : 360.0f, 1));
    // Built before the tool enters the library, so the outlines are already held when the row is
    // picked.
    ring->BuildPolygons();
    // Ownership moves to the library on the next line; this plain pointer stays usable as long as
    // the library keeps the tool.
    CToolDatabase* tool = ring.get();
    m_tools.AddTool(std::move(ring));
    // Reads the file afresh on each call, because every pick of a row replaces its content.
    const auto trace = [this] {
        const std::vector<uint8_t> bytes = m_folder.Read("MyToolTrack.txt");
        return std::string(bytes.begin(), bytes.end());
    };
    Run(CToolDatabase::toolCustom, [&](CDialogToolDatabase& d) {
        // A running total over all sampling, so an unchanged value after the pick shows that no
        // outline was sampled again.
        const uint64_t sampled = CMyPolygon::SampledPointTotal();
        // Row 2 is the ring: the default library brings two custom tools, and the added one
        // follows them.
        ClickRowNumber(d.m_wndGrid, 2);
        EXPECT_EQ(CMyPolygon::SampledPointTotal(), sampled);
        EXPECT_TRUE(tool->HoldsAnalysis());
        EXPECT_NE(trace().find("Total POLYGON Component: 1\r\n"), std::string::npos);

        // A circle of radius 1 lies wholly inside the ring of radius 2, so the new outline is a
        // second polygon with one parent. Adding an element is what makes the held outlines out of
        // date.
        tool->AddGeo(std::make_unique<CBasicGeo>(CBasicGeo::geoCircle, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f,
                                                 360.0f, 1));
        // Clicking the row that is already selected still counts as a pick and refreshes the
        // trace.
        ClickRowNumber(d.m_wndGrid, 2);
        EXPECT_GT(CMyPolygon::SampledPointTotal(), sampled);
        EXPECT_TRUE(tool->HoldsAnalysis());
        EXPECT_NE(trace().find("Total POLYGON Component: 2\r\n"), std::string::npos);
        EXPECT_NE(trace().find("Polygon 2  is CIRCLE, Total Parent = 1, ParentID = 0 \r\n"), std::string::npos);
    });
}

TEST_F(ToolDatabaseDialogTest, AddRemoveApplyThenTheFileReadsBackEqual) {
    // Names 0 and 2 are taken in advance, so the three tools added below must fill the gap first
    // and then go on: 1, 3, 4.
    m_tools.AddTool(MakeRound("NEW ROUND 0"));
    m_tools.AddTool(MakeRound("NEW ROUND 2"));
    Run(CToolDatabase::toolRound, [this](CDialogToolDatabase& d) {
        QTableView* grid = d.m_wndGrid;
        {
            ScopedMessageRecorder messages;
            PressButton(d, CDialogToolDatabase::IDC_REMOVE);
            EXPECT_EQ(messages.Texts(), Texts{kPickFirst});
        }
        for (int i = 0; i < 3; ++i) PressButton(d, CDialogToolDatabase::IDC_ADD);
        // Three default round tools, two seeded above and three from the button make 8.
        EXPECT_EQ(d.m_nToolCount, 8);
        EXPECT_EQ(GridNames(grid), (Texts{"ROUND R3.00", "ROUND R5.00", "ROUND R6.00", "NEW ROUND 0",
                                          "NEW ROUND 2", "NEW ROUND 1", "NEW ROUND 3", "NEW ROUND 4"}));
        EXPECT_EQ(CellText(grid, 5, 1), "20.000");
        EXPECT_EQ(CellText(grid, 5, 3), "100");

        // Removing the 2nd row twice removes the tools that were 2nd and 3rd.
        ClickRowNumber(grid, 1);
        PressButton(d, CDialogToolDatabase::IDC_REMOVE);
        // Removal clears the selection, so the row has to be clicked again before the next
        // removal; otherwise the button would only ask for a selection.
        EXPECT_EQ(m_nSelectedToolRow, -1);
        ClickRowNumber(grid, 1);
        PressButton(d, CDialogToolDatabase::IDC_REMOVE);
        EXPECT_EQ(d.m_nToolCount, 6);
        EXPECT_EQ(GridNames(grid), Names(m_tools, 1));
        // With the 5 and 6 mm radii gone, the first seeded tool has moved up to row 1.
        EXPECT_EQ(GridNames(grid)[1], "NEW ROUND 0");

        ScopedMessageRecorder messages;
        PressButton(d, CDialogToolDatabase::IDC_APPLY);
        // The message counts the whole library, not just the six round tools in this grid.
        EXPECT_EQ(messages.Texts(), Texts{Applied(m_tools.GetToolCount())});
    });
    // The list is exact: picking rows wrote the trace, applying wrote the database, and nothing
    // else may be left in the folder.
    EXPECT_EQ(m_folder.Entries(), (Texts{"MyToolTrack.txt", "ToolDatabase.d1t"}));
    ToolLibrary reloaded;
    reloaded.LoadToolDatabase();
    // An ASSERT, because the loop below advances both libraries in step but tests only one
    // position; lists of unequal length could run past the end of the other.
    ASSERT_EQ(Names(reloaded), Names(m_tools));
    auto a = reloaded.GetToolHeadPosition();
    for (auto b = m_tools.GetToolHeadPosition(); b;) {
        const CToolDatabase* read = reloaded.GetNextTool(a);
        const CToolDatabase* edited = m_tools.GetNextTool(b);
        EXPECT_EQ(read->GetToolType(), edited->GetToolType());
        EXPECT_EQ(read->GetStation(), edited->GetStation());
        // Exact comparison is intended: a radius must come back from the file unchanged, not
        // merely close.
        EXPECT_EQ(read->GetRadius(), edited->GetRadius());
        EXPECT_EQ(read->GetMetric(), edited->GetMetric());
    }
}

TEST_F(ToolDatabaseDialogTest, InchToolsAndClusterGrids) {
    // The trailing argument 0 opens the editor in inches, and tools added there take that unit
    // along with inch-sized defaults, such as an offset of 0.1.
    Run(
        CToolDatabase::toolCluster2x2,
        [this](CDialogToolDatabase& d) {
            EXPECT_EQ(d.windowTitle(), "Cluster 2X2 Tool Database");
            PressButton(d, CDialogToolDatabase::IDC_ADD);
            const CToolDatabase* added = m_tools.FindTool("CLUSTER 2X2 0");
            ASSERT_NE(added, nullptr);
            EXPECT_EQ(added->GetMetric(), 0);
            EXPECT_FLOAT_EQ(added->GetOffset(), 0.1f);
            // The added tool is expected in row 0, which holds as long as the default library has
            // no tool of this shape. Column 8 is the unit in this wider grid, against column 4 in
            // the round one.
            EXPECT_EQ(CellText(d.m_wndGrid, 0, 8), "inch");
            // Added rows are picked by their right-hand header in every grid but the custom one.
            ClickCell(d.m_wndGrid, 0, d.m_pModel->RightHeaderColumn());
            EXPECT_EQ(m_nSelectedToolRow, 0);
        },
        0);
}

// Confirming a number cell without typing keeps the stored number to the bit,
// also where the cell's text, six significant digits, reads back as another
// float: lengths converted between millimetres and inches.
TEST_F(ToolDatabaseDialogTest, AConfirmedCellThatWasNotTypedKeepsItsNumber) {
    using Sizes = std::array<float, 6>;  // radius, width, height, offset, angle, cluster centre
    // The order here must match that of the stored array below, since the two are compared
    // position by position.
    const auto sizes = [](const CToolDatabase& tool) {
        return Sizes{tool.GetRadius(), tool.GetWidth(),  tool.GetHeight(),
                     tool.GetOffset(), tool.GetAngle(), tool.GetClusterCenterRadius()};
    };
    // Compares the numbers as bit patterns, so that even a change in the last bit shows.
    const auto bits = [](const Sizes& values) {
        std::array<uint32_t, 6> words{};
        for (size_t k = 0; k < values.size(); ++k) words[k] = std::bit_cast<uint32_t>(values[k]);
        return words;
    };
    for (const int32_t unit : {1, 0}) {
        // A radius, width and height, offset, angle and cluster centre that
        // suit every shape's rules.
        const double scale = unit == 1 ? 25.4 / 64 : 1 / 25.4;  // a 64th of an inch in mm, a mm in inches
        // In millimetres a width of 29/64 inch is 11.509375. Six significant digits show it as
        // 11.5094, which reads back as another float; storing the cell's text on confirmation
        // would therefore alter the tool.
        const Sizes stored = {static_cast<float>(3 * scale), static_cast<float>(29 * scale),
                              static_cast<float>(29 * scale), static_cast<float>(-7 * scale),
                              static_cast<float>(100 / 3.0),  static_cast<float>(11 * scale)};
        // The shapes differ in their columns: the round grid has no angle, while the cluster grid
        // has every number column.
        for (const int32_t shape : {CToolDatabase::toolRound, CToolDatabase::toolObroundHorizontal,
                                    CToolDatabase::toolClusterStgHor2x3}) {
            SCOPED_TRACE(std::to_string(shape) + (unit == 1 ? " mm" : " inch"));
            auto tool = std::make_unique<CToolDatabase>(shape, 990, "UNHELD", 0u, stored[0], stored[1], stored[2],
                                                        stored[3], stored[4], 0.75f, unit);
            tool->SetClusterCenterRadius(stored[5]);
            const CToolDatabase* kept = tool.get();
            m_tools.AddTool(std::move(tool));
            Run(
                shape,
                [&](CDialogToolDatabase& d) {
                    // The tool was added last and a fresh dialog has no sort, so it sits in the
                    // last row of its shape.
                    const int row = m_tools.CountToolsOfType(shape) - 1;
                    const std::vector<ToolColumn>& columns = ToolGridColumns(shape);
                    ScopedMessageRecorder messages;
                    for (size_t column = 0; column < columns.size(); ++column) {
                        const ToolColumn kind = columns[column];
                        // These four kinds are left out because they do not edit any of the six
                        // floats under test.
                        if (kind == ToolColumn::name || kind == ToolColumn::color || kind == ToolColumn::unit ||
                            kind == ToolColumn::station)
                            continue;
                        ConfirmCell(d.m_wndGrid, row, static_cast<int>(column));
                    }
                    EXPECT_EQ(messages.Texts(), Texts{});
                    // All six numbers are compared, including those that this shape's grid has no
                    // column for.
                    EXPECT_EQ(bits(sizes(*kept)), bits(stored));
                    // A typed number is read as typed: the angle, or the round tool's diameter.
                    const auto typed = std::find(columns.begin(), columns.end(), ToolColumn::angle);
                    // The round grid has no angle column, so find returns the end and column 1,
                    // the diameter, is used instead.
                    const size_t column = typed != columns.end() ? typed - columns.begin() : 1;
                    TypeIntoCell(d.m_wndGrid, row, static_cast<int>(column), "2.5");
                    // ToolCellNumber gives the number as the cell means it: a typed diameter of
                    // 2.5 reads back as 2.5 although the stored radius is 1.25.
                    EXPECT_EQ(ToolCellNumber(columns[column], *kept), 2.5f);
                },
                unit);
            // Taken out so that the next pass can add its own UNHELD tool without a clash of
            // names.
            m_tools.RemoveTool(kept);
        }
    }
}

// A stored number whose text a cell refuses typed ("nan", "-5", "1.5e+07") is
// refused when confirmed as offered too, with the message of that text, and
// the tool keeps it.
TEST_F(ToolDatabaseDialogTest, AConfirmedCellIsCheckedAsItsTextTyped) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const int32_t shape = CToolDatabase::toolClusterStgHor2x3;  // every number column: D, W, H, O, A, CC
    // Declared outside the block because the tool must outlive the recorder that catches the
    // message raised while it is constructed.
    std::unique_ptr<CToolDatabase> stored;
    {
        // Sizes like these reach nowhere a tool can: its outline is not nested.
        ScopedMessageRecorder refused;
        stored = std::make_unique<CToolDatabase>(shape, 990, "STORED", 0u, nan, 1.5e7f, nan, -1.5e7, -5.0f, 0.75f, 1);
        EXPECT_EQ(refused.Texts(), Texts{stored->NestingRefusal()});
    }
    // The cluster centre is not among the constructor's arguments, so it is set separately.
    stored->SetClusterCenterRadius(nan);
    const CToolDatabase* tool = stored.get();
    m_tools.AddTool(std::move(stored));
    // Bit patterns are needed here because NaN never compares equal to itself, so a float
    // comparison would fail even on an untouched tool.
    const auto bits = [](const CToolDatabase& t) {
        return std::array<uint32_t, 6>{std::bit_cast<uint32_t>(t.GetRadius()), std::bit_cast<uint32_t>(t.GetWidth()),
                                       std::bit_cast<uint32_t>(t.GetHeight()), std::bit_cast<uint32_t>(t.GetOffset()),
                                       std::bit_cast<uint32_t>(t.GetAngle()),
                                       std::bit_cast<uint32_t>(t.GetClusterCenterRadius())};
    };
    const std::array<uint32_t, 6> before = bits(*tool);
    Run(shape, [&](CDialogToolDatabase& d) {
        const int row = m_tools.CountToolsOfType(shape) - 1;
        const std::vector<ToolColumn>& columns = ToolGridColumns(shape);
        ScopedMessageRecorder messages;
        for (size_t column = 0; column < columns.size(); ++column) {
            const ToolColumn kind = columns[column];
            if (kind != ToolColumn::name && kind != ToolColumn::color && kind != ToolColumn::unit &&
                kind != ToolColumn::station)
                ConfirmCell(d.m_wndGrid, row, static_cast<int>(column));
        }
        // One refusal per number column, in column order: D is nan, W 1.5e+07, H nan, O -1.5e+07,
        // A -5 and CC nan. A missing or extra line would mean that a column was skipped or checked
        // twice.
        EXPECT_EQ(messages.Texts(),
                  (Texts{"Please enter numerical value for Tool Diameter(D)!",
                         "Please enter numerical value for Tool Width(W)!",
                         "Please enter numerical value for Tool Height(H)!",
                         "Please enter numerical value for Tool Offset(O)!",
                         "Please enter numerical value only for Rotation angle (A) and the value cannot be minus !",
                         "Please enter numerical value for Cluster Center Radius(CC)!"}));
        EXPECT_EQ(bits(*tool), before);
    });
}

// The import keeps the numbers its edits take, where the grid would refuse
// them (an angle of -30 or 360, any station, any circle centre), and the
// library holding such tools is written and read whole at the next start.
TEST_F(ToolDatabaseDialogTest, CustomToolImportedFromDxfStaysAfterReload) {
    m_folder.Write("CUSTOM 01.dxf", ReadFixture("records/circle.dxf"));
    ScopedDialogScript files;
    Run(CToolDatabase::toolCustom, [&](CDialogToolDatabase& d) {
        EXPECT_EQ(d.windowTitle(), "Custom Tool Database");
        EXPECT_EQ(TitleText(d.m_wndGrid, 3), "Dia. Max");
        // The maximum diameter follows from the imported geometry, so its cell can be read but not
        // edited.
        EXPECT_EQ(d.m_wndGrid->model()->flags(d.m_wndGrid->model()->index(0, 3)) & Qt::ItemIsEditable, 0);

        // A cancelled import adds nothing.
        ScopedMessageRecorder messages;
        // No file is chosen, so the import dialog never opens and no script is queued for it. The
        // second attempt chooses a file and cancels in the import dialog itself.
        files.QueueFile(std::nullopt);
        PressButton(d, CDialogToolDatabase::IDC_ADD);
        files.QueueFile(m_folder.File("CUSTOM 01.dxf").string());
        // Queued before the press, since the ADD button does not return until the dialog it opens
        // has closed.
        m_script.Queue([](ModalDialog& dxf) { PressButton(dxf, ModalDialog::IDCANCEL); });
        PressButton(d, CDialogToolDatabase::IDC_ADD);
        EXPECT_EQ(d.m_nToolCount, 2);

        files.QueueFile(m_folder.File("CUSTOM 01.dxf").string());
        m_script.Queue([](ModalDialog& dxf) {
            EXPECT_EQ(dxf.windowTitle(), "Import DXF Geometry");
            auto* name = qobject_cast<QLineEdit*>(FindControl(&dxf, CDialogDXFParser::IDC_TOOL_NAME));
            auto* angle = qobject_cast<QLineEdit*>(FindControl(&dxf, CDialogDXFParser::IDC_ANGLE));
            EXPECT_EQ(name->text(), "CUSTOM TOOL SHAPE 0");  // the file's title is taken
            EXPECT_EQ(FindControl(&dxf, CDialogDXFParser::IDC_DIAMETER_MAX)->property("text").toString(),
                      "Diameter Maximum : 4.000000");
            // A name beginning with a taken one can be typed; the check comes when the edit ends.
            name->setText("ROUND R3.00");
            // setText does not emit editingFinished, so the end of an edit is signalled by hand.
            // The longer name passes; the taken one brings a message and the generated name
            // returns.
            name->setText("ROUND R3.00 X");
            emit name->editingFinished();
            name->setText("ROUND R3.00");
            emit name->editingFinished();
            EXPECT_EQ(name->text(), "CUSTOM TOOL SHAPE 0");
            // Differs from an existing tool only in letter case and is accepted: names are
            // compared with case.
            name->setText("round r3.00");
            angle->setText("370");
            EXPECT_EQ(angle->text(), "10");
            // Whole turns come off exactly, however large the angle.
            angle->setText("3e38");
            // The remainder belongs to the float nearest to 3e38, which is 14791142 times 2 to the
            // 104th; that modulo 360 is 152. The decimal number 3e38 itself would leave 120.
            EXPECT_EQ(angle->text(), "152");
            // Only whole turns are removed; a negative angle within one turn keeps its sign and is
            // not turned into 330.
            angle->setText("-30");
            EXPECT_EQ(angle->text(), "-30");
            qobject_cast<QLineEdit*>(FindControl(&dxf, CDialogDXFParser::IDC_STATION))->setText("-7");
            qobject_cast<QLineEdit*>(FindControl(&dxf, CDialogDXFParser::IDC_CIRCLE_CENTER))->setText("-2.5");
            PressButton(dxf, ModalDialog::IDOK);
            EXPECT_EQ(dxf.result(), QDialog::Accepted);
        });
        PressButton(d, CDialogToolDatabase::IDC_ADD);
        files.QueueFile(m_folder.File("CUSTOM 01.dxf").string());
        m_script.Queue([](ModalDialog& dxf) {
            qobject_cast<QLineEdit*>(FindControl(&dxf, CDialogDXFParser::IDC_TOOL_NAME))->setText("AT 360");
            // Exactly one full turn is kept as 360, whereas 370 above became 10. The station is
            // the largest int32_t and the circle centre lies close to the largest float, so saving
            // and loading are tried at the limits.
            qobject_cast<QLineEdit*>(FindControl(&dxf, CDialogDXFParser::IDC_ANGLE))->setText("360");
            qobject_cast<QLineEdit*>(FindControl(&dxf, CDialogDXFParser::IDC_STATION))->setText("2147483647");
            qobject_cast<QLineEdit*>(FindControl(&dxf, CDialogDXFParser::IDC_CIRCLE_CENTER))->setText("3e38");
            PressButton(dxf, ModalDialog::IDOK);
        });
        PressButton(d, CDialogToolDatabase::IDC_ADD);
        EXPECT_EQ(d.m_nToolCount, 4);
        EXPECT_EQ(GridNames(d.m_wndGrid), (Texts{"CUSTOM 01", "CUSTOM 02", "round r3.00", "AT 360"}));
        PressButton(d, CDialogToolDatabase::IDC_APPLY);
        // The entity count is reported once per file read, so the import cancelled in its dialog
        // contributes the first line. The duplicate name adds its message between the second and
        // third reads, and 19 is the size of the whole library.
        EXPECT_EQ(messages.Texts(),
                  (Texts{" Total Entity = 1", " Total Entity = 1",
                         "The Tool name is not unique!\nA unique tool name will be generate automatically.",
                         " Total Entity = 1", Applied(19)}));
    });
    ScopedMessageRecorder messages;
    ToolLibrary reloaded;
    reloaded.LoadToolDatabase();
    // Loading must accept these unusual numbers without a message; a tool refused here would also
    // be missing from the names compared next.
    EXPECT_EQ(messages.Texts(), Texts{});
    EXPECT_EQ(Names(reloaded), Names(m_tools));
    const struct {
        const char* name;
        float angle;
        int32_t station;
        float clusterCenter;
    } imported[] = {{"round r3.00", -30.0f, -7, -2.5f}, {"AT 360", 360.0f, 2147483647, 3e38f}};
    for (const auto& expected : imported) {
        SCOPED_TRACE(expected.name);
        const CToolDatabase* custom = reloaded.FindTool(expected.name);
        ASSERT_NE(custom, nullptr);
        EXPECT_EQ(custom->GetToolType(), CToolDatabase::toolCustom);
        EXPECT_EQ(custom->GetAngle(), expected.angle);
        EXPECT_EQ(custom->GetStation(), expected.station);
        EXPECT_EQ(custom->GetClusterCenterRadius(), expected.clusterCenter);
        // The single circle of the drawing survives as one element, and its outline is available
        // again after loading.
        EXPECT_EQ(custom->GetGeoCount(), 1);
        EXPECT_EQ(custom->GetPolygonCount(), 1);
    }
}

}  // namespace

namespace {

// The brightest pixel of the picture's middle row and the columns between
// which that row is drawn on.
struct RowProbe {
    // Left and right stay -1 when the row is entirely black.
    int brightest = 0;
    int left = -1;
    int right = -1;
};

// Takes the strongest of the three channels as a pixel's level, so a line of any colour counts as
// drawn. The middle row crosses a centred circle at its widest, which makes right - left + 1 its
// outer diameter in pixels.
RowProbe ProbeMiddleRow(const QImage& image) {
    RowProbe probe;
    const int y = image.height() / 2;
    for (int x = 0; x < image.width(); ++x) {
        const QRgb pixel = image.pixel(x, y);
        const int level = std::max({qRed(pixel), qGreen(pixel), qBlue(pixel)});
        probe.brightest = std::max(probe.brightest, level);
        if (level == 0) continue;
        if (probe.left < 0) probe.left = x;
        probe.right = x;
    }
    return probe;
}

}  // namespace

TEST(ToolPreview, NearBlackToolsAreDrawnInverseAndTheDiameterFillsTheShorterSide) {
    TestApplication();
    struct Case {
        uint32_t color;
        int brightest;  // about
    };
    // Covers both sides of the switch to inverse drawing: 0x0F is inverted to 255 - 15 = 240,
    // while 0x10 is drawn as it is, at 16.
    for (const Case& c : {Case{0x000000u, 255}, Case{0x0F0F0Fu, 240}, Case{0x101010u, 16}}) {
        CToolDatabase tool(CToolDatabase::toolRound, 100, "R10", c.color, 10.0f, 1.0f, 1.0f, 0.0, 0.0f, 0.75f, 1);
        const QImage image = DrawToolPreview(tool, QSize(98, 138));
        // The centre of the 98 by 138 picture stays black: the tool is drawn as an outline, not
        // filled.
        EXPECT_EQ(image.pixel(49, 69), qRgb(0, 0, 0));
        const RowProbe probe = ProbeMiddleRow(image);
        // The wide tolerance allows for antialiasing, which spreads the line over neighbouring
        // pixels and dims them.
        EXPECT_NEAR(probe.brightest, c.brightest, 25) << std::hex << c.color;
        // A circle of 93 pixels (98 less 5) under a pen 2 pixels wide.
        EXPECT_NEAR(probe.right - probe.left + 1, 94, 2) << std::hex << c.color;
    }
}

namespace {

// A preview drawn with a painter's antialiased translucent pen, as the
// preview was drawn before it had a raster of its own.
class PainterCanvas : public PreviewCanvas {
public:
    // Keeps only a reference, so the painter must outlive the canvas.
    explicit PainterCanvas(QPainter& painter) : m_painter(painter) {}
    void SetPen(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha, float width) override {
        m_painter.setPen(QPen(QColor(red, green, blue, alpha), width));
    }
    // Moves and turns add up in the painter, each acting in the coordinates left by the ones
    // before, so the order of the calls matters.
    void TranslateTransform(float dx, float dy) override { m_painter.translate(dx, dy); }
    void RotateTransform(float degrees) override { m_painter.rotate(degrees); }
    void DrawLine(float x1, float y1, float x2, float y2) override { m_painter.drawLine(QPointF(x1, y1), QPointF(x2, y2)); }
    void DrawEllipse(float x, float y, float width, float height) override {
        m_painter.drawEllipse(QRectF(x, y, width, height));
    }
    void DrawArc(int x, int y, int width, int height, float startAngle, float sweepAngle) override {
        // QPainter takes arc angles in sixteenths of a degree, counted counter-clockwise, while
        // the canvas counts clockwise; hence the factor 16 and the minus signs. A start of 90
        // degrees becomes -1440.
        m_painter.drawArc(QRect(x, y, width, height), qRound(-startAngle * 16), qRound(-sweepAngle * 16));
    }

private:
    QPainter& m_painter;
};

}  // namespace

// The preview looks as a painter draws it: every shape type, turned and
// not, and a custom shape of lines, arcs and circles differ from the
// painter's picture by a few levels on average where either shows the tool,
// and nowhere by more than a quarter of the colour.
TEST(ToolPreview, ThePictureLooksAsAPainterDrawsIt) {
    TestApplication();
    std::vector<std::unique_ptr<CToolDatabase>> tools;
    // Walks every type from round up to, but not including, custom, relying on the type values
    // being consecutive. The custom shape has no default geometry to draw and is put together by
    // hand below.
    for (int32_t type = CToolDatabase::toolRound; type < CToolDatabase::toolCustom; ++type)
        tools.push_back(MakeNewTool(type, 1, "T"));
    auto custom = std::make_unique<CToolDatabase>();
    custom->SetToolType(CToolDatabase::toolCustom);
    custom->AddGeo(std::make_unique<CBasicGeo>(CBasicGeo::geoLine, -20.0f, -10.0f, 20.0f, -10.0f, 0.0f, 0.0f, 0.0f,
                                               0.0f, 360.0f, 1));
    // Runs from 270 to 90 degrees, an end smaller than its start, and so covers the case of an arc
    // passing through 0.
    custom->AddGeo(std::make_unique<CBasicGeo>(CBasicGeo::geoArc, 0.0f, 0.0f, 0.0f, 0.0f, 20.0f, 0.0f, 10.0f, 270.0f,
                                               90.0f, 1));
    custom->AddGeo(std::make_unique<CBasicGeo>(CBasicGeo::geoArc, 0.0f, 0.0f, 0.0f, 0.0f, -20.0f, 0.0f, 10.0f, 90.0f,
                                               270.0f, 1));
    // Set off centre in both directions, so a picture that is mirrored or turned the wrong way
    // cannot match.
    custom->AddGeo(std::make_unique<CBasicGeo>(CBasicGeo::geoCircle, 0.0f, 0.0f, 0.0f, 0.0f, 5.0f, 3.0f, 2.5f, 0.0f,
                                               360.0f, 1));
    tools.push_back(std::move(custom));
    for (const auto& tool : tools) {
        for (const float angle : {0.0f, 30.0f}) {
            SCOPED_TRACE(testing::Message() << "type " << tool->GetToolType() << " at " << angle);
            // The middle byte, 0xC0 or 192, is the green level, the one channel compared below. It
            // is bright enough that the inverse drawing of near-black tools does not come into
            // play.
            tool->SetToolColor(0x0000C0FF);
            tool->SetAngle(angle);
            const QSize size(150, 130);
            const QImage shown = DrawToolPreview(*tool, size);
            QImage painted(size, QImage::Format_RGB32);
            painted.fill(Qt::black);
            {
                // The inner block ends the painter before the image's pixels are read.
                QPainter painter(&painted);
                painter.setRenderHint(QPainter::Antialiasing);
                PainterCanvas canvas(painter);
                tool->DrawPreview(canvas, static_cast<float>(size.width()), static_cast<float>(size.height()));
            }
            int lit = 0, most = 0;
            double total = 0;
            for (int y = 0; y < size.height(); ++y) {
                for (int x = 0; x < size.width(); ++x) {
                    const int a = qGreen(shown.pixel(x, y)), b = qGreen(painted.pixel(x, y));
                    // Pixels black in both pictures are left out; counting the large empty
                    // background would pull the average towards zero and hide real differences.
                    if (a == 0 && b == 0) continue;
                    ++lit;
                    total += std::abs(a - b);
                    most = std::max(most, std::abs(a - b));
                }
            }
            // Ensures that something was drawn: two empty pictures would otherwise agree, and the
            // average below would divide by zero.
            ASSERT_GT(lit, 200);
            EXPECT_LE(total / lit, 12);
            EXPECT_LE(most, 64);
        }
    }
}
