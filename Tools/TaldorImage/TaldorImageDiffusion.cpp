// Error diffusion of the bitmap catalogue: each channel of each pixel, in row
// order, becomes 0 (up to 128) or 255, and what it lost is shared among the
// later pixels of a kernel. It works in place on the copy of the source.
//
// Every pixel is quantised, the last row and column too, so the quantised
// result holds only 0 and 255; shares that would fall outside the image are
// dropped. Masked, only selected pixels are quantised and spread their error,
// but their shares reach every neighbour inside the image.

#include <array>
#include <cmath>
#include <vector>

#include "TaldorImage.h"

namespace {

// Where a share goes: rows below and columns beside the pixel.
struct Cell {
    int rows, columns;
    double weight;
};

// The positions of the twelve weights, all after the pixel in row order.
constexpr std::array<std::array<int, 2>, 12> kPositions = {
    {{0, 1}, {0, 2}, {1, -2}, {1, -1}, {1, 0}, {1, 1}, {1, 2}, {2, -2}, {2, -1}, {2, 0}, {2, 1}, {2, 2}}};

// The fixed kernels' weights in the order of the positions, as stored.
// DiffuseBurkes has 1/32 (not 2/32) at (+1, -2) and (+1, +2); DiffuseSierra
// has 3/128 at (+1, +-1) and 3/256 at (+1, +-2): both as the catalogue
// always had them. Jarvis-Judice-Ninke holds two decimals of 7/48.
using Weights = std::array<double, 12>;
const Weights kFloydSteinberg = {0.4375, 0, 0, 0.1875, 0.3125, 0.0625, 0, 0, 0, 0, 0, 0};
const Weights kJarvisJudiceNinke = {0.145833333, 0.104166666, 0.0625,     0.104166666, 0.14583333, 0.104166666,
                                    0.0625,      0.02083333,  0.0625,     0.104166666, 0.0625,     0.02083333};
const Weights kStucki = {0.19047619,  0.095238095, 0.047619047, 0.095238095, 0.19047619,  0.095238095,
                         0.047619047, 0.023809523, 0.047619047, 0.095238095, 0.047619047, 0.023809523};
const Weights kAtkinson = {0.125, 0.125, 0, 0.125, 0.125, 0.125, 0, 0, 0, 0.125, 0, 0};
const Weights kBurkes = {0.25, 0.125, 0.03125, 0.125, 0.25, 0.125, 0.03125, 0, 0, 0, 0, 0};
const Weights kSierra = {0.25, 0.1875, 0.01171875, 0.0234375, 0.1875, 0.0234375, 0.01171875, 0, 0, 0, 0, 0};

struct Kernel {
    std::vector<Cell> cells;  // cells whose weight is not 0
    // A share joins its neighbour truncated; in the row below of
    // Floyd-Steinberg the neighbour plus the share is truncated instead.
    bool sumBelow;
};

Kernel KernelOf(const Weights& weights, bool sumBelow) {
    Kernel kernel{{}, sumBelow};
    for (size_t n = 0; n < weights.size(); ++n)
        if (weights[n] != 0) kernel.cells.push_back({kPositions[n][0], kPositions[n][1], weights[n]});
    return kernel;
}

uint8_t Clamped(double value) { return value >= 255 ? 255 : value > 0 ? static_cast<uint8_t>(value) : 0; }

// share(error, cell weight) gives the real share of one channel's error.
template <class Share, class Admits>
void Diffuse(Bitmap24& image, const Kernel& kernel, const Share& share, const Admits& admits) {
    const int w = image.Width(), h = image.Height();
    for (int i = 0; i < h; ++i)
        for (int j = 0; j < w; ++j) {
            if (!admits(i, j)) continue;
            uint8_t* pixel = image.Pixel(i, j);
            int error[3];
            for (int k = 0; k < 3; ++k) {
                const int now = pixel[k] > 128 ? 255 : 0;
                error[k] = pixel[k] - now;
                pixel[k] = static_cast<uint8_t>(now);
            }
            for (const Cell& cell : kernel.cells) {
                const int ti = i + cell.rows, tj = j + cell.columns;
                if (tj < 0 || tj >= w || ti >= h) continue;
                uint8_t* target = image.Pixel(ti, tj);
                const bool truncateSum = kernel.sumBelow && cell.rows == 1;
                for (int k = 0; k < 3; ++k) {
                    const double s = share(error[k], cell.weight);
                    target[k] = Clamped(truncateSum ? std::trunc(target[k] + s) : target[k] + std::trunc(s));
                }
            }
        }
}

}  // namespace

