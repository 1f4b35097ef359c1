// Speed of representative image operations on a 4000 x 3000 colour image.

#include <benchmark/benchmark.h>

#include <cmath>

#include <opencv2/core.hpp>

#include "SideBySide.h"
#include "Tools/ImageCV/ImageCV.h"

namespace {

// A colour image with gradients and fine texture, the same in every run.
cv::Mat TestImage() {
    cv::Mat image(3000, 4000, CV_8UC3);
    for (int r = 0; r < image.rows; ++r) {
        // Fetched anew for each row, so the fill holds even if rows are padded in memory. Pixel r
        // = 10, c = 100 gets (370 & 255, 1000 & 255, 10 ^ 100) = (114, 232, 110).
        cv::Vec3b* row = image.ptr<cv::Vec3b>(r);
        for (int c = 0; c < image.cols; ++c)
            row[c] = cv::Vec3b(uchar((r * 7 + c * 3) & 255), uchar((r * c) & 255), uchar((r ^ c) & 255));
    }
    return image;
}

// The left half of the image selected.
cv::Mat HalfMask(const cv::Mat& image) {
    cv::Mat mask = cv::Mat::zeros(image.size(), CV_8U);
    // The rectangle is a view on the mask's own pixels, so setTo writes into the mask: columns 0
    // to 1999 become 255 for a 4000 wide image, the rest stay 0.
    mask(cv::Rect(0, 0, image.cols / 2, image.rows)).setTo(255);
    return mask;
}

// Built on the first call and then shared by the benchmarks, so nothing may write to its pixels; a
// plain copy of the cv::Mat would still share them.
const cv::Mat& Source() {
    static const cv::Mat image = TestImage();
    return image;
}

void BM_ColorContrastStretching(benchmark::State& state) {
    const CImageCV imageCV;
    cv::Mat dst;
    for (auto _ : state) imageCV.ColorContrastStretching(Source(), dst, false, 1, 1.0f, cv::Mat());
}
BENCHMARK(BM_ColorContrastStretching)->Unit(benchmark::kMillisecond);

void BM_ColorGrayScaleMasked(benchmark::State& state) {
    const CImageCV imageCV;
    // Made before the loop, which keeps both the mask and the first building of the source image
    // out of the measured time.
    const cv::Mat mask = HalfMask(Source());
    cv::Mat dst;
    for (auto _ : state) imageCV.ColorGrayScale(Source(), dst, 1, 1.0f, mask);
}
BENCHMARK(BM_ColorGrayScaleMasked)->Unit(benchmark::kMillisecond);

void BM_ColorCEdgeDetection3X3(benchmark::State& state) {
    const CImageCV imageCV;
    cv::Mat dst;
    for (auto _ : state) imageCV.ColorCEdgeDetection3X3(Source(), dst, 1, cv::Mat());
}
BENCHMARK(BM_ColorCEdgeDetection3X3)->Unit(benchmark::kMillisecond);

void BM_ColorEmboss(benchmark::State& state) {
    const CImageCV imageCV;
    cv::Mat dst;
    for (auto _ : state) imageCV.ColorEmboss(Source(), dst, 128, 30, 150, cv::Mat());
}
BENCHMARK(BM_ColorEmboss)->Unit(benchmark::kMillisecond);

void BM_TransformRotate(benchmark::State& state) {
    const CImageCV imageCV;
    cv::Mat dst;
    for (auto _ : state) imageCV.TransformRotate(Source(), dst, 30.0f);
}
BENCHMARK(BM_TransformRotate)->Unit(benchmark::kMillisecond);

void BM_TransformSkew(benchmark::State& state) {
    const CImageCV imageCV;
    cv::Mat dst;
    for (auto _ : state) imageCV.TransformSkew(Source(), dst, 30);
}
BENCHMARK(BM_TransformSkew)->Unit(benchmark::kMillisecond);

void BM_DislocationSwirl(benchmark::State& state) {
    const CImageCV imageCV;
    cv::Mat dst;
    for (auto _ : state) imageCV.DislocationSwirl(Source(), dst, 0.025f, cv::Mat());
}
BENCHMARK(BM_DislocationSwirl)->Unit(benchmark::kMillisecond);

void BM_ColorDiffusionEngineMasked(benchmark::State& state) {
    // Floyd-Steinberg weights, as the diffusion dialog passes them.
    const CImageCV imageCV;
    const cv::Mat mask = HalfMask(Source());
    cv::Mat dst;
    for (auto _ : state)
        imageCV.ColorDiffusionEngine(Source(), dst, 0.4375f, 0, 0, 0.1875f, 0.3125f, 0.0625f, 0, 0, 0, 0, 0, 0, 1.0f,
                                     mask);
}
BENCHMARK(BM_ColorDiffusionEngineMasked)->Unit(benchmark::kMillisecond);

// Floyd-Steinberg diffusion written out as a plain loop with the
// catalogue's arithmetic (each share error x strength x weight in double,
// truncated, the channel saturated), then the same masked copy.
void PlainFloydSteinberg(const cv::Mat& src, cv::Mat& dst, const cv::Mat& mask) {
    // These are 7/16, 3/16, 5/16 and 1/16, which float holds exactly, so widening them to double
    // changes nothing. They add up to 1.
    constexpr double kRight = 0.4375f, kDownLeft = 0.1875f, kDown = 0.3125f, kDownRight = 0.0625f;
    constexpr double kStrength = 1.0f;
    cv::Mat work;
    // The diffusion changes pixels it has yet to visit, so it needs a deep copy; src is the shared
    // image.
    src.copyTo(work);
    const int cols = work.cols;
    for (int y = 0; y < work.rows; ++y) {
        uchar* row = work.ptr<uchar>(y);
        // Null on the last row, where the downward shares are dropped.
        uchar* below = y + 1 < work.rows ? work.ptr<uchar>(y + 1) : nullptr;
        for (int x = 0; x < cols; ++x) {
            uchar* pixel = row + 3 * x;
            for (int k = 0; k < 3; ++k) {
                const int now = pixel[k] <= 128 ? 0 : 255;
                // Taken before the pixel is overwritten. A value of 100 becomes 0 with error 100,
                // and passes on 43, 18, 31 and 6; truncation loses the other 2. A value of 200
                // becomes 255 with error -55.
                const double error = pixel[k] - now;
                pixel[k] = static_cast<uchar>(now);
                const auto add = [&](uchar* target, double weight) {
                    const double sum = target[k] + std::trunc(error * kStrength * weight);
                    // Clamped before the cast, as a uchar cannot hold the excess: 240 + 43 = 283
                    // is stored as 255.
                    target[k] = sum > 255 ? 255 : sum < 0 ? 0 : static_cast<uchar>(sum);
                };
                if (x + 1 < cols) add(pixel + 3, kRight);
                // Must follow the share to the right, which the last row still passes on.
                if (!below) continue;
                if (x > 0) add(below + 3 * (x - 1), kDownLeft);
                add(below + 3 * x, kDown);
                if (x + 1 < cols) add(below + 3 * (x + 1), kDownRight);
            }
        }
    }
    // The mask limits only this copy: the error has already spread across the whole image, so
    // selected pixels may carry shares from unselected ones. A dst newly allocated by the masked
    // copy is zero outside the mask.
    if (mask.empty())
        work.copyTo(dst);
    else
        work.copyTo(dst, mask);
}

// The catalogue's Floyd-Steinberg diffusion against the plain loop above;
// both must give the same picture.
void BM_DiffusionAgainstPlainLoop(benchmark::State& state) {
    const CImageCV imageCV;
    const cv::Mat mask = HalfMask(Source());
    cv::Mat dst, plain;
    const double ms = RunSideBySide(
        state,
        [&] {
            imageCV.ColorDiffusionEngine(Source(), dst, 0.4375f, 0, 0, 0.1875f, 0.3125f, 0.0625f, 0, 0, 0, 0, 0, 0,
                                         1.0f, mask);
        },
        [&] { PlainFloydSteinberg(Source(), plain, mask); });
    // The norm is the largest single channel difference, so one channel off by 1 is enough to
    // fail.
    if (cv::norm(dst, plain, cv::NORM_INF) != 0) state.SkipWithError("the two pictures differ");
    // total() counts pixels, not channels: 12,000,000 pixels in 100 ms give 12e6 / 1e5 = 120.
    state.counters["Mpx_per_s"] = static_cast<double>(Source().total()) / (ms * 1e3);
}
// Wall-clock time also covers work done on other threads, which the main thread's processor time
// would miss.
BENCHMARK(BM_DiffusionAgainstPlainLoop)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ColorNoiseGaussian(benchmark::State& state) {
    const CImageCV imageCV;
    cv::Mat dst;
    for (auto _ : state) imageCV.ColorNoiseGaussian(Source(), dst, 500, 5, cv::Mat());
}
BENCHMARK(BM_ColorNoiseGaussian)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
