#include <gtest/gtest.h>

#include "reports/PrintLayout.h"

namespace {

// A4 at 600 dpi: 4961 x 7016 pixels on 210 x 297 mm, 23 whole pixels per
// millimetre each way.
PrintLayout A4At600() { return PrintLayout::FromDevice(210, 297, 4961, 7016); }

TEST(PrintLayoutTest, GeometryFromWholePixelsPerMillimetre) {
    const PrintLayout l = A4At600();
    EXPECT_EQ(l.m_nPrnPxPerMMX, 23);
    EXPECT_EQ(l.m_nPrnPxPerMMY, 23);
    EXPECT_EQ(l.m_nPrnMarginLeft, 115);
    EXPECT_EQ(l.m_nPrnMarginTop, 230);
    EXPECT_EQ(l.m_nPrnHeaderHeight, 690);
    EXPECT_EQ(l.m_nPrnFooterHeight, 115);
    EXPECT_EQ(l.m_nPrnGap, 46);
    EXPECT_EQ(l.m_nPrnRowHeight, 92);
    EXPECT_EQ(l.m_nPrnWidthPx, 205 * 23);  // cut to 205 mm
    EXPECT_EQ(l.m_nPrnHeightPx, 7016);
    // (7016 - (230 + 230 + 690 + 115 + 2 x 46)) / 92
    EXPECT_EQ(l.m_nPrnRowsPerPage, 61);
    EXPECT_EQ(l.RowY(0, 1), 230 + 690 + 46 + 92);
    EXPECT_EQ(l.RowY(100, 3), 100 + 230 + 690 + 46 + 276);
    // Narrower paper keeps its own width.
    EXPECT_EQ(PrintLayout::FromDevice(100, 297, 2300, 7016).m_nPrnWidthPx, 2300);
}

// Pages hold N lines each, the last page at least one; an empty report has
// one page.
TEST(PrintLayoutTest, ReportPageCount) {
    const PrintLayout l = A4At600();
    const size_t N = 61;
    const struct {
        size_t rows;
        int pages;
    } cases[] = {{0, 1}, {1, 1}, {N - 1, 1}, {N, 1}, {N + 1, 2}, {2 * N, 2}, {2 * N + 1, 3}};
    for (const auto& c : cases) EXPECT_EQ(l.ReportPageCount(c.rows), c.pages) << c.rows;
    EXPECT_EQ(l.FirstRowOfPage(1), 0u);
    EXPECT_EQ(l.EndRowOfPage(1, 100), N);
    EXPECT_EQ(l.FirstRowOfPage(2), N);
    EXPECT_EQ(l.EndRowOfPage(2, 100), 100u);
}

// A page too short for a line still takes one a page; a device without a
// size in millimetres is taken at one pixel per millimetre.
TEST(PrintLayoutTest, DegenerateDevices) {
    const PrintLayout shortPage = PrintLayout::FromDevice(210, 50, 2100, 500);
    EXPECT_EQ(shortPage.m_nPrnRowsPerPage, 1);
    EXPECT_EQ(shortPage.ReportPageCount(3), 3);
    const PrintLayout noSize = PrintLayout::FromDevice(0, 0, 800, 1200);
    EXPECT_EQ(noSize.m_nPrnPxPerMMX, 1);
    EXPECT_EQ(noSize.m_nPrnPxPerMMY, 1);
    EXPECT_EQ(noSize.m_nPrnWidthPx, 205);
    EXPECT_GE(noSize.m_nPrnRowsPerPage, 1);
}

TEST(PrintLayoutTest, FitScaleKeepsThePictureInItsBox) {
    const struct {
        int a, b, c, d;
        float scale;
    } cases[] = {
        {200, 100, 100, 20, 2.0f},   // smaller both ways: enlarged until it touches
        {100, 100, 400, 200, 0.25f}, // larger both ways
        {300, 100, 100, 200, 0.5f},  // wider box, taller picture
        {100, 300, 200, 100, 0.5f},  // taller box, wider picture
        {100, 100, 100, 200, 0.5f},  // as wide as the box but taller
        {100, 100, 50, 100, 1.0f},   // as high as the box
        {100, 100, 0, 100, 0.0f},    // no pixels
    };
    for (const auto& c : cases) EXPECT_FLOAT_EQ(ComputeFitScale(c.a, c.b, c.c, c.d), c.scale) << c.a << "x" << c.b;
}

// The picture is centred in the box below the header and never leaves it.
TEST(PrintLayoutTest, PicturePlacement) {
    const PrintLayout l = A4At600();
    const int bw = l.PictureBoxWidth(), bh = l.PictureBoxHeight();
    EXPECT_EQ(bw, 4715 - 230);
    EXPECT_EQ(bh, 7016 - (230 + 230 + 690 + 115 + 46));
    const int boxTop = 230 + 690 + 69;  // top margin, header and one and a half gaps
    for (const auto& [pw, ph] : {std::pair{1000, 1000}, std::pair{bw, 3 * bh}, std::pair{4 * bw, 10}}) {
        const PicturePlacement p = PlacePicture(l, 0, 0, pw, ph);
        EXPECT_GE(p.left, l.m_nPrnMarginLeft);
        EXPECT_LE(p.left + p.width, l.m_nPrnMarginLeft + bw);
        EXPECT_GE(p.top, boxTop);
        EXPECT_LE(p.top + p.height, boxTop + bh + 1);
        // Centred: equal room on both sides, but for the truncations.
        EXPECT_NEAR(p.left - l.m_nPrnMarginLeft, l.m_nPrnMarginLeft + bw - (p.left + p.width), 4);
        EXPECT_NEAR(p.top - boxTop, boxTop + bh - (p.top + p.height), 4);
    }
}

}  // namespace
