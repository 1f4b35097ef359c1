#include "DocumentImages.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <new>
#include <vector>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include "JpegEnd.h"
#include "platform/core/DataFolder.h"
#include "platform/core/MessageSink.h"

namespace doc_images {

namespace {

constexpr int kMaxPastedSide = 10000;
constexpr int64_t kMaxOpenedPixels = 100000004;
constexpr float kOpenedPixelTarget = 100000000.0f;

// A JPEG whose data stops before its end marker; the decoder would open it
// whole, with the rows it lacks grey. Only a file that begins as a JPEG is
// read for it.
bool IsJpegCutShort(const std::string& path) {
    uint8_t head[3] = {};
    std::ifstream in(path, std::ios::binary);
    if (!in.read(reinterpret_cast<char*>(head), sizeof head) || !LooksLikeJpeg(head)) return false;
    in.close();
    std::vector<uint8_t> bytes;
    return ReadFileBytes(path, bytes) && !JpegEnd(bytes);
}

}  // namespace

cv::Mat MakeFilledImage(int width, int height, uint32_t color) {
    if (width <= 0 || height <= 0) return {};
    const cv::Scalar bgr((color >> 16) & 0xFF, (color >> 8) & 0xFF, color & 0xFF);
    return cv::Mat(height, width, CV_8UC3, bgr);
}

bool CapPastedImage(cv::Mat& image) {
    const int width = image.cols;
    const int height = image.rows;
    float factor = 0.0f;
    if (width >= height && width > kMaxPastedSide)
        factor = static_cast<float>(kMaxPastedSide) / static_cast<float>(width);
    else if (height > width && height > kMaxPastedSide)
        factor = static_cast<float>(kMaxPastedSide) / static_cast<float>(height);
    else
        return false;
    ShowMessage("The Image from screenshot will be resize to 10000px as maximum pixel !");
    const cv::Size size(static_cast<int>(std::lround(static_cast<float>(width) * factor)),
                        static_cast<int>(std::lround(static_cast<float>(height) * factor)));
    cv::Mat scaled;
    cv::resize(image, scaled, size, 0.0, 0.0, cv::INTER_CUBIC);
    image = scaled;
    return true;
}

cv::Size CappedOpenSize(cv::Size size) {
    if (static_cast<int64_t>(size.width) * size.height <= kMaxOpenedPixels) return size;
    // The aspect ratio and both results in single precision, each truncated.
    const float ratio = static_cast<float>(size.width) / static_cast<float>(size.height);
    const int height = static_cast<int>(std::sqrt(kOpenedPixelTarget / ratio));
    const int width = static_cast<int>(ratio * static_cast<float>(height));
    return {width, height};
}

cv::Mat ReadColourImage(const std::string& path, ReadFailure& failure) {
    if (IsJpegCutShort(path)) {
        failure = ReadFailure::notAnImage;
        return {};
    }
    cv::Mat image;
    try {
        // A camera photo comes upright: the colour read applies its orientation tag.
        image = cv::imread(path, cv::IMREAD_COLOR);
    } catch (const cv::Exception&) {
        failure = ReadFailure::cannotDecode;
        return {};
    } catch (const std::bad_alloc&) {
        failure = ReadFailure::cannotDecode;
        return {};
    }
    failure = image.empty() ? ReadFailure::notAnImage : ReadFailure::none;
    return image;
}

std::string UpperExtension(const std::string& path) {
    const size_t dot = path.find_last_of('.');
    std::string extension = dot == std::string::npos ? path : path.substr(dot + 1);
    for (char& c : extension)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return extension;
}

namespace {

// The extension lists of the platform's usual image decoders, then those of
// the further formats that the image reader opens (the open dialog offers the
// portable ones), so that every picture opened has its type.
constexpr const char* kDecoders[] = {
    "*.BMP;*.DIB;*.RLE", "*.JPG;*.JPEG;*.JPE;*.JFIF", "*.GIF", "*.EMF", "*.WMF",
    "*.TIF;*.TIFF",      "*.PNG",                      "*.ICO",
    "*.PBM;*.PGM;*.PPM;*.PNM;*.PXM;*.PAM", "*.WEBP", "*.JP2", "*.SR;*.RAS", "*.HDR;*.PIC", "*.EXR", "*.PFM",
};

}  // namespace

bool KnownImageExtension(const std::string& upperExtension) {
    for (const char* list : kDecoders)
        if (std::string(list).find(upperExtension) != std::string::npos) return true;
    return false;
}

std::vector<std::string> PictureExtensions() {
    std::vector<std::string> extensions;
    for (const char* list : kDecoders) {
        const std::string text(list);
        for (size_t star = text.find("*."); star != std::string::npos; star = text.find("*.", star + 2)) {
            const size_t end = std::min(text.find(';', star), text.size());
            extensions.push_back(text.substr(star + 2, end - star - 2));
        }
    }
    return extensions;
}

}  // namespace doc_images