void CTaldorImage::DiffuseFixed(const Bitmap24* source, int kernelNumber, float strength, bool masked,
                                const CMatrix<int>* mask) {
    if (!Begin(source, masked, mask)) return;
    const Kernel kernel = kernelNumber == 1   ? KernelOf(kFloydSteinberg, true)
                          : kernelNumber == 2 ? KernelOf(kJarvisJudiceNinke, false)
                          : kernelNumber == 3 ? KernelOf(kStucki, false)
                          : kernelNumber == 4 ? KernelOf(kAtkinson, false)
                          : kernelNumber == 5 ? KernelOf(kBurkes, false)
                                              : KernelOf(kSierra, false);
    const Selection selection = SelectionOf(masked, mask);
    // The fixed kernels multiply error x strength x weight.
    Diffuse(*m_pBitmap, kernel, [&](int error, double weight) { return error * static_cast<double>(strength) * weight; },
            selection);
}

void CTaldorImage::ColorDiffusion(const Bitmap24* source, int kernel, float strength, bool masked,
                                  const CMatrix<int>* mask) {
    switch (kernel) {
    case 1: return DiffuseFloydSteinberg(source, strength, masked, mask);
    case 2: return DiffuseJarvisJudiceNinke(source, strength, masked, mask);
    case 3: return DiffuseStucki(source, strength, masked, mask);
    case 4: return DiffuseAtkinson(source, strength, masked, mask);
    case 5: return DiffuseBurkes(source, strength, masked, mask);
    default: return DiffuseSierra(source, strength, masked, mask);
    }
}

void CTaldorImage::DiffuseFloydSteinberg(const Bitmap24* source, float strength, bool masked,
                                         const CMatrix<int>* mask) {
    DiffuseFixed(source, 1, strength, masked, mask);
}

void CTaldorImage::DiffuseJarvisJudiceNinke(const Bitmap24* source, float strength, bool masked,
                                            const CMatrix<int>* mask) {
    DiffuseFixed(source, 2, strength, masked, mask);
}

void CTaldorImage::DiffuseStucki(const Bitmap24* source, float strength, bool masked, const CMatrix<int>* mask) {
    DiffuseFixed(source, 3, strength, masked, mask);
}

void CTaldorImage::DiffuseAtkinson(const Bitmap24* source, float strength, bool masked, const CMatrix<int>* mask) {
    DiffuseFixed(source, 4, strength, masked, mask);
}

void CTaldorImage::DiffuseBurkes(const Bitmap24* source, float strength, bool masked, const CMatrix<int>* mask) {
    DiffuseFixed(source, 5, strength, masked, mask);
}

void CTaldorImage::DiffuseSierra(const Bitmap24* source, float strength, bool masked, const CMatrix<int>* mask) {
    DiffuseFixed(source, 6, strength, masked, mask);
}

void CTaldorImage::ColorDiffusionEngine(const Bitmap24* source, float w1, float w2, float w3, float w4, float w5,
                                        float w6, float w7, float w8, float w9, float w10, float w11, float w12,
                                        float strength, bool masked, const CMatrix<int>* mask) {
    if (!Begin(source, masked, mask)) return;
    const Kernel kernel = KernelOf({w1, w2, w3, w4, w5, w6, w7, w8, w9, w10, w11, w12}, false);
    const Selection selection = SelectionOf(masked, mask);
    // The engine multiplies weight x (strength x error).
    Diffuse(*m_pBitmap, kernel,
            [&](int error, double weight) { return weight * (static_cast<double>(strength) * error); },
            selection);
}
