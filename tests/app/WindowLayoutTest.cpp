#include <gtest/gtest.h>

#include "app/WindowLayout.h"

TEST(WindowLayout, CentringTruncatesTowardZero) {
    // The start-up picture on a 1920 x 1040 work area.
    EXPECT_EQ(CentreOffset(1920, 800), 560);
    EXPECT_EQ(CentreOffset(1040, 337), 351);
    // A picture larger than the area starts before it.
    EXPECT_EQ(CentreOffset(300, 350), -25);
    EXPECT_EQ(CentreOffset(349, 350), 0);  // -0.5 truncates to 0
    EXPECT_EQ(CentreOffset(347, 350), -1);
    EXPECT_EQ(CentreOffset(351, 350), 0);
}

TEST(WindowLayout, CentredInTheWorkAreaOfItsScreen) {
    EXPECT_EQ(CentredIn({0, 0, 1920, 1040}, 800, 337), (LayoutRect{560, 351, 1360, 688}));
    // A panel at the top, and a second screen to the right of the first.
    EXPECT_EQ(CentredIn({0, 40, 1920, 1080}, 800, 337), (LayoutRect{560, 391, 1360, 728}));
    EXPECT_EQ(CentredIn({1920, 0, 3840, 1040}, 800, 337), (LayoutRect{2480, 351, 3280, 688}));
}

TEST(WindowLayout, SplashStatusLine) {
    EXPECT_EQ(SplashTextRect(800, 337), (LayoutRect{16, 316, 784, 331}));
}
