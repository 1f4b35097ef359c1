/*
 * Checks the arithmetic that holds a bounded number within its limits, for int and float: paging
 * by a step, spinning by one, turning a value into an integer position and correcting typed input.
 * Each limit is built from a lower bound, an upper bound and a page step, and no widget is
 * involved.
 */
#include <gtest/gtest.h>

#include <climits>

#include "platform/core/ValueLimits.h"

TEST(ValueLimits, PageStepsAndSpinsStopAtTheBounds) {
    const ValueLimits<int> pixellate{1, 100, 2};
    EXPECT_EQ(pixellate.PageTowardsUpper(1), 3);
    EXPECT_EQ(pixellate.PageTowardsUpper(99), 100);
    EXPECT_EQ(pixellate.PageTowardsUpper(100), 100);
    EXPECT_EQ(pixellate.PageTowardsLower(2), 1);
    EXPECT_EQ(pixellate.Spin(100, true), 100);
    EXPECT_EQ(pixellate.Spin(1, false), 1);
    EXPECT_EQ(pixellate.Spin(50, true), 51);

    const ValueLimits<float> noise{1.0f, 100.0f, 1.0f};
    EXPECT_EQ(noise.PageTowardsUpper(12.5f), 13.5f);
    EXPECT_EQ(noise.PageTowardsUpper(99.5f), 100.0f);
    EXPECT_EQ(noise.PageTowardsLower(1.5f), 1.0f);
    EXPECT_EQ(ValueLimits<float>::Position(12.5f), 12);
    EXPECT_EQ(ValueLimits<float>::Position(-0.5f), 0);
    // 3.0e38 is far beyond the int range, where a plain cast is undefined, so the result has to
    // saturate.
    EXPECT_EQ(ValueLimits<float>::Position(3.0e38f), INT_MAX);
}

TEST(ValueLimits, TypedValuesAreBroughtWithinTheBounds) {
    const ValueLimits<int> alpha{0, 100, 1};
    EXPECT_EQ(alpha.Typed(150), 100);
    EXPECT_EQ(alpha.Typed(-5), 0);
    EXPECT_EQ(alpha.Typed(42), 42);

    ValueLimits<int> angle{0, 360, 1};
    // With this flag off, typed input is corrected at the upper bound only: 400 becomes 360 while
    // -30 stays. Paging down still stops at 0.
    angle.clampTypedBelow = false;
    EXPECT_EQ(angle.Typed(400), 360);
    EXPECT_EQ(angle.Typed(-30), -30);
    EXPECT_EQ(angle.PageTowardsLower(0), 0);

    // The trim of a side of one pixel: no value fits, and every rule ends at the lower bound.
    const ValueLimits<int> emptyTrim{1, 0, 1};
    EXPECT_EQ(emptyTrim.Typed(5), 1);
    EXPECT_EQ(emptyTrim.PageTowardsUpper(1), 1);
}
