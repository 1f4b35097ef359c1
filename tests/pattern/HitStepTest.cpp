/*
 * Checks how a grey value becomes a hit on a tool. ChooseTool turns a grey into a tool index, or
 * -1 for no punch, by matching ranges or, with data range type 8, by the tools' own colours.
 * ProcessCandidate samples one image pixel, applies that choice and appends the hit while the
 * counters keep pace. Range i belongs to working tool i, and a range past the last tool is the
 * blank one. The tests write ranges straight into the engine, so no range calculation has to run
 * first.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "pattern/TaldorPerf.h"
#include "support/TestSupport.h"

namespace {

// Both bounds are inclusive and count hundredths of a grey level: 17000 to 25500 covers greys
// 170.00 to 255.00.
struct Range {
    uint32_t lower;
    uint32_t upper;
};

// An engine with `toolCount` working tools (colour index 10 + i, own angle
// 5 x i) and the given ranges.
void Prepare(CTaldorPerf& engine, int toolCount, const std::vector<Range>& ranges) {
    for (int i = 0; i < toolCount; ++i) {
        auto tool = std::make_unique<CToolDatabase>();
        tool->SetColorIndex(10 + i);
        tool->SetAngle(5.0f * i);
        // The list takes over the tool, so its colour index and angle must be set before the move.
        // The order of adding decides the tool index that the ranges refer to.
        engine.AddWorkingTool(std::move(tool));
    }
    // Ranges are appended, not replaced, so the engine must be fresh. One range more than there
    // are tools makes the last one blank.
    for (const Range& r : ranges) {
        engine.m_arrRangeLower.push_back(r.lower);
        engine.m_arrRangeUpper.push_back(r.upper);
    }
}

struct RangeCase {
    const char* what;
    int toolCount;
    std::vector<Range> ranges;
    float grey;
    int expected;
};

class ChooseToolByRange : public testing::TestWithParam<RangeCase> {};

TEST_P(ChooseToolByRange, PicksTheFirstMatchingToolRange) {
    const RangeCase& c = GetParam();
    CTaldorPerf engine;
    Prepare(engine, c.toolCount, c.ranges);
    EXPECT_EQ(engine.ChooseTool(c.grey), c.expected) << c.what;
}

// Ranges run from light to dark, so tool 0 gets the lightest third.
const std::vector<Range> kThreeEqual = {{17000, 25500}, {8500, 16999}, {0, 8499}};
// 12700 lies in both ranges here and in the reversed pair. The search goes by index, so the tool's
// range at index 0 wins over the blank one.
const std::vector<Range> kOneToolNormal = {{0, 12700}, {12700, 25500}};
const std::vector<Range> kOneToolReverse = {{12700, 25500}, {0, 12700}};

// Grey 1.5 is 150 hundredths and falls in the gap between 100 and 200; with two tools and two
// ranges there is no blank, so the last tool takes it. Grey 3.0 is 300 and matches only the third
// range, which has no tool, hence -1.
INSTANTIATE_TEST_SUITE_P(
    HitStep, ChooseToolByRange,
    testing::Values(
        RangeCase{"white to the first tool", 3, kThreeEqual, 255.0f, 0},
        RangeCase{"lower bound inclusive", 3, kThreeEqual, 170.0f, 0},
        RangeCase{"just below a bound", 3, kThreeEqual, 169.99f, 1},
        RangeCase{"black to the last tool", 3, kThreeEqual, 0.0f, 2},
        RangeCase{"a shared bound belongs to the lower index", 2, {{0, 100}, {100, 200}}, 1.0f, 0},
        RangeCase{"no range and no blank: the last tool", 2, {{0, 100}, {200, 300}}, 1.5f, 1},
        RangeCase{"no tool range: the blank range", 2, {{0, 100}, {101, 200}, {201, 25500}}, 3.0f, -1},
        RangeCase{"one tool, 127.00 is the tool's", 1, kOneToolNormal, 127.0f, 0},
        RangeCase{"one tool, above its range", 1, kOneToolNormal, 127.01f, -1},
        RangeCase{"one tool reversed, 127.00 is the tool's", 1, kOneToolReverse, 127.0f, 0},
        RangeCase{"one tool reversed, below its range", 1, kOneToolReverse, 126.99f, -1},
        RangeCase{"no tools and no ranges", 0, {}, 100.0f, -1},
        RangeCase{"no tools, only the blank range", 0, {{0, 25500}}, 100.0f, -1},
        RangeCase{"negative grey of a custom weighting", 2, {{0, 100}, {101, 25500}}, -3.0f, 1}));

struct ColorCase {
    const char* what;
    std::vector<uint32_t> colors;
    int tolerance;
    float grey;
    int expected;
};

class ChooseToolByColor : public testing::TestWithParam<ColorCase> {};

TEST_P(ChooseToolByColor, PicksTheFirstToolWithinHalfTheTolerance) {
    const ColorCase& c = GetParam();
    CTaldorPerf engine;
    // Type 8 makes ChooseTool compare the grey with the tools' colours, so no ranges are filled
    // in.
    engine.m_template.m_nDataRangeType = 8;
    engine.m_template.m_nColorTolerance = c.tolerance;
    for (uint32_t color : c.colors) {
        auto tool = std::make_unique<CToolDatabase>();
        tool->SetToolColor(color);
        engine.AddWorkingTool(std::move(tool));
    }
    EXPECT_EQ(engine.ChooseTool(c.grey), c.expected) << c.what;
}

constexpr uint32_t kGrey100 = 0x646464;  // grey 100 by the mean
constexpr uint32_t kGrey200 = 0xC8C8C8;
// (red 30, green 60, blue 90): mean 60.
constexpr uint32_t kRed30Green60Blue90 = 0x5A3C1E;

INSTANTIATE_TEST_SUITE_P(
    HitStep, ChooseToolByColor,
    testing::Values(ColorCase{"on the upper band edge", {kGrey200, kGrey100}, 1, 100.5f, 1},
                    ColorCase{"0.6 above", {kGrey200, kGrey100}, 1, 100.6f, -1},
                    ColorCase{"0.6 below", {kGrey200, kGrey100}, 1, 99.4f, -1},
                    ColorCase{"red is the lowest byte", {kRed30Green60Blue90}, 2, 60.0f, 0},
                    ColorCase{"overlapping bands: the first tool", {kGrey100, 0x656565}, 10, 101.0f, 0},
                    ColorCase{"band clamped at white", {0xFFFFFF}, 10, 255.0f, 0},
                    ColorCase{"band clamped at black", {0x000000}, 10, 0.0f, 0},
                    ColorCase{"no tools", {}, 10, 0.0f, -1}));

class HitStep : public testing::Test {
protected:
    // One pixel per grey: column c has grey 100 x c (0, 100, 200).
    cv::Mat m_image = cv::Mat(1, 3, CV_8UC3);
    CTaldorPerf m_engine;

    void SetUp() override {
        for (int c = 0; c < 3; ++c) m_image.at<cv::Vec3b>(0, c) = cv::Vec3b::all(static_cast<uint8_t>(100 * c));
        // Tool 0 takes the light half, tool 1 the dark half, nothing is blank.
        Prepare(m_engine, 2, {{12751, 25500}, {0, 12750}});
    }
};

TEST_F(HitStep, AppendsAHitOnTheChosenToolWithItsColourIndex) {
    // Column 2 has grey 200, that is 20000 hundredths, which lies in tool 0's range; column 0 has
    // grey 0 and goes to tool 1.
    EXPECT_TRUE(m_engine.ProcessCandidate(m_image, 0, 2, 1.5f, -2.5f, 30.0f));
    EXPECT_TRUE(m_engine.ProcessCandidate(m_image, 0, 0, 3.0f, 4.0f, std::nullopt));
    ASSERT_EQ(m_engine.m_listHits.size(), 2u);
    const CRenderData& light = m_engine.m_listHits[0];
    EXPECT_EQ(light.GetToolIndex(), 0);
    EXPECT_EQ(light.GetColorIndex(), 10);
    EXPECT_FLOAT_EQ(light.GetX(), 1.5f);
    EXPECT_FLOAT_EQ(light.GetY(), -2.5f);
    EXPECT_FLOAT_EQ(light.GetAngle(), 30.0f);
    EXPECT_TRUE(light.IsVisible());
    const CRenderData& dark = m_engine.m_listHits[1];
    EXPECT_EQ(dark.GetToolIndex(), 1);
    EXPECT_EQ(dark.GetColorIndex(), 11);
    EXPECT_FLOAT_EQ(dark.GetAngle(), 5.0f) << "without an angle the tool's own";
    EXPECT_EQ(m_engine.m_nHitCount, 2);
    EXPECT_EQ(m_engine.GetWorkingToolAt(0)->GetHitCount(), 1);
    EXPECT_EQ(m_engine.GetWorkingToolAt(1)->GetHitCount(), 1);
}

TEST_F(HitStep, StopsOneHitAfterTheLimitAndKeepsCountersInStep) {
    // The limit stops a candidate only once the count is above it. Counts 0, 1 and 2 still let a
    // hit through, and at 3 the remaining three candidates are refused without touching any
    // counter.
    m_engine.m_nHitLimit = 2;
    int made = 0;
    for (int i = 0; i < 6; ++i) made += m_engine.ProcessCandidate(m_image, 0, i % 3, 0, 0, std::nullopt);
    EXPECT_EQ(made, 3);
    EXPECT_EQ(m_engine.m_listHits.size(), 3u);
    EXPECT_EQ(m_engine.m_nHitCount, 3);
    EXPECT_EQ(m_engine.GetWorkingToolAt(0)->GetHitCount() + m_engine.GetWorkingToolAt(1)->GetHitCount(), 3);
}

TEST_F(HitStep, BlankRangeMakesNoHit) {
    // Three ranges for two tools make index 2 the blank one. Grey 100 is 10000 hundredths, inside
    // 9001 to 12750.
    m_engine.m_arrRangeLower = {12751, 0, 9001};
    m_engine.m_arrRangeUpper = {25500, 9000, 12750};  // grey 100 falls to the blank range
    EXPECT_FALSE(m_engine.ProcessCandidate(m_image, 0, 1, 0, 0, std::nullopt));
    EXPECT_TRUE(m_engine.m_listHits.empty());
    EXPECT_EQ(m_engine.m_nHitCount, 0);
}

TEST(HitStepTools, WorkingToolAtWalksTheList) {
    CTaldorPerf engine;
    Prepare(engine, 3, {});
    // Index 2 is the third tool added, with colour index 10 + 2. An index outside 0 to 2 gives
    // null, so callers must check it.
    EXPECT_EQ(engine.GetWorkingToolAt(2)->GetColorIndex(), 12);
    EXPECT_EQ(engine.GetWorkingToolAt(3), nullptr);
    EXPECT_EQ(engine.GetWorkingToolAt(-1), nullptr);
}

}  // namespace
