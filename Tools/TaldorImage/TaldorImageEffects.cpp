// Oil paint, emboss, stripping and negative black and white of the bitmap
// catalogue: pixel colours recomputed from the pixel and its neighbourhood.

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "TaldorImage.h"
#include "TaldorImageArithmetic.h"
#include "platform/core/MessageSink.h"

using taldor::ForEachPixel;
using taldor::TruncToInt;

namespace {

// The light of the emboss, from its angles in degrees.
struct Light {
    long long x, y, z;
};

Light LightVector(float scale, float elevation, float azimuth) {
    // Degrees to radians with pi as 3.14159265 (CImageCV's emboss takes
    // 3.142), held as floats, their cosines and sines in single precision.
    const float elevationRad = static_cast<float>(elevation * 3.14159265 / 180);
    const float azimuthRad = static_cast<float>(azimuth * 3.14159265 / 180);
    const float cosElevation = std::cos(elevationRad);
    return {TruncToInt(std::cos(azimuthRad) * cosElevation * scale),
            TruncToInt(std::sin(azimuthRad) * cosElevation * scale), TruncToInt(std::sin(elevationRad) * scale)};
}

// Shade of an inner pixel from the slope of the window made of its row and
// the two rows below it.
long long InnerShade(const std::vector<int>& height, int width, int i, int j, const Light& light) {
    const auto b = [&](int r, int c) { return height[static_cast<size_t>(r) * width + c]; };
    const long long nx = b(i, j - 1) + b(i + 1, j - 1) + b(i + 2, j - 1) - b(i, j + 1) - b(i + 1, j + 1) - b(i + 2, j + 1);
    const long long ny = b(i + 2, j - 1) + b(i + 2, j) + b(i + 2, j + 1) - b(i, j - 1) - b(i, j) - b(i, j + 1);
    if (nx == 0 && ny == 0) return light.z;
    constexpr long long nz = 510;  // 1530 / 3
    const long long nDotL = ny * light.y + nx * light.x + nz * light.z;
    if (nDotL < 0) return 0;
    return static_cast<long long>(nDotL / std::sqrt(double(nx * nx + ny * ny + nz * nz)));
}

}  // namespace

void CTaldorImage::ColorOilPaint(const Bitmap24* source, int radius, int levels, bool masked,
                                 const CMatrix<int>* mask) {
    if (!Begin(source, masked, mask)) return;
    if (radius < 0) return ReportRefused("The radius must be at least 0.");
    if (levels < 1) return ReportRefused("The number of levels must be at least 1.");
    // Beyond 256 levels every value has a band of its own, as with 256.
    levels = std::min(levels, 256);
    const Bitmap24& from = *source;
    const int w = from.Width(), h = from.Height();
    // Per channel, the count and the sum of the window's values in each band.
    std::vector<unsigned> count(3 * static_cast<size_t>(levels)), sum(3 * static_cast<size_t>(levels));
    const Selection selection = SelectionOf(masked, mask);
    ForEachPixel(*m_pBitmap, selection, [&](uint8_t* p, int i, int j) {
        std::fill(count.begin(), count.end(), 0u);
        std::fill(sum.begin(), sum.end(), 0u);
        // The square of side 2 radius + 1, cut at the border.
        const int top = std::max(i - radius, 0), bottom = static_cast<int>(std::min<long long>(1LL * i + radius, h - 1));
        const int left = std::max(j - radius, 0), right = static_cast<int>(std::min<long long>(1LL * j + radius, w - 1));
        for (int g = top; g <= bottom; ++g)
            for (int c = left; c <= right; ++c) {
                const uint8_t* q = from.Pixel(g, c);
                for (int k = 0; k < 3; ++k) {
                    const size_t band = static_cast<size_t>(k) * levels + levels * q[k] / 256;
                    ++count[band];
                    sum[band] += q[k];
                }
            }
        for (int k = 0; k < 3; ++k) {
            // The most frequent band; the lowest one wins a tie.
            const size_t base = static_cast<size_t>(k) * levels;
            size_t best = base;
            for (size_t b = base + 1; b < base + levels; ++b)
                if (count[b] > count[best]) best = b;
            p[k] = static_cast<uint8_t>(sum[best] / count[best]);
        }
    });
}

void CTaldorImage::ColorEmboss(const Bitmap24* source, float scale, float elevation, float azimuth, bool masked,
                               const CMatrix<int>* mask) {
    if (!Begin(source, masked, mask)) return;
    const Bitmap24& from = *source;
    const int w = from.Width(), h = from.Height();
    std::vector<int> height;
    try {
        height.resize(static_cast<size_t>(w) * h);
    } catch (const std::bad_alloc&) {
        ShowMessage("Error: Insufficient memory!", MsgButtons::ok);
        return;
    }
    // Bump height of each pixel: the mean of its channels.
    for (int i = 0; i < h; ++i)
        for (int j = 0; j < w; ++j) {
            const uint8_t* p = from.Pixel(i, j);
            height[static_cast<size_t>(i) * w + j] = (p[0] + p[1] + p[2]) / 3;
        }
    const Light light = LightVector(scale, elevation, azimuth);
    const Selection selection = SelectionOf(masked, mask);
    ForEachPixel(*m_pBitmap, selection, [&](uint8_t* p, int i, int j) {
        // The first row and column and the last two rows and columns take the
        // background shade.
        const bool inner = i != 0 && i < h - 2 && j != 0 && j < w - 2;
        const uint8_t shade = static_cast<uint8_t>(inner ? InnerShade(height, w, i, j, light) : light.z);  // low 8 bits
        p[0] = p[1] = p[2] = shade;
    });
}

void CTaldorImage::ColorStripping(const Bitmap24* source, bool rows, int period, bool masked,
                                  const CMatrix<int>* mask) {
    if (!Begin(source, masked, mask)) return;
    if (period < 1) return ReportRefused("The stripe width must be at least 1 pixel.");
    // Bands of `period` rows (or columns) from the top (or left); every
    // second band, starting with the second, turns white.
    const Selection selection = SelectionOf(masked, mask);
    ForEachPixel(*m_pBitmap, selection, [&](uint8_t* p, int i, int j) {
        if (((rows ? i : j) / period) % 2 == 1) p[0] = p[1] = p[2] = 255;
    });
}

void CTaldorImage::ColorNegativeBlackAndWhite(const Bitmap24* source, bool masked, const CMatrix<int>* mask) {
    if (!Begin(source, masked, mask)) return;
    // Dark pixels (channel sum below 384) turn white, the others black.
    const Selection selection = SelectionOf(masked, mask);
    ForEachPixel(*m_pBitmap, selection, [&](uint8_t* p, int, int) {
        const int s = (256 - p[0]) + (256 - p[1]) + (256 - p[2]);
        p[0] = p[1] = p[2] = s > 384 ? 255 : 0;
    });
}
