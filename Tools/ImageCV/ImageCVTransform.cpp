// Geometric transforms: they move the whole image, take no selection mask
// and may change the image's size. Each computes into a new matrix that then
// becomes the destination, so source and destination may be the same.

#include <climits>
#include <cmath>
#include <string>

#include <opencv2/imgproc.hpp>

#include "ImageCV.h"

namespace {

// Any value other than 1, 2 and 3 counts as right, matching the default case in TransformTrimming.
const char* SideName(int side) {
    switch (side) {
    case 1: return "top";
    case 2: return "bottom";
    case 3: return "left";
    default: return "right";
    }
}

}  // namespace

// A refused call returns before dst is assigned, here and in the transforms below, so dst keeps
// its earlier image.
void CImageCV::TransformMirror(const cv::Mat& src, cv::Mat& dst, bool upsideDown) const {
    if (src.empty()) return ReportRefused("There is no image to mirror.");
    cv::Mat work;
    cv::flip(src, work, upsideDown ? 0 : 1);  // 0 reverses the rows, 1 each row
    // Only the matrix header is assigned: other matrices that share dst's former pixels still see
    // the old picture.
    dst = work;
}

void CImageCV::Transform180Rotate(const cv::Mat& src, cv::Mat& dst) const {
    if (src.empty()) return ReportRefused("There is no image to rotate.");
    cv::Mat work;
    cv::flip(src, work, -1);  // rows and columns reversed: a half turn
    dst = work;
}

void CImageCV::Transform90Rotate(const cv::Mat& src, cv::Mat& dst, bool counterClockwise) const {
    if (src.empty()) return ReportRefused("There is no image to rotate.");
    cv::Mat work;
    cv::transpose(src, work);
    // Transposing moves pixel (r, c) to (c, r). Reversing the rows then brings the old top right
    // corner to the top left, a counter-clockwise turn; reversing each row instead brings the old
    // top left to the top right.
    cv::flip(work, work, counterClockwise ? 0 : 1);
    dst = work;
}

void CImageCV::TransformRotate(const cv::Mat& src, cv::Mat& dst, float degrees) const {
    if (src.empty()) return ReportRefused("There is no image to rotate.");
    const cv::Point2f centre(src.cols / 2.0f, src.rows / 2.0f);
    // Positive degrees turn counter-clockwise. The result keeps the source's size, so corners
    // turned beyond the frame are lost and uncovered areas become black.
    const cv::Mat rotation = cv::getRotationMatrix2D(centre, degrees, 1.0);
    cv::Mat work;
    cv::warpAffine(src, work, rotation, src.size(), cv::INTER_LINEAR, cv::BORDER_CONSTANT, cv::Scalar());
    dst = work;
}

void CImageCV::TransformTrimming(const cv::Mat& src, cv::Mat& dst, int side, int pixels) const {
    const bool rows = side == 1 || side == 2;
    const int extent = rows ? src.rows : src.cols;
    // At least one row or column must remain. An empty image has extent 0, so every amount is
    // refused.
    if (pixels < 0 || pixels >= extent) {
        ReportRefused("Cannot trim " + std::to_string(pixels) + " pixels at the " + SideName(side) +
                      ": the image is " + std::to_string(extent) + " pixels " + (rows ? "high" : "wide") +
                      ", so at most " + std::to_string(std::max(extent - 1, 0)) + " can be trimmed.");
        return;
    }
    const int w = src.cols, h = src.rows, n = pixels;
    cv::Rect kept;
    switch (side) {
    case 1: kept = cv::Rect(0, n, w, h - n); break;
    case 2: kept = cv::Rect(0, 0, w, h - n); break;
    case 3: kept = cv::Rect(n, 0, w - n, h); break;
    default: kept = cv::Rect(0, 0, w - n, h); break;
    }
    // src(kept) is only a window onto the source's pixels; the clone gives dst its own memory.
    dst = src(kept).clone();
}

void CImageCV::TransformScale(const cv::Mat& src, cv::Mat& dst, int width, int height) const {
    if (src.empty() || width < 1 || height < 1) {
        ReportRefused("Cannot scale the image to " + std::to_string(width) + " x " + std::to_string(height) +
                      " pixels: both sizes must be at least 1.");
        return;
    }
    cv::Mat work;
    cv::resize(src, work, cv::Size(width, height), 0, 0, cv::INTER_CUBIC);
    dst = work;
}

// The height stays and the width grows by the offset: a positive angle shifts the top row right, a
// negative one the bottom row, and rows between shift in proportion.
void CImageCV::TransformSkew(const cv::Mat& src, cv::Mat& dst, int degrees) const {
    const bool negative = degrees < 0;
    const double d = std::fabs(static_cast<double>(degrees));
    // pi as 3.14159265 and the shift truncated: 45 degrees over 100 rows shift by 99.
    const double offset = std::trunc(src.rows * std::tan(d * 3.14159265 / 180.0));
    const double width = src.cols + offset;
    // Tested as a double, before the cast to int: 90 degrees over 100 rows gives an offset near
    // 5.6e10, far above INT_MAX. The negated form also refuses a NaN.
    if (src.empty() || !(width >= 1 && width <= INT_MAX)) {
        ReportRefused("Cannot skew the image by " + std::to_string(degrees) +
                      " degrees: the result would have no usable width.");
        return;
    }
    const int w = src.cols, h = src.rows;
    const float off = static_cast<float>(offset);
    // Three corner pairs fix an affine map; the bottom right corner follows from them.
    const cv::Point2f from[] = {{0, 0}, {float(w - 1), 0}, {0, float(h - 1)}};
    const cv::Point2f toNegative[] = {{0, 0}, {float(w - 1), 0}, {off, float(h - 1)}};
    const cv::Point2f toPositive[] = {{off, 0}, {float(w - 1) + off, 0}, {0, float(h - 1)}};
    const cv::Mat shear = cv::getAffineTransform(from, negative ? toNegative : toPositive);
    cv::Mat work = cv::Mat::zeros(h, static_cast<int>(width), src.type());
    cv::warpAffine(src, work, shear, work.size(), cv::INTER_LINEAR, cv::BORDER_CONSTANT, cv::Scalar());
    dst = work;
}
