/*
 * Builds reports from hand-made inputs and compares the resulting lines, texts and order with
 * worked figures. A fixture test adjusts the inputs, adds tools with their hits and statistics
 * rows, and calls Build, which assigns the lists to the inputs and runs BuildReport. The outcome
 * is read back by item label through Value or by line kind through ToolLines. Hits, tools and
 * statistics rows are kept in separate lists, so a test can make the totals and the table differ
 * on purpose. The last test checks the date text of FormatReportDate without the fixture.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "reports/ReportModel.h"
#include "support/TestSupport.h"

namespace {

// A report's inputs with the lists they point at: a 1000 x 1000 mm sheet,
// 2 mm thick, of "Steel" (7.85 g/cc), rectangular pattern, nothing generated.
class ReportFixture : public ::testing::Test {
protected:
    // Aluminium is added before Steel, so the first material of the list is not the one the
    // snapshot names. A lookup that wrongly took the first entry would show at once, and
    // MissingMaterial relies on that order for its 2.700 g/cc.
    void SetUp() override {
        // Unit 1 gives millimetre texts; the inch tests set it to 0.
        in.snap.m_nUnit = 1;
        in.snap.m_fThickness = 2.0f;
        in.snap.m_strMaterialName = "Steel";
        in.snap.m_nPatternType = 1;
        in.snap.m_fRectangleRatio = 1.0f;
        in.fSheetWidth = 1000.0f;
        in.fSheetHeight = 1000.0f;
        in.strImageName = "photo.bmp";
        in.nImageWidth = 640;
        in.nImageHeight = 480;
        in.strTemplateName = "SYSTEM DEFAULT TEMPLATE";
        AddMaterial("Aluminium", 2.7f);
        AddMaterial("Steel", 7.85f);
    }

    // The database entry is owned by `materials`, while the inputs get a bare pointer to it. The
    // entries live on the heap, so those pointers stay valid when the vector grows.
    void AddMaterial(const char* name, float density) {
        materials.push_back(std::make_unique<CMaterialDatabase>(name, 0x808080, density, 200.0f));
        in.materials.push_back(materials.back().get());
    }

    // A working tool (square side 4: area 16, length 16; rectangle 2 x 5:
    // area 10, length 14) with `hits` hits and a statistics row.
    void AddTool(int32_t type, const char* name, float width, float height, int hits, int station) {
        // The tool is made before its hits and its row, because the row takes area and perimeter
        // from the finished tool.
        tools.push_back(std::make_unique<CToolDatabase>(type, station, name, 0, 0.0f, width, height, 0.0, 0.0f,
                                                        0.0f, 1));
        toolPointers.push_back(tools.back().get());
        // Hits name their tool by its position in `toolPointers`, counted from 0: the second
        // AddTool of a test gives hits of index 1.
        const int index = static_cast<int>(toolPointers.size()) - 1;
        for (int i = 0; i < hits; ++i) hits_.emplace_back(index, 0.0f, 0.0f, 0.0f, 0);
        // The row holds its own hit count beside the hits just added. Both start equal, and a test
        // may change one of them afterwards to see which of the two a line of the report follows.
        rows_.emplace_back(type, name, station, hits, tools.back()->GetArea(), tools.back()->GetPerimeter());
    }

    // The lists are assigned anew at each call, so a test may add tools, change a row or clear the
    // lists between two calls. The materials are not assigned here: AddMaterial has already put
    // them into `in`.
    std::vector<CReportDataPrinting> Build() {
        in.hits = hits_;
        in.workingTools = toolPointers;
        in.toolRows = rows_;
        return BuildReport(in);
    }

    // Column 2 of the first item with this label, or "<none>".
    static std::string Value(const std::vector<CReportDataPrinting>& rows, const std::string& label) {
        for (const CReportDataPrinting& row : rows)
            if (row.m_nKind == REPORT_ROW_ITEM && row.m_strCol[0] == label) return row.m_strCol[1];
        return "<none>";
    }
    // Keeps the table's order, so index 0 is the first statistics row. Callers check the size
    // before they index into the result.
    static std::vector<CReportDataPrinting> ToolLines(const std::vector<CReportDataPrinting>& rows) {
        std::vector<CReportDataPrinting> tools;
        for (const CReportDataPrinting& row : rows)
            if (row.m_nKind == REPORT_ROW_TOOL) tools.push_back(row);
        return tools;
    }

    ReportInputs in;
    // Owns the materials that `in.materials` points to.
    std::vector<std::unique_ptr<CMaterialDatabase>> materials;
    // Owns the tools; it must be cleared together with `toolPointers`, which would otherwise keep
    // pointers to destroyed tools.
    std::vector<std::unique_ptr<CToolDatabase>> tools;
    std::vector<CToolDatabase*> toolPointers;
    std::vector<CRenderData> hits_;
    std::vector<CToolDataPrint> rows_;
};

using Cols = std::array<std::string, CReportDataPrinting::kColumns>;

// The whole line list of a rectangular job without hits, in order, with the
// worked figures of the sheet: 15.700 Kg of steel and no open area.
TEST_F(ReportFixture, LinesOfAJobWithoutHits) {
    // Clearance 2.5 and largest tool 5 give the centre distance of 7.50 expected both ways, as the
    // ratio is 1.
    in.snap.m_fMinClearance = 2.5f;
    in.snap.m_fLargestTool = 5.0f;
    in.snap.m_fBorderTop = 10.0f;
    in.snap.m_fNonPunchPercent = 12;
    in.snap.m_nDataRangeType = 3;
    in.snap.m_nToolingMode = 1;
    in.snap.m_nRectInclination = 45;
    in.snap.m_nGapCalculation = 1;
    in.regionTime = std::chrono::seconds(3);
    // More than a minute on purpose: the report is expected to give 61 seconds, not minutes and
    // seconds.
    in.patternTime = std::chrono::seconds(61);
    const std::vector<CReportDataPrinting> rows = Build();

    // Columns that are not listed stay empty strings, so the comparison also proves that an item
    // line fills nothing beyond its second column. The weight is 1000 x 1000 x 2 x 7.85 / 10^6 =
    // 15.7.
    const std::vector<std::pair<int, Cols>> expected = {
        {REPORT_ROW_ITEM, {"Image name", "photo"}},
        {REPORT_ROW_ITEM, {"Image type", "bmp"}},
        {REPORT_ROW_ITEM, {"Image size (pixel)", "640 X 480 (Width X Height)"}},
        {REPORT_ROW_BLANK, {}},
        {REPORT_ROW_ITEM, {"Measurement unit", "Millimeter (mm)"}},
        {REPORT_ROW_ITEM, {"Sheet size (mm)", "1000.000 X 1000.000 (Width X Height)"}},
        {REPORT_ROW_ITEM, {"Sheet area", "1000000.000 mm2 (1.000 m2)"}},
        {REPORT_ROW_ITEM, {"Thickness", "2.000 mm"}},
        {REPORT_ROW_ITEM, {"Material type", "Steel (density = 7.850 g/cc)"}},
        {REPORT_ROW_BLANK, {}},
        {REPORT_ROW_ITEM, {"Border Top", "10.00 mm"}},
        {REPORT_ROW_ITEM, {"Border Bottom", "0.00 mm"}},
        {REPORT_ROW_ITEM, {"Border Left", "0.00 mm"}},
        {REPORT_ROW_ITEM, {"Border Right", "0.00 mm"}},
        {REPORT_ROW_BLANK, {}},
        {REPORT_ROW_ITEM, {"Tool Template Name", "SYSTEM DEFAULT TEMPLATE"}},
        {REPORT_ROW_ITEM, {"Minimum clearance", "2.500 mm"}},
        {REPORT_ROW_ITEM, {"Total tools used", "0 "}},
        {REPORT_ROW_BLANK, {}},
        {REPORT_ROW_ITEM, {"Perforated pattern type", "Rectangle Pattern"}},
        {REPORT_ROW_ITEM, {"Rectangle Ratio", "1.000"}},
        {REPORT_ROW_ITEM, {"Horizontal Distance", "7.50 mm(Center to Center)"}},
        {REPORT_ROW_ITEM, {"Vertical Distance", "7.50 mm(Center to Center)"}},
        {REPORT_ROW_ITEM, {"Inclination Pattern Angle", "45 Degree Pattern"}},
        {REPORT_ROW_ITEM, {"Tool Rotation Style", "Tools Rotate based on its own Pattern"}},
        {REPORT_ROW_ITEM, {"Gap Calculation Style", "Based on Diameter Maximum"}},
        {REPORT_ROW_BLANK, {}},
        {REPORT_ROW_ITEM, {"Mapping pattern", "Proportional mode"}},
        {REPORT_ROW_ITEM, {"Data Range Classification", "Order Priority by Proportional Tool Area"}},
        {REPORT_ROW_BLANK, {}},
        {REPORT_ROW_ITEM, {"Tooling Mode", "Punch Mode Tooling"}},
        {REPORT_ROW_ITEM, {"Region Distribution Time", "3 second(s)"}},
        {REPORT_ROW_ITEM, {"Pattern Generation Time", "61 second(s)"}},
        {REPORT_ROW_ITEM, {"Cluster Recognition Mode", "OFF"}},
        {REPORT_ROW_ITEM, {"Total tool hits", "0 times"}},
        {REPORT_ROW_ITEM, {"Total profiling length", "0.000 mm (0.000 m)"}},
        {REPORT_ROW_BLANK, {}},
        {REPORT_ROW_ITEM, {"Total open area", "0.000 mm^2 (0.000 m^2)"}},
        {REPORT_ROW_ITEM, {"Percentages of total open area", "0.000 %"}},
        {REPORT_ROW_ITEM, {"Non-Punch Area Allocation ", "12 %"}},
        {REPORT_ROW_BLANK, {}},
        {REPORT_ROW_ITEM, {"Perforated sheet weight", "(approximate) 15.700 Kg"}},
        {REPORT_ROW_BLANK, {}},
        {REPORT_ROW_RULE, {}},
        {REPORT_ROW_TABLE_HEADER,
         {"No.", "Tool Type", "Description", "Tool Hits", "Station", "Total Area", "Open Area"}},
        {REPORT_ROW_TABLE_HEADER, {"", "", "", "", "", "mm^2", "(%)"}},
        {REPORT_ROW_RULE, {}},
    };
    // An assertion rather than an expectation, as the loop below indexes `expected` by the rows'
    // count.
    ASSERT_EQ(rows.size(), expected.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        // Kind and columns are compared apart, so that a failure tells a misplaced line from a
        // wrong text; the printed number counts from 1.
        EXPECT_EQ(rows[i].m_nKind, expected[i].first) << "line " << i + 1;
        EXPECT_EQ(rows[i].m_strCol, expected[i].second) << "line " << i + 1;
    }
}

// Totals come from the hits and their tools, the table from the statistics
// rows. Sheet 100 x 200 mm: 3 hits of a square (16 mm^2, 16 mm) and 2 of a
// rectangle (10 mm^2, 14 mm) give L = 76, O = 68, 0.340 % open; the weight
// is (20000 - 68) x 2 x 7.85 / 10^6 kg.
TEST_F(ReportFixture, TotalsAndToolTable) {
    in.fSheetWidth = 100.0f;
    in.fSheetHeight = 200.0f;
    AddTool(CToolDatabase::toolSquare, "SQ4", 4.0f, 4.0f, 3, 12);
    AddTool(CToolDatabase::toolRectangle, "RECT 2X5", 2.0f, 5.0f, 2, 7);
    // The figures below rest on these two values, so the test stops here if the tools measure
    // differently.
    ASSERT_FLOAT_EQ(tools[0]->GetArea(), 16.0f);
    ASSERT_FLOAT_EQ(tools[1]->GetPerimeter(), 14.0f);
    // A hit whose tool index lies outside the working tools counts nowhere.
    hits_.emplace_back(9, 0.0f, 0.0f, 0.0f, 0);

    const std::vector<CReportDataPrinting> rows = Build();
    EXPECT_EQ(Value(rows, "Total tools used"), "2 ");
    // Six is 3 + 2 and the hit of index 9: it is counted here, while it adds nothing to the
    // length, the area or the weight below.
    EXPECT_EQ(Value(rows, "Total tool hits"), "6 times");
    EXPECT_EQ(Value(rows, "Total profiling length"), "76.000 mm (0.076 m)");
    // 3 x 16 + 2 x 10 = 68 mm^2, which is 0.000068 m^2 and so prints as 0.000.
    EXPECT_EQ(Value(rows, "Total open area"), "68.000 mm^2 (0.000 m^2)");
    EXPECT_EQ(Value(rows, "Percentages of total open area"), "0.340 %");
    EXPECT_EQ(Value(rows, "Perforated sheet weight"), "(approximate) 0.313 Kg");
    const std::vector<CReportDataPrinting> table = ToolLines(rows);
    ASSERT_EQ(table.size(), 2u);
    // The open share of a row is its own area over the sheet's: 48 / 20000 = 0.240 %. The two
    // rows' shares add up to the 0.340 % of the total.
    EXPECT_EQ(table[0].m_strCol, (Cols{"1", "SQUARE", "SQ4", "3", "12", "48.000", "0.240 %"}));
    EXPECT_EQ(table[1].m_strCol, (Cols{"2", "RECTANGLE", "RECT 2X5", "2", "7", "20.000", "0.100 %"}));
}

// The totals of a job of 50001 hits agree with the tool table to the printed
// digits, in millimetres and in inches.
TEST_F(ReportFixture, TotalsOfManyHitsEqualTheToolTable) {
    // The expected digits follow the side as a float holds it: 3.37f is slightly below 3.37, so
    // 50001 squares give 567856.320 and not the 567856.357 of exact arithmetic. Adding so many
    // areas up in single precision would drift away from the table's product.
    const struct {
        int unit;
        float side;
        int hits;
        const char* openArea;
        const char* length;
    } cases[] = {
        {1, 3.37f, 50001, "567856.320 mm^2 (0.568 m^2)", "674013.457 mm (674.013 m)"},
        {0, 0.1063f, 50001, "564.996 inch^2", "21260.424 inch"},
    };
    for (const auto& c : cases) {
        // Everything AddTool fills is emptied, so the tool of each case has index 0 and its hits
        // are the sole ones counted.
        tools.clear();
        toolPointers.clear();
        hits_.clear();
        rows_.clear();
        in.snap.m_nUnit = c.unit;
        AddTool(CToolDatabase::toolSquare, "SQ", c.side, c.side, c.hits, 1);
        const std::vector<CReportDataPrinting> rows = Build();
        const std::vector<CReportDataPrinting> table = ToolLines(rows);
        ASSERT_EQ(table.size(), 1u);
        const std::string open = Value(rows, "Total open area");
        // The total carries its unit in the same text, so the part before the first space is
        // compared with the table's bare number.
        EXPECT_EQ(open.substr(0, open.find(' ')), table[0].m_strCol[5]) << c.unit;
        EXPECT_EQ(Value(rows, "Percentages of total open area"), table[0].m_strCol[6]) << c.unit;
        EXPECT_EQ(open, c.openArea) << c.unit;
        EXPECT_EQ(Value(rows, "Total profiling length"), c.length) << c.unit;
    }
}

// A single tool whose statistics row was lowered (as cluster recognition
// does) shows its own count in the table while the totals count the hits.
TEST_F(ReportFixture, OneToolTableFollowsItsRow) {
    AddTool(CToolDatabase::toolSquare, "SQ4", 4.0f, 4.0f, 5, 1);
    // The row now says 3 while 5 hits remain in the list: the total area is 5 x 16 = 80 and the
    // table's is 3 x 16 = 48.
    rows_[0].m_nHits = 3;
    const std::vector<CReportDataPrinting> rows = Build();
    EXPECT_EQ(Value(rows, "Total tools used"), "1 ");
    EXPECT_EQ(Value(rows, "Total open area"), "80.000 mm^2 (0.000 m^2)");
    const std::vector<CReportDataPrinting> table = ToolLines(rows);
    ASSERT_EQ(table.size(), 1u);
    EXPECT_EQ(table[0].m_strCol[3], "3");
    EXPECT_EQ(table[0].m_strCol[5], "48.000");
}

// Inch jobs convert only the density and the weight: 7.85 g/cc is 0.284
// lb/inch^3; a 10 x 10 x 0.1 inch sheet is 10 inch^3, 1.286 kg, 2.836 lbs.
TEST_F(ReportFixture, InchTexts) {
    // Lengths are taken as inches already: the sheet stays 10 x 10 and its area 100, with no
    // factor of 25.4 applied.
    in.snap.m_nUnit = 0;
    in.snap.m_fThickness = 0.1f;
    in.snap.m_fBorderTop = in.snap.m_fBorderBottom = in.snap.m_fBorderLeft = in.snap.m_fBorderRight = 0.5f;
    in.fSheetWidth = in.fSheetHeight = 10.0f;
    const std::vector<CReportDataPrinting> rows = Build();
    EXPECT_EQ(Value(rows, "Measurement unit"), "Inch");
    EXPECT_EQ(Value(rows, "Sheet size (inch)"), "10.000 X 10.000 (Width X Height)");
    EXPECT_EQ(Value(rows, "Sheet area"), "100.000 inch^2");
    EXPECT_EQ(Value(rows, "Thickness"), "0.100 inch");
    EXPECT_EQ(Value(rows, "Material type"), "Steel (density = 0.284 lb/inch^3)");
    EXPECT_EQ(Value(rows, "Border Top"), "0.500 inch");
    EXPECT_EQ(Value(rows, "Border Bottom"), "0.500 inch");
    EXPECT_EQ(Value(rows, "Border Left"), "0.500 inch");
    // The right border is expected with two decimals, unlike the other three; texts are compared
    // exactly, so a shared format would show here.
    EXPECT_EQ(Value(rows, "Border Right"), "0.50 inch");
    EXPECT_EQ(Value(rows, "Total profiling length"), "0.000 inch");
    EXPECT_EQ(Value(rows, "Total open area"), "0.000 inch^2");
    EXPECT_EQ(Value(rows, "Perforated sheet weight"), "(approximate) 2.836 lbs");
    EXPECT_EQ(Value(rows, "Horizontal Distance"), "0.000 inch(Center to Center)");
    // With no tools the list ends in the two header lines and a rule, so the last but one is the
    // header line that carries the units.
    EXPECT_EQ(rows[rows.size() - 2].m_strCol[5], "inch^2");
}

// Centre distances of the rectangular pattern: clearance 2.5 + largest tool 5.
TEST_F(ReportFixture, RectangleDistancesFollowTheRatio) {
    in.snap.m_fMinClearance = 2.5f;
    in.snap.m_fLargestTool = 5.0f;
    // A ratio of 1 or more stretches the vertical distance (7.5 x 2 = 15), one below 1 the
    // horizontal (7.5 / 0.5 = 15), so neither distance falls below clearance plus largest tool.
    const struct {
        float ratio;
        const char* horizontal;
        const char* vertical;
    } cases[] = {{2.0f, "7.50", "15.00"}, {0.5f, "15.00", "7.50"}, {1.0f, "7.50", "7.50"}};
    for (const auto& c : cases) {
        in.snap.m_fRectangleRatio = c.ratio;
        const std::vector<CReportDataPrinting> rows = Build();
        EXPECT_EQ(Value(rows, "Horizontal Distance"), std::string(c.horizontal) + " mm(Center to Center)") << c.ratio;
        EXPECT_EQ(Value(rows, "Vertical Distance"), std::string(c.vertical) + " mm(Center to Center)") << c.ratio;
    }
}

// The image name is expected to end at the first dot and the type to start after the last one, so
// "old" appears in neither. Without a dot the whole text counts as the type and the name is empty.
TEST_F(ReportFixture, ImageNameAndToolDescriptions) {
    const struct {
        const char* image;
        const char* name;
        const char* type;
    } images[] = {{"photo.old.bmp", "photo", "bmp"}, {"Untittled1", "", "Untittled1"}};
    for (const auto& c : images) {
        in.strImageName = c.image;
        const std::vector<CReportDataPrinting> rows = Build();
        EXPECT_EQ(Value(rows, "Image name"), c.name);
        EXPECT_EQ(Value(rows, "Image type"), c.type);
    }

    // Descriptions of 22 characters or more are cut to 22 and marked; a
    // character is a character however many bytes it takes.
    const std::string name21(21, 'A'), name22(22, 'B'), name30 = std::string(22, 'C') + "DDDDDDDD";
    const std::string umlauts = "\xC3\xBC" + std::string(21, 'E') + "\xC3\xBC";  // 23 characters
    // Added with no hits at all: a statistics row gets its table line even when its count is 0.
    for (const std::string& name : {name21, name22, name30, umlauts})
        AddTool(CToolDatabase::toolSquare, name.c_str(), 4.0f, 4.0f, 0, 1);
    const std::vector<CReportDataPrinting> table = ToolLines(Build());
    ASSERT_EQ(table.size(), 4u);
    EXPECT_EQ(table[0].m_strCol[2], name21);
    EXPECT_EQ(table[1].m_strCol[2], name22 + "...");
    EXPECT_EQ(table[2].m_strCol[2], std::string(22, 'C') + "...");
    EXPECT_EQ(table[3].m_strCol[2], "\xC3\xBC" + std::string(21, 'E') + "...");
}

// Rows are added without tools or hits, as the table's type names come from the rows alone. The
// values take both ends of the named range and step past it: 19, -1 and 20 all give the custom
// shape.
TEST_F(ReportFixture, ToolTypeNames) {
    for (int32_t type : {0, 1, 9, 10, 18, 19, -1, 20})
        rows_.emplace_back(type, "T", 1, 0, 1.0f, 1.0f);
    std::vector<std::string> names;
    for (const CReportDataPrinting& row : ToolLines(Build())) names.push_back(row.m_strCol[1]);
    EXPECT_EQ(names, (std::vector<std::string>{"UNKNOWN", "ROUND", "OCTAGON", "2X2", "VER-4X1", "CUSTOM SHAPE",
                                               "CUSTOM SHAPE", "CUSTOM SHAPE"}));
}

// The lines that follow the pattern type, and the cluster lines of types 1 and 2.
TEST_F(ReportFixture, PatternParameterAndClusterLines) {
    // Collects item lines as "label=value" from `first` to `last`, both included, passing over
    // blank lines and rules. A missing `first` gives an empty list, which then fails the
    // comparison.
    const auto itemsBetween = [](const std::vector<CReportDataPrinting>& rows, const std::string& first,
                                 const std::string& last) {
        std::vector<std::string> items;
        bool inside = false;
        for (const CReportDataPrinting& row : rows) {
            if (row.m_nKind != REPORT_ROW_ITEM) continue;
            // Set before the line is stored, so that the first line is part of the result.
            if (row.m_strCol[0] == first) inside = true;
            if (inside) items.push_back(row.m_strCol[0] + "=" + row.m_strCol[1]);
            // Tested after the line is stored, so that the last line is part of it too.
            if (row.m_strCol[0] == last) break;
        }
        return items;
    };
    // Values for all pattern types are set together; a case then shows that its type picks its own
    // parameters and leaves the others out.
    in.snap.m_nPatternAngle = 60;
    in.snap.m_nAngleInclination = 30;
    in.snap.m_nAngleToolRotation = 1;
    in.snap.m_nCircularCoverage = 1;
    in.snap.m_nCircularAngleDirection = 7;
    in.snap.m_nCircularSeedingFactor = 4;
    in.snap.m_nSpiralAngleDirection = 3;
    in.snap.m_fSpiralAngleFactor = 9.0f;  // the report takes the document's current factor instead
    in.fSpiralAngleFactor = 1.25f;
    in.snap.m_nRandom1Candidates = 11;
    in.snap.m_nRandom2Candidates = 22;
    in.snap.m_fStipple1Velocity = 2.5f;
    in.snap.m_fStipple1Damping = 0.5f;
    in.snap.m_fStipple1MinForce = 1.0f;
    in.snap.m_nStipple1Samples = 500;
    in.snap.m_nStipple1Iterations = 20;
    in.snap.m_nStipple1Seeding = 3;
    in.snap.m_nStipple2Samples = 800;
    in.snap.m_nStipple2Iterations = 9;
    in.snap.m_nStipple2RotationOffset = 15;
    in.snap.m_nStipple2Seeding = 4;
    in.snap.m_strClusterToolName = "CLUSTER 2X2 0";
    in.snap.m_nElimHitsA = 17;
    in.clusterTime = std::chrono::seconds(2);

    // A case may end its list early; the lines after its last one are not compared. Types 2 and 3
    // both run with cluster recognition on, and the cluster lines are expected for type 2 alone.
    const struct {
        int type;
        int cluster;
        int stipple2Rotation;
        std::vector<std::string> lines;  // from the pattern type line to the last before "Total tool hits"
    } cases[] = {
        {2, 1, 0,
         {"Perforated pattern type=60 Degree Pattern", "Inclination Pattern Angle=30 Degree Pattern",
          "Tool Rotation Style=Tools Rotate based on Inclination Angle Pattern ", "Mapping pattern=Proportional mode",
          "Data Range Classification=Selecting by Tool Color", "Tooling Mode=Laser Mode Tooling",
          "Region Distribution Time=0 second(s)", "Pattern Generation Time=0 second(s)",
          "Cluster Recognition Time=2 second(s)", "Cluster Recognition Mode=ON",
          "Cluster Tool Used=CLUSTER 2X2 0", "Total Tool hits elimination=17", "Total tool hits=0 times"}},
        {3, 1, 0,
         {"Perforated pattern type=Circular Pattern", "Perforating area type=Circular coverage",
          "Angle Direction=N/A", "Circular Seeding Factor=4 ", "Mapping pattern=Proportional mode",
          "Data Range Classification=Selecting by Tool Color", "Tooling Mode=Laser Mode Tooling",
          "Region Distribution Time=0 second(s)", "Pattern Generation Time=0 second(s)",
          "Total tool hits=0 times"}},
        {4, 0, 0,
         {"Perforated pattern type=Spiral Pattern", "Incremental angle factor (Spiral)=1.250 times",
          "Perforating area type=Rectangular coverage", "Angle Direction=Tangential Rotation"}},
        {5, 0, 0, {"Perforated pattern type=Random 1 Pattern", "Maximum Candidate Points=11"}},
        {6, 0, 0, {"Perforated pattern type=Random 2 Pattern", "Maximum Candidate Points=22"}},
        {7, 0, 0,
         {"Perforated pattern type=Random 2 Pattern", "Velocity Factor (1.0 - 10.0)=2.500000",
          "Damping Factor (0.1 - 1.0)=0.500000", "Min. Force factor (1.0 - 10.0)=1.000000",
          "Maximum Data Point (2 - 100000)=500", "Maximum Iteration Process=20",
          "Seeding Type=Importance Sampling Random"}},
        {8, 0, 0,
         {"Perforated pattern type=Random 2 Pattern", "Maximum Data Samples (10 - 50000)=800",
          "Maximum Iteration (2 - 100)=9", "Tool Rotation Type=Tool Rotation is OFF", "Seeding Type=Unknown - Err"}},
        {8, 0, 1,
         {"Perforated pattern type=Random 2 Pattern", "Maximum Data Samples (10 - 50000)=800",
          "Maximum Iteration (2 - 100)=9", "Tool Rotation Type=Tool Rotation is ON",
          "Tool Rotation Offset (0 - 90)=15", "Seeding Type=Unknown - Err"}},
        {0, 1, 0, {"Perforated pattern type=Random 2 Pattern", "Mapping pattern=Proportional mode"}},
    };
    for (const auto& c : cases) {
        in.snap.m_nPatternType = c.type;
        in.snap.m_bClusterRecognition = c.cluster;
        in.snap.m_bStipple2ToolRotation = c.stipple2Rotation;
        const std::vector<CReportDataPrinting> rows = Build();
        // The end label is cut from the case's last expected line at its '=', so a shorter or
        // longer list needs no separate end marker.
        const std::string last = c.lines.back().substr(0, c.lines.back().find('='));
        EXPECT_EQ(itemsBetween(rows, "Perforated pattern type", last), c.lines) << "type " << c.type;
    }
}

// The snapshot's material is looked up by its exact name; a missing one is
// reported and the first material stands in, for the text and the weight.
TEST_F(ReportFixture, MissingMaterial) {
    // Differs from the list's "Steel" in one letter's case, which is enough to miss it.
    in.snap.m_strMaterialName = "steel";
    // In place before Build, as the message comes while the report is being made.
    ScopedMessageRecorder messages;
    const std::vector<CReportDataPrinting> rows = Build();
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{"The Material is not in the database!\nThe first material "
                                                         "on the Material Database will be used!"});
    EXPECT_EQ(Value(rows, "Material type"), "Aluminium (density = 2.700 g/cc)");
    // 1000 x 1000 x 2 x 2.7 / 10^6: the substitute's density is used for the weight as well as for
    // the text.
    EXPECT_EQ(Value(rows, "Perforated sheet weight"), "(approximate) 5.400 Kg");
}

// Without any material there is nothing to stand in: no weight, no message.
TEST_F(ReportFixture, EmptyMaterialList) {
    // Empties the pointers of the inputs; the materials themselves stay owned by the fixture.
    in.materials.clear();
    const std::vector<CReportDataPrinting> rows = Build();
    EXPECT_EQ(Value(rows, "Material type"), "No material");
    EXPECT_EQ(Value(rows, "Perforated sheet weight"), "N/A");
}

// A sheet without area has no shares to show.
TEST_F(ReportFixture, SheetWithoutArea) {
    // A height of 0 makes the sheet area 0, the divisor of both shares, while the tool added below
    // still has an open area to divide.
    in.fSheetHeight = 0.0f;
    AddTool(CToolDatabase::toolSquare, "SQ4", 4.0f, 4.0f, 2, 1);
    const std::vector<CReportDataPrinting> rows = Build();
    EXPECT_EQ(Value(rows, "Sheet area"), "0.000 mm2 (0.000 m2)");
    EXPECT_EQ(Value(rows, "Percentages of total open area"), "N/A");
    EXPECT_EQ(ToolLines(rows).at(0).m_strCol[6], "N/A");
}

// The month counts from 0 and the year from 1900, as std::tm has them: 2 is March. The second date
// takes the last month, the highest index into the names, and two-digit parts.
TEST(ReportDateTest, NoLeadingZeros) {
    std::tm when{};
    when.tm_year = 2014 - 1900;
    when.tm_mon = 2;
    when.tm_mday = 3;
    when.tm_hour = 9;
    when.tm_min = 5;
    EXPECT_EQ(FormatReportDate(when), "3 March 2014 (9:5)");
    when.tm_mon = 11;
    when.tm_mday = 31;
    when.tm_hour = 23;
    when.tm_min = 59;
    EXPECT_EQ(FormatReportDate(when), "31 December 2014 (23:59)");
}

}  // namespace
