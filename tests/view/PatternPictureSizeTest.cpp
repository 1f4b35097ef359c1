/*
 * Checks how a sheet's width and height become five preset picture sizes of one ratio, and how a
 * first or typed size is held within them. Each object is built from the sheet and a pixel budget,
 * and its presets then bound what Initial, HeightTyped and WidthTyped return.
 */
#include <gtest/gtest.h>

#include <array>

#include "view/PatternPictureSize.h"

namespace {

using Sizes = std::array<int, 5>;

struct PresetCase {
    float sheetWidth, sheetHeight;
    Sizes widths, heights;
};

class PatternPicturePresets : public ::testing::TestWithParam<PresetCase> {};

}  // namespace

TEST_P(PatternPicturePresets, KeepTheSheetRatioUnderAMillionPixels) {
    const PresetCase& c = GetParam();
    const PatternPictureSize sizes(c.sheetWidth, c.sheetHeight, 1000010);
    EXPECT_EQ(sizes.m_arrPresetWidth, c.widths);
    EXPECT_EQ(sizes.m_arrPresetHeight, c.heights);
}

// The presets hold about one to five fifths of the budget. For 2000 x 1000 the third height is
// 547.7 cut to 547 and the width is twice that, 1094; cutting the width by itself would give 1095.
INSTANTIATE_TEST_SUITE_P(
    Sheets, PatternPicturePresets,
    ::testing::Values(PresetCase{1220, 1220, {447, 632, 774, 894, 1000}, {447, 632, 774, 894, 1000}},
                      PresetCase{2000, 1000, {632, 894, 1094, 1264, 1414}, {316, 447, 547, 632, 707}},
                      // A sheet without height is taken as square rather than dividing by 0.
                      PresetCase{1000, 0, {447, 632, 774, 894, 1000}, {447, 632, 774, 894, 1000}}));

TEST(PatternPictureSize, NaturalSizeOnlyBetweenTheSmallestAndLargestWidth) {
    const PatternPictureSize large(1220, 1220, 1000010);
    const auto largest = large.Initial(1.0f, 1220, 1220);
    EXPECT_EQ(largest.preset, 4);
    EXPECT_EQ(largest.width, 1000);
    EXPECT_FALSE(largest.resizeEnabled);

    // 600 lies between the smallest and largest preset widths, so it is kept and the preset is -1;
    // at scale 0.1 it becomes 60 and preset 0 steps in.
    const PatternPictureSize medium(600, 500, 1000010);
    const auto natural = medium.Initial(1.0f, 600, 500);
    EXPECT_EQ(natural.preset, -1);
    EXPECT_EQ(natural.width, 600);
    EXPECT_EQ(natural.height, 500);
    EXPECT_TRUE(natural.resizeEnabled);

    const auto smallest = medium.Initial(0.1f, 600, 500);
    EXPECT_EQ(smallest.preset, 0);
    EXPECT_EQ(smallest.width, medium.m_arrPresetWidth[0]);
    EXPECT_EQ(large.MaximumText(), " The maximum Image Size in Pixel are 1000 (Width) x 1000 (Height)");
}

TEST(PatternPictureSize, TypedSizesFollowTheRatioUpToTheLargestPreset) {
    const PatternPictureSize sizes(2000, 1000, 1000010);
    const auto byHeight = sizes.HeightTyped(300);
    EXPECT_EQ(byHeight.width, 600);
    EXPECT_TRUE(byHeight.message.empty());
    // Half of 601 is 300.5, and the fraction is dropped.
    const auto byWidth = sizes.WidthTyped(601);
    EXPECT_EQ(byWidth.height, 300);

    // One pixel over the largest height, 707, brings back the whole largest preset along with the
    // message.
    const auto tooHigh = sizes.HeightTyped(708);
    EXPECT_EQ(tooHigh.width, 1414);
    EXPECT_EQ(tooHigh.height, 707);
    EXPECT_EQ(tooHigh.message, "The Height cannot be greater than the maximum height size");
    const auto tooWide = sizes.WidthTyped(1415);
    EXPECT_EQ(tooWide.message, "The Width cannot be greater than the maximum width size");
    EXPECT_TRUE(tooWide.resizeEnabled);
}
