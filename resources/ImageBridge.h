#pragma once
// Between Qt's pictures and the application's 8-bit blue-green-red images.

#include <QImage>

#include <opencv2/core.hpp>

// A copy of picture as an 8-bit blue-green-red image, whatever its format
// (an alpha channel is dropped); empty for a null picture.
cv::Mat MatFromQImage(const QImage& picture);

// A QImage over the pixels of an 8-bit blue-green-red image, without a copy:
// it is valid only while image keeps its pixels.
QImage WrapBgrMat(const cv::Mat& image);

// A 32-bit picture (Format_RGB32) over the pixels of an 8-bit blue-green-red
// image with a fourth byte per pixel, without a copy; the pixels stay while
// either of them holds them, and a change to the picture goes to a copy. Qt
// takes the fourth byte for 0xFF: the caller sees that it is. Null unless
// the image has that type.
QImage ShareBgrxMat(const cv::Mat& image);
