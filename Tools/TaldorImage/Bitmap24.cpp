/*
 * Holds pixels in one zero-filled byte buffer and copies them to and from OpenCV matrices. FromMat
 * copies row by row because the two row steps may differ, and ToMat clones the header that View
 * lays over the buffer.
 */
#include "Bitmap24.h"

#include <cstring>
#include <stdexcept>

namespace {

// Width 5 needs 15 bytes: 18 / 4 * 4 gives 16.
int PaddedStride(int width) { return (3 * width + 3) / 4 * 4; }

}  // namespace

Bitmap24::Bitmap24(int width, int height) : Bitmap24(width, height, PaddedStride(width)) {}

Bitmap24::Bitmap24(int width, int height, int stride) {
    if (width < 0 || height < 0 || stride < 3 * static_cast<long long>(width))
        throw std::invalid_argument("bitmap size or stride out of range");
    m_width = width;
    m_height = height;
    m_stride = stride;
    m_bytes.assign(static_cast<size_t>(height) * static_cast<size_t>(stride), 0);
}

Bitmap24 Bitmap24::FromMat(const cv::Mat& image, int stride) {
    CV_Assert(image.type() == CV_8UC3);
    Bitmap24 bitmap(image.cols, image.rows, stride > 0 ? stride : PaddedStride(image.cols));
    for (int i = 0; i < image.rows; ++i) std::memcpy(bitmap.Row(i), image.ptr(i), 3 * static_cast<size_t>(image.cols));
    return bitmap;
}

cv::Mat Bitmap24::ToMat() const { return View().clone(); }

cv::Mat Bitmap24::View() {
    if (Empty()) return cv::Mat();
    // The header does not own the bytes: it must not outlive this bitmap or a reallocation of its
    // buffer.
    return cv::Mat(m_height, m_width, CV_8UC3, m_bytes.data(), static_cast<size_t>(m_stride));
}

cv::Mat Bitmap24::View() const {
    if (Empty()) return cv::Mat();
    // The header does not write: callers of the const form only read.
    return cv::Mat(m_height, m_width, CV_8UC3, const_cast<uint8_t*>(m_bytes.data()), static_cast<size_t>(m_stride));
}
