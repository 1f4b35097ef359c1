// Colour operations: invert, contrast, brightness, solarize, grey scale,
// contrast stretching, histogram equalisation, black and white, saturation.

#include <algorithm>
#include <array>
#include <cmath>

#include <opencv2/imgproc.hpp>

#include "ImageCV.h"

namespace {

// Weights of red, green and blue in a grey value, by weighting number.
struct GreyWeights {
    double red, green, blue;
};

GreyWeights TableWeights(int weighting) {
    switch (weighting) {
    case 1: return {0.299, 0.587, 0.114};
    case 2: return {0.2125, 0.7154, 0.0721};
    default: return {0.333333, 0.333333, 0.333333};
    }
}

GreyWeights Raised(GreyWeights w, float exponent) {
    return {std::pow(w.red, exponent), std::pow(w.green, exponent), std::pow(w.blue, exponent)};
}

// Each channel weighted and truncated on its own, then summed.
int WeightedGrey(const GreyWeights& w, int red, int green, int blue) {
    return static_cast<int>(w.red * red) + static_cast<int>(w.green * green) +
           static_cast<int>(w.blue * blue);
}

// Contrast and brightness scale factor for a percent in -100..100.
float ContrastFactor(float percent) {
    const double a = percent / 100.0 * 255.0;
    return static_cast<float>((a + 255.0) * 259.0 / ((259.0 - a) * 255.0));
}

// A table of one channel's new values, 0..255 stretched from min..max;
// a channel without spread gives 0.
void StretchTable(uchar* table, int stride, int low, int high) {
    for (int v = 0; v < 256; ++v) {
        int value = 0;
        if (high != low) {
            const float q = static_cast<float>(v - low) / static_cast<float>(high - low);
            value = static_cast<int>(q * 255);
        }
        table[v * stride] = static_cast<uchar>(value);
    }
}

struct ChannelRange {
    std::array<int, 3> low{1000, 1000, 1000};
    std::array<int, 3> high{-1000, -1000, -1000};
};

ChannelRange RangeOfChannels(const cv::Mat& src) {
    ChannelRange range;
    for (int r = 0; r < src.rows; ++r) {
        const cv::Vec3b* row = src.ptr<cv::Vec3b>(r);
        for (int c = 0; c < src.cols; ++c) {
            for (int k = 0; k < 3; ++k) {
                range.low[k] = std::min(range.low[k], int(row[c][k]));
                range.high[k] = std::max(range.high[k], int(row[c][k]));
            }
        }
    }
    return range;
}

void StretchChannels(const cv::Mat& src, cv::Mat& work) {
    const ChannelRange range = RangeOfChannels(src);
    cv::Mat table(1, 256, CV_8UC3);
    for (int k = 0; k < 3; ++k) StretchTable(table.data + k, 3, range.low[k], range.high[k]);
    cv::LUT(src, table, work);
}

// The grey variant: the grey range comes from the channel minima and maxima.
// For the equal-thirds weighting the range uses the shorter thirds
// 0.333 / 0.3333, which the pixels do not: stretched values keep that.
void StretchGrey(const cv::Mat& src, cv::Mat& work, int weighting, float exponent) {
    const ChannelRange range = RangeOfChannels(src);
    const GreyWeights pixel = Raised(TableWeights(weighting), exponent);
    GreyWeights forLow = pixel, forHigh = pixel;
    if (weighting != 1 && weighting != 2) {
        forLow = Raised({0.333, 0.3333, 0.3333}, exponent);
        forHigh = Raised({0.3333, 0.3333, 0.3333}, exponent);
    }
    const int low = WeightedGrey(forLow, range.low[2], range.low[1], range.low[0]);
    const int high = WeightedGrey(forHigh, range.high[2], range.high[1], range.high[0]);
    src.copyTo(work);
    for (int r = 0; r < work.rows; ++r) {
        cv::Vec3b* row = work.ptr<cv::Vec3b>(r);
        for (int c = 0; c < work.cols; ++c) {
            const int g = WeightedGrey(pixel, row[c][2], row[c][1], row[c][0]);
            int value = 0;
            if (high != low) {
                const float q = static_cast<float>(g - low) / static_cast<float>(high - low);
                value = static_cast<int>(q * 255);
            }
            const uchar stored = static_cast<uchar>(value);  // low 8 bits
            row[c] = cv::Vec3b(stored, stored, stored);
        }
    }
}

// Per channel: the cumulative count of values up to v, without the zeros,
// over the count of non-zero values.
void EqualisationTable(const cv::Mat& src, int channel, uchar* table, int stride) {
    std::array<long long, 256> count{};
    for (int r = 0; r < src.rows; ++r) {
        const cv::Vec3b* row = src.ptr<cv::Vec3b>(r);
        for (int c = 0; c < src.cols; ++c) ++count[row[c][channel]];
    }
    const long long total = static_cast<long long>(src.rows) * src.cols;
    const long long zeros = count[0];
    long long cumulative = 0;
    for (int v = 0; v < 256; ++v) {
        cumulative += count[v];
        int value = 0;
        if (total != zeros) {
            const float q = static_cast<float>(cumulative - zeros) / static_cast<float>(total - zeros);
            value = static_cast<int>(q * 255);
        }
        table[v * stride] = static_cast<uchar>(value);
    }
}

}  // namespace

void CImageCV::ColorInvert(const cv::Mat& src, cv::Mat& dst, const cv::Mat& mask) const {
    cv::bitwise_not(src, dst, mask);
}

