/*
 * Exercises the tool and material library code behind the editor windows: grid columns and
 * sorting, default tools, the text trace of a tool, DXF import, and the writing and rereading of
 * the library files. The plain tests work on values in memory. Those built on LibraryFolderTest
 * point the process-wide data folder at a temporary one, because applying, loading and tracing
 * take no path of their own. The round trip runs the same way throughout: a tool is made or
 * imported, applied to the file, loaded into a second library and compared as stored bytes. Random
 * shapes come from a seeded generator, so a run can be repeated.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "datafiles/MaterialLibrary.h"
#include "datafiles/ToolLibrary.h"
#include "library/LibraryFiles.h"
#include "library/NewToolDefaults.h"
#include "library/ToolCellRules.h"
#include "library/ToolGridLayout.h"
#include "library/ToolTrace.h"
#include "outlines/NestingWork.h"
#include "platform/core/CrtRandom.h"
#include "platform/core/DataFolder.h"
#include "platform/core/NumberText.h"
#include "records/ToolDatabase.h"
#include "support/TestSupport.h"
#include "tests/records/ToolShapes.h"

namespace {

using Names = std::vector<std::string>;

// Keeps the order in which ToolGridColumns gives the columns, so comparing the result checks order
// as well as content. A shape without columns gives an empty list.
Names Titles(int32_t shape) {
    Names titles;
    for (ToolColumn column : ToolGridColumns(shape)) titles.push_back(ToolColumnTitle(column));
    return titles;
}

// GetNextTool returns the tool at pos and moves pos on, and the loop ends when pos turns null. The
// names keep library order, so two equal lists also mean equal order.
Names ToolNames(const ToolLibrary& library) {
    Names names;
    for (auto pos = library.GetToolHeadPosition(); pos;) names.push_back(library.GetNextTool(pos)->GetToolName());
    return names;
}

// A data folder of the test's own.
class LibraryFolderTest : public ::testing::Test {
protected:
    // The old path is saved while the members are set up, before the body replaces it. Swapping
    // the two would save the temporary folder as the one to go back to.
    LibraryFolderTest() : m_previous(data_folder::Path()) { data_folder::SetPath(m_folder.Path()); }
    // The destructor body runs before the members are destroyed, so the shared path has left the
    // temporary folder by the time m_folder goes away.
    ~LibraryFolderTest() override { data_folder::SetPath(m_previous); }

    // Applies the library with `tool` added, loads it as the next start does
    // and checks that the tool comes back as it was written.
    void ExpectAppliedToolReadsBack(ToolLibrary& tools, std::unique_ptr<CToolDatabase> tool) {
        // The bytes and the name are taken first because the tool is moved into the library below,
        // which leaves this pointer null.
        const std::vector<uint8_t> written = Stored(*tool);
        const std::string name = tool->GetToolName();
        tools.AddTool(std::move(tool));
        ScopedMessageRecorder messages;
        // A failing ASSERT leaves just this helper; the calling test goes on with its next
        // statement.
        ASSERT_TRUE(ApplyToolLibrary(tools));
        // A second, empty library makes sure that what is found below came from the file and not
        // from memory.
        ToolLibrary restarted;
        restarted.LoadToolDatabase();
        EXPECT_FALSE(std::filesystem::exists(m_folder.File("ToolDatabase.d1t.bad")));
        // The pointer belongs to the restarted library and is valid no longer than that local
        // variable.
        const CToolDatabase* read = restarted.FindTool(name);
        ASSERT_NE(read, nullptr);
        // Comparing the serialized form covers whatever the tool writes to an archive, without
        // naming fields here. A field that is not serialized would go unnoticed.
        EXPECT_EQ(Stored(*read), written);
    }

    // Writes the tool to an archive in memory and takes over its buffer, so no file is involved in
    // the comparison value.
    static std::vector<uint8_t> Stored(const CToolDatabase& tool) {
        CArchive ar;
        ar.WriteObject(&tool);
        return ar.TakeBuffer();
    }

    // Declared ahead of the saved path, so it is constructed first and destroyed last.
    TempFolder m_folder;
    std::filesystem::path m_previous;
};

}  // namespace

// Shapes 0 and 20 lie just outside the range 1 to 19 and must give no columns rather than those of
// a neighbouring shape.
TEST(ToolGridLayout, ColumnsPerShape) {
    const Names frame = {"Tool Name", "Color", "Station", "Unit"};
    struct Case {
        int32_t shape;
        Names titles;
    };
    const Case cases[] = {
        {1, {"Tool Name", "D", "Color", "Station", "Unit"}},
        {2, {"Tool Name", "W", "A", "Color", "Station", "Unit"}},
        {5, {"Tool Name", "W", "H", "A", "Color", "Station", "Unit"}},
        {6, {"Tool Name", "W", "A", "Color", "Station", "Unit"}},
        {9, {"Tool Name", "D", "A", "Color", "Station", "Unit"}},
        {14, {"Tool Name", "D", "W", "H", "A", "CC", "Color", "Station", "Unit"}},
        {15, {"Tool Name", "D", "W", "H", "O", "A", "CC", "Color", "Station", "Unit"}},
        {17, {"Tool Name", "D", "W", "A", "CC", "Color", "Station", "Unit"}},
        {18, {"Tool Name", "D", "H", "A", "CC", "Color", "Station", "Unit"}},
        {19, {"Tool Name", "A", "CC", "Dia. Max", "Color", "Station", "Unit"}},
        {0, {}},
        {20, {}},
    };
    // The shape number is added to the failure text, since the loop would otherwise not tell which
    // row of the table failed.
    for (const Case& c : cases) EXPECT_EQ(Titles(c.shape), c.titles) << c.shape;

    EXPECT_EQ(ToolColumnWidth(ToolColumn::name), 200);
    EXPECT_EQ(ToolColumnWidth(ToolColumn::clusterCenter), 55);
    EXPECT_EQ(ToolColumnWidth(ToolColumn::diameterMax), 60);
    EXPECT_EQ(ToolColumnWidth(ToolColumn::color), 50);
    EXPECT_EQ(ToolColumnWidth(ToolColumn::unit), 60);
    // A sort key is a different text from the column title: the diameter column sorts under
    // Radius, the station column under ToolStation.
    EXPECT_EQ(ToolSortKey(ToolColumn::diameter), "Radius");
    EXPECT_EQ(ToolSortKey(ToolColumn::station), "ToolStation");
    EXPECT_EQ(ToolSortKey(ToolColumn::diameterMax), "DiameterMax");
    EXPECT_FALSE(SortsByTitle(ToolColumn::unit));

    // The right-hand row header: built rows select in 1, 2, 7, 10 and 11;
    // added rows in 1..18.
    for (int32_t shape = 1; shape <= 19; ++shape) {
        // The two row kinds differ for most shapes. Shape 3, for example, selects for an added row
        // but not for a built one, while shape 19 selects for neither.
        const bool builtSelects = shape == 1 || shape == 2 || shape == 7 || shape == 10 || shape == 11;
        EXPECT_EQ(RightHeaderSelects(shape, false), builtSelects) << shape;
        EXPECT_EQ(RightHeaderSelects(shape, true), shape != 19) << shape;
    }
}

// A row counts the tools of one shape, not positions in the whole library. The default list has
// three tools of shape 4, so row 2 is the last one, and row 3 and row -1 both give null.
TEST(ToolGridLayout, RowsFollowTheLibraryOrderWithoutGaps) {
    ToolLibrary library;
    library.BuildDefaultToolList();
    EXPECT_EQ(ToolAtRow(library, 2, 0)->GetToolName(), "SQUARE 3.00");
    EXPECT_EQ(ToolAtRow(library, 4, 2)->GetToolName(), "OBROUNDH 10.00 X 6.00");
    EXPECT_EQ(ToolAtRow(library, 4, 3), nullptr);
    EXPECT_EQ(ToolAtRow(library, 4, -1), nullptr);
}

// Clicks on column 1 give the directions 1, 0, 1. The click on column 3 in between makes the next
// click on column 1 start at 1 again, instead of carrying on to 0.
TEST(ToolGridLayout, TitleClicksToggleTheDirectionOnTheSameColumn) {
    ToolSortState state;
    state.Click(1, "Radius");
    EXPECT_EQ(state.m_bSortDirection, 1);
    state.Click(1, "Radius");
    EXPECT_EQ(state.m_bSortDirection, 0);
    state.Click(1, "Radius");
    EXPECT_EQ(state.m_bSortDirection, 1);
    state.Click(3, "ToolStation");
    state.Click(1, "Radius");
    EXPECT_EQ(state.m_bSortDirection, 1);
    EXPECT_EQ(state.m_nSortColumn, 1);
    EXPECT_EQ(state.m_nLastSortColumn, 1);
    EXPECT_EQ(state.m_strSortKey, "Radius");
    // The cleared key is the text NONE, not an empty string.
    state.Reset();
    EXPECT_EQ(state.m_strSortKey, "NONE");
    EXPECT_EQ(state.m_nLastSortColumn, 0);
}

// The station is the type times 100, so type 7 gives 700. Unit 1 makes a metric tool, while 0 and
// 2 do not; those two still differ in the cluster centre radius, 0.1 against 0.25.
TEST(NewToolDefaults, ByShapeAndUnit) {
    struct Case {
        int32_t type, unit;
        float r, w, h, o, cc;
        int32_t station, metric;
    };
    const Case cases[] = {
        {1, 1, 10, 1, 1, 1, 0.75f, 100, 1},     {1, 0, 0.25f, 1, 1, 1, 0.1f, 100, 0},
        {2, 1, 1, 10, 10, 1, 0.75f, 200, 1},    {2, 2, 1, 0.25f, 0.25f, 1, 0.25f, 200, 0},
        {3, 1, 1, 10, 20, 1, 0.75f, 300, 1},    {3, 0, 1, 0.25f, 0.5f, 1, 0.1f, 300, 0},
        {4, 1, 1, 15, 5, 1, 0.75f, 400, 1},     {4, 0, 1, 1, 0.1f, 1, 0.1f, 400, 0},
        {5, 1, 1, 5, 15, 1, 0.75f, 500, 1},     {5, 0, 1, 0.1f, 1, 1, 0.1f, 500, 0},
        {6, 1, 1, 10, 1, 1, 0.75f, 600, 1},     {6, 0, 1, 0.25f, 1, 1, 0.1f, 600, 0},
        {7, 1, 10, 1, 1, 1, 0.75f, 700, 1},     {8, 0, 0.25f, 1, 1, 1, 0.1f, 800, 0},
        {9, 1, 10, 1, 1, 1, 0.75f, 900, 1},     {10, 1, 3, 10, 10, 1, 0.75f, 1000, 1},
        {18, 0, 0.1f, 1, 1, 0.1f, 0.1f, 1800, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " unit " + std::to_string(c.unit));
        const auto tool = MakeNewTool(c.type, c.unit, "NEW");
        ASSERT_NE(tool, nullptr);
        EXPECT_EQ(tool->GetToolType(), c.type);
        EXPECT_EQ(tool->GetStation(), c.station);
        EXPECT_EQ(tool->GetMetric(), c.metric);
        EXPECT_EQ(tool->GetToolColor(), 0u);
        EXPECT_FLOAT_EQ(tool->GetRadius(), c.r);
        EXPECT_FLOAT_EQ(tool->GetWidth(), c.w);
        EXPECT_FLOAT_EQ(tool->GetHeight(), c.h);  // a square takes its W as H
        EXPECT_FLOAT_EQ(tool->GetOffset(), c.o);
        EXPECT_FLOAT_EQ(tool->GetClusterCenterRadius(), c.cc);
        // MakeNewTool hands out a tool that already has its outline elements; the caller need not
        // generate them first.
        EXPECT_GT(tool->GetGeoCount(), 0);
    }
    // Type 19 is the custom type, which has no default sizes to start from, so MakeNewTool returns
    // null and callers use MakeCustomTool.
    EXPECT_EQ(MakeNewTool(19, 1, "X"), nullptr);

    const auto custom = MakeCustomTool("PLATE", kEditorCustomClusterCenter);
    EXPECT_EQ(custom->GetStation(), 1901);
    EXPECT_EQ(custom->GetToolColor(), 0xC8C8C8u);
    EXPECT_EQ(custom->GetMetric(), 1);
    EXPECT_FLOAT_EQ(custom->GetRadius(), 6.0f);
    // A new custom tool starts without geometry; its elements come later, for example from a DXF
    // file.
    EXPECT_EQ(custom->GetGeoCount(), 0);
}

// The trace prints the greatest diameter and the outlines as the tool holds them, so these are
// worked out before it is written.
TEST(ToolTrace, RoundToolMatchesTheGoldenFile) {
    CToolDatabase tool(1, 100, "ROUND R2.50", 0u, 2.5f, 1.0f, 1.0f, 0.0, 30.0f, 0.75f, 1);
    tool.GenerateOutline();
    tool.ComputeDiameterMax();
    tool.BuildPolygons();
    TempFolder folder;
    // WriteToolTrace takes no path and writes into the data folder, so the shared path is switched
    // for this one call.
    const std::filesystem::path previous = data_folder::Path();
    data_folder::SetPath(folder.Path());
    // An EXPECT rather than an ASSERT: a failed write must not leave the test before the path is
    // put back on the next line.
    EXPECT_TRUE(WriteToolTrace(tool));
    data_folder::SetPath(previous);
    EXPECT_EQ(folder.Read("MyToolTrack.txt"), ReadFixture("library/round_tool_trace.txt"));
}

// Two circles about the same centre, of radius 1 and 2. The larger one sets the greatest diameter,
// 2 x 2 = 4, and since one circle lies inside the other, one outline has a parent.
TEST(ToolTrace, CustomToolHasNoPredefinedSizes) {
    CToolDatabase tool(19, 1901, "RINGS", 0u, 6.0f, 1.0f, 1.0f, 0.0, 0.0f, 0.75f, 1);
    for (float radius : {1.0f, 2.0f})
        tool.AddGeo(std::make_unique<CBasicGeo>(CBasicGeo::geoCircle, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, radius,
                                                0.0f, 360.0f, 1));
    tool.ComputeDiameterMax();
    tool.BuildPolygons();
    const std::string trace = FormatToolTrace(tool);
    EXPECT_EQ(trace.find("PREDEFINE"), std::string::npos);
    EXPECT_NE(trace.find("Tool Type: CUSTOM Tool\nAngle Rotation: 0.000000\nDiameterMax: 4.000000\n"),
              std::string::npos);
    EXPECT_NE(trace.find("Total Geo Component: 2\n - Total Line: 0\n - Total Circle: 2\n - Total Arc: 0\n"),
              std::string::npos);
    EXPECT_NE(trace.find("Polygon 2  is CIRCLE, Total Parent = 1, ParentID = 0 \n"), std::string::npos);
}

namespace {

// The trace line by line as printf writes its numbers ("%f", "%i").
std::string PrintedTrace(const CToolDatabase& tool) {
    std::string s;
    // Text from one call is cut at 255 characters, because snprintf leaves room for the closing
    // null. The tool name, whose length is open, is therefore appended directly and not printed
    // through here.
    const auto print = [&s](const char* format, auto... values) {
        char line[256];
        std::snprintf(line, sizeof line, format, values...);
        s += line;
    };
    s += "Selected Tool Name: " + tool.GetToolName() + "\n" + std::string(69, '=') + "\n\n";
    const int type = tool.GetToolType();
    // A type without a branch here adds just the line feed below. The cluster number is the type
    // less 9, so type 12 prints as Cluster Type 3.
    if (type == 1) s += "Tool Type: Round Tool";
    if (type == 3) s += "Tool Type: Rectangle Tool";
    if (type >= 10 && type <= 18) print("Tool Type: Cluster Type %i Tool", type - 9);
    if (type == 19) s += "Tool Type: CUSTOM Tool";
    s += "\n";
    if (type != 19)
        print("\n**************  PREDEFINE PARAMETER  **************\nWidth: %f\nHeight: %f\nRadius: %f\nOffset: %f\n\n",
              tool.GetWidth(), tool.GetHeight(), tool.GetRadius(), tool.GetOffset());
    print("Angle Rotation: %f\nDiameterMax: %f\nWidth Max: %f\nHeight Max: %f\n\n", tool.GetAngle(),
          tool.GetDiameterMax(), tool.GetWidthMax(), tool.GetHeightMax());
    // The clamp sends types below 0 to slot 0 and types above 3 to slot 3, so the index stays
    // inside the array. Both end slots are added up as arcs, slot 1 holds lines and slot 2
    // circles.
    int kinds[4] = {};
    for (auto pos = tool.GetGeoHeadPosition(); pos;) ++kinds[std::clamp(tool.GetNextGeo(pos)->GetGeoType(), 0, 3)];
    print("**************  GEOMETRY LIST STATISTIC  **************\nTotal Geo Component: %i\n - Total Line: %i\n"
          " - Total Circle: %i\n - Total Arc: %i\n\n",
          tool.GetGeoCount(), kinds[1], kinds[2], kinds[0] + kinds[3]);
    print("**************  BASIC POLYGON LIST STATISTIC  **************\nTotal POLYGON Component: %i\n\n",
          tool.GetPolygonCount());
    // The three sections below walk this same list, so a polygon number means the same outline in
    // each of them.
    const std::vector<CMyPolygon*> outlines = Outlines(tool);
    for (size_t k = 0; k < outlines.size(); ++k) {
        print("Polygon %i *************************\n", static_cast<int>(k + 1));
        // A circle has no node list, and the continue also skips the blank line that ends a
        // polygon's block. That difference is part of the expected bytes.
        if (!outlines[k]->IsPolygon()) {
            print("This POLYGON is CIRCLE\nRadius of the CIRCLE:  %f\nCenter Point X: %f\nCenter Point Y: %f\n",
                  outlines[k]->GetRadius(), outlines[k]->GetCenterX(), outlines[k]->GetCenterY());
            continue;
        }
        // Exactly 1 counts as closed; another value prints as open.
        print(outlines[k]->IsClosed() == 1 ? "This is CLOSED POLYGON -- Total Node = %i\n"
                                           : "This is OPEN POLYGON -- Total Node = %i\n",
              outlines[k]->GetPointCount());
        for (auto p = outlines[k]->GetPointHeadPosition(); p;) {
            const CPointPoly* vertex = outlines[k]->GetNextPoint(p);
            print("X = %f, Y = %f, Bulge = %f\n", vertex->GetX(), vertex->GetY(), vertex->GetBulge());
        }
        s += "\n";
    }
    s += "\n**************  CONVERT POLYGON LIST STATISTIC  **************\n";
    // The converted points are listed for circles too. Polygon numbers start at 1, but the point
    // index j starts at 0.
    for (size_t k = 0; k < outlines.size(); ++k) {
        print("\nConverted Polygon %i *************************\n", static_cast<int>(k + 1));
        if (outlines[k]->IsPolygon())
            print("This is POLYGON with Total converted Node = %i \n", static_cast<int>(outlines[k]->m_vecPoints.size()));
        else
            s += "\nThis POLYGON is CIRCLE\n";
        s += std::string(62, '-') + "\n";
        for (size_t j = 0; j < outlines[k]->m_vecPoints.size(); ++j)
            print("Exploded Point %i,  X = %f,  Y = %f\n", static_cast<int>(j), outlines[k]->m_vecPoints[j].x,
                  outlines[k]->m_vecPoints[j].y);
    }
    s += "\n\n**************  POLYGON(s) RELATIONSHIP LIST STATISTIC  **************\n";
    // The polygon number is shifted to start at 1, while the parent index is printed as the
    // outline gives it.
    for (size_t k = 0; k < outlines.size(); ++k)
        print(outlines[k]->IsPolygon() ? "Polygon %i  is POLYGON, Total Parent = %i, ParentID = %i \n"
                                       : "Polygon %i  is CIRCLE, Total Parent = %i, ParentID = %i \n",
              static_cast<int>(k + 1), outlines[k]->GetNestingLevel(), outlines[k]->GetParentIndex());
    return s;
}

// Where two texts of megabytes first differ, and what each holds there.
std::string FirstDifference(const std::string& a, const std::string& b) {
    // The form of mismatch with both ends stops at the shorter text, so the position never passes
    // either end and substr cannot throw. For "abc" and "abcd" the result is position 3, with
    // nothing on one side and "d" on the other.
    const size_t at = static_cast<size_t>(std::mismatch(a.begin(), a.end(), b.begin(), b.end()).first - a.begin());
    return "at " + std::to_string(at) + ": " + a.substr(at, 60) + " / " + b.substr(at, 60);
}

// Takes the tool over and hands it back, so that a tool can be built, measured and stored in one
// expression.
std::unique_ptr<CToolDatabase> Measured(std::unique_ptr<CToolDatabase> tool) {
    tool->ComputeDiameterMax();
    tool->BuildPolygons();
    return tool;
}

// A custom tool of lines, arcs and circles at places that "%f" rounds
// awkwardly: halfway between two millionths (to the even one), just below
// half a millionth (to 0, with its sign), at the bound of a tool's reach.
std::unique_ptr<CToolDatabase> AwkwardTool() {
    // 0.0078125 is 1/128 and exact in a float. It lies halfway between 0.007812 and 0.007813, and
    // the even last digit wins, giving 0.007812. The value -0.0000004 prints as -0.000000.
    auto tool = CustomTool();
    tool->SetToolName("AWKWARD");
    // The triangle a closed polyline, an outline of its own: the circles lie beside it, across each other.
    const float corners[][4] = {{-0.0000004f, 0.0078125f, 4999.9995f, 0.0078125f},
                                {4999.9995f, 0.0078125f, 4999.9995f, -1234.5678f},
                                {4999.9995f, -1234.5678f, -0.0000004f, 0.0078125f}};
    // The end of a side repeats the start of the next one digit for digit, and the last side
    // returns to the first corner, so the three lines join without a gap.
    for (const auto& c : corners) {
        auto side = Line(c[0], c[1], c[2], c[3]);
        side->SetClosedPolyline(1);
        tool->AddGeo(std::move(side));
    }
    AddRoundOutline(*tool, 1000.0234375f, -100.0f, 30.0f, 45);
    // The centres of this circle and the next are 3 apart. With radii of about 4 and 2.5 that lies
    // between their difference, 1.5, and their sum, 6.5, so the circles cross.
    tool->AddGeo(Circle(-10.0000005f, 0.0234375f, 4.0000005f));
    tool->AddGeo(Circle(-13.0000005f, 0.0234375f, 2.5f));
    tool->SetAngle(-0.0000004f);
    // Its circles cross each other: the warnings are no part of the trace.
    const QuietNestingWarnings quiet;
    // The warnings come up while the polygons are built, inside Measured. The return value is made
    // before the local guard ends, so they are still held back then.
    return Measured(std::move(tool));
}

}  // namespace

// The trace, written in pieces and fast, holds the bytes that printf writes
// for each of its lines, for tools of each kind, a tool of awkward numbers
// and one of many megabytes (a circle of 40,000 points): as a text, and as
// the file with a carriage return before each line feed.
TEST_F(LibraryFolderTest, ToolTraceHoldsWhatPrintfWrites) {
    // The order matters: the checks after the loop pick the awkward tool as number 3 and the large
    // one as number 4.
    std::vector<std::unique_ptr<CToolDatabase>> tools;
    tools.push_back(Measured(std::make_unique<CToolDatabase>(1, 100, "ROUND R2.50", 0u, 2.5f, 1.0f, 1.0f, 0.0, 30.0f,
                                                             0.75f, 1)));
    tools.push_back(Measured(std::make_unique<CToolDatabase>(3, 300, "RECT", 0u, 1.0f, 6.5f, 0.1f, 0.25, 270.0f,
                                                             0.75f, 0)));
    tools.push_back(Measured(MakeNewTool(12, 1, "CLUSTER 4X4")));
    tools.push_back(AwkwardTool());
    auto large = CustomTool();
    large->SetToolName("LARGE");
    AddRoundOutline(*large, 0.0f, 0.0f, 636.6f);
    tools.push_back(Measured(std::move(large)));
    auto unknown = Measured(std::make_unique<CToolDatabase>(1, 100, "KNOWN BY NONE", 0u, 2.5f, 1.0f, 1.0f, 0.0, 0.0f,
                                                            0.75f, 1));
    // The type is changed after measuring, so the outlines are those of type 1 while the trace
    // meets a type it has no name for. It still prints the predefined sizes, which are left out
    // for type 19 alone.
    unknown->SetToolType(25);
    tools.push_back(std::move(unknown));
    auto open = Measured(CustomTool());
    // The outline is made by hand and added after Measured, so the trace sees these two points as
    // they are given, not something built from elements.
    auto outline = std::make_unique<CMyPolygon>();
    outline->AddPoint(std::make_unique<CPointPoly>(1.0f, 2.0f, 0.5f));
    outline->AddPoint(std::make_unique<CPointPoly>(-3.0f, 0.0000015f, 0.0f));
    outline->Rebuild();
    open->AddPolygon(std::move(outline));
    tools.push_back(std::move(open));
    for (const auto& tool : tools) {
        SCOPED_TRACE(tool->GetToolName());
        const std::string printed = PrintedTrace(*tool);
        const std::string formatted = FormatToolTrace(*tool);
        // The texts are compared inside EXPECT_TRUE because EXPECT_EQ would print both in full on
        // a failure, and one of them runs to megabytes.
        EXPECT_TRUE(formatted == printed) << FirstDifference(formatted, printed);
        // Each tool is written under the same file name, so the file read below must be the one of
        // this round; without a successful write the comparison would mean nothing.
        ASSERT_TRUE(WriteToolTrace(*tool));
        std::string crlf;
        // The file differs from the text in its line ends: "A\nB" is expected as "A\r\nB".
        for (const char c : printed) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
        const std::vector<uint8_t> file = m_folder.Read("MyToolTrack.txt");
        const std::string written(file.begin(), file.end());
        EXPECT_TRUE(written == crlf) << FirstDifference(written, crlf);
    }
    // 2 << 20 is 2,097,152 bytes. The check keeps the large tool large, so that the loop really
    // covers a trace of that length.
    EXPECT_GT(FormatToolTrace(*tools[4]).size(), size_t{2} << 20);
    // Pins the rounding down by its literal result, because the loop above shows merely that both
    // ways of printing agree.
    EXPECT_NE(FormatToolTrace(*tools[3]).find("X = -0.000000, Y = 0.007812, Bulge = 0.000000\n"), std::string::npos);
}

// The default list has 17 tools, and the added cluster makes the 18 that the message reports.
TEST_F(LibraryFolderTest, ApplyWritesEveryToolAndReadsBackEqual) {
    ToolLibrary tools;
    tools.BuildDefaultToolList();
    tools.AddTool(MakeNewTool(13, 1, "CLUSTER HOR-2X3 0"));
    {
        ScopedMessageRecorder messages;
        EXPECT_TRUE(ApplyToolLibrary(tools));
        EXPECT_EQ(messages.Texts(),
                  Names{"The total number of the tool is 18\nThis will be saved into internal database file!"});
    }
    // The full folder listing is compared, so a leftover helper file beside the database would
    // fail the test.
    EXPECT_EQ(m_folder.Entries(), Names{"ToolDatabase.d1t"});
    ToolLibrary reloaded;
    reloaded.LoadToolDatabase();
    EXPECT_EQ(ToolNames(reloaded), ToolNames(tools));
}

// A good apply comes first and gives the files whose bytes must survive the failed one.
TEST_F(LibraryFolderTest, FailedApplyIsReportedAndKeepsTheOldFile) {
    ToolLibrary tools;
    tools.BuildDefaultToolList();
    MaterialLibrary materials;
    materials.BuildDefaultMaterialList();
    {
        ScopedMessageRecorder messages;
        ASSERT_TRUE(ApplyToolLibrary(tools));
        ASSERT_TRUE(ApplyMaterialLibrary(materials));
        // The recorder holds the texts in order: entry 0 is from the tools, entry 1 from the
        // materials.
        EXPECT_EQ(messages.Texts()[1],
                  "The total number of the Material is 5\nThis will be saved into internal database file!");
    }
    const std::vector<uint8_t> toolFile = m_folder.Read("ToolDatabase.d1t");
    const std::vector<uint8_t> materialFile = m_folder.Read("MaterialDatabase.d1t");
    // Both libraries now differ from their files. Had the failed apply written them after all, the
    // byte comparison at the end would show it.
    tools.AddTool(MakeNewTool(1, 1, "NEW ROUND 0"));
    materials.AddMaterial(std::make_unique<CMaterialDatabase>("NEW MATERIAL 0", 0u, 2.0f, 2.0f));
    // A data folder that is gone: neither library can be written.
    data_folder::SetPath(m_folder.Path() / "gone");
    {
        ScopedMessageRecorder messages;
        EXPECT_FALSE(ApplyToolLibrary(tools));
        EXPECT_FALSE(ApplyMaterialLibrary(materials));
        const Names texts = messages.Texts();
        // Each library first announces its count and then its failure, so 1 and 3 are the
        // failures. The size is asserted because the entries are then read by index.
        ASSERT_EQ(texts.size(), 4u);
        // The reports differ in how they name the folder: "The data folder" for the tools, "Its
        // folder" for the materials. The caller passes that in.
        const auto cannotWrite = [&](const std::string& name, const std::string& folder) {
            return "The file cannot be written:\n" + (m_folder.Path() / "gone" / name).string() + "\n" + folder +
                   " does not exist.";
        };
        EXPECT_EQ(texts[1], "The tool database cannot be encrypted!/nThe file is not found!\n\n" +
                                cannotWrite("ToolDatabase.d1t", "The data folder"));
        EXPECT_EQ(texts[3], cannotWrite("MaterialDatabase.d1t", "Its folder"));
    }
    data_folder::SetPath(m_folder.Path());
    EXPECT_EQ(m_folder.Read("ToolDatabase.d1t"), toolFile);
    EXPECT_EQ(m_folder.Read("MaterialDatabase.d1t"), materialFile);
    // The listing also shows that the missing folder was not created by the attempt to write into
    // it.
    EXPECT_EQ(m_folder.Entries(), (Names{"MaterialDatabase.d1t", "ToolDatabase.d1t"}));
}

// The two tools added first occupy the names that the imports below would otherwise take.
TEST_F(LibraryFolderTest, CustomToolsAreReadFromDxfFiles) {
    ToolLibrary tools;
    MaterialLibrary materials;
    tools.AddTool(MakeCustomTool("PLATE", kEditorCustomClusterCenter));
    tools.AddTool(MakeCustomTool("CUSTOM TOOL SHAPE 0", kEditorCustomClusterCenter));
    // Both files get the same content, so the test also works where the file system treats the two
    // names as one file.
    for (const char* name : {"PLATE.DXF", "plate.dxf"}) m_folder.Write(name, ReadFixture("records/circle.dxf"));

    // PLATE and CUSTOM TOOL SHAPE 0 are taken, so the numbered name moves on to 1. The lower-case
    // name is still free, because names are compared with their case.
    EXPECT_EQ(CustomToolName(m_folder.File("PLATE.DXF").string(), tools, materials), "CUSTOM TOOL SHAPE 1");
    EXPECT_EQ(CustomToolName(m_folder.File("plate.dxf").string(), tools, materials), "plate");

    // One recorder spans the three reads below, so the later checks look at the last text instead
    // of the whole list.
    ScopedMessageRecorder messages;
    const auto tool = ReadCustomTool(m_folder.File("plate.dxf").string(), tools, materials, kImportCustomClusterCenter);
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(tool->GetToolName(), "plate");
    EXPECT_EQ(tool->GetToolType(), 19);
    EXPECT_FLOAT_EQ(tool->GetClusterCenterRadius(), 0.25f);
    EXPECT_EQ(tool->GetGeoCount(), 1);
    EXPECT_EQ(messages.Texts(), Names{" Total Entity = 1"});

    EXPECT_EQ(ReadCustomTool(m_folder.File("missing.dxf").string(), tools, materials, 0.75f), nullptr);
    EXPECT_EQ(messages.Texts().back(),
              "The DXF File cannot be found!\nCannot add a new custom tool shape on the Tooling Database!.");
    // A DXF file that ends at once can be opened but holds no geometry, which is reported
    // differently from a missing file.
    m_folder.Write("empty.dxf", Bytes({'0', '\n', 'E', 'O', 'F', '\n'}));
    EXPECT_EQ(ReadCustomTool(m_folder.File("empty.dxf").string(), tools, materials, 0.75f), nullptr);
    EXPECT_EQ(messages.Texts().back(),
              "The Geometries are not valid for the Tool shape!\nCannot add a new custom tool shape on the Tooling "
              "Database!\nPlease edit the file in DXF editor application");
}

namespace {

// A DXF file alternates a group code line with a value line. The ENTITIES section is left open
// here, so shapes can be appended before the footer closes it.
const std::string kDxfHeader = "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n";
const std::string kDxfFooter = "0\nENDSEC\n0\nEOF\n";

// A closed polyline through (x, y, bulge) vertices.
std::string Polyline(const std::vector<std::array<double, 3>>& vertices) {
    // Group 90 gives the number of vertices and flag 1 in group 70 closes the polyline. For each
    // vertex 10 and 20 are the coordinates and 42 the bulge of the side that starts there; a bulge
    // of 1 is a half circle.
    std::string text = "0\nLWPOLYLINE\n8\n0\n90\n" + std::to_string(vertices.size()) + "\n70\n1\n";
    for (const auto& [x, y, bulge] : vertices)
        text += "10\n" + FormatFixed(x, 4) + "\n20\n" + FormatFixed(y, 4) + "\n42\n" + FormatFixed(bulge, 4) + "\n";
    return text;
}

// Half circles over a square 10000 across, bulging in (the last side in
// two): each arc is
// within the bound of an arc, the elements within the bound of a tool and
// all within the largest tool's reach, but the outline chained from them
// holds a few points more than reading takes.
const std::string kSquareOfHalfCircles =
    kDxfHeader + Polyline({{-5000, -5000, 1}, {-5000, 5000, 1}, {5000, 5000, 1}, {5000, -5000, 1}, {1, -5000, 1}}) + kDxfFooter;

// A random shape for the import: a closed polyline of 3 to 8 vertices on a
// circle of radius 1 to 30000, each bulging by -2 .. 2 or by exactly 1, and
// up to two circles inside it.
std::string RandomShape() {
    // The random number sets the exponent, so small and huge shapes are drawn alike: 0 gives a
    // radius of 1, the highest number gives 10 to the power 4.5, about 31,623.
    const double radius = std::pow(10.0, 4.5 * crt::rand() / crt::RAND_MAX_15);
    const int count = 3 + crt::rand() % 6;
    std::vector<std::array<double, 3>> vertices;
    for (int k = 0; k < count; ++k) {
        const double angle = 2 * 3.14159265 * k / count;
        // One draw in four gives exactly 1. Otherwise 0 to 400 becomes -2.00 to 2.00 in steps of
        // 0.01. The second number is drawn in that case alone, so a change here shifts the shapes
        // that follow.
        const double bulge = crt::rand() % 4 == 0 ? 1.0 : (crt::rand() % 401 - 200) / 100.0;
        vertices.push_back({radius * std::cos(angle), radius * std::sin(angle), bulge});
    }
    std::string text = kDxfHeader + Polyline(vertices);
    // Draws 0 to 2 circles about the origin, with radius / 4 and radius / 3. Even the straight
    // sides of a triangle stay radius / 2 away, so both fit inside unless a side bulges inwards.
    for (int c = crt::rand() % 3; c > 0; --c)
        text += "0\nCIRCLE\n8\n0\n10\n0\n20\n0\n40\n" + FormatFixed(radius / (2 + c), 4) + "\n";
    return text + kDxfFooter;
}

}  // namespace

// Whatever the import takes, the library written with it reads back at the
// next start. A shape the library file could not hold once its outlines are
// chained, or that reaches beyond the largest tool, is refused at the import
// with the DXF message, and the library stays as it was.
TEST_F(LibraryFolderTest, EveryShapeTheImportTakesReadsBackAfterApply) {
    MaterialLibrary materials;
    // The fixed seed gives the same 40 shapes on each run, which the lower bounds at the end rely
    // on.
    crt::srand(33);
    std::vector<std::string> shapes = {kSquareOfHalfCircles};
    for (int i = 0; i < 40; ++i) shapes.push_back(RandomShape());
    int taken = 0, refused = 0;
    for (size_t i = 0; i < shapes.size(); ++i) {
        // The whole DXF text goes into the failure message, so a failing random shape can be
        // rebuilt from it.
        SCOPED_TRACE(shapes[i]);
        const std::string name = "shape " + std::to_string(i) + ".dxf";
        m_folder.Write(name, std::vector<uint8_t>(shapes[i].begin(), shapes[i].end()));
        const std::string path = m_folder.File(name).string();
        // Each shape meets a fresh default library, so earlier imports cannot affect its name or
        // the count of 17 checked below.
        ToolLibrary tools;
        tools.BuildDefaultToolList();
        ScopedMessageRecorder messages;
        auto tool = ReadCustomTool(path, tools, materials, kEditorCustomClusterCenter);
        if (!tool) {
            ++refused;
            const Names texts = messages.Texts();
            // The reason may stand anywhere among the messages, but it must be one of these two.
            // The general DXF message has to come last.
            EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [](const std::string& text) {
                return text == CToolDatabase::kShapeTooLargeMessage ||
                       text.starts_with("The drawing is too large for a tool: it reaches ");
            }));
            EXPECT_EQ(texts.back(),
                      "The Geometries are not valid for the Tool shape!\nCannot add a new custom tool shape on the "
                      "Tooling Database!\nPlease edit the file in DXF editor application");
            EXPECT_EQ(tools.GetToolCount(), 17);
            continue;
        }
        ++taken;
        ExpectAppliedToolReadsBack(tools, std::move(tool));
    }
    // Of the 41 shapes enough must go each way; otherwise an import that refused everything, or
    // took everything, could pass.
    EXPECT_GT(taken, 10);
    EXPECT_GT(refused, 3);
}

// The import chains a shape's outlines once: the library file's check and
// the nesting take the same chained outlines.
TEST_F(LibraryFolderTest, TheImportChainsAShapeOnce) {
    MaterialLibrary materials;
    ToolLibrary tools;
    tools.BuildDefaultToolList();
    // Forty points on a circle of radius 30, a step of pi / 20 apart, joined by straight sides
    // because the bulge is 0.
    std::vector<std::array<double, 3>> vertices;
    for (int k = 0; k < 40; ++k) vertices.push_back({30 * std::cos(k * 3.14159265 / 20), 30 * std::sin(k * 3.14159265 / 20), 0});
    const std::string shape = kDxfHeader + Polyline(vertices) + kDxfFooter;
    m_folder.Write("ring.dxf", std::vector<uint8_t>(shape.begin(), shape.end()));
    const std::string path = m_folder.File("ring.dxf").string();
    ScopedMessageRecorder messages;
    // The counter is a running total that other work also adds to, so differences are compared
    // rather than its value.
    const uint64_t beforeImport = NestingWork::TotalCount(NestingStep::chainElement);
    ASSERT_NE(ReadCustomTool(path, tools, materials, kEditorCustomClusterCenter), nullptr);
    const uint64_t imported = NestingWork::TotalCount(NestingStep::chainElement) - beforeImport;
    // The yardstick: the same file read into a bare custom tool and built once.
    CToolDatabase tool;
    tool.SetToolType(CToolDatabase::toolCustom);
    ASSERT_EQ(tool.ReadDxf(path), 1);
    // Taken after reading the file, so that the second difference covers BuildPolygons alone.
    const uint64_t beforeBuild = NestingWork::TotalCount(NestingStep::chainElement);
    EXPECT_EQ(tool.BuildPolygons(), 1);
    // Without this check, two differences of 0 would also count as equal.
    EXPECT_GT(imported, 0u);
    // A second chaining during the import would make its count larger than that of the single
    // build.
    EXPECT_EQ(imported, NestingWork::TotalCount(NestingStep::chainElement) - beforeBuild);
}

// Whatever the library editor takes into a tool of shape 1..18, in
// millimetres or inches, at the largest and smallest values its cells
// accept, the library written with it reads back at the next start.
TEST_F(LibraryFolderTest, EveryToolTheEditorTakesReadsBackAfterApply) {
    const std::vector<std::string> texts = {"149.99", "0.01", "-149.99", "74.99", "359.99", "99999"};
    // Declared outside the loops, so tools gather in it and later rounds write the earlier ones
    // along with the new one.
    ToolLibrary tools;
    for (int32_t shape = 1; shape <= 18; ++shape) {
        for (int32_t unit : {1, 0}) {
            SCOPED_TRACE(::testing::Message() << "shape " << shape << " unit " << unit);
            auto tool = MakeNewTool(shape, unit, "EDITED " + std::to_string(shape) + " " + std::to_string(unit));
            ASSERT_NE(tool, nullptr);
            for (ToolColumn column : ToolGridColumns(shape)) {
                for (const std::string& text : texts) {
                    ScopedMessageRecorder messages;
                    // The text is checked against the tool as it stands, with the values accepted
                    // so far already stored, so the order of columns and texts can affect the
                    // verdict.
                    const ToolCellVerdict verdict = CheckToolCell(column, shape, text, tool.get());
                    // A refused text is not stored, so the column keeps its former value. The tool
                    // is written after the last column and carries what was stored by then.
                    if (verdict.Accepted()) StoreToolCell(column, verdict, *tool);
                }
            }
            // MakeNewTool built the outline from the default sizes. It is generated again from the
            // edited ones, and the polygons follow because they are built from that outline.
            tool->GenerateOutline();
            tool->BuildPolygons();
            ExpectAppliedToolReadsBack(tools, std::move(tool));
        }
    }
}
