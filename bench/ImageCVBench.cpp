// Speed of representative image operations on a 4000 x 3000 colour image.

#include <benchmark/benchmark.h>

#include <opencv2/core.hpp>

#include "Tools/ImageCV/ImageCV.h"

namespace {

// A colour image with gradients and fine texture, the same in every run.
cv::Mat TestImage() {
    cv::Mat image(3000, 4000, CV_8UC3);
    for (int r = 0; r < image.rows; ++r) {
        cv::Vec3b* row = image.ptr<cv::Vec3b>(r);
        for (int c = 0; c < image.cols; ++c)
            row[c] = cv::Vec3b(uchar((r * 7 + c * 3) & 255), uchar((r * c) & 255), uchar((r ^ c) & 255));
    }
    return image;
}

// The left half of the image selected.
cv::Mat HalfMask(const cv::Mat& image) {
    cv::Mat mask = cv::Mat::zeros(image.size(), CV_8U);
    mask(cv::Rect(0, 0, image.cols / 2, image.rows)).setTo(255);
    return mask;
}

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

void BM_ColorNoiseGaussian(benchmark::State& state) {
    const CImageCV imageCV;
    cv::Mat dst;
    for (auto _ : state) imageCV.ColorNoiseGaussian(Source(), dst, 500, 5, cv::Mat());
}
BENCHMARK(BM_ColorNoiseGaussian)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