void CImageCV::ColorContrast(const cv::Mat& src, cv::Mat& dst, float percent, const cv::Mat& mask) const {
    CheckDepth8U(src, "CImageCV::ColorContrast");
    // Each channel is scaled about mid-grey, so 0 percent (a factor of
    // exactly 1) leaves every pixel as it is and mid-grey never moves.
    const double factor = ContrastFactor(percent);
    cv::Mat table(1, 256, CV_8U);
    for (int v = 0; v < 256; ++v) table.at<uchar>(v) = cv::saturate_cast<uchar>((v - 128) * factor + 128);
    cv::Mat work;
    cv::LUT(src, table, work);
    ApplyThroughMask(work, dst, mask);
}

void CImageCV::ColorCBrightness(const cv::Mat& src, cv::Mat& dst, float percent, const cv::Mat& mask) const {
    cv::Mat work;
    src.convertTo(work, -1, ContrastFactor(percent), 0);
    ApplyThroughMask(work, dst, mask);
}

void CImageCV::ColorSolarize(const cv::Mat& src, cv::Mat& dst, const cv::Mat& mask) const {
    cv::Mat table(1, 256, CV_8U);
    for (int v = 0; v < 256; ++v) {
        const int value = v <= 128 ? (127 - v) * 2 : 2 * v - 258;
        table.at<uchar>(v) = static_cast<uchar>(value);  // low 8 bits: 128 gives 254
    }
    cv::Mat work;
    cv::LUT(src, table, work);
    ApplyThroughMask(work, dst, mask);
}

void CImageCV::ColorGrayScale(const cv::Mat& src, cv::Mat& dst, int weighting, float exponent,
                              const cv::Mat& mask) const {
    CheckDepth8U(src, "CImageCV::ColorGrayScale");
    CV_Assert(src.type() == CV_8UC3);
    // Exponents below 1 make the weights add up to more than 1: the grey then
    // stops at 255 rather than wrapping round to dark.
    const GreyWeights w = Raised(TableWeights(weighting), exponent);
    cv::Mat work = src.clone();
    for (int r = 0; r < work.rows; ++r) {
        cv::Vec3b* row = work.ptr<cv::Vec3b>(r);
        for (int c = 0; c < work.cols; ++c) {
            const uchar g = static_cast<uchar>(std::clamp(WeightedGrey(w, row[c][2], row[c][1], row[c][0]), 0, 255));
            row[c] = cv::Vec3b(g, g, g);
        }
    }
    ApplyThroughMask(work, dst, mask);
}

void CImageCV::ColorContrastStretching(const cv::Mat& src, cv::Mat& dst, bool grey, int weighting,
                                       float exponent, const cv::Mat& mask) const {
    CheckDepth8U(src, "CImageCV::ColorContrastStretching");
    CV_Assert(src.type() == CV_8UC3);
    cv::Mat work;
    if (grey)
        StretchGrey(src, work, weighting, exponent);
    else
        StretchChannels(src, work);
    ApplyThroughMask(work, dst, mask);
}

void CImageCV::ColorHistogramEqualization(const cv::Mat& src, cv::Mat& dst, const cv::Mat& mask) const {
    CheckDepth8U(src, "CImageCV::ColorHistogramEqualization");
    CV_Assert(src.type() == CV_8UC3);
    cv::Mat table(1, 256, CV_8UC3);
    for (int k = 0; k < 3; ++k) EqualisationTable(src, k, table.data + k, 3);
    cv::Mat work;
    cv::LUT(src, table, work);
    ApplyThroughMask(work, dst, mask);
}

void CImageCV::ColorBlackAndWhite(const cv::Mat& src, cv::Mat& dst, const cv::Mat& mask) const {
    CheckDepth8U(src, "CImageCV::ColorBlackAndWhite");
    cv::Mat grey;
    cv::cvtColor(src, grey, cv::COLOR_BGR2GRAY);
    cv::threshold(grey, grey, 128, 255, cv::THRESH_BINARY);  // above 128 white, 128 black
    cv::Mat work;
    cv::cvtColor(grey, work, cv::COLOR_GRAY2BGR);
    ApplyThroughMask(work, dst, mask);
}

void CImageCV::ColorSaturation(const cv::Mat& src, cv::Mat& dst, int amount, const cv::Mat& mask) const {
    cv::Mat work;
    cv::cvtColor(src, work, cv::COLOR_BGR2HSV);
    cv::Mat saturation;
    cv::extractChannel(work, saturation, 1);
    for (int r = 0; r < work.rows; ++r) {
        cv::Vec3b* row = work.ptr<cv::Vec3b>(r);
        for (int c = 0; c < work.cols; ++c) {
            const int s = row[c][1];
            const int value = s > 255 - amount ? 255 : s + amount;
            row[c][1] = static_cast<uchar>(value < 0 ? 0 : value);
        }
    }
    cv::Mat back;
    cv::cvtColor(work, back, cv::COLOR_HSV2BGR);
    // The way through hue, saturation and value is not exact: a pixel whose
    // saturation the amount leaves alone (every pixel at 0) keeps its colour.
    cv::Mat changed, kept;
    cv::extractChannel(work, changed, 1);
    cv::compare(saturation, changed, kept, cv::CMP_EQ);
    src.copyTo(back, kept);
    ApplyThroughMask(back, dst, mask);
}
