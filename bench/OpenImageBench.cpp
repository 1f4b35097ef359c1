// Speed of reading a picture as File > Open reads it, on a camera-sized photo
// of 6000 x 4000 pixels (a JPEG of some megabytes, the `bytes` counter):
//
// BM_Decode: the image library's reading of the file alone.
// BM_ReadColourImage: the document's reading, which first looks for the end
// of a JPEG's data (a file cut short is refused) and then decodes it.
// BM_JpegEnd: that look alone, on the file's bytes in memory.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include "platform/core/DataFolder.h"
#include "windowmodel/DocumentImages.h"
#include "windowmodel/JpegEnd.h"

namespace fs = std::filesystem;

namespace {

// Smooth shades with fine grain, as a photo has, so that the coded data is
// about as long as a camera's; written once, removed at exit.
class Photo {
public:
    Photo() : m_path(fs::temp_directory_path() / ("velmora-open-bench-" + std::to_string(::getpid()) + ".jpg")) {
        cv::Mat photo(4000, 6000, CV_8UC3);
        for (int row = 0; row < photo.rows; ++row)
            for (int column = 0; column < photo.cols; ++column)
                photo.at<cv::Vec3b>(row, column) =
                    cv::Vec3b(static_cast<uint8_t>(column / 24), static_cast<uint8_t>(row / 16),
                              static_cast<uint8_t>((row + column) / 40));
        cv::Mat grain(photo.size(), CV_8UC3);
        cv::randu(grain, cv::Scalar::all(0), cv::Scalar::all(24));
        photo += grain;
        cv::imwrite(m_path.string(), photo, {cv::IMWRITE_JPEG_QUALITY, 92});
        ReadFileBytes(m_path, m_bytes);
    }
    ~Photo() { fs::remove(m_path); }

    const fs::path& Path() const { return m_path; }
    const std::vector<uint8_t>& Bytes() const { return m_bytes; }

private:
    fs::path m_path;
    std::vector<uint8_t> m_bytes;
};

const Photo& ThePhoto() {
    static const Photo photo;
    return photo;
}

void CountBytes(benchmark::State& state) {
    state.counters["bytes"] = static_cast<double>(ThePhoto().Bytes().size());
}

// The photo is written before the first run is timed.
void BM_Decode(benchmark::State& state) {
    const std::string path = ThePhoto().Path().string();
    for (auto _ : state) benchmark::DoNotOptimize(cv::imread(path, cv::IMREAD_COLOR));
    CountBytes(state);
}
BENCHMARK(BM_Decode)->Unit(benchmark::kMillisecond);

void BM_ReadColourImage(benchmark::State& state) {
    const std::string path = ThePhoto().Path().string();
    doc_images::ReadFailure failure = doc_images::ReadFailure::none;
    for (auto _ : state) benchmark::DoNotOptimize(doc_images::ReadColourImage(path, failure));
    if (failure != doc_images::ReadFailure::none) state.SkipWithError("the photo was refused");
    CountBytes(state);
}
BENCHMARK(BM_ReadColourImage)->Unit(benchmark::kMillisecond);

void BM_JpegEnd(benchmark::State& state) {
    const std::vector<uint8_t>& bytes = ThePhoto().Bytes();
    for (auto _ : state) benchmark::DoNotOptimize(doc_images::JpegEnd(bytes));
    if (!doc_images::JpegEnd(bytes)) state.SkipWithError("no end found");
    CountBytes(state);
}
BENCHMARK(BM_JpegEnd)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
