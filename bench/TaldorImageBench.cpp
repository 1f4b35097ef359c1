// Speed of representative operations of the bitmap catalogue on a 4000 x 3000
// colour image, each beside its CImageCV counterpart on the same pixels.

#include <benchmark/benchmark.h>

#include <opencv2/core.hpp>

#include "Tools/ImageCV/ImageCV.h"
#include "Tools/TaldorImage/TaldorImage.h"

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

const cv::Mat& Source() {
    static const cv::Mat image = TestImage();
    return image;
}

const Bitmap24& SourceBitmap() {
    static const Bitmap24 bitmap = Bitmap24::FromMat(Source());
    return bitmap;
}

void BM_TaldorGrayScale(benchmark::State& state) {
    const Bitmap24* source = &SourceBitmap();  // made before the timed loop
    CTaldorImage taldor;
    for (auto _ : state) taldor.ColorGrayScale(source, 1, 1.0f, false, nullptr);
}
BENCHMARK(BM_TaldorGrayScale)->Unit(benchmark::kMillisecond);

void BM_ImageCVGrayScale(benchmark::State& state) {
    const cv::Mat& source = Source();  // made before the timed loop
    const CImageCV imageCV;
    cv::Mat dst;
    for (auto _ : state) imageCV.ColorGrayScale(source, dst, 1, 1.0f, cv::Mat());
}
BENCHMARK(BM_ImageCVGrayScale)->Unit(benchmark::kMillisecond);

void BM_TaldorEdgeDetection3X3(benchmark::State& state) {
    const Bitmap24* source = &SourceBitmap();  // made before the timed loop
    CTaldorImage taldor;
    for (auto _ : state) taldor.ColorCEdgeDetection3X3(source, 1, 0, false, nullptr);
}
BENCHMARK(BM_TaldorEdgeDetection3X3)->Unit(benchmark::kMillisecond);

void BM_ImageCVEdgeDetection3X3(benchmark::State& state) {
    const cv::Mat& source = Source();  // made before the timed loop
    const CImageCV imageCV;
    cv::Mat dst;
    for (auto _ : state) imageCV.ColorCEdgeDetection3X3(source, dst, 1, cv::Mat());
}
BENCHMARK(BM_ImageCVEdgeDetection3X3)->Unit(benchmark::kMillisecond);

void BM_TaldorSwirl(benchmark::State& state) {
    const Bitmap24* source = &SourceBitmap();  // made before the timed loop
    CTaldorImage taldor;
    for (auto _ : state) taldor.DislocationSwirl(source, 0.025f, false, nullptr);
}
BENCHMARK(BM_TaldorSwirl)->Unit(benchmark::kMillisecond);

void BM_ImageCVSwirl(benchmark::State& state) {
    const cv::Mat& source = Source();  // made before the timed loop
    const CImageCV imageCV;
    cv::Mat dst;
    for (auto _ : state) imageCV.DislocationSwirl(source, dst, 0.025f, cv::Mat());
}
BENCHMARK(BM_ImageCVSwirl)->Unit(benchmark::kMillisecond);

// Floyd-Steinberg weights through the diffusion engine of each catalogue.
void BM_TaldorDiffusionEngine(benchmark::State& state) {
    const Bitmap24* source = &SourceBitmap();  // made before the timed loop
    CTaldorImage taldor;
    for (auto _ : state)
        taldor.ColorDiffusionEngine(source, 0.4375f, 0, 0, 0.1875f, 0.3125f, 0.0625f, 0, 0, 0, 0, 0, 0, 1.0f,
                                    false, nullptr);
}
BENCHMARK(BM_TaldorDiffusionEngine)->Unit(benchmark::kMillisecond);

void BM_ImageCVDiffusionEngine(benchmark::State& state) {
    const cv::Mat& source = Source();  // made before the timed loop
    const CImageCV imageCV;
    cv::Mat dst;
    for (auto _ : state)
        imageCV.ColorDiffusionEngine(source, dst, 0.4375f, 0, 0, 0.1875f, 0.3125f, 0.0625f, 0, 0, 0, 0, 0, 0, 1.0f,
                                     cv::Mat());
}
BENCHMARK(BM_ImageCVDiffusionEngine)->Unit(benchmark::kMillisecond);

// The free rotation: a larger bitmap on white here, the same size on black there.
void BM_TaldorRotate(benchmark::State& state) {
    const Bitmap24* source = &SourceBitmap();  // made before the timed loop
    CTaldorImage taldor;
    for (auto _ : state) taldor.TransformRotate(source, 30.0f);
}
BENCHMARK(BM_TaldorRotate)->Unit(benchmark::kMillisecond);

void BM_ImageCVRotate(benchmark::State& state) {
    const cv::Mat& source = Source();  // made before the timed loop
    const CImageCV imageCV;
    cv::Mat dst;
    for (auto _ : state) imageCV.TransformRotate(source, dst, 30.0f);
}
BENCHMARK(BM_ImageCVRotate)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
