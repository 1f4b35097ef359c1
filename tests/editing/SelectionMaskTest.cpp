#include <gtest/gtest.h>

#include <opencv2/imgproc.hpp>

#include "editing/SelectionMask.h"

namespace {

int Count(const CMatrix<int>& m) {
    int n = 0;
    for (int y = 0; y < m.m_nRows; ++y)
        for (int x = 0; x < m.m_nCols; ++x) n += *m.ElementAt(y, x);
    return n;
}

}  // namespace

TEST(SelectionMask, CircleIsTheFilledCircleOfTheDrawingLibrary) {
    const cv::Mat image(200, 200, CV_8UC3);
    cv::Mat mask;
    BuildSelectionMask(mask, image, 100, 100, 7, 7, 10, 1);
    cv::Mat reference = cv::Mat::zeros(200, 200, CV_8UC1);
    cv::circle(reference, {100, 100}, 10, cv::Scalar(255), cv::FILLED, cv::LINE_8);
    ASSERT_EQ(mask.type(), CV_8UC1);
    EXPECT_EQ(cv::norm(mask, reference, cv::NORM_INF), 0);
}

// Both corners are included, in whichever order they come; what lies outside
// the image is clipped, and a rectangle wholly outside leaves only zeros.
TEST(SelectionMask, RectangleIncludesBothCorners) {
    const cv::Mat image(100, 120, CV_8UC3);
    cv::Mat mask;
    BuildSelectionMask(mask, image, 50, 40, 10, 20, 99, 0);
    EXPECT_EQ(cv::countNonZero(mask), 41 * 21);
    EXPECT_EQ(cv::countNonZero(mask(cv::Rect(10, 20, 41, 21)) == 255), 41 * 21);

    BuildSelectionMask(mask, image, 110, 90, 130, 130, 0, 0);
    EXPECT_EQ(cv::countNonZero(mask), 10 * 10);

    BuildSelectionMask(mask, image, 200, 10, 250, 30, 0, 0);
    ASSERT_FALSE(mask.empty());
    EXPECT_EQ(mask.size(), cv::Size(120, 100));
    EXPECT_EQ(cv::countNonZero(mask), 0);
}

// The integer mask: half-open ranges, clamped to the image; corners in the
// other order set nothing.
TEST(SelectionMask, MaskMatrix) {
    const auto rect = BuildMaskMatrix(40, 30, 10, 20, 30, 25, 0, 0);
    EXPECT_EQ(Count(*rect), 20 * 5);
    EXPECT_EQ(*rect->ElementAt(20, 10), 1);
    EXPECT_EQ(*rect->ElementAt(24, 29), 1);
    EXPECT_EQ(*rect->ElementAt(25, 29), 0);
    EXPECT_EQ(*rect->ElementAt(24, 30), 0);
    EXPECT_EQ(Count(*BuildMaskMatrix(40, 30, 30, 25, 10, 20, 0, 0)), 0);

    // Radius 3 about (0, 0): the quarter inside the image, indices 0 to 2,
    // all within the radius (the farthest, (2, 2), lies 2.83 away).
    const auto circle = BuildMaskMatrix(40, 30, 0, 0, 0, 0, 3, 1);
    EXPECT_EQ(Count(*circle), 9);
    const auto wide = BuildMaskMatrix(40, 30, 20, 15, 0, 0, 2, 1);
    // Rows 13..16 and columns 18..21 (half-open ranges), within 2 of the centre.
    EXPECT_EQ(*wide->ElementAt(15, 20), 1);
    EXPECT_EQ(*wide->ElementAt(13, 20), 1);
    EXPECT_EQ(*wide->ElementAt(13, 18), 0);
    EXPECT_EQ(Count(*wide), 11);
}

TEST(SelectionMask, MatrixIsOneZeroFilledBlock) {
    const CMatrix<int> one(1, 1);
    EXPECT_EQ(*one.ElementAt(0, 0), 0);
    EXPECT_EQ(one.ElementAt(0, 0), one.m_ppRows[0]);
    const CMatrix<int> m(3, 4);
    EXPECT_EQ(m.m_nBytes, 48);
    EXPECT_EQ(m.m_nStride, 4);
    EXPECT_EQ(m.m_ppData, m.m_ppRows);
    EXPECT_EQ(m.ElementAt(2, 1), m.ElementAt(0, 0) + 9);
    EXPECT_THROW(CMatrix<int>(0, 4), std::invalid_argument);
    EXPECT_THROW(CMatrix<int>(40000, 40000), std::bad_alloc);
}
