// Pixelate, dithering, stripping and error diffusion: operations that reduce
// the detail or the number of levels of an image.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "ImageCV.h"

namespace {

const cv::Vec3b kWhite(255, 255, 255);

// Every pixel of one block gets percent of the block mean, per channel. The
// sum is divided by the full block area even where the image edge cuts the
// block, so cut blocks come out darker; the stored value keeps its low 8 bits.
void FillBlock(cv::Mat& work, const cv::Rect& block, long long area, int percent) {
    cv::Mat pixels = work(block);
    std::array<long long, 3> sum{};
    for (int r = 0; r < pixels.rows; ++r) {
        const cv::Vec3b* row = pixels.ptr<cv::Vec3b>(r);
        for (int c = 0; c < pixels.cols; ++c)
            for (int k = 0; k < 3; ++k) sum[k] += row[c][k];
    }
    cv::Vec3b value;
    for (int k = 0; k < 3; ++k) {
        const int mean = CImageCV::ClampByte(static_cast<int>(sum[k] / area));
        value[k] = static_cast<uchar>(static_cast<long long>(percent) * mean / 100);
    }
    pixels.setTo(cv::Scalar(value[0], value[1], value[2]));
}

// A level value into a channel: as ClampByte, for values that may exceed int.
int ClampLevel(long long value) { return CImageCV::ClampByte(static_cast<int>(std::min(value, 256LL))); }

// Each channel replaced by the middle of its band of `step` values, scaled by
// percent; optionally the grey of the new values in all three channels.
cv::Vec3b DitheredPixel(const cv::Vec3b& pixel, int step, long long amplitude, bool grey) {
    std::array<long long, 3> level;
    for (int k = 0; k < 3; ++k) {
        const int band = pixel[k] / step + 1;
        level[k] = static_cast<long long>(std::abs((band - 0.5) * amplitude));
    }
    if (grey) {
        const long long g = static_cast<long long>(0.299 * level[2]) + static_cast<long long>(0.587 * level[1]) +
                            static_cast<long long>(0.114 * level[0]);
        level = {g, g, g};
    }
    return cv::Vec3b(ClampLevel(level[0]), ClampLevel(level[1]), ClampLevel(level[2]));
}

// Where a diffusion share goes: rows below and columns beside the pixel.
struct CellOffset {
    int rows, columns;
};

// The cells in the order of the twelve weights, all after the pixel in row order.
constexpr std::array<CellOffset, 12> kCellOffsets = {
    {{0, 1}, {0, 2}, {1, -2}, {1, -1}, {1, 0}, {1, 1}, {1, 2}, {2, -2}, {2, -1}, {2, 0}, {2, 1}, {2, 2}}};

// Errors that Threshold leaves: -126 (129 set to 255) up to 128 (128 set to 0).
constexpr int kLowestError = -126;
constexpr int kErrorCount = 128 - kLowestError + 1;

// A share that reaches a channel: the channel plus it is saturated to 0..255,
// so any share beyond ±256 acts like ±256.
constexpr int kLargestShare = 256;

// One cell of the kernel with the share of every error it receives, worked
// out once per call: error x strength x weight in double, truncated toward
// zero. A share that is not a number leaves the channel unchanged, as 0 does.
struct KernelCell {
    CellOffset offset;
    std::array<int16_t, kErrorCount> share;
};

// Cells whose weight is 0 add nothing and are left out.
std::vector<KernelCell> ActiveCells(const std::array<float, 12>& weights, float strength) {
    std::vector<KernelCell> cells;
    for (size_t i = 0; i < weights.size(); ++i) {
        if (weights[i] == 0) continue;
        KernelCell cell{kCellOffsets[i], {}};
        for (int e = 0; e < kErrorCount; ++e) {
            const double share = std::trunc(static_cast<double>(e + kLowestError) * strength * weights[i]);
            cell.share[e] = std::isnan(share)
                                ? int16_t{0}
                                : static_cast<int16_t>(std::clamp<double>(share, -kLargestShare, kLargestShare));
        }
        cells.push_back(cell);
    }
    return cells;
}

// Sets each channel to 0 (up to 128) or 255 and returns what was lost, as
// an index into the cells' shares.
std::array<int, 3> Threshold(uchar* pixel) {
    std::array<int, 3> error;
    for (int k = 0; k < 3; ++k) {
        const int now = pixel[k] <= 128 ? 0 : 255;
        error[k] = pixel[k] - now - kLowestError;
        pixel[k] = static_cast<uchar>(now);
    }
    return error;
}

// The cell of `cell` on one row of `work`, with its byte offset from the pixel.
struct RowCell {
    const KernelCell* cell;
    ptrdiff_t step;
};

// Adds the shares of one pixel's errors to the cells after it; with
// `checkColumns`, cells left or right of the image are skipped.
template <bool checkColumns>
void Spread(uchar* pixel, int x, int columns, const std::array<int, 3>& error, const std::vector<RowCell>& cells) {
    for (const RowCell& c : cells) {
        if (checkColumns) {
            const int tx = x + c.cell->offset.columns;
            if (tx < 0 || tx >= columns) continue;
        }
        uchar* target = pixel + c.step;
        for (int k = 0; k < 3; ++k)
            target[k] = static_cast<uchar>(std::clamp(target[k] + c.cell->share[error[k]], 0, 255));
    }
}

}  // namespace

