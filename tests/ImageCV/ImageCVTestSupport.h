#pragma once
// Tiny images and the mask check shared by the image operation tests.

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <ostream>
#include <string>

#include <opencv2/core.hpp>

#include "platform/core/CrtRandom.h"

// A blue-green-red pixel.
inline cv::Vec3b Bgr(int b, int g, int r) { return cv::Vec3b(uchar(b), uchar(g), uchar(r)); }
inline cv::Vec3b Grey(int v) { return Bgr(v, v, v); }

inline cv::Mat Filled(int rows, int cols, cv::Vec3b colour) {
    return cv::Mat(rows, cols, CV_8UC3, cv::Scalar(colour[0], colour[1], colour[2]));
}

// Grey image from its rows of values.
inline cv::Mat GreyImage(std::initializer_list<std::initializer_list<int>> rows) {
    cv::Mat image(int(rows.size()), int(rows.begin()->size()), CV_8UC3);
    int r = 0;
    for (const auto& row : rows) {
        int c = 0;
        for (int v : row) image.at<cv::Vec3b>(r, c++) = Grey(v);
        ++r;
    }
    return image;
}

// A 4 x 4 image of distinct colours within 30..225, whose darkest and
// brightest pixels lie outside the checkerboard mask below.
inline cv::Mat MixedImage() {
    cv::Mat image(4, 4, CV_8UC3);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            const int i = r * 4 + c;
            image.at<cv::Vec3b>(r, c) = Bgr(40 + i * 11, 40 + (i * 53 + 31) % 181, 220 - i * 9);
        }
    image.at<cv::Vec3b>(0, 0) = Grey(30);
    image.at<cv::Vec3b>(3, 3) = Grey(225);
    return image;
}

// Selects the pixels whose row plus column is odd; any non-zero value selects.
inline cv::Mat CheckerMask(cv::Size size) {
    cv::Mat mask(size, CV_8U);
    for (int r = 0; r < size.height; ++r)
        for (int c = 0; c < size.width; ++c) mask.at<uchar>(r, c) = (r + c) % 2 ? ((r % 2) ? 255 : 7) : 0;
    return mask;
}

using MaskedOperation = std::function<void(const cv::Mat& src, cv::Mat& dst, const cv::Mat& mask)>;

// An operation with its parameters, as a case of a parameterised test.
struct NamedOperation {
    const char* name;
    MaskedOperation operation;
};

inline void PrintTo(const NamedOperation& op, std::ostream* os) { *os << op.name; }

// Runs the operation on the whole image and, in place, through a checkerboard
// mask, with the random generator seeded alike: selected pixels must match the
// whole-image result and the others keep the source, bit for bit. The whole-
// image result must change some selected pixel, or the check proves nothing.
inline void ExpectOnlyMaskedPixelsChange(const cv::Mat& src, const MaskedOperation& operation) {
    const cv::Mat mask = CheckerMask(src.size());
    cv::Mat whole;
    crt::srand(7);
    operation(src, whole, cv::Mat());
    cv::Mat masked = src.clone();
    crt::srand(7);
    operation(masked, masked, mask);
    ASSERT_EQ(whole.size(), src.size());
    ASSERT_EQ(masked.size(), src.size());
    bool changed = false;
    for (int r = 0; r < src.rows; ++r)
        for (int c = 0; c < src.cols; ++c) {
            const bool selected = mask.at<uchar>(r, c) != 0;
            const cv::Vec3b expected = selected ? whole.at<cv::Vec3b>(r, c) : src.at<cv::Vec3b>(r, c);
            EXPECT_EQ(masked.at<cv::Vec3b>(r, c), expected) << "pixel (" << r << ", " << c << ")";
            changed = changed || (selected && whole.at<cv::Vec3b>(r, c) != src.at<cv::Vec3b>(r, c));
        }
    EXPECT_TRUE(changed) << "the operation left every selected pixel as it was";
}

// Every pixel of the image.
inline void ExpectAllPixels(const cv::Mat& image, cv::Vec3b expected) {
    for (int r = 0; r < image.rows; ++r)
        for (int c = 0; c < image.cols; ++c)
            EXPECT_EQ(image.at<cv::Vec3b>(r, c), expected) << "pixel (" << r << ", " << c << ")";
}

// Compares whole images, naming the first differing pixel.
inline ::testing::AssertionResult SameImage(const cv::Mat& a, const cv::Mat& b) {
    if (a.size() != b.size() || a.type() != b.type()) return ::testing::AssertionFailure() << "sizes or types differ";
    for (int r = 0; r < a.rows; ++r)
        for (int c = 0; c < a.cols; ++c)
            if (a.at<cv::Vec3b>(r, c) != b.at<cv::Vec3b>(r, c))
                return ::testing::AssertionFailure() << "pixel (" << r << ", " << c << ") differs";
    return ::testing::AssertionSuccess();
}
