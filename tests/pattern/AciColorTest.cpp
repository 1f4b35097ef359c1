#include <gtest/gtest.h>

#include "pattern/AciColor.h"

namespace {

uint32_t Rgb(int red, int green, int blue) {
    return static_cast<uint32_t>(red | (green << 8) | (blue << 16));
}

TEST(AciColorTest, NearestIndexOfAColour) {
    struct Case {
        int red, green, blue;
        int index;
    };
    const Case cases[] = {
        {255, 0, 0, 1},        // exact: the named red, not entry 10
        {255, 255, 255, 7},    // exact: the named white, not entry 255
        {128, 128, 128, 9},
        {127, 127, 127, 9},    // distance 3 + 2 + 1 = 6
        {0, 0, 0, 178},        // 18, 98 and 178 all at 237: the later index wins, entry 0 never
        {0, 0, 80, 178},       // 1 from (0, 0, 79)
        {79, 53, 53, 19},      // exact: a pale variant
        {189, 46, 0, 22},
        {51, 51, 51, 250},
        {52, 52, 52, 250},
        {254, 254, 254, 255},  // 6 from white (7) and from 255: the later index wins
        {250, 2, 1, 10},       // 20 from red (1) and from 10: the later index wins
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.red << ", " << c.green << ", " << c.blue);
        EXPECT_EQ(GetNearestAciColor(Rgb(c.red, c.green, c.blue)), c.index);
    }
}

TEST(AciColorTest, PaletteHoldsTheNamedEntries) {
    struct Entry {
        int index, red, green, blue;
    };
    const Entry entries[] = {
        {0, 0, 0, 0},       {8, 65, 65, 65},     {11, 255, 170, 170}, {13, 189, 126, 126},
        {20, 255, 63, 0},   {21, 255, 191, 170}, {23, 189, 141, 126}, {40, 255, 191, 0},
        {170, 0, 0, 255},   {240, 255, 0, 63},   {251, 80, 80, 80},   {254, 190, 190, 190},
    };
    for (const Entry& e : entries) {
        SCOPED_TRACE(e.index);
        EXPECT_EQ(kAciPalette[e.index].red, e.red);
        EXPECT_EQ(kAciPalette[e.index].green, e.green);
        EXPECT_EQ(kAciPalette[e.index].blue, e.blue);
    }
}

}  // namespace