void CImageCV::ColorPixelate(const cv::Mat& src, cv::Mat& dst, int blockHeight, int blockWidth, int percent,
                             const cv::Mat& mask) const {
    if (blockHeight < 1 || blockWidth < 1) {
        ReportRefused("The pixel height and width must be at least 1.");
        return;
    }
    // Blocks tile the image from the top-left corner; an even size gives a
    // block of that many rows or columns like an odd one.
    const long long area = static_cast<long long>(blockHeight) * blockWidth;
    cv::Mat work;
    src.copyTo(work);
    for (long long top = 0; top < work.rows; top += blockHeight) {
        const int height = static_cast<int>(std::min<long long>(blockHeight, work.rows - top));
        for (long long left = 0; left < work.cols; left += blockWidth) {
            const int width = static_cast<int>(std::min<long long>(blockWidth, work.cols - left));
            FillBlock(work, cv::Rect(static_cast<int>(left), static_cast<int>(top), width, height), area,
                      percent);
        }
    }
    ApplyThroughMask(work, dst, mask);
}

void CImageCV::ColorDithering(const cv::Mat& src, cv::Mat& dst, int levels, int percent, bool grey,
                              const cv::Mat& mask) const {
    if (levels < 1 || levels > 256) {
        ReportRefused("The number of levels must be between 1 and 256.");
        return;
    }
    const int step = 256 / levels;
    const long long amplitude = static_cast<long long>(percent) * step / 100;
    cv::Mat work;
    src.copyTo(work);
    for (int r = 0; r < work.rows; ++r) {
        cv::Vec3b* row = work.ptr<cv::Vec3b>(r);
        for (int c = 0; c < work.cols; ++c) row[c] = DitheredPixel(row[c], step, amplitude, grey);
    }
    ApplyThroughMask(work, dst, mask);
}

void CImageCV::ColorStripping(const cv::Mat& src, cv::Mat& dst, bool horizontal, int period,
                              const cv::Mat& mask) const {
    if (period < 1) {
        ReportRefused("The stripe width must be at least 1 pixel.");
        return;
    }
    // Bands of `period` rows (or columns) from the top (or left); every
    // second band, starting with the second, turns white.
    cv::Mat work;
    src.copyTo(work);
    for (int r = 0; r < work.rows; ++r) {
        cv::Vec3b* row = work.ptr<cv::Vec3b>(r);
        for (int c = 0; c < work.cols; ++c)
            if (((horizontal ? r : c) / period) % 2 == 1) row[c] = kWhite;
    }
    ApplyThroughMask(work, dst, mask);
}

void CImageCV::ColorDiffusionEngine(const cv::Mat& src, cv::Mat& dst, float w1, float w2, float w3, float w4,
                                    float w5, float w6, float w7, float w8, float w9, float w10, float w11,
                                    float w12, float strength, const cv::Mat& mask) const {
    // Three bytes a pixel: any other layout would be read and written past its rows.
    if (!src.empty()) CV_Assert(src.type() == CV_8UC3);
    const std::vector<KernelCell> cells = ActiveCells({w1, w2, w3, w4, w5, w6, w7, w8, w9, w10, w11, w12}, strength);
    cv::Mat work;
    src.copyTo(work);
    std::vector<RowCell> rowCells;
    for (int y = 0; y < work.rows; ++y) {
        // The cells that lie on a row of the image, as byte offsets from the pixel.
        rowCells.clear();
        for (const KernelCell& cell : cells)
            if (y + cell.offset.rows < work.rows)
                rowCells.push_back({&cell, cell.offset.rows * static_cast<ptrdiff_t>(work.step[0]) +
                                               cell.offset.columns * 3});
        uchar* row = work.ptr<uchar>(y);
        // Cells reach two columns either way: only the two first and last
        // columns need their cells checked.
        const int inner = std::min(2, work.cols);
        const int innerEnd = std::max(inner, work.cols - 2);
        for (int x = 0; x < inner; ++x) Spread<true>(row + 3 * x, x, work.cols, Threshold(row + 3 * x), rowCells);
        for (int x = inner; x < innerEnd; ++x)
            Spread<false>(row + 3 * x, x, work.cols, Threshold(row + 3 * x), rowCells);
        for (int x = innerEnd; x < work.cols; ++x)
            Spread<true>(row + 3 * x, x, work.cols, Threshold(row + 3 * x), rowCells);
    }
    ApplyThroughMask(work, dst, mask);
}
