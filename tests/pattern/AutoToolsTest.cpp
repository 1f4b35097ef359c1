/*
 * Checks how CreateAutoTools turns the laser ranges of the template into a list of tools. The
 * tests fill the template through one helper, run the engine and read the outcome from its
 * selected-tool list, as whole tools or just their count. Two tables carry most of the cases: one
 * lists shapes with the exact sizes and names they must give, the other lists settings that must
 * leave the list empty. Messages are captured for the refused settings, so that a silent refusal
 * and an explained one can be told apart.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "pattern/TaldorPerf.h"
#include "support/TestSupport.h"

namespace {

struct LaserRanges {
    float minRadius = 2.0f, maxRadius = 5.0f;
    float minWidth = 2.0f, maxWidth = 5.0f;
    float minHeight = 2.0f, maxHeight = 5.0f;
};

// Writes all the laser fields the tests depend on, so that a second call on the same engine leaves
// no range, count or angle from the first. It only fills the template: the tools change when
// CreateAutoTools runs afterwards.
void SetLaserTemplate(CTaldorPerf& perf, int shape, int count, const LaserRanges& r, float angle = 0.0f) {
    CTemplateDatabase& t = perf.m_template;
    t.m_nLaserToolShape = shape;
    t.m_nLaserToolCount = count;
    t.m_fLaserMinRadius = r.minRadius;
    t.m_fLaserMaxRadius = r.maxRadius;
    t.m_fLaserMinWidth = r.minWidth;
    t.m_fLaserMaxWidth = r.maxWidth;
    t.m_fLaserMinHeight = r.minHeight;
    t.m_fLaserMaxHeight = r.maxHeight;
    t.m_fLaserToolAngle = angle;
}

// The loop relies on GetNextSelectedTool to move `pos` on and to clear it after the last tool. The
// vector holds plain pointers and frees nothing, so it is for use while the engine is in scope.
std::vector<CToolDatabase*> SelectedTools(const CTaldorPerf& perf) {
    std::vector<CToolDatabase*> tools;
    for (auto pos = perf.GetSelectedToolHeadPosition(); pos;) tools.push_back(perf.GetNextSelectedTool(pos));
    return tools;
}

// One row of the shape table. `sizes` and `names` run in parallel, one entry for each expected
// tool in list order. Only the length of `sizes` is checked against the engine, so a new row needs
// as many names as sizes.
struct AutoToolCase {
    const char* label;
    int shape;
    int count;
    LaserRanges ranges;
    int toolType;
    int station;
    // Expected radius, width and height of every tool, then its name.
    std::vector<std::vector<float>> sizes;
    std::vector<std::string> names;
};

// The values are minimum and maximum of radius, width and height, in that order. The ranges a
// shape should ignore run from 7 to 9, sizes that no row expects, so a shape that reads the wrong
// range fails its row.
const LaserRanges kRadius2To5{2.0f, 5.0f, 7.0f, 9.0f, 7.0f, 9.0f};
const LaserRanges kWidth3To6{7.0f, 9.0f, 3.0f, 6.0f, 7.0f, 9.0f};
const LaserRanges kWidth2To5Height1To4{7.0f, 9.0f, 2.0f, 5.0f, 1.0f, 4.0f};

// The step is (maximum - minimum) / (count - 1): three round tools from 2 to 5 are 1.5 apart,
// giving radii 2, 3.5 and 5. Round names show the diameter, so radius 3.5 reads 7.000. Width and
// height advance together rather than forming a grid: four rectangles are 2 x 1, 3 x 2, 4 x 3 and
// 5 x 4. A dimension the shape does not use is expected to stay at 1.
const AutoToolCase kCases[] = {
    {"default round", 1, 3, kRadius2To5, 1, 111,
     {{2.0f, 1, 1}, {3.5f, 1, 1}, {5.0f, 1, 1}},
     {"AUTO-ROUND Dia:4.000", "AUTO-ROUND Dia:7.000", "AUTO-ROUND Dia:10.000"}},
    // The square's outline makes its height equal to its width.
    {"square by width", 2, 2, kWidth3To6, 2, 222,
     {{1, 3.0f, 3.0f}, {1, 6.0f, 6.0f}},
     {"AUTO-SQUARE W:3.000", "AUTO-SQUARE W:6.000"}},
    {"rectangle by width and height", 3, 4, kWidth2To5Height1To4, 3, 333,
     {{1, 2, 1}, {1, 3, 2}, {1, 4, 3}, {1, 5, 4}},
     {"AUTO-RECT W:2.000 H:1.000", "AUTO-RECT W:3.000 H:2.000", "AUTO-RECT W:4.000 H:3.000",
      "AUTO-RECT W:5.000 H:4.000"}},
    {"obround horizontal", 4, 2, kWidth2To5Height1To4, 4, 444,
     {{1, 2, 1}, {1, 5, 4}},
     {"AUTO-OBH W:2.000 H:1.000", "AUTO-OBH W:5.000 H:4.000"}},
    {"obround vertical", 5, 2, {7, 9, 1, 2, 3, 6}, 5, 555,
     {{1, 1, 3}, {1, 2, 6}},
     {"AUTO-OBV W:1.000 H:3.000", "AUTO-OBV W:2.000 H:6.000"}},
    {"diamond by width", 6, 3, {7, 9, 1.25f, 1.75f, 7, 9}, 6, 666,
     {{1, 1.25f, 1}, {1, 1.5f, 1}, {1, 1.75f, 1}},
     {"AUTO-DIAMOND W:1.250", "AUTO-DIAMOND W:1.500", "AUTO-DIAMOND W:1.750"}},
    {"triangle by radius", 7, 2, {0.5f, 1.5f, 7, 9, 7, 9}, 7, 777,
     {{0.5f, 1, 1}, {1.5f, 1, 1}},
     {"AUTO-TRIANGLE Dia:1.000", "AUTO-TRIANGLE Dia:3.000"}},
    {"hexagon by radius", 8, 2, kRadius2To5, 8, 888,
     {{2, 1, 1}, {5, 1, 1}},
     {"AUTO-HEXAGON Dia:4.000", "AUTO-HEXAGON Dia:10.000"}},
    {"shape 9 is the octagon", 9, 2, kRadius2To5, 9, 999,
     {{2, 1, 1}, {5, 1, 1}},
     {"AUTO-OCTAGON Dia:4.000", "AUTO-OCTAGON Dia:10.000"}},
    {"shape 0 falls back to the octagon", 0, 2, kRadius2To5, 9, 999,
     {{2, 1, 1}, {5, 1, 1}},
     {"AUTO-OCTAGON Dia:4.000", "AUTO-OCTAGON Dia:10.000"}},
    {"shape 10 falls back to the octagon", 10, 2, kRadius2To5, 9, 999,
     {{2, 1, 1}, {5, 1, 1}},
     {"AUTO-OCTAGON Dia:4.000", "AUTO-OCTAGON Dia:10.000"}},
    {"descending range keeps its order", 1, 3, {5.0f, 2.0f, 7, 9, 7, 9}, 1, 111,
     {{5.0f, 1, 1}, {3.5f, 1, 1}, {2.0f, 1, 1}},
     {"AUTO-ROUND Dia:10.000", "AUTO-ROUND Dia:7.000", "AUTO-ROUND Dia:4.000"}},
    // A single tool has no step: it takes the smallest size.
    {"one tool", 1, 1, kRadius2To5, 1, 111, {{2.0f, 1, 1}}, {"AUTO-ROUND Dia:4.000"}},
    {"one rectangle", 3, 1, {7, 9, 2, 5, 1, 4}, 3, 333, {{1, 2.0f, 1.0f}}, {"AUTO-RECT W:2.000 H:1.000"}},
    // 0.1 to 0.3 in thirds: the float step and sums round, the names keep three decimals.
    {"uneven step", 1, 4, {0.1f, 0.4f, 7, 9, 7, 9}, 1, 111,
     {{0.1f, 1, 1}, {0.2f, 1, 1}, {0.3f, 1, 1}, {0.4f, 1, 1}},
     {"AUTO-ROUND Dia:0.200", "AUTO-ROUND Dia:0.400", "AUTO-ROUND Dia:0.600", "AUTO-ROUND Dia:0.800"}},
};

TEST(AutoToolsTest, EachShapeMakesEvenlySpacedToolsFromMinimumToMaximum) {
    for (const AutoToolCase& c : kCases) {
        SCOPED_TRACE(c.label);
        CTaldorPerf perf;
        SetLaserTemplate(perf, c.shape, c.count, c.ranges, 15.0f);
        perf.CreateAutoTools();

        const std::vector<CToolDatabase*> tools = SelectedTools(perf);
        // This must stop the test on a mismatch, because the loop below indexes the expected sizes
        // and names by tool.
        ASSERT_EQ(tools.size(), c.sizes.size());
        for (size_t i = 0; i < tools.size(); ++i) {
            SCOPED_TRACE("tool " + std::to_string(i));
            const CToolDatabase& tool = *tools[i];
            EXPECT_EQ(tool.GetToolType(), c.toolType);
            EXPECT_EQ(tool.GetStation(), c.station);
            EXPECT_EQ(tool.GetToolName(), c.names[i]);
            EXPECT_FLOAT_EQ(tool.GetRadius(), c.sizes[i][0]);
            EXPECT_FLOAT_EQ(tool.GetWidth(), c.sizes[i][1]);
            EXPECT_FLOAT_EQ(tool.GetHeight(), c.sizes[i][2]);
            // Types 3 to 5, the rectangle and both obrounds, are expected to carry an offset of 1,
            // the others 0.
            EXPECT_EQ(tool.GetOffset(), c.toolType >= 3 && c.toolType <= 5 ? 1.0f : 0.0f);
            EXPECT_EQ(tool.GetToolColor(), 0u);
            EXPECT_EQ(tool.GetColorIndex(), 7);
            EXPECT_EQ(tool.GetAngle(), 15.0f);
            EXPECT_EQ(tool.GetClusterCenterRadius(), 0.75f);
            EXPECT_EQ(tool.GetMetric(), 1);
            EXPECT_EQ(tool.GetHitCount(), 0);
            // A positive largest diameter and at least one polygon show that the outline was
            // built, not just the sizes filled in.
            EXPECT_GT(tool.GetDiameterMax(), 0.0f);
            EXPECT_GE(tool.GetPolygonCount(), 1);
        }
    }
}

TEST(AutoToolsTest, RoundToolsKnowTheirLargestDiameter) {
    CTaldorPerf perf;
    SetLaserTemplate(perf, 1, 3, kRadius2To5);
    perf.CreateAutoTools();
    const std::vector<CToolDatabase*> tools = SelectedTools(perf);
    ASSERT_EQ(tools.size(), 3u);
    EXPECT_NEAR(tools[0]->GetDiameterMax(), 4.0f, 1e-4);
    EXPECT_NEAR(tools[2]->GetDiameterMax(), 10.0f, 1e-4);
}

// Three round tools followed by two squares must leave two tools, not five: the list is rebuilt,
// not extended.
TEST(AutoToolsTest, ASecondCallReplacesTheFirstTools) {
    CTaldorPerf perf;
    SetLaserTemplate(perf, 1, 3, kRadius2To5);
    perf.CreateAutoTools();
    SetLaserTemplate(perf, 2, 2, kWidth3To6);
    perf.CreateAutoTools();
    const std::vector<CToolDatabase*> tools = SelectedTools(perf);
    ASSERT_EQ(tools.size(), 2u);
    EXPECT_EQ(tools[0]->GetToolName(), "AUTO-SQUARE W:3.000");
    EXPECT_EQ(tools[1]->GetToolName(), "AUTO-SQUARE W:6.000");
}

struct RefusedCase {
    const char* label;
    int shape;
    int count;
    LaserRanges ranges;
    std::string message;
};

// Ordered comparisons with NaN are false, so a check for "at or below 0" would let it through. The
// height row below needs it refused.
const float kNaN = std::numeric_limits<float>::quiet_NaN();

// Each bad range belongs to the shape of its row: radius for shape 8, width for 2, height for 3.
// The rectangle's width of 1 to 2 is valid, so its message must name the height. The count of
// 10001 is the first one past the limit.
const RefusedCase kRefused[] = {
    {"no tools", 1, 0, kRadius2To5, ""},
    {"a negative count", 1, -3, kRadius2To5, ""},
    {"more than memory holds", 1, 10001, kRadius2To5,
     "The number of automatic laser tools cannot exceed 10000; the template gives 10001.\n"
     "No automatic tools are made."},
    {"far more than memory holds", 1, 100000000, kRadius2To5,
     "The number of automatic laser tools cannot exceed 10000; the template gives 100000000.\n"
     "No automatic tools are made."},
    {"a radius of 0", 8, 3, {0.0f, 5.0f, 1, 2, 1, 2},
     "The automatic laser tools need a radius above 0; the template gives 0.000 to 5.000.\n"
     "No automatic tools are made."},
    {"a negative width", 2, 2, {1, 2, -1.0f, 5.0f, 1, 2},
     "The automatic laser tools need a width above 0; the template gives -1.000 to 5.000.\n"
     "No automatic tools are made."},
    {"a height that is not a number", 3, 2, {1, 2, 1, 2, 1.0f, kNaN},
     "The automatic laser tools need a height above 0; the template gives 1.000 to nan.\n"
     "No automatic tools are made."},
};

// Three valid tools are made first, so an empty list at the end shows that a refusal also removes
// the earlier tools. The recorder starts after that first run and hears only the refused one.
TEST(AutoToolsTest, RefusedSettingsLeaveNoToolsAndSayWhy) {
    for (const RefusedCase& c : kRefused) {
        SCOPED_TRACE(c.label);
        CTaldorPerf perf;
        SetLaserTemplate(perf, 1, 3, kRadius2To5);
        perf.CreateAutoTools();
        SetLaserTemplate(perf, c.shape, c.count, c.ranges);
        ScopedMessageRecorder messages;
        perf.CreateAutoTools();
        EXPECT_EQ(perf.GetSelectedToolCount(), 0);
        // A count of 0 or less asks for no tools and says nothing.
        const std::vector<std::string> expected =
            c.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.message};
        EXPECT_EQ(messages.Texts(), expected);
    }
}

// The dialog offers up to 250 tools; a template read from a file gets what it asks for.
TEST(AutoToolsTest, CountsBeyondTheDialogAreMadeAsAsked) {
    // 251 is one more than the dialog offers, and 10000 is the largest count not refused.
    for (const int count : {251, 10000}) {
        CTaldorPerf perf;
        SetLaserTemplate(perf, 1, count, kRadius2To5);
        perf.CreateAutoTools();
        const std::vector<CToolDatabase*> tools = SelectedTools(perf);
        ASSERT_EQ(tools.size(), static_cast<size_t>(count));
        // The first tool takes the minimum itself and is compared exactly. The last is reached
        // through a step of 3 / 9999, about 0.0003, so it gets a tolerance for rounding.
        EXPECT_EQ(tools.front()->GetRadius(), 2.0f);
        EXPECT_NEAR(tools.back()->GetRadius(), 5.0f, 1e-3);
    }
}

// The same kinds of values, 0, NaN and below 0, are refused when the shape does use the range.
TEST(AutoToolsTest, RangesTheShapeDoesNotUseAreNotChecked) {
    CTaldorPerf perf;
    // A round tool ignores the width and height ranges, whatever they hold.
    SetLaserTemplate(perf, 1, 2, {1.0f, 2.0f, 0.0f, kNaN, -4.0f, 0.0f});
    perf.CreateAutoTools();
    EXPECT_EQ(perf.GetSelectedToolCount(), 2);
}

}  // namespace
