#pragma once
// Bitmaps and images shared by the bitmap catalogue's tests.

#include <gtest/gtest.h>

#include <memory>

#include <opencv2/core.hpp>

#include "ImageCV/ImageCVTestSupport.h"
#include "Tools/TaldorImage/TaldorImage.h"

// Rows carrying this many bytes beyond the pixels, filled with a pattern that
// no operation may take for a pixel.
inline Bitmap24 PaddedBitmap(const cv::Mat& image, int extraBytes = 5) {
    Bitmap24 bitmap = Bitmap24::FromMat(image, 3 * image.cols + extraBytes);
    for (int i = 0; i < bitmap.Height(); ++i)
        for (int b = 3 * bitmap.Width(); b < bitmap.Stride(); ++b) bitmap.Row(i)[b] = uint8_t(0xA5 + 7 * b);
    return bitmap;
}

// The object's result as an image; empty when it holds no bitmap.
inline cv::Mat ResultOf(const CTaldorImage& taldor) {
    const std::unique_ptr<Bitmap24> result = taldor.GetImage();
    return result ? result->ToMat() : cv::Mat();
}

// A 13 x 9 image (13 columns: rows not a multiple of 4 bytes) of varied
// colours within 20..235, so that stretching has room to act.
inline cv::Mat OddImage() {
    cv::Mat image(9, 13, CV_8UC3);
    for (int r = 0; r < image.rows; ++r)
        for (int c = 0; c < image.cols; ++c)
            image.at<cv::Vec3b>(r, c) =
                Bgr(20 + (r * 37 + c * 11) % 216, 20 + (r * c * 23 + 40) % 216, 235 - (r * 19 + c * 7) % 216);
    image.at<cv::Vec3b>(4, 6) = Bgr(200, 30, 128);
    return image;
}
