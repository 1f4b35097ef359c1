#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "support/TestSupport.h"
#include "tests/tooling/ToolingTestSupport.h"
#include "tooling/GroupRange.h"

namespace {

using Names = std::vector<std::string>;

// The template's group range: round tools of radius `minRadius` to `maxRadius`.
void RoundGroup(CTemplateDatabase& t, float minRadius, float maxRadius, int32_t count) {
    t.m_nGroupToolShape = CToolDatabase::toolRound;
    t.m_fGroupMinRadius = minRadius;
    t.m_fGroupMaxRadius = maxRadius;
    t.m_nGroupToolCount = count;
}

// Round tools of radii 2.0, 2.4, 3.5, 5.0 and 6.0 mm, and a square whose
// width lies in the radius range.
class GroupRangeTest : public ::testing::Test {
protected:
    GroupRangeTest() {
        for (const auto& [name, radius] : {std::pair{"R2.0", 2.0f}, {"R2.4", 2.4f}, {"R3.5", 3.5f}, {"R5.0", 5.0f},
                                           {"R6.0", 6.0f}})
            m_library.AddTool(RoundTool(name, radius));
        m_library.AddTool(SquareTool("S3", 3.0f));
    }

    Names Fill(int32_t systemUnit = 1) { return FillGroupRange(m_perf, m_library, systemUnit); }

