// The convolution of the bitmap catalogue and the kernel filters built on it:
// integer weights, the weighted sum divided by the kernel's divisor (toward
// zero) plus its offset; a negative quotient gives black, a value above 255
// gives 255. A frame as deep as the kernel's radii keeps its pixels.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

#include "TaldorImage.h"
#include "TaldorImageArithmetic.h"
#include "platform/core/MessageSink.h"

using taldor::TruncToInt;

namespace {

using Cells = std::array<int, 9>;

// A 3 x 3 kernel with the given cells (row after row) and offset; divisor 1.
CTaldorMatrix Kernel3X3(const Cells& cells, int offset) {
    CTaldorMatrix kernel;
    kernel.SetRows(3);
    kernel.SetColumns(3);
    kernel.SetOffset(offset);
    for (int n = 0; n < 9; ++n) kernel.SetCell(n / 3, n % 3, cells[n]);
    return kernel;
}

// trunc(scale x k) for each k.
Cells Scaled(float scale, const Cells& cells) {
    Cells scaled;
    for (int n = 0; n < 9; ++n) scaled[n] = TruncToInt(scale * cells[n]);
    return scaled;
}

// The kernel pairs of the edge detectors, by type. The Frei-Chen pair holds
// sqrt(2) in an integer cell, truncated to 1: it is Prewitt up to the sign.
struct EdgePair {
    Cells horizontal, vertical;
};

EdgePair EdgeKernels(int type) {
    switch (type) {
    case 1: return {{1, 0, -1, 2, 0, -2, 1, 0, -1}, {1, 2, 1, 0, 0, 0, -1, -2, -1}};  // Sobel
    case 2: return {{-1, 0, 1, -1, 0, 1, -1, 0, 1}, {1, 1, 1, 0, 0, 0, -1, -1, -1}};  // Prewitt
    case 3: return {{5, -3, -3, 5, 0, -3, 5, -3, -3}, {-3, -3, -3, -3, 0, -3, 5, 5, 5}};  // Kirsch
    case 4: return {{0, 0, -1, 0, 1, 0, 0, 0, 0}, {-1, 0, 0, 0, 1, 0, 0, 0, 0}};  // Roberts
    default: {
        const int r = static_cast<int>(std::sqrt(2.0));
        return {{-1, 0, 1, -r, 0, r, -1, 0, 1}, {-1, -r, -1, 0, 0, 0, 1, r, 1}};
    }
    }
}

}  // namespace

void CTaldorImage::Convolve(CTaldorMatrix kernel, bool masked, const CMatrix<int>* mask) {
    if (!m_pBitmap || m_pBitmap->Empty()) return ReportRefused("There is no image to work on.");
    if (!MaskFits(*m_pBitmap, masked, mask)) return;
    const int rows = kernel.GetRows(), columns = kernel.GetColumns();
    if (rows < 1 || rows > CTaldorMatrix::kMaxSize || columns < 1 || columns > CTaldorMatrix::kMaxSize)
        return ReportRefused("The kernel must have 1 to 9 rows and columns.");
    const long long divisor = kernel.GetDivisor(), offset = kernel.GetOffset();
    if (divisor == 0) return ReportRefused("The kernel's divisor is 0, so the filter cannot be applied.");

    // The window is (2 hr + 1) x (2 hc + 1) cells from the kernel's top-left
    // corner: an even size uses one row or column fewer.
    const int hr = kernel.GetRowRadius(), hc = kernel.GetColumnRadius();
    long long cells[CTaldorMatrix::kMaxSize][CTaldorMatrix::kMaxSize];
    for (int ky = 0; ky <= 2 * hr; ++ky)
        for (int kx = 0; kx <= 2 * hc; ++kx) cells[ky][kx] = kernel.GetCell(ky, kx);

    // The sums read the bitmap as it was. Rows below the one being written
    // still are; that row and the hr rows above it are read from copies of
    // their original pixels, kept in a ring of hr + 1 rows.
    Bitmap24& image = *m_pBitmap;
    const size_t rowBytes = 3 * static_cast<size_t>(image.Width());
    std::vector<uint8_t> ring;
    try {
        ring.resize(static_cast<size_t>(hr + 1) * rowBytes);
    } catch (const std::bad_alloc&) {
        ShowMessage("Error: Insufficient memory!", MsgButtons::ok);
        return;
    }
    const auto original = [&](int row) { return ring.data() + static_cast<size_t>(row % (hr + 1)) * rowBytes; };
    const auto keep = [&](int row) { std::memcpy(original(row), image.Row(row), rowBytes); };
    for (int row = 0; row < hr; ++row) keep(row);

    const Selection selection = SelectionOf(masked, mask);
    for (int y = hr; y < image.Height() - hr; ++y) {
        keep(y);
        for (int x = hc; x < image.Width() - hc; ++x) {
            if (!selection.Admits(y, x)) continue;
            long long sum[3] = {0, 0, 0};
            for (int ky = 0; ky <= 2 * hr; ++ky) {
                const int r = y - hr + ky;
                const uint8_t* row = (r <= y ? original(r) : image.Row(r)) + 3 * static_cast<size_t>(x - hc);
                for (int kx = 0; kx <= 2 * hc; ++kx) {
                    const long long cell = cells[ky][kx];
                    for (int k = 0; k < 3; ++k) sum[k] += cell * row[3 * kx + k];
                }
            }
            uint8_t* out = image.Pixel(y, x);
            for (int k = 0; k < 3; ++k) {
                const long long quotient = sum[k] / divisor;
                long long v = quotient + offset;
                // A negative response gives black, also with a positive
                // offset; a negative offset alone may leave a value below 0,
                // stored as its low 8 bits.
                if (quotient < 0) v = 0;
                if (v > 255) v = 255;
                out[k] = static_cast<uint8_t>(v);
            }
        }
    }
}

