/*
 * Pins down which cell texts the tool and material rules accept, which messages a refusal gives
 * and which number results. CheckToolCell turns column, shape and text into a verdict, comparing
 * with the row's other sizes when a tool is given; StoreToolCell then writes an accepted verdict
 * into a tool. The case table only checks verdicts, each against a newly built row tool, while the
 * single tests cover storing, name clashes and material numbers. The closing tests join the two
 * ends: sampled numbers that a cell accepts, and tools built by the new-tool helpers, must also
 * pass value_rules::ToolAccepted.
 */
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "datafiles/MaterialLibrary.h"
#include "datafiles/ToolLibrary.h"
#include "library/MaterialCellRules.h"
#include "library/NewToolDefaults.h"
#include "library/ToolCellRules.h"
#include "records/ToolDatabase.h"
#include "records/ValueRules.h"

namespace {

using C = ToolColumn;
using Messages = std::vector<std::string>;

// Texts that are no plain number give this message, such as "1,5", "-5", "1.2.3" or a lone point.
// An empty width does not: it is treated as zero and gets the zero message.
const char* const kW = "Please enter numerical value for Tool Width(W)!";
const char* const kH = "Please enter numerical value for Tool Height(H)!";
// Unlike width and height, an empty offset is refused with this message, as is a lone minus sign.
// A minus anywhere but in front has a message of its own.
const char* const kO = "Please enter numerical value for Tool Offset(O)!";
// Covers both a minus sign and an empty cell; a plain 0 is a valid angle.
const char* const kA = "Please enter numerical value only for Rotation angle (A) and the value cannot be minus !";
const char* const kCC = "Please enter numerical value for Cluster Center Radius(CC)!";
const char* const kD = "Please enter numerical value for Tool Diameter(D)!";
// Given for characters other than digits, so "1.5" and "-1" end here, while an empty cell counts
// as station zero.
const char* const kStation = "Please enter numerical value for Tool station number!";
// A cluster diameter can break the width and the height rule at once. With W 4 and H 6, 6.5 yields
// both messages for shapes 10 and 16, width first; shape 17 reports only the width and shape 18
// only the height.
const char* const kDHalfW = "The Cluster's Tool Diameter(D) cannot be bigger than half of its Cluster tool's Width(W)";
const char* const kDHalfH = "The Cluster's Tool Diameter(D) cannot be bigger than half of its Cluster tool's Height(H)";

// One row of the table: a text typed into a column of a tool of the given shape, and what must
// come of it. A refused case leaves value at its default, which the test then never reads.
struct Case {
    ToolColumn column;
    int32_t shape;
    std::string text;
    Messages messages;  // empty: accepted
    float value = 0;    // accepted number (the station's too)
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Case.
// It makes a failing parameter readable by showing its shape, column and text.
void PrintTo(const Case& c, std::ostream* os) {
    *os << "shape " << c.shape << " column " << static_cast<int>(c.column) << " \"" << c.text << "\"";
}

// The row tool: R 1 (D 2), W 4, H 6, the sizes the shape rules compare with.
// Not every shape may have them (a horizontal obround narrower than it is
// high crosses itself): it is built without the warnings of its outline.
std::unique_ptr<CToolDatabase> RowTool(int32_t shape) {
    // A named object, so that it lives until the return statement below has built the tool; a
    // temporary would be gone before the constructor ran.
    const QuietNestingWarnings quiet;
    return std::make_unique<CToolDatabase>(shape, 100, "ROW", 0u, 1.0f, 4.0f, 6.0f, 1.0, 0.0f, 0.75f, 1);
}

// Holds no state; each case builds its own tool, so cases cannot affect one another.
class ToolCellRulesTest : public ::testing::TestWithParam<Case> {};

TEST_P(ToolCellRulesTest, AcceptsOrRefusesWithTheMessages) {
    const Case& c = GetParam();
    const auto tool = RowTool(c.shape);
    // The shape is passed separately from the tool, and both come from the same case, so the rule
    // chosen and the sizes compared belong together.
    const ToolCellVerdict verdict = CheckToolCell(c.column, c.shape, c.text, tool.get());
    // Compares the whole list, so an extra message, a missing one or another order fails too.
    EXPECT_EQ(verdict.messages, c.messages);
    // A refused verdict is judged by its messages alone; its number is not looked at.
    if (!c.messages.empty()) return;
    // Stations come back in their own integer member. The cast loses nothing, since the largest
    // accepted station, 99999, fits a float exactly.
    EXPECT_FLOAT_EQ(c.column == C::station ? static_cast<float>(verdict.station) : verdict.value, c.value);
}

// Cases sit on either side of each limit. Upper bounds are exclusive: 149.9 passes as a width and
// 150 does not. Limits taken from the row tool are inclusive: for shape 4 a width of 6 equals H
// and passes, while 5.9 is refused; shape 5 turns that round, so 6.1 is refused. Clusters compare
// with 2R = 2, so shape 10 takes 2 but not 1.9. The rule depends on the shape: 15 and 18 accept a
// width of 1, and 16 accepts a height of 1.
INSTANTIATE_TEST_SUITE_P(
    EveryColumn, ToolCellRulesTest,
    ::testing::Values(
        // W: characters, bounds, obround and cluster rules (W 4, H 6, 2R 2).
        Case{C::width, 3, "149.9", {}, 149.9f}, Case{C::width, 3, "150", {"The Tool Width(W) cannot exceed 150!"}},
        Case{C::width, 3, "0", {"The Tool Width(W) cannot be zero or negative!"}},
        Case{C::width, 3, "", {"The Tool Width(W) cannot be zero or negative!"}},
        Case{C::width, 3, "1,5", {kW}}, Case{C::width, 3, "-5", {kW}}, Case{C::width, 3, "1.2.3", {kW}},
        Case{C::width, 3, ".", {kW}},
        Case{C::width, 4, "6", {}, 6}, Case{C::width, 4, "5.9", {"The Tool Width(W) cannot be smaller than its Height(H)"}},
        Case{C::width, 5, "6", {}, 6}, Case{C::width, 5, "6.1", {"The Tool Width(W) cannot be larger than its Height(H)"}},
        Case{C::width, 10, "2", {}, 2},
        Case{C::width, 10, "1.9", {"The Tool Width(W) cannot be smaller than its Cluster tool's diameter(2R)"}},
        Case{C::width, 17, "1.9", {"The Tool Width(W) cannot be smaller than its Cluster tool's diameter(2R)"}},
        Case{C::width, 15, "1", {}, 1}, Case{C::width, 18, "1", {}, 1},
        // H.
        Case{C::height, 3, "", {"The Tool Height(H) cannot be zero"}},
        Case{C::height, 3, "150", {"The Tool Height(H) cannot exceed 150!"}}, Case{C::height, 3, "a", {kH}},
        Case{C::height, 4, "4", {}, 4}, Case{C::height, 4, "4.1", {"The Tool Height(H) cannot be larger than its Width(W)"}},
        Case{C::height, 5, "3.9", {"The Tool Height(H) cannot be smaller than its Width(W)"}},
        Case{C::height, 14, "1.9", {"The Tool Height(H) cannot be smaller than its Cluster tool's diameter(2R)"}},
        Case{C::height, 18, "1.9", {"The Tool Height(H) cannot be smaller than its Cluster tool's diameter(2R)"}},
        Case{C::height, 16, "1", {}, 1},
        // O: a minus sign in front only.
        Case{C::offset, 15, "-5", {}, -5}, Case{C::offset, 15, "-149.9", {}, -149.9f},
        Case{C::offset, 15, "5-", {"Minus sign should be at first to define negative offset!"}},
        Case{C::offset, 15, "-150", {"The Tool Offset(O) cannot be less than -150!"}},
        Case{C::offset, 15, "150", {"The Tool Offset(O) cannot exceed 150!"}}, Case{C::offset, 15, "", {kO}},
        Case{C::offset, 15, "-", {kO}}, Case{C::offset, 15, "1.2.3", {kO}}, Case{C::offset, 15, "1e3", {kO}},
        // A.
        Case{C::angle, 2, "0", {}, 0}, Case{C::angle, 2, "359.5", {}, 359.5f},
        Case{C::angle, 2, "360", {"The Tool Rotation cannot exceed 360 degree!"}}, Case{C::angle, 2, "-5", {kA}},
        Case{C::angle, 2, "", {kA}},
        // CC.
        Case{C::clusterCenter, 10, "0", {}, 0}, Case{C::clusterCenter, 10, "74.9", {}, 74.9f},
        Case{C::clusterCenter, 10, "75", {"The Cluster Center Radius(CC) cannot exceed 75!"}},
        Case{C::clusterCenter, 10, "", {kCC}}, Case{C::clusterCenter, 10, "x", {kCC}},
        // D: its bounds, and against the cluster's W 4 and H 6.
        Case{C::diameter, 1, "149.9", {}, 149.9f}, Case{C::diameter, 1, "150", {"The Tool Diameter (D) cannot exceed 150!"}},
        Case{C::diameter, 1, "0", {"The Tool Diameter (D) cannot be zero"}},
        Case{C::diameter, 1, "", {"The Tool Diameter (D) cannot be zero"}}, Case{C::diameter, 1, "-2", {kD}},
        Case{C::diameter, 10, "4", {}, 4}, Case{C::diameter, 10, "4.1", {kDHalfW}},
        Case{C::diameter, 10, "6.5", {kDHalfW, kDHalfH}}, Case{C::diameter, 16, "6.5", {kDHalfW, kDHalfH}},
        Case{C::diameter, 17, "6.5", {kDHalfW}}, Case{C::diameter, 18, "6.5", {kDHalfH}},
        Case{C::diameter, 18, "5", {}, 5},
        // Station: digits only, 1 to five digits.
        Case{C::station, 1, "0012", {}, 12}, Case{C::station, 1, "99999", {}, 99999},
        Case{C::station, 1, "0", {"Tool Station number cannot be zero"}},
        Case{C::station, 1, "", {"Tool Station number cannot be zero"}},
        Case{C::station, 1, "100000", {"Tool station number cannot exceed 5 digits!"}},
        Case{C::station, 1, "99999999999999999999", {"Tool station number cannot exceed 5 digits!"}},
        Case{C::station, 1, "1.5", {kStation}}, Case{C::station, 1, "-1", {kStation}}));

// With a row tool, width 1 on shape 10 would fall below 2R = 2 and be refused. Without one that
// comparison is skipped, yet the column's own limit of 150 still applies.
TEST(ToolCellRules, ShapeRulesNeedARowTool) {
    EXPECT_TRUE(CheckToolCell(C::width, 10, "1", nullptr).Accepted());
    EXPECT_EQ(CheckToolCell(C::width, 10, "150", nullptr).messages,
              Messages{"The Tool Width(W) cannot exceed 150!"});
}

// Each check sees the tool as the earlier stores left it. Leading zeros vanish from the station,
// so "0012" becomes 12.
TEST(ToolCellRules, AcceptedNumbersAreStoredAsTyped) {
    auto tool = RowTool(10);
    StoreToolCell(C::diameter, CheckToolCell(C::diameter, 10, "3", tool.get()), *tool);
    StoreToolCell(C::station, CheckToolCell(C::station, 10, "0012", tool.get()), *tool);
    StoreToolCell(C::offset, CheckToolCell(C::offset, 10, "-2.5", tool.get()), *tool);
    // The cell shows a diameter but the tool keeps a radius: 3 is halved to 1.5 on storing, and
    // ToolCellNumber doubles it again for display.
    EXPECT_FLOAT_EQ(tool->GetRadius(), 1.5f);
    EXPECT_FLOAT_EQ(ToolCellNumber(C::diameter, *tool), 3.0f);
    EXPECT_EQ(tool->GetStation(), 12);
    EXPECT_FLOAT_EQ(tool->GetOffset(), -2.5f);
    EXPECT_FLOAT_EQ(tool->GetWidth(), 4.0f);  // nothing else changes
}

// The two tools have different shapes, 1 and 19, yet PLATE is still taken for ROW. Only an exact
// match clashes: another case or a trailing space makes a different name, and an empty name passes
// this check.
TEST(ToolCellRules, NamesAreUniqueOverEveryShapeExactly) {
    ToolLibrary library;
    library.AddTool(RowTool(1));
    library.AddTool(std::make_unique<CToolDatabase>(19, 1901, "PLATE", 0u, 6.0f, 1.0f, 1.0f, 0.0, 0.0f, 0.75f, 1));
    // Names the tool being edited, so that its own name is not reported as a clash. The pointer
    // stays in use after another tool is added below, so adding must leave existing tools where
    // they are.
    const CToolDatabase* row = library.FindTool("ROW");
    EXPECT_EQ(CheckToolName(library, row, "ROW"), "");
    EXPECT_EQ(CheckToolName(library, row, "plate"), "");
    EXPECT_EQ(CheckToolName(library, row, "PLATE "), "");
    EXPECT_EQ(CheckToolName(library, row, ""), "");
    EXPECT_EQ(CheckToolName(library, row, "PLATE"),
              "<< PLATE >> has been used for other tool name!\nPlease select other name.");

    // A long name is quoted by its first 80 characters.
    const std::string longName(40000, 'N');
    library.AddTool(std::make_unique<CToolDatabase>(1, 1, longName, 0u, 6.0f, 1.0f, 1.0f, 0.0, 0.0f, 0.75f, 1));
    EXPECT_EQ(CheckToolName(library, row, longName),
              "<< " + std::string(80, 'N') + "\u2026 >> has been used for other tool name!\nPlease select other name.");
}

// The name rules match those for tools: a row's own name and a different case pass, an exact match
// with another material does not.
TEST(MaterialCellRules, NamesAndNumbers) {
    MaterialLibrary materials;
    materials.BuildDefaultMaterialList();
    auto pos = materials.GetMaterialHeadPosition();
    const CMaterialDatabase* mild = materials.GetNextMaterial(pos);
    EXPECT_EQ(CheckMaterialName(materials, mild, "Mild Steel"), "");
    EXPECT_EQ(CheckMaterialName(materials, mild, "COPPER"), "");
    EXPECT_EQ(CheckMaterialName(materials, mild, "Copper"),
              "<< Copper >> has been used for other Material name!\nPlease select other name.");
    const std::string longName(40000, 'M');
    materials.AddMaterial(std::make_unique<CMaterialDatabase>(longName, 0u, 1.0f, 1.0f));
    EXPECT_EQ(CheckMaterialName(materials, mild, longName),
              "<< " + std::string(80, 'M') + "\u2026 >> has been used for other Material name!\nPlease select other name.");

    // Digits and points read as far as they make a number, as atof reads them.
    const std::pair<const char*, float> read[] = {
        {"", 0.0f},    {"7.85", 7.85f}, {"12.", 12.0f}, {"1.2.3", 1.2f},  {".", 0.0f},
        {"..5", 0.0f}, {".5", 0.5f},    {"3..", 3.0f},  {"007", 7.0f},
    };
    // The comparison is exact, and an empty result equals no number, so a refusal fails here too.
    // In "1.2.3" the second point ends the number at 1.2, and "..5" ends before any digit and
    // gives 0.
    for (const auto& [text, number] : read)
        EXPECT_EQ(ReadMaterialNumber(text, value_rules::kMaterialDensity), number) << text;
    // Forty nines come to almost 1e40, beyond the largest float of about 3.4e38, so the text is
    // refused although it is all digits.
    const std::string beyondAFloat(40, '9');
    // A character other than a digit or point refuses the whole text, even behind the part that
    // would be read: "1.2.3" gives 1.2, but "1.2.3x" gives nothing.
    for (const std::string refused : {"-5", "2,5", "1e3", " 2", "1.2.3x", beyondAFloat.c_str()})
        EXPECT_EQ(ReadMaterialNumber(refused, value_rules::kMaterialTensile), std::nullopt) << refused;
}

}  // namespace

namespace {

// The grid's ranges lie within what the readers take: a number any cell
// stores reads back from the file.
TEST(ToolCellRules, WhatTheCellsTakeReadingTakes) {
    // Mostly pairs around the cell limits, such as 74.99 and 75 or 99999 and 100000, plus very
    // small, negative and very large numbers. Every text is tried in every column.
    const std::vector<std::string> texts = {"0",      "0.00001", "0.5",    "74.99", "75",       "149.99",
                                            "150",    "359.99",  "360",    "-5",    "-149.99",  "99999",
                                            "100000", "1",       "15000000"};
    for (ToolColumn column : {C::diameter, C::width, C::height, C::offset, C::angle, C::clusterCenter, C::station})
        for (const std::string& text : texts) {
            SCOPED_TRACE(std::to_string(static_cast<int>(column)) + " " + text);
            // No row tool is passed, so only the column's own limits decide and the widest range
            // the cell can take is tested.
            const ToolCellVerdict verdict = CheckToolCell(column, CToolDatabase::toolCustom, text, nullptr);
            // A refused text never reaches a tool, so it has nothing to prove. The test runs one
            // way only: the file rules may accept more than the cells do.
            if (!verdict.Accepted()) continue;
            // Built anew for each text, so the stored column is the only difference from the
            // starting tool and a failure points to that column.
            CToolDatabase tool(CToolDatabase::toolRound, 7, "T", 0u, 3.0f, 1.0f, 1.0f, 0.0, 0.0f, 0.75f, 1);
            StoreToolCell(column, verdict, tool);
            EXPECT_TRUE(value_rules::ToolAccepted(tool));
        }
}

// What the editor makes of a new tool, in either unit, is what the file takes.
TEST(ToolCellRules, NewToolsPassTheStoredRules) {
    // Runs through the whole range of type numbers for both unit values, so a type added inside
    // that range is covered without changing the test.
    for (int32_t unit : {1, 0})
        for (int32_t type = CToolDatabase::toolRound; type <= CToolDatabase::toolClusterVer4x1; ++type) {
            const auto tool = MakeNewTool(type, unit, "NEW");
            // Stops the test before the tool is dereferenced below.
            ASSERT_NE(tool, nullptr);
            EXPECT_TRUE(value_rules::ToolAccepted(*tool)) << type << " unit " << unit;
        }
    // Custom tools come from their own maker, so they are checked apart from the loop, once with
    // the editor's cluster centre and once with the import's.
    for (float clusterCenter : {kEditorCustomClusterCenter, kImportCustomClusterCenter})
        EXPECT_TRUE(value_rules::ToolAccepted(*MakeCustomTool("CUSTOM", clusterCenter)));
}

}  // namespace
