#pragma once
// The selection that restricts an image operation, as the masks the image
// catalogues take: an 8-bit one-channel image of 255 inside the selection and
// 0 outside, or an integer matrix of 1 inside and 0 outside.

#include <memory>

#include <opencv2/core.hpp>

#include "platform/core/Matrix.h"

// mask becomes zeros of the image's size with a filled circle about (x1, y1)
// of the radius when circle is 1, otherwise a filled rectangle between the
// corners (x1, y1) and (x2, y2), both included, in any order. What lies
// outside the image is clipped: a shape wholly outside leaves the mask all 0.
void BuildSelectionMask(cv::Mat& mask, const cv::Mat& image, int x1, int y1, int x2, int y2, int radius, int circle);

// A width x height matrix of 1 inside the shape: a circle (circle not 0)
// through the pixels within the radius of (x1, y1), or the rectangle from
// (x1, y1) up to, not including, (x2, y2) (corners in the other order set
// nothing). Coordinates are clamped to the image first.
std::unique_ptr<CMatrix<int>> BuildMaskMatrix(int width, int height, int x1, int y1, int x2, int y2, int radius,
                                              int circle);
