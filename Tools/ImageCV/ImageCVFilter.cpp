// Operations that compute each pixel from its 3 x 3 neighbourhood: edge
// detectors, sharpen, blur and the light-source emboss.

#include <cmath>
#include <vector>

#include <opencv2/imgproc.hpp>

#include "ImageCV.h"

namespace {

// Reflection without repeating the edge pixel.
constexpr int kBorder = cv::BORDER_REFLECT_101;

struct KernelPair {
    cv::Mat horizontal, vertical;
};

cv::Mat Kernel3x3(std::initializer_list<float> values) {
    return cv::Mat(std::vector<float>(values), true).reshape(1, 3);
}

// filter2D correlates: kernel row i, column j weighs the input pixel at
// (r + i - 1, c + j - 1). The Sobel and Prewitt horizontal kernels have
// opposite signs on purpose: each lights up steps of one direction.
KernelPair EdgeKernels(int detector) {
    switch (detector) {
    case 1:  // Sobel
        return {Kernel3x3({1, 0, -1, 2, 0, -2, 1, 0, -1}), Kernel3x3({1, 2, 1, 0, 0, 0, -1, -2, -1})};
    case 2:  // Prewitt
        return {Kernel3x3({-1, 0, 1, -1, 0, 1, -1, 0, 1}), Kernel3x3({1, 1, 1, 0, 0, 0, -1, -1, -1})};
    case 3:  // Kirsch
        return {Kernel3x3({5, -3, -3, 5, 0, -3, 5, -3, -3}), Kernel3x3({-3, -3, -3, -3, 0, -3, 5, 5, 5})};
    case 4:  // Roberts, keeping the centre pixel
        return {Kernel3x3({0, 0, -1, 0, 1, 0, 0, 0, 0}), Kernel3x3({-1, 0, 0, 0, 1, 0, 0, 0, 0})};
    default: {  // Frei-Chen
        const float s = std::sqrt(2.0f);
        return {Kernel3x3({-1, 0, 1, -s, 0, s, -1, 0, 1}), Kernel3x3({-1, -s, -1, 0, 0, 0, 1, s, 1})};
    }
    }
}

void Correlate(const cv::Mat& src, cv::Mat& dst, const cv::Mat& kernel) {
    cv::filter2D(src, dst, -1, kernel, cv::Point(-1, -1), 0, kBorder);
}

// The light of the emboss, from its angles in degrees.
struct Light {
    int x, y, z;
};

Light LightVector(float scale, float elevation, float azimuth) {
    // Degrees to radians with pi as 3.142, as the emboss has always shaded.
    const float pi = 3.142f;
    const float elevationRad = static_cast<float>(elevation * static_cast<double>(pi) / 180.0);
    const float azimuthRad = static_cast<float>(azimuth * static_cast<double>(pi) / 180.0);
    const float cosElevation = std::cos(elevationRad);
    return {static_cast<int>(std::cos(azimuthRad) * cosElevation * scale),
            static_cast<int>(std::sin(azimuthRad) * cosElevation * scale),
            static_cast<int>(std::sin(elevationRad) * scale)};
}

// Bump height of each pixel: the mean of its channels, row by row.
std::vector<int> BumpValues(const cv::Mat& src) {
    std::vector<int> bump(static_cast<size_t>(src.rows) * src.cols);
    size_t i = 0;
    for (int r = 0; r < src.rows; ++r) {
        const cv::Vec3b* row = src.ptr<cv::Vec3b>(r);
        for (int c = 0; c < src.cols; ++c) bump[i++] = (row[c][0] + row[c][1] + row[c][2]) / 3;
    }
    return bump;
}

// Shade of an inner pixel from the slope of the window made of its row and
// the two rows below.
int InnerShade(const std::vector<int>& bump, int width, int y, int x, const Light& light) {
    auto b = [&](int r, int c) { return bump[static_cast<size_t>(r) * width + c]; };
    const int nx = b(y, x - 1) + b(y + 1, x - 1) + b(y + 2, x - 1) - b(y, x + 1) - b(y + 1, x + 1) -
                   b(y + 2, x + 1);
    const int ny = b(y + 2, x - 1) + b(y + 2, x) + b(y + 2, x + 1) - b(y, x - 1) - b(y, x) - b(y, x + 1);
    if (nx == 0 && ny == 0) return light.z;
    constexpr int nz = 510;  // 1530 / 3
    const int nDotL = nx * light.x + ny * light.y + nz * light.z;
    if (nDotL < 0) return 0;
    return static_cast<int>(nDotL / std::sqrt(double(nx) * nx + double(ny) * ny + double(nz) * nz));
}

}  // namespace