    ToolLibrary m_library;
    CTaldorPerf m_perf;
};

TEST_F(GroupRangeTest, PicksTheNearestRemainingToolForEachTarget) {
    // Diameters 4 to 10, four tools: targets 2, 3, 4, 5; R6.0 lies outside.
    RoundGroup(m_perf.m_template, 2.0f, 5.0f, 4);
    m_perf.m_nSelectedToolIndex = 0;
    const Names picked = {"R2.0", "R3.5", "R5.0", "R2.4"};
    EXPECT_EQ(Fill(), picked);
    EXPECT_EQ(SelectedNames(m_perf), picked);
    EXPECT_EQ(m_perf.m_nSelectedToolIndex, -1);
    for (CToolDatabase* tool : SelectedTools(m_perf)) {
        EXPECT_NE(tool, m_library.FindTool(tool->GetToolName()));
        EXPECT_EQ(tool->GetGeoCount(), 1);
    }

    // Selected tools are no candidates: the same fill again adds nothing.
    EXPECT_EQ(Fill(), Names{});
    EXPECT_EQ(SelectedNames(m_perf), picked);
}

TEST_F(GroupRangeTest, CountsAndTies) {
    struct Case {
        const char* what;
        float minRadius, maxRadius;
        int32_t count;
        Names selectedBefore;
        Names added;
    };
    const Case cases[] = {
        {"fewer candidates than tools", 4.0f, 5.5f, 3, {}, {"R5.0"}},
        {"no candidate", 7.0f, 9.0f, 3, {}, {}},
        {"bounds included", 2.4f, 3.5f, 2, {}, {"R2.4", "R3.5"}},
        // Counts that only a template file can hold: one tool takes the smallest size.
        {"one tool", 3.4f, 6.0f, 1, {}, {"R3.5"}},
        {"no tool", 2.0f, 6.0f, 0, {}, {}},
        {"a count far beyond the library", 2.0f, 6.0f, 2000000000, {}, {"R2.0", "R2.4", "R3.5", "R5.0", "R6.0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CTaldorPerf perf;
        Select(perf, m_library, c.selectedBefore);
        RoundGroup(perf.m_template, c.minRadius, c.maxRadius, c.count);
        EXPECT_EQ(FillGroupRange(perf, m_library, 1), c.added);
    }
}

TEST_F(GroupRangeTest, OfEquallyNearToolsTheLaterInTheLibraryWins) {
    // Targets 1, 3 and 5: the tools of radius 2 and 4 lie 1 from the target 3.
    for (const Names& order : {Names{"R1", "R2", "R4"}, Names{"R1", "R4", "R2"}}) {
        ToolLibrary library;
        for (const std::string& name : order) library.AddTool(RoundTool(name, std::stof(name.substr(1))));
        CTaldorPerf perf;
        RoundGroup(perf.m_template, 1.0f, 5.0f, 3);
        EXPECT_EQ(FillGroupRange(perf, library, 1), (Names{"R1", order[2], order[1]}));
    }
}

TEST_F(GroupRangeTest, RectanglesGoByTheirDiagonal) {
    ToolLibrary library;
    for (const auto& [name, height] : {std::pair{"2x5", 5.0f}, {"2x1", 1.0f}, {"2x7", 7.0f}, {"2x3", 3.0f}})
        library.AddTool(RectangleTool(name, 2.0f, height));
    CTemplateDatabase& t = m_perf.m_template;
    t.m_nGroupToolShape = CToolDatabase::toolRectangle;
    t.m_fGroupMinWidth = t.m_fGroupMaxWidth = 2.0f;
    t.m_fGroupMinHeight = 1.0f;
    t.m_fGroupMaxHeight = 5.0f;
    t.m_nGroupToolCount = 3;
    // Targets sqrt(5), about 3.81 and sqrt(29); 2x7 lies outside.
    EXPECT_EQ(FillGroupRange(m_perf, library, 1), (Names{"2x1", "2x3", "2x5"}));
    EXPECT_FLOAT_EQ(GroupSizeKey(CToolDatabase::toolRectangle, 1.0f, 3.0f, 4.0f), 5.0f);
    EXPECT_FLOAT_EQ(GroupSizeKey(CToolDatabase::toolDiamond, 1.0f, 3.0f, 4.0f), 3.0f);
    EXPECT_FLOAT_EQ(GroupSizeKey(CToolDatabase::toolOctagon, 1.0f, 3.0f, 4.0f), 1.0f);
}

// The range and the targets are in the document's unit; the selection takes
// each tool as the library holds it, in the unit its flag names.
TEST_F(GroupRangeTest, CandidatesAreMeasuredInTheDocumentsUnitAndSelectedInTheirOwn) {
    ToolLibrary library;
    library.AddTool(RoundTool("MM 25.4", 25.4f));
    library.AddTool(RoundTool("INCH 0.8", 0.8f, 0));
    library.AddTool(RoundTool("MM 2", 2.0f));
    RoundGroup(m_perf.m_template, 0.5f, 1.5f, 2);
    EXPECT_EQ(FillGroupRange(m_perf, library, 0), (Names{"INCH 0.8", "MM 25.4"}));
    const std::vector<CToolDatabase*> added = SelectedTools(m_perf);
    EXPECT_FLOAT_EQ(added[0]->GetRadius(), 0.8f);
    EXPECT_EQ(added[0]->GetMetric(), 0);
    EXPECT_FLOAT_EQ(added[1]->GetRadius(), 25.4f);
    EXPECT_EQ(added[1]->GetMetric(), 1);
    EXPECT_FLOAT_EQ(library.FindTool("MM 25.4")->GetRadius(), 25.4f);

    // And the other way: an inch tool in a millimetre document.
    CTaldorPerf metric;
    RoundGroup(metric.m_template, 19.0f, 21.0f, 2);
    EXPECT_EQ(FillGroupRange(metric, library, 1), (Names{"INCH 0.8"}));
    EXPECT_FLOAT_EQ(SelectedTools(metric)[0]->GetRadius(), 0.8f);
    EXPECT_EQ(SelectedTools(metric)[0]->GetMetric(), 0);
}

}  // namespace

namespace {

// The range of `shape` with these bounds (radii for the round shapes), in the document's unit.
CTemplateDatabase Range(int32_t shape, float minimum, float maximum, float minHeight = 0.0f, float maxHeight = 0.0f) {
    CTemplateDatabase t;
    t.m_nGroupToolShape = shape;
    t.m_fGroupMinRadius = t.m_fGroupMinWidth = minimum;
    t.m_fGroupMaxRadius = t.m_fGroupMaxWidth = maximum;
    t.m_fGroupMinHeight = minHeight;
    t.m_fGroupMaxHeight = maxHeight;
    t.m_nGroupToolCount = 3;
    return t;
}

}  // namespace

// A range that adds no tool is told with the range and the library's tools of
// the shape nearest to it, in the document's unit; one that adds any says
// nothing.
TEST_F(GroupRangeTest, ARangeThatAddsNoToolIsToldWithTheNearestSizes) {
    const char* const nothing = ": no tool is added.";
    m_library.AddTool(RoundTool("INCH 0.8", 0.8f, 0));  // 40.64 mm across
    m_library.AddTool(RectangleTool("2x5", 2.0f, 5.0f));
    m_library.AddTool(RectangleTool("2x1", 2.0f, 1.0f));
    const int32_t round = CToolDatabase::toolRound, square = CToolDatabase::toolSquare,
                  rectangle = CToolDatabase::toolRectangle;
    const struct {
        const char* what;
        CTemplateDatabase range;
        Names selected;
        std::string message;
    } cases[] = {
        {"between two sizes", Range(round, 2.6f, 3.0f), {},
         std::string("The tool library has no round tool of diameter 5.2 to 6 mm") + nothing +
             "\nThe library's nearest round tools: diameter 4.8 mm and diameter 7 mm."},
        {"nearest above only, in another unit", Range(round, 12.0f, 15.0f), {},
         std::string("The tool library has no round tool of diameter 24 to 30 mm") + nothing +
             "\nThe library's nearest round tools: diameter 12 mm and diameter 40.64 mm (1.6 in)."},
        {"below the smallest", Range(round, 0.5f, 1.0f), {},
         std::string("The tool library has no round tool of diameter 1 to 2 mm") + nothing +
             "\nThe library's nearest round tools: diameter 4 mm."},
        {"widths", Range(square, 4.0f, 5.0f), {},
         std::string("The tool library has no square tool of width 4 to 5 mm") + nothing +
             "\nThe library's nearest square tools: width 3 mm."},
        {"widths and heights", Range(rectangle, 3.0f, 4.0f, 1.0f, 5.0f), {},
         std::string("The tool library has no rectangle tool of width 3 to 4 mm and height 1 to 5 mm") + nothing +
             "\nThe library's nearest rectangle tools: width x height 2 x 1 mm and width x height 2 x 5 mm."},
        {"no tool of the shape", Range(CToolDatabase::toolOctagon, 1.0f, 2.0f), {},
         std::string("The tool library has no octagon tool") + nothing},
        {"all selected already", Range(round, 2.0f, 2.4f), {"R2.4", "R2.0"},
         std::string("Every round tool of diameter 4 to 4.8 mm in the tool library is selected already") + nothing},
        {"fewer than asked", Range(round, 4.0f, 5.5f), {}, ""},
        {"one left", Range(round, 2.0f, 2.4f), {"R2.4"}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CTaldorPerf perf;
        Select(perf, m_library, c.selected);
        EXPECT_EQ(NoGroupToolMessage(perf, c.range, m_library, 1), c.message);
        perf.m_template = c.range;
        EXPECT_EQ(FillGroupRange(perf, m_library, 1).empty(), !c.message.empty());
    }
}

// In an inch document the range and the sizes are in inches, the millimetre
// tools' own sizes beside them: round tools of 6, 10 and 12 mm against
// diameters of 0.04 to 0.2 in.
TEST(GroupRangeMessage, InchesWithMillimetreTools) {
    ToolLibrary library;
    for (const auto& [name, radius] : {std::pair{"ROUND R3.00", 3.0f}, {"ROUND R5.00", 5.0f}, {"ROUND R6.00", 6.0f}})
        library.AddTool(RoundTool(name, radius));
    CTaldorPerf perf;
    EXPECT_EQ(NoGroupToolMessage(perf, Range(CToolDatabase::toolRound, 0.02f, 0.1f), library, 0),
              "The tool library has no round tool of diameter 0.04 to 0.2 in: no tool is added.\n"
              "The library's nearest round tools: diameter 0.23622 in (6 mm).");
    EXPECT_EQ(NoGroupToolMessage(perf, Range(CToolDatabase::toolRound, 0.2f, 0.22f), library, 0),
              "The tool library has no round tool of diameter 0.4 to 0.44 in: no tool is added.\n"
              "The library's nearest round tools: diameter 0.393701 in (10 mm) and diameter 0.472441 in (12 mm).");
    EXPECT_EQ(NoGroupToolMessage(perf, Range(CToolDatabase::toolRound, 0.1f, 0.2f), library, 0), "");
}
