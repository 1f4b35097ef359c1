#pragma once
// The picture the pattern benchmarks generate from.

#include <opencv2/core.hpp>

// A 2000 x 2000 grey ramp: black at the left edge, white at the right.
inline cv::Mat Ramp() {
    cv::Mat image(2000, 2000, CV_8UC3);
    for (int c = 0; c < image.cols; ++c) image.col(c).setTo(cv::Scalar::all(255 * c / (image.cols - 1)));
    return image;
}
