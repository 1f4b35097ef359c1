// Noise of the bitmap catalogue: random, gamma-like, salt-and-pepper, uniform
// and Gaussian noise. One value per pixel serves all three channels, so the
// noise is grey. Every value comes from the shared 15-bit generator, which
// these operations never seed: seeding it beforehand gives the same image.

#include <cmath>

#include "TaldorImage.h"
#include "TaldorImageArithmetic.h"
#include "platform/core/CrtRandom.h"

using taldor::ForEachPixel;

namespace {

// A channel plus noise: above 255 gives 255, below 0 gives 0, otherwise it is
// truncated toward zero. The channel and the noise are added in single
// precision, then `extra` in double, as in CImageCV's noise.
uint8_t Noisy(int channel, float noise, double extra) {
    const double value = static_cast<float>(channel + noise) + extra;
    if (std::isnan(value)) return static_cast<uint8_t>(channel);
    if (value > 255) return 255;
    if (value < 0) return 0;
    return static_cast<uint8_t>(value);
}

void AddToChannels(uint8_t* pixel, float noise, double extra = 0) {
    for (int k = 0; k < 3; ++k) pixel[k] = Noisy(pixel[k], noise, extra);
}

void SetPixel(uint8_t* pixel, uint8_t value) { pixel[0] = pixel[1] = pixel[2] = value; }

}  // namespace

float CTaldorImage::RandomFloat(float lo, float hi) {
    const double r = crt::rand();
    return static_cast<float>(lo + r / 32767.0 * (static_cast<double>(hi) - lo));
}

void CTaldorImage::ColorNoiseRandom(const Bitmap24* source, bool masked, const CMatrix<int>* mask) {
    if (!Begin(source, masked, mask)) return;
    const Selection selection = SelectionOf(masked, mask);
    ForEachPixel(*m_pBitmap, selection,
                 [](uint8_t* p, int, int) { AddToChannels(p, RandomFloat(-100, 100) + 0.5f); });
}

void CTaldorImage::ColorNoiseGamma(const Bitmap24* source, float amount, int samples, bool masked,
                                   const CMatrix<int>* mask) {
    if (!Begin(source, masked, mask)) return;
    if (!(amount >= 0)) return ReportRefused("The amount of noise must not be negative.");
    // With no samples the noise adds nothing.
    const float sigma = samples > 0 ? std::sqrt(amount / samples) / 2 : 0.0f;
    const Selection selection = SelectionOf(masked, mask);
    ForEachPixel(*m_pBitmap, selection, [&](uint8_t* p, int, int) {
        float n = 0;
        for (int s = 0; s < samples; ++s) {
            // A first draw of 40000 (rand() at 32767) would take the
            // logarithm of 0: both draws are then made again.
            float u1, u2;
            do {
                u1 = RandomFloat(0, 40000);
                u2 = RandomFloat(0, 40000);
            } while (u1 >= 40000);
            const double logarithm = std::log(1 - u1 / 40000.0);
            const float e = static_cast<float>(std::sqrt(sigma * -2.0 * logarithm));
            // u2 runs to 40000 while the factor is 2 pi / 32767: h spans -pi to about 4.53.
            const float h = static_cast<float>(u2 * 0.00019175345 - 3.14159265);
            const float z0 = std::cos(h) * e, z1 = std::sin(h) * e;
            n += z0 * z1 + z1 * z1;
        }
        AddToChannels(p, n);
    });
}

void CTaldorImage::ColorNoiseSaltPepper(const Bitmap24* source, float percent, bool masked,
                                        const CMatrix<int>* mask) {
    if (!Begin(source, masked, mask)) return;
    // Draws 0..40000: those within c above 20000 turn the pixel black, those
    // within c below white; a draw of exactly 40000 leaves it.
    const double c = std::trunc(percent / 100 * 40000 / 2);
    const double high = 20000 + c, low = 20000 - c;
    const Selection selection = SelectionOf(masked, mask);
    ForEachPixel(*m_pBitmap, selection, [&](uint8_t* p, int, int) {
        const int d = static_cast<int>(RandomFloat(0, 40000));
        if (d >= 20000 && d < high)
            SetPixel(p, 0);
        else if (d >= low && d < 20000)
            SetPixel(p, 255);
    });
}

void CTaldorImage::ColorNoiseUniform(const Bitmap24* source, float spread, float level, bool masked,
                                     const CMatrix<int>* mask) {
    if (!Begin(source, masked, mask)) return;
    if (!(spread >= 0)) return ReportRefused("The spread of the noise must not be negative.");
    // The pixel's own value does not enter v: only a v beyond 0..255 changes
    // the pixel, to white or black.
    const double offset = std::sqrt(spread * 1.7320508);
    const Selection selection = SelectionOf(masked, mask);
    ForEachPixel(*m_pBitmap, selection, [&](uint8_t* p, int, int) {
        const float v = static_cast<float>(level + std::sqrt(crt::rand() * static_cast<double>(spread) * 0.0001057192) - offset);
        if (v > 255)
            SetPixel(p, 255);
        else if (v < 0)
            SetPixel(p, 0);
    });
}

void CTaldorImage::ColorNoiseGaussian(const Bitmap24* source, float variance, float mean, bool masked,
                                      const CMatrix<int>* mask) {
    if (!Begin(source, masked, mask)) return;
    if (!(variance >= 0)) return ReportRefused("The variance of the noise must not be negative.");
    const Selection selection = SelectionOf(masked, mask);
    ForEachPixel(*m_pBitmap, selection, [&](uint8_t* p, int, int) {
        const float u1 = RandomFloat(0, 32767), u2 = RandomFloat(0, 32767);
        const double m = std::trunc(std::sqrt(variance * -2.0 * std::log(1 - u1 / 32767.5)));
        // The angle is truncated to whole radians (-3 .. 3), which gives the
        // noise its own grain.
        const float theta = static_cast<float>(std::trunc(u2 * 0.0001917534 - 3.14159265));
        const float n = std::trunc(std::trunc(std::cos(theta) * static_cast<float>(m)) + mean);
        AddToChannels(p, n, 0.5);
    });
}
