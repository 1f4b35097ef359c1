// Noise operations: random, gamma, salt-and-pepper, uniform and Gaussian noise.
// One value per pixel serves all three channels, so the noise is grey. Every
// value comes from the shared 15-bit generator: seeding it beforehand gives
// the same image again.

#include <cmath>

#include "ImageCV.h"
#include "platform/core/CrtRandom.h"

namespace {

const cv::Vec3b kBlack(0, 0, 0);
const cv::Vec3b kWhite(255, 255, 255);

template <class ChangePixel>
void ForEachPixel(cv::Mat& work, ChangePixel change) {
    for (int r = 0; r < work.rows; ++r) {
        cv::Vec3b* row = work.ptr<cv::Vec3b>(r);
        for (int c = 0; c < work.cols; ++c) change(row[c]);
    }
}

// One term of the gamma noise, a product of two normal-like draws of
// deviation sigma. u1 = 40000 (a draw of 32767) would take the logarithm of
// 0: both draws are then made again.
float GammaTerm(float sigma) {
    float u1, u2;
    do {
        u1 = CImageCV::RandomFloat(0, 40000);
        u2 = CImageCV::RandomFloat(0, 40000);
    } while (u1 >= 40000);
    const float logarithm = static_cast<float>(std::log(static_cast<double>(1 - u1 / 40000)));
    const float e = std::sqrt(sigma * -2.0f * logarithm);
    // u2 runs to 40000 while the factor is 2 pi / 32767: h spans -pi to about 4.53.
    const float h = static_cast<float>(u2 * 0.00019175345 - 3.14159265);
    const float z0 = std::cos(h) * e;
    const float z1 = std::sin(h) * e;
    return z0 * z1 + z1 * z1;
}

// The Gaussian noise of one pixel, a whole number. Its angle is truncated to
// whole radians (-3 .. 3), which gives the noise its own grain.
float GaussianValue(float variance, float mean) {
    const float u1 = CImageCV::RandomFloat(0, 32767);
    const float u2 = CImageCV::RandomFloat(0, 32767);
    const float magnitude = static_cast<float>(std::trunc(std::sqrt(std::log(1 - u1 / 32767.5) * -2 * variance)));
    const float theta = static_cast<float>(std::trunc(u2 * 0.0001917534 - 3.14159265));
    const float n = std::trunc(std::cos(theta) * magnitude);
    return std::trunc(n + mean);
}

}  // namespace

void CImageCV::ColorNoiseRandom(const cv::Mat& src, cv::Mat& dst, const cv::Mat& mask) const {
    cv::Mat work;
    src.copyTo(work);
    ForEachPixel(work, [](cv::Vec3b& pixel) {
        const float n = RandomFloat(-100, 100) + 0.5f;
        for (int k = 0; k < 3; ++k) pixel[k] = SaturateTrunc(pixel[k] + n, pixel[k]);
    });
    ApplyThroughMask(work, dst, mask);
}

void CImageCV::ColorNoiseGamma(const cv::Mat& src, cv::Mat& dst, float amount, int samples,
                               const cv::Mat& mask) const {
    const float sigma = samples > 0 ? std::sqrt(amount / samples) / 2 : 0.0f;
    cv::Mat work;
    src.copyTo(work);
    ForEachPixel(work, [&](cv::Vec3b& pixel) {
        float s = 0;
        for (int i = 0; i < samples; ++i) s += GammaTerm(sigma);
        for (int k = 0; k < 3; ++k) pixel[k] = SaturateTrunc(pixel[k] + s, pixel[k]);
    });
    ApplyThroughMask(work, dst, mask);
}

void CImageCV::ColorNoiseSaltPepper(const cv::Mat& src, cv::Mat& dst, float density, const cv::Mat& mask) const {
    // Draws 0..40000: about density percent of them fall within a of 20000,
    // those just above turn the pixel black, those just below white.
    const double a = std::trunc(density / 100 * 40000 / 2);
    const double high = 20000 + a, low = 20000 - a;
    cv::Mat work;
    src.copyTo(work);
    ForEachPixel(work, [&](cv::Vec3b& pixel) {
        const int r = static_cast<int>(RandomFloat(0, 40000));
        if (r >= 20000 && r < high)
            pixel = kBlack;
        else if (r >= low && r < 20000)
            pixel = kWhite;
    });
    ApplyThroughMask(work, dst, mask);
}

void CImageCV::ColorNoiseUniform(const cv::Mat& src, cv::Mat& dst, float spread, float level,
                                 const cv::Mat& mask) const {
    // Single precision throughout. The pixel's own value does not enter v:
    // only a v beyond 0..255 changes the pixel, to black or white.
    const float offset = std::sqrt(spread * 1.7320508f);
    cv::Mat work;
    src.copyTo(work);
    ForEachPixel(work, [&](cv::Vec3b& pixel) {
        const float v = std::sqrt(spread * 0.0001057192f * crt::rand()) + level - offset;
        if (v > 255)
            pixel = kWhite;
        else if (v < 0)
            pixel = kBlack;
    });
    ApplyThroughMask(work, dst, mask);
}

void CImageCV::ColorNoiseGaussian(const cv::Mat& src, cv::Mat& dst, float variance, float mean,
                                  const cv::Mat& mask) const {
    cv::Mat work;
    src.copyTo(work);
    ForEachPixel(work, [&](cv::Vec3b& pixel) {
        const float n = GaussianValue(variance, mean);
        for (int k = 0; k < 3; ++k) pixel[k] = SaturateTrunc(pixel[k] + n + 0.5, pixel[k]);
    });
    ApplyThroughMask(work, dst, mask);
}
