/*
 * Checks how an operation code leads to a slider row and how a slider position becomes a filter
 * parameter. ModeOf picks the row with its texts, bounds and start position, and Value maps a
 * position within that row to a float. One loop compares both at the start and at the two ends.
 */
#include <gtest/gtest.h>

#include <string>

#include "editing/Filter1Modes.h"

namespace {

struct ModeCase {
    int code;
    const char* title;
    const char* caption;
    const char* lowLabel;
    const char* highLabel;
    int lower, upper, start;
    float atStart, atLower, atUpper;
};

}  // namespace

// Each mode's row, and its parameter where the slider starts and at both ends
// (the truncated starts give 0.0246, 1.95 and 4.99, not 0.025, 2 and 5).
TEST(Filter1Modes, EachModeStartsAndEndsAtItsParameters) {
    // Code 99 expects the same row as 33, so a code with no row of its own gets Contrast.
    const ModeCase cases[] = {
        {9, "Sphere", "Sphere factor", "0%", "100%", 0, 100, 50, 1.2f, 0.5f, 1.9f},
        {11, "Swirl", "Swirl factor", "0%", "100%", 0, 100, 8, 0.0246f, 0.005f, 0.25f},
        {29, "Moire", "Threshold range", "0%", "100%", 0, 100, 5, 1.95f, 1.0f, 20.0f},
        {8, "Wave", "Wave factor", "0%", "100%", 0, 100, 21, 4.99f, 1.0f, 20.0f},
        {10, "BackWarp", "BackWarp factor", "0%", "100%", 0, 100, 20, 10.0f, 5.0f, 30.0f},
        {21, "Blur", "Blur factor", "1", "10", 0, 10, 0, 1.0f, 1.0f, 10.0f},
        {20, "Sharp", "Sharpness factor", "0%", "100%", 0, 100, 0, 0.0f, 0.0f, 50.0f},
        {6, "Skew", "Distorted angle", "-60", "60", -60, 60, 0, 0.0f, -60.0f, 60.0f},
        {26, "Brightness", "Brightness Factor", "-100%", "100%", -100, 100, 0, 0.0f, -100.0f, 100.0f},
        {12, "Edge detection Homogen", "Threshold range", "1", "256", 1, 256, 1, 1.0f, 1.0f, 256.0f},
        {33, "Contrast", "Contrast Factor", "-100%", "100%", -100, 100, 0, 0.0f, -100.0f, 100.0f},
        {99, "Contrast", "Contrast Factor", "-100%", "100%", -100, 100, 0, 0.0f, -100.0f, 100.0f},
    };
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(c.code);
        const filter1::Mode& mode = filter1::ModeOf(c.code);
        EXPECT_EQ(std::string(mode.title), c.title);
        EXPECT_EQ(std::string(mode.caption), c.caption);
        EXPECT_EQ(std::string(mode.lowLabel), c.lowLabel);
        EXPECT_EQ(std::string(mode.highLabel), c.highLabel);
        EXPECT_EQ(mode.lower, c.lower);
        EXPECT_EQ(mode.upper, c.upper);
        // The start is compared as a whole position. Swirl's 0.025 would lie near 8.16, so the
        // slider starts at 8, which gives 0.005 + 0.08 * 0.245 = 0.0246.
        EXPECT_EQ(static_cast<int>(mode.startPosition), c.start);
        EXPECT_FLOAT_EQ(filter1::Value(mode, c.start), c.atStart);
        EXPECT_FLOAT_EQ(filter1::Value(mode, c.lower), c.atLower);
        EXPECT_FLOAT_EQ(filter1::Value(mode, c.upper), c.atUpper);
    }
    // A position between the ends checks the slope: Sharp spreads 0 to 50 over 100 steps, so 37
    // gives 18.5.
    EXPECT_FLOAT_EQ(filter1::Value(filter1::ModeOf(20), 37), 18.5f);
    EXPECT_NE(filter1::Value(filter1::ModeOf(11), 8), 0.025f);
}
