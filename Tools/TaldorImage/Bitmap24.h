#pragma once
// A 24-bit bitmap in memory: three bytes a pixel in the order blue, green,
// red; rows counted from the top, row i starting i x stride bytes after row 0.
// The stride is at least 3 x width and rows may carry trailing bytes (rows of
// a newly made bitmap are padded to a multiple of 4 bytes, as display bitmaps
// are). Code that walks pixels steps by the stride, never by 3 x width.

#include <cstdint>
#include <vector>

#include <opencv2/core.hpp>

class Bitmap24 {
public:
    // No pixels (0 x 0).
    Bitmap24() = default;
    // A black bitmap whose rows are padded to a multiple of 4 bytes.
    Bitmap24(int width, int height);
    // A black bitmap with the given row step in bytes, at least 3 x width.
    Bitmap24(int width, int height, int stride);

    // An independent copy of an 8-bit blue-green-red image, rows padded to a
    // multiple of 4 bytes, or to `stride` bytes when that is given.
    static Bitmap24 FromMat(const cv::Mat& image, int stride = 0);
    // An independent, continuous copy of the pixels.
    cv::Mat ToMat() const;

    // A matrix header over this bitmap's own pixels (its step is the stride):
    // writing through it writes the bitmap.
    cv::Mat View();
    cv::Mat View() const;

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    int Stride() const { return m_stride; }
    bool Empty() const { return m_width <= 0 || m_height <= 0; }

    uint8_t* Row(int i) { return m_bytes.data() + static_cast<size_t>(i) * m_stride; }
    const uint8_t* Row(int i) const { return m_bytes.data() + static_cast<size_t>(i) * m_stride; }
    // The blue byte of pixel (row i, column j); green and red follow it.
    uint8_t* Pixel(int i, int j) { return Row(i) + 3 * static_cast<size_t>(j); }
    const uint8_t* Pixel(int i, int j) const { return Row(i) + 3 * static_cast<size_t>(j); }

private:
    int m_width = 0;
    int m_height = 0;
    int m_stride = 0;
    std::vector<uint8_t> m_bytes;
};
