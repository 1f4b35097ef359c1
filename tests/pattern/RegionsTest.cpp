/*
 * Runs the engine's region calculation on small sets of working tools and compares the grey ranges
 * it lays, the shares behind them and the resulting tool order with exact integers. Bounds are
 * hundredths of a grey value, so the scale runs from 0 to 25500. Most cases go through one table:
 * a row fills the template and the tool list, the calculation runs, and the engine's arrays are
 * read back. The single tests after it cover what a row can't express, such as ties, record
 * identity, maxima and a second run on the same engine.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "GeneratorTestSupport.h"
#include "PatternTestSupport.h"
#include "support/TestSupport.h"

namespace {

struct ToolSpec {
    char shape;  // 'o' round (size = diameter), 's' square (size = side), 'c' custom without elements
    float size;
};

struct Range {
    uint32_t lower;
    uint32_t upper;
    // GoogleTest needs this equality to compare whole vectors of ranges.
    bool operator==(const Range&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Range;
// without it a failure would show raw bytes instead of the bounds.
void PrintTo(const Range& r, std::ostream* os) { *os << "[" << r.lower << ", " << r.upper << "]"; }

struct RegionCase {
    const char* what;
    // 1 gives equal ranges; 2, 4 and 5 go by diameter; 3, 6 and 7 go by area; 8 lays none. The
    // rows with 0 and 9 expect the result of 7.
    int classification;
    int toolOrder;
    // With several tools the blank range takes half this percentage of the scale: 20 gives 25500 *
    // 20 / 200 = 2550 values, and the tools divide the other 22950. A single tool instead has its
    // boundary lowered from 12700, to 11112 at 50 and 9525 at 100.
    float nonPunchPercent;
    std::vector<ToolSpec> tools;    // named A, B, C .. in this order
    std::vector<Range> ranges;      // tool ranges, then the blank range if any
    std::vector<uint32_t> diameterShares;
    std::vector<uint32_t> areaShares;
    std::string orderAfter;         // working-list names after the calculation
};

// Names restart at A on each call, so a joined name string shows directly how the calculation
// moved the tools.
void AddTools(CTaldorPerf& engine, const std::vector<ToolSpec>& tools) {
    char name = 'A';
    for (const ToolSpec& t : tools) {
        const std::string n(1, name++);
        if (t.shape == 'o') engine.AddWorkingTool(RoundToolOf(t.size, n));
        else if (t.shape == 's') engine.AddWorkingTool(SquareToolOf(t.size, n));
        else engine.AddWorkingTool(EmptyCustomTool(n));
    }
}

// The lower bounds set the count, so surplus upper bounds would go unnoticed here; the table test
// compares the two sizes itself for that reason.
std::vector<Range> RangesOf(const CTaldorPerf& engine) {
    std::vector<Range> ranges;
    for (size_t i = 0; i < engine.m_arrRangeLower.size(); ++i)
        ranges.push_back({engine.m_arrRangeLower[i], engine.m_arrRangeUpper[i]});
    return ranges;
}

std::string Joined(const std::vector<std::string>& names) {
    std::string s;
    for (const std::string& n : names) s += n;
    return s;
}

// Holds no state: each row builds its own engine, so rows can't influence one another.
class RegionTable : public testing::TestWithParam<RegionCase> {};

TEST_P(RegionTable, LaysTheRangesExactly) {
    const RegionCase& c = GetParam();
    CTaldorPerf engine;
    engine.m_template.m_nDataRangeType = c.classification;
    engine.m_template.m_nToolOrder = c.toolOrder;
    engine.m_template.m_fNonPunchPercent = c.nonPunchPercent;
    AddTools(engine, c.tools);

    ASSERT_TRUE(engine.CalculateRegions());
    EXPECT_EQ(RangesOf(engine), c.ranges);
    EXPECT_EQ(engine.m_arrRangeUpper.size(), engine.m_arrRangeLower.size());
    EXPECT_EQ(engine.m_arrDiameterShare, c.diameterShares);
    EXPECT_EQ(engine.m_arrAreaShare, c.areaShares);
    EXPECT_EQ(Joined(WorkingToolNames(engine)), c.orderAfter);
}

// Neither ascending nor descending, so both diameter sorts visibly change the order: BCA and ACB.
const std::vector<ToolSpec> kRound10_5_8 = {{'o', 10}, {'o', 5}, {'o', 8}};
const std::vector<ToolSpec> kSquares2_3_4 = {{'s', 2}, {'s', 3}, {'s', 4}};  // areas 4, 9, 16
// A share array has one entry per range, the blank one included. The measure that isn't in use is
// filled with zeros, not left empty.
const std::vector<uint32_t> kZero3 = {0, 0, 0};
const std::vector<uint32_t> kZero4 = {0, 0, 0, 0};
// Squares by area descending (16, 9, 4).
const std::vector<Range> kSquaresDescending = {{11432, 25500}, {3518, 11431}, {0, 3517}};
// Each share is the tool's part of the total area, truncated: 25500 * 16 / 29 = 14068.97 gives
// 14068. The first range then starts at 25500 - 14068 = 11432.
const std::vector<uint32_t> kSquaresDescendingShares = {14068, 7913, 3517};

// Normal order lays ranges from the top of the scale downwards with the blank range above them;
// reverse works upwards with the blank range at the bottom. With several tools each range starts
// one value beyond its neighbour, while a single tool's two ranges share their boundary value.
INSTANTIATE_TEST_SUITE_P(
    Regions, RegionTable,
    testing::Values(
        RegionCase{"one tool, P 0, normal", 1, 0, 0, {{'o', 10}}, {{0, 12700}, {12700, 25500}}, {}, {}, "A"},
        RegionCase{"one tool, P 0, reverse", 1, 1, 0, {{'o', 10}}, {{12700, 25500}, {0, 12700}}, {}, {}, "A"},
        RegionCase{"one tool, P 50", 1, 0, 50, {{'o', 10}}, {{0, 11112}, {11112, 25500}}, {}, {}, "A"},
        RegionCase{"one tool, P 100", 2, 0, 100, {{'o', 10}}, {{0, 9525}, {9525, 25500}}, {}, {}, "A"},
        RegionCase{"equal, P 0, normal", 1, 0, 0, kRound10_5_8,
                   {{17000, 25500}, {8500, 16999}, {0, 8499}}, kZero3, kZero3, "ABC"},
        RegionCase{"equal, P 0, reverse", 1, 1, 0, kRound10_5_8,
                   {{0, 8500}, {8501, 17000}, {17001, 25500}}, kZero3, kZero3, "ABC"},
        RegionCase{"equal, tool order 2 is reverse", 1, 2, 0, kRound10_5_8,
                   {{0, 8500}, {8501, 17000}, {17001, 25500}}, kZero3, kZero3, "ABC"},
        RegionCase{"equal, P 20, normal", 1, 0, 20, kRound10_5_8,
                   {{15300, 22950}, {7650, 15299}, {0, 7649}, {22951, 25500}}, kZero4, kZero4, "ABC"},
        RegionCase{"equal, P 20, reverse", 1, 1, 20, kRound10_5_8,
                   {{2550, 10200}, {10201, 17850}, {17851, 25500}, {0, 2549}}, kZero4, kZero4, "ABC"},
        RegionCase{"equal, P 100, normal", 1, 0, 100, kRound10_5_8,
                   {{8500, 12750}, {4250, 8499}, {0, 4249}, {12751, 25500}}, kZero4, kZero4, "ABC"},
        RegionCase{"by diameter, P 0", 2, 0, 0, kRound10_5_8,
                   {{14414, 25500}, {8870, 14413}, {0, 8869}}, {11086, 5543, 8869}, kZero3, "ABC"},
        RegionCase{"diameter ascending", 4, 0, 0, kRound10_5_8,
                   {{19957, 25500}, {11087, 19956}, {0, 11086}}, {5543, 8869, 11086}, kZero3, "BCA"},
        RegionCase{"diameter descending", 5, 0, 0, kRound10_5_8,
                   {{14414, 25500}, {5544, 14413}, {0, 5543}}, {11086, 8869, 5543}, kZero3, "ACB"},
        RegionCase{"by diameter, P 20: the last range stops at 1", 2, 0, 20, {{'o', 6}, {'o', 6}},
                   {{11476, 22950}, {1, 11475}, {22951, 25500}}, {11474, 11474, 0}, {0, 0, 0}, "AB"},
        RegionCase{"by diameter, P 20, reverse: the last range stops at 25499", 2, 1, 20,
                   {{'o', 6}, {'o', 6}}, {{2550, 14024}, {14025, 25499}, {0, 2549}},
                   {11474, 11474, 0}, {0, 0, 0}, "AB"},
        RegionCase{"by area", 3, 0, 0, kSquares2_3_4,
                   {{21983, 25500}, {14069, 21982}, {0, 14068}}, kZero3, {3517, 7913, 14068}, "ABC"},
        RegionCase{"area ascending keeps an ascending list", 6, 0, 0, kSquares2_3_4,
                   {{21983, 25500}, {14069, 21982}, {0, 14068}}, kZero3, {3517, 7913, 14068}, "ABC"},
        RegionCase{"area descending", 7, 0, 0, kSquares2_3_4, kSquaresDescending, kZero3,
                   kSquaresDescendingShares, "CBA"},
        RegionCase{"classification 0 is 7", 0, 0, 0, kSquares2_3_4, kSquaresDescending, kZero3,
                   kSquaresDescendingShares, "CBA"},
        RegionCase{"classification 9 is 7", 9, 0, 0, kSquares2_3_4, kSquaresDescending, kZero3,
                   kSquaresDescendingShares, "CBA"},
        RegionCase{"measure sum 0: single values, then the rest", 2, 0, 0,
                   {{'c', 0}, {'c', 0}, {'c', 0}}, {{25500, 25500}, {25499, 25499}, {0, 25498}},
                   kZero3, kZero3, "ABC"},
        RegionCase{"no tools, no blank", 2, 0, 0, {}, {}, {}, {}, ""},
        RegionCase{"colour classification lays no ranges", 8, 0, 50, kRound10_5_8, {}, {}, {}, "ABC"}));

// A and C tie at diameter 5, and A must stay ahead of C whether the sort is ascending (ACB) or
// descending (BAC).
TEST(Regions, EqualSizesKeepTheirOrderAndShares) {
    for (int classification : {4, 5}) {
        CTaldorPerf engine;
        engine.m_template.m_nDataRangeType = classification;
        AddTools(engine, {{'o', 5}, {'o', 8}, {'o', 5}});
        ASSERT_TRUE(engine.CalculateRegions());
        EXPECT_EQ(Joined(WorkingToolNames(engine)), classification == 4 ? "ACB" : "BAC");
    }
    // Classification 2 doesn't sort, so indices 0 and 2 are still the two tools of diameter 5.
    CTaldorPerf engine;
    engine.m_template.m_nDataRangeType = 2;
    AddTools(engine, {{'o', 5}, {'o', 8}, {'o', 5}});
    ASSERT_TRUE(engine.CalculateRegions());
    EXPECT_EQ(engine.m_arrDiameterShare[0], engine.m_arrDiameterShare[2]);
}

TEST(Regions, SortingExchangesContentsNotRecords) {
    CTaldorPerf engine;
    engine.m_template.m_nDataRangeType = 4;
    AddTools(engine, kRound10_5_8);
    // Taken before the sort, while this record holds tool A of diameter 10. Afterwards the same
    // address must hold B, the smallest tool, so pointers to records stay valid but may describe
    // another tool.
    const CToolDatabase* first = engine.GetWorkingToolAt(0);
    ASSERT_TRUE(engine.CalculateRegions());
    EXPECT_EQ(engine.GetWorkingToolAt(0), first);
    EXPECT_EQ(first->GetToolName(), "B");
    EXPECT_FLOAT_EQ(first->GetDiameterMax(), 5.0f);
    EXPECT_EQ(first->GetGeoCount(), 1) << "the outline moves with the contents";
}

TEST(Regions, MaximaOverTheWorkingTools) {
    for (int classification : {1, 3, 8}) {
        CTaldorPerf engine;
        engine.m_template.m_nDataRangeType = classification;
        // A 10 x 4 rectangle and a round tool of 6.
        engine.AddWorkingTool(RectangleToolOf(10, 4));
        // The maxima come from different tools: the height of 6 from this one, the width of 10 and
        // the diagonal, the root of 10 * 10 + 4 * 4 = 116, from the rectangle.
        engine.AddWorkingTool(RoundToolOf(6));
        ASSERT_TRUE(engine.CalculateRegions());
        EXPECT_NEAR(engine.m_fMaxToolSize, std::sqrt(116.0f), 1e-4) << classification;
        EXPECT_FLOAT_EQ(engine.m_fMaxToolWidth, 10.0f) << classification;
        EXPECT_FLOAT_EQ(engine.m_fMaxToolHeight, 6.0f) << classification;
    }
}

TEST(Regions, ColourClassificationMeasuresAreasAfresh) {
    CTaldorPerf engine;
    engine.m_template.m_nDataRangeType = 8;
    auto tool = SquareToolOf(3);
    // The values go back to their defaults (area 0); the outline stays.
    tool->SetDefaults();
    // Makes sure the stored area really is 0, so the 9 found later can only have been measured
    // from the 3 x 3 outline.
    ASSERT_EQ(tool->GetArea(), 0.0f);
    engine.AddWorkingTool(std::move(tool));
    ASSERT_TRUE(engine.CalculateRegions());
    EXPECT_FLOAT_EQ(engine.GetWorkingToolAt(0)->GetArea(), 9.0f);
    EXPECT_TRUE(engine.m_arrRangeLower.empty());
    EXPECT_TRUE(engine.m_arrAreaShare.empty());
}

TEST(Regions, NoToolsWithABlankShareLeavesOnlyTheBlankRange) {
    CTaldorPerf engine;
    engine.m_template.m_nDataRangeType = 1;
    engine.m_template.m_fNonPunchPercent = 20;
    // A leftover value, to show that the calculation resets the maximum even when there are no
    // tools to measure.
    engine.m_fMaxToolSize = 7;
    ASSERT_TRUE(engine.CalculateRegions());
    EXPECT_EQ(engine.m_arrRangeLower.size(), 1u);
    EXPECT_EQ(engine.m_arrRangeUpper.size(), 1u);
    EXPECT_EQ(engine.m_fMaxToolSize, 0.0f);
    // A range without a tool must not yield an index, so each of these greys gives -1.
    for (float grey : {0.0f, 100.0f, 255.0f}) EXPECT_EQ(engine.ChooseTool(grey), -1);
}

// The first run leaves four ranges, three for tools and one blank. The second needs only two, so
// anything appended to old results would show.
TEST(Regions, ARepeatedCalculationKeepsNothingOfTheLastOne) {
    CTaldorPerf engine;
    engine.m_template.m_nDataRangeType = 2;
    engine.m_template.m_fNonPunchPercent = 20;
    AddTools(engine, kRound10_5_8);
    ASSERT_TRUE(engine.CalculateRegions());
    engine.ClearWorkingTools();
    AddTools(engine, {{'o', 4}, {'o', 4}});
    engine.m_template.m_fNonPunchPercent = 0;
    ASSERT_TRUE(engine.CalculateRegions());
    // Both shares are 12749, yet the second range covers 0 to 12750: without a blank range the
    // last tool takes whatever remains down to 0.
    EXPECT_EQ(RangesOf(engine), (std::vector<Range>{{12751, 25500}, {0, 12750}}));
    EXPECT_EQ(engine.m_arrDiameterShare, (std::vector<uint32_t>{12749, 12749}));
    EXPECT_EQ(engine.m_fMaxToolSize, 4.0f);
}

TEST(Regions, ShowsItsCaption) {
    CTaldorPerf engine;
    RecordingFrame frame;
    engine.SetFrame(&frame);
    AddTools(engine, kRound10_5_8);
    ASSERT_TRUE(engine.CalculateRegions());
    // Comparing the whole log also shows that the frame recorded nothing besides the caption.
    EXPECT_EQ(frame.m_log, std::vector<std::string>{"caption Region Calculation"});
}

}  // namespace
