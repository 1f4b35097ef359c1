/*
 * Rasterizes one selection shape into either of two mask forms. The 8-bit form leaves clipping to
 * OpenCV's drawing calls, while the matrix form clamps its loop bounds to the image, so the loops
 * reach no cell beyond it.
 */
#include "SelectionMask.h"

#include <cmath>

#include <opencv2/imgproc.hpp>

#include "history/TaldorElement.h"

void BuildSelectionMask(cv::Mat& mask, const cv::Mat& image, int x1, int y1, int x2, int y2, int radius, int circle) {
    mask.release();
    mask = cv::Mat::zeros(image.rows, image.cols, CV_8UC1);
    const cv::Scalar inside(255, 255, 255, 0);
    if (circle == 1)
        cv::circle(mask, cv::Point(x1, y1), radius, inside, cv::FILLED, cv::LINE_8, 0);
    else
        cv::rectangle(mask, cv::Point(x1, y1), cv::Point(x2, y2), inside, cv::FILLED, cv::LINE_8, 0);
}

std::unique_ptr<CMatrix<int>> BuildMaskMatrix(int width, int height, int x1, int y1, int x2, int y2, int radius,
                                              int circle) {
    auto matrix = std::make_unique<CMatrix<int>>(height, width);
    // The upper limit is width itself, not width - 1, because the result serves as an exclusive
    // loop bound: with width 100, x1 90 and radius 20, columns 70 to 99 are visited.
    const auto X = [width](int v) {
        return static_cast<int>(overlay::CTaldorElement::Clamp(static_cast<float>(v), 0.0f, static_cast<float>(width)));
    };
    const auto Y = [height](int v) {
        return static_cast<int>(
            overlay::CTaldorElement::Clamp(static_cast<float>(v), 0.0f, static_cast<float>(height)));
    };
    if (circle != 0) {
        for (int y = Y(y1 - radius); y < Y(y1 + radius); ++y)
            for (int x = X(x1 - radius); x < X(x1 + radius); ++x) {
                // Distances run from the unclamped centre, so a circle cut by the border keeps its
                // shape.
                const float dx = static_cast<float>(x1 - x), dy = static_cast<float>(y1 - y);
                if (std::sqrt(dx * dx + dy * dy) <= static_cast<float>(radius)) *matrix->ElementAt(y, x) = 1;
            }
    } else {
        for (int y = Y(y1); y < Y(y2); ++y)
            for (int x = X(x1); x < X(x2); ++x) *matrix->ElementAt(y, x) = 1;
    }
    return matrix;
}
