/*
 * Checks which sizes of a tool range are compared for which shape, and how a range is read from
 * and written back to a template. CheckSizeRange answers with an empty string for an acceptable
 * range and with the message to show otherwise. Ranges carry diameters and templates radii, so
 * reading doubles and storing halves, while widths and heights pass unchanged. The group and laser
 * ranges have separate template fields, and storing one must leave the other alone.
 */
#include <gtest/gtest.h>

#include <string>

#include "records/TemplateDatabase.h"
#include "tooling/ToolSizeRange.h"

namespace {

const char* const kDiameters =
    "The smallest diameter should be smaller than the largest diameter !\nThe diameter parameters need to be modified!";
const char* const kWidthOrHeight =
    "Either the smallest Width or the smallest Height cannot be larger than the largest dimension\n"
    "The width parameters need to be modified!";
const char* const kBothEqual = "The Width and Height parameters cannot be equal!\nThe parameters need to be modified!";
const char* const kWidths =
    "The smallest width should be smaller than the largest width !\nThe width parameters need to be modified!";

// Sizes come in smallest, largest pairs: diameter, width, height. The number of tools keeps its
// default.
ToolSizeRange Range(int32_t shape, float minDiameter, float maxDiameter, float minWidth, float maxWidth,
                    float minHeight, float maxHeight) {
    ToolSizeRange r;
    r.m_nToolShape = shape;
    r.m_fMinDiameter = minDiameter;
    r.m_fMaxDiameter = maxDiameter;
    r.m_fMinWidth = minWidth;
    r.m_fMaxWidth = maxWidth;
    r.m_fMinHeight = minHeight;
    r.m_fMaxHeight = maxHeight;
    return r;
}

}  // namespace

TEST(ToolSizeRange, SmallestAgainstLargestByTheShapesSizes) {
    struct Case {
        ToolSizeRange range;
        std::string message;
    };
    // Shapes 1, 7, 8 and 9 go by diameter, and 3, 4 and 5 by width and height together. With a
    // single size, equal ends are refused, as in 4 to 4. With two, one may stay fixed if the other
    // grows: width 2 to 2 passes with height 3 to 5 but not with 3 to 3. A smallest size above its
    // largest is refused even when the other pair is in order.
    const Case cases[] = {
        {Range(1, 4, 10, 9, 1, 9, 1), ""},  // the widths and heights of a round set are not looked at
        {Range(1, 4, 4, 1, 2, 1, 2), kDiameters},
        {Range(7, 5, 3, 1, 2, 1, 2), kDiameters},
        {Range(8, 1, 1.5f, 0, 0, 0, 0), ""},
        {Range(9, 2, 2, 0, 0, 0, 0), kDiameters},
        {Range(2, 1, 9, 3, 3, 0, 0), kWidths},
        {Range(6, 9, 1, 2, 3, 0, 0), ""},
        {Range(0, 1, 9, 1, 1, 0, 0), kWidths},  // any other shape goes by its widths
        {Range(10, 1, 9, 1, 2, 0, 0), ""},
        {Range(3, 0, 0, 2, 2, 3, 5), ""},
        {Range(3, 0, 0, 2, 2, 3, 3), kBothEqual},
        {Range(4, 0, 0, 5, 2, 1, 2), kWidthOrHeight},
        {Range(5, 0, 0, 1, 2, 3, 1), kWidthOrHeight},
        {Range(5, 0, 0, 2, 4, 3, 3), ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CheckSizeRange(c.range), c.message) << "shape " << c.range.m_nToolShape;
}

TEST(ToolSizeRange, TemplateRadiiShowAsDiameters) {
    CTemplateDatabase t;
    t.m_nGroupToolShape = 3;
    t.m_nGroupToolCount = 7;
    t.m_fGroupMinRadius = 2.0f;
    t.m_fGroupMaxRadius = 5.0f;
    t.m_fGroupMinWidth = 1.5f;
    t.m_fGroupMaxWidth = 2.5f;
    t.m_fGroupMinHeight = 3.5f;
    t.m_fGroupMaxHeight = 4.5f;
    ToolSizeRange group = GroupRangeOf(t);
    EXPECT_EQ(group.m_nToolShape, 3);
    EXPECT_EQ(group.m_nTotalTools, 7);
    EXPECT_EQ(group.m_fMinDiameter, 4.0f);
    EXPECT_EQ(group.m_fMaxDiameter, 10.0f);
    EXPECT_EQ(group.m_fMinWidth, 1.5f);
    EXPECT_EQ(group.m_fMaxHeight, 4.5f);

    const CTemplateDatabase before = t;
    // Storing an unchanged range must give back the same radii; doubling and halving these floats
    // is exact, so plain equality works.
    StoreGroupRange(group, t);
    EXPECT_EQ(t.m_fGroupMinRadius, 2.0f);
    EXPECT_EQ(t.m_fGroupMaxRadius, 5.0f);
    group.m_fMaxDiameter = 7.0f;
    group.m_nTotalTools = 3;
    StoreGroupRange(group, t);
    EXPECT_EQ(t.m_fGroupMaxRadius, 3.5f);
    EXPECT_EQ(t.m_nGroupToolCount, 3);
    EXPECT_EQ(t.m_fLaserMaxRadius, before.m_fLaserMaxRadius);  // the laser range is another one

    t.m_nLaserToolShape = 2;
    t.m_nLaserToolCount = 12;
    t.m_fLaserMinRadius = 0.5f;
    t.m_fLaserMaxRadius = 1.25f;
    t.m_fLaserMinWidth = 6.0f;
    ToolSizeRange laser = LaserRangeOf(t);
    EXPECT_EQ(laser.m_nToolShape, 2);
    EXPECT_EQ(laser.m_nTotalTools, 12);
    EXPECT_EQ(laser.m_fMinDiameter, 1.0f);
    EXPECT_EQ(laser.m_fMaxDiameter, 2.5f);
    EXPECT_EQ(laser.m_fMinWidth, 6.0f);
    // Stored as radius 1.5, whereas the height of 8 below is stored as it is.
    laser.m_fMinDiameter = 3.0f;
    laser.m_fMaxHeight = 8.0f;
    StoreLaserRange(laser, t);
    EXPECT_EQ(t.m_fLaserMinRadius, 1.5f);
    EXPECT_EQ(t.m_fLaserMaxHeight, 8.0f);
    // Still the 3.5 from the group store above, untouched by storing the laser range.
    EXPECT_EQ(t.m_fGroupMaxRadius, 3.5f);
}
