/*
 * Checks the rules behind the parameter dialogs as plain functions, with no dialog opened: which
 * rows and defaults each noise kind has, how much may be trimmed from a side, and how a negative
 * text angle is brought into one turn.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "editing/NoiseKinds.h"
#include "editing/ParameterRules.h"

TEST(NoiseKinds, RowsAndDefaultsPerKind) {
    struct Case {
        int type;
        const char* caption;
        bool row1, row2;
        std::optional<float> default1, default2;
    };
    // Types 0 and 7 lie outside 1 to 5 and get the Gaussian entry. A row that is not enabled has
    // no default.
    const Case cases[] = {
        {1, "Random Noise ", false, false, std::nullopt, std::nullopt},
        {2, "Salt and Pepper Noise", true, false, 50.0f, std::nullopt},
        {3, "Gamma Noise", true, true, 12.0f, 50.0f},
        {4, "Uniform Noise", true, true, 10.0f, 10.0f},
        {5, "Gaussian Noise", true, true, 50.0f, 50.0f},
        {0, "Gaussian Noise", true, true, 50.0f, 50.0f},
        {7, "Gaussian Noise", true, true, 50.0f, 50.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const noise::Kind& kind = noise::KindOf(c.type);
        EXPECT_EQ(std::string(kind.caption), c.caption);
        EXPECT_EQ(kind.row1Enabled, c.row1);
        EXPECT_EQ(kind.row2Enabled, c.row2);
        EXPECT_EQ(kind.default1, c.default1);
        EXPECT_EQ(kind.default2, c.default2);
    }
    const int radios[] = {noise::IDC_RANDOM, noise::IDC_SALT_AND_PEPPER, noise::IDC_GAMMA, noise::IDC_UNIFORM,
                          noise::IDC_GAUSSIAN};
    // Kinds() is in type order from index 0, so type 1, random noise, is at index 0.
    for (int k = 0; k < noise::kKindCount; ++k) EXPECT_EQ(noise::Kinds()[k].control, radios[k]);
}

TEST(ParameterRules, TrimmingKeepsOneRowOrColumn) {
    EXPECT_EQ(trim::LargestTrim(trim::kTop, 400, 300), 299);
    EXPECT_EQ(trim::LargestTrim(trim::kBottom, 400, 300), 299);
    EXPECT_EQ(trim::LargestTrim(trim::kLeft, 400, 300), 399);
    EXPECT_EQ(trim::LargestTrim(trim::kRight, 400, 300), 399);
    // An unknown side counts as left or right: 400 columns allow 399.
    EXPECT_EQ(trim::LargestTrim(7, 400, 300), 399);
    // Trimming needs two rows or columns along its own direction; the other size does not matter.
    EXPECT_TRUE(trim::CanTrim(trim::kTop, 1, 2));
    EXPECT_FALSE(trim::CanTrim(trim::kTop, 400, 1));
    EXPECT_FALSE(trim::CanTrim(trim::kBottom, 400, 1));
    EXPECT_TRUE(trim::CanTrim(trim::kLeft, 400, 1));
    EXPECT_FALSE(trim::CanTrim(trim::kRight, 1, 300));
}

TEST(ParameterRules, NegativeTextAnglesComeIntoOneTurn) {
    // Only negative angles are changed, by whole turns: -390 + 720 = 330. 360 stays 360.
    const std::pair<int, int> cases[] = {{-30, 330}, {-1, 359}, {-360, 0}, {-390, 330}, {-720, 0},
                                         {0, 0},     {45, 45},  {359, 359}, {360, 360}};
    for (const auto& [typed, normalized] : cases) EXPECT_EQ(text_angle::Normalized(typed), normalized) << typed;
}
