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

TEST(WindowLayout, SplashStatusLine) {
    EXPECT_EQ(SplashTextRect(800, 337), (LayoutRect{16, 316, 784, 331}));
}