void CTaldorImage::ColorCBlur3X3Gaussian(const Bitmap24* source, int offset, float scale, bool masked,
                                         const CMatrix<int>* mask) {
    if (!Begin(source, masked, mask)) return;
    CTaldorMatrix kernel = Kernel3X3(Scaled(scale, {1, 2, 1, 2, 4, 2, 1, 2, 1}), offset);
    kernel.SetDivisor(kernel.GetSum());
    Convolve(kernel, masked, mask);
}

void CTaldorImage::ColorCSharpen3X3(const Bitmap24* source, int offset, float scale, bool masked,
                                    const CMatrix<int>* mask) {
    if (!Begin(source, masked, mask)) return;
    CTaldorMatrix kernel = Kernel3X3(Scaled(scale, {0, -2, 0, -2, 11, -2, 0, -2, 0}), offset);
    kernel.SetDivisor(kernel.GetSum());
    Convolve(kernel, masked, mask);
}

void CTaldorImage::ColorCMeanRemoval3X3(const Bitmap24* source, int weight, float scale, bool masked,
                                        const CMatrix<int>* mask) {
    if (!Begin(source, masked, mask)) return;
    CTaldorMatrix kernel = Kernel3X3({}, weight - 8);
    kernel.Fill(TruncToInt(-scale));
    kernel.SetCell(1, 1, TruncToInt(weight * scale));
    kernel.SetDivisor(kernel.GetSum());
    Convolve(kernel, masked, mask);
}

void CTaldorImage::ColorCLaplacian3X3(const Bitmap24* source, int offset, float scale, bool masked,
                                      const CMatrix<int>* mask) {
    if (!Begin(source, masked, mask)) return;
    Convolve(Kernel3X3(Scaled(scale, {-1, 0, -1, 0, 4, 0, -1, 0, -1}), offset), masked, mask);
}

void CTaldorImage::ColorCSmooth3X3(const Bitmap24* source, int weight, float /*scale*/, bool masked,
                                   const CMatrix<int>* mask) {
    if (!Begin(source, masked, mask)) return;
    CTaldorMatrix kernel = Kernel3X3({}, weight + 8);
    kernel.Fill(1);
    kernel.SetDivisor(weight);
    Convolve(kernel, masked, mask);
}

void CTaldorImage::ColorCEdgeQuick3X3(const Bitmap24* source, bool masked, const CMatrix<int>* mask) {
    if (!Begin(source, masked, mask)) return;
    Convolve(Kernel3X3({-1, -1, -1, 0, 0, 0, 1, 1, 1}, 25), masked, mask);
}

void CTaldorImage::ColorCCustom3X3(const Bitmap24* source, int offset, float scale, const int cells[9], bool masked,
                                   const CMatrix<int>* mask) {
    if (!Begin(source, masked, mask)) return;
    Cells given;
    std::copy(cells, cells + 9, given.begin());
    CTaldorMatrix kernel = Kernel3X3(Scaled(scale, given), offset);
    const int sum = kernel.GetSum();
    kernel.SetDivisor(sum < 0 ? 1 : sum);
    Convolve(kernel, masked, mask);
}

void CTaldorImage::ColorCEdgeDetection3X3(const Bitmap24* source, int type, int offset, bool masked,
                                          const CMatrix<int>* mask) {
    if (!Begin(source, masked, mask)) return;
    // Horizontal first; the vertical kernel then acts on that result.
    const EdgePair pair = EdgeKernels(type);
    CTaldorMatrix kernel = Kernel3X3(pair.horizontal, offset);
    Convolve(kernel, masked, mask);
    for (int n = 0; n < 9; ++n) kernel.SetCell(n / 3, n % 3, pair.vertical[n]);
    Convolve(kernel, masked, mask);
}

void CTaldorImage::ColorCEdgeDetectionHV3X3(const Bitmap24* source, int type, bool horizontal, int offset,
                                            bool masked, const CMatrix<int>* mask) {
    if (!Begin(source, masked, mask)) return;
    const EdgePair pair = EdgeKernels(type);
    Convolve(Kernel3X3(horizontal ? pair.horizontal : pair.vertical, offset), masked, mask);
}