void CImageCV::ColorEdgeDetectionHomogen(const cv::Mat& src, cv::Mat& dst, const cv::Mat& mask) const {
    cv::Mat smooth, grey, gradX, gradY, absX, absY, edges;
    cv::GaussianBlur(src, smooth, cv::Size(3, 3), 0, 0, kBorder);
    cv::cvtColor(smooth, grey, cv::COLOR_BGR2GRAY);
    cv::Sobel(grey, gradX, CV_16S, 1, 0, 3, 1, 0, kBorder);
    cv::convertScaleAbs(gradX, absX);
    cv::Sobel(grey, gradY, CV_16S, 0, 1, 3, 1, 0, kBorder);
    cv::convertScaleAbs(gradY, absY);
    cv::addWeighted(absX, 0.5, absY, 0.5, 0, edges);
    cv::Mat work;
    cv::cvtColor(edges, work, cv::COLOR_GRAY2BGR);
    ApplyThroughMask(work, dst, mask);
}

void CImageCV::ColorCEdgeDetection3X3(const cv::Mat& src, cv::Mat& dst, int detector,
                                      const cv::Mat& mask) const {
    // The vertical kernel acts on the saturated horizontal result: the two
    // directions are applied in turn, not combined into a magnitude.
    const KernelPair kernels = EdgeKernels(detector);
    cv::Mat work;
    Correlate(src, work, kernels.horizontal);
    Correlate(work, work, kernels.vertical);
    ApplyThroughMask(work, dst, mask);
}

void CImageCV::ColorCEdgeDetectionHV3X3(const cv::Mat& src, cv::Mat& dst, int detector, bool horizontal,
                                        const cv::Mat& mask) const {
    const KernelPair kernels = EdgeKernels(detector);
    cv::Mat work;
    Correlate(src, work, horizontal ? kernels.horizontal : kernels.vertical);
    ApplyThroughMask(work, dst, mask);
}

void CImageCV::ColorCSharpen3X3(const cv::Mat& src, cv::Mat& dst, int strength, const cv::Mat& mask) const {
    cv::Mat work;
    if (strength < 0) {
        // A negative strength blurs with a box of side 3, 5, 7 ...
        const long long side = 1 - 2LL * strength;
        const long long largest = 2LL * std::max(src.rows, src.cols) + 1;
        if (side > largest) {
            ReportRefused("The sharpness strength " + std::to_string(strength) +
                          " is out of range for an image of this size.");
            return;
        }
        src.copyTo(work);
        cv::blur(work, work, cv::Size(int(side), int(side)), cv::Point(-1, -1), kBorder);
    } else {
        // The elements add up to 1, so flat areas keep their value.
        const float centre = static_cast<float>(1.3 + 0.4 * strength);
        const float other = static_cast<float>(-0.0375 - 0.05 * strength);
        cv::Mat kernel(3, 3, CV_32F, cv::Scalar(other));
        kernel.at<float>(1, 1) = centre;
        Correlate(src, work, kernel);
    }
    ApplyThroughMask(work, dst, mask);
}

void CImageCV::ColorCBlur3X3Gaussian(const cv::Mat& src, cv::Mat& dst, int passes, const cv::Mat& mask) const {
    cv::Mat work = src.clone();
    for (int pass = 0; pass < passes; ++pass)
        cv::GaussianBlur(work, work, cv::Size(3, 3), 1.0, 5.0, kBorder);
    ApplyThroughMask(work, dst, mask);
}

void CImageCV::ColorEmboss(const cv::Mat& src, cv::Mat& dst, float scale, float elevation, float azimuth,
                           const cv::Mat& mask) const {
    CV_Assert(src.type() == CV_8UC3);
    const std::vector<int> bump = BumpValues(src);
    const Light light = LightVector(scale, elevation, azimuth);
    cv::Mat work = src.clone();
    const int width = work.cols, height = work.rows;
    for (int y = 0; y < height; ++y) {
        cv::Vec3b* row = work.ptr<cv::Vec3b>(y);
        for (int x = 0; x < width; ++x) {
            const bool frame = y == 0 || y >= height - 2 || x == 0 || x >= width - 2;
            const int shade = frame ? light.z : InnerShade(bump, width, y, x, light);
            const uchar stored = static_cast<uchar>(shade);  // low 8 bits
            row[x] = cv::Vec3b(stored, stored, stored);
        }
    }
    ApplyThroughMask(work, dst, mask);
}
