/*
 * Helpers the operations share: depth check and refusal message before the pixel work, conversion
 * to bytes during it, the masked write of the finished image after it.
 */
#include "ImageCV.h"

#include <cmath>

#include "platform/core/CrtRandom.h"
#include "platform/core/MessageSink.h"

int CImageCV::ClampByte(int value) {
    // 256 and above give 254, not 255: the catalogue's results depend on it.
    if (value > 255) return 254;
    if (value <= 0) return 0;
    return value;
}

float CImageCV::RandomFloat(float lo, float hi) {
    const double r = crt::rand();
    return static_cast<float>(lo + r / 32767.0 * (static_cast<double>(hi) - lo));
}

// With a mask, a destination of another size or type is reallocated and zeroed first, so its
// unselected pixels end up 0.
void CImageCV::ApplyThroughMask(const cv::Mat& work, cv::Mat& dst, const cv::Mat& mask) {
    if (mask.empty())
        work.copyTo(dst);
    else
        work.copyTo(dst, mask);
}

void CImageCV::CheckDepth8U(const cv::Mat& src, const char* function) {
    if (src.depth() != CV_8U)
        cv::error(cv::Error::StsAssert, "Src.depth() == CV_8U", function, "Tools/ImageCV", __LINE__);
}

void CImageCV::ReportRefused(const std::string& text) {
    ShowMessage(text, MsgButtons::ok, MsgIcon::warning);
}

// NaN fails both comparisons, so it has to be caught before the cast, which is undefined for it.
uchar CImageCV::SaturateTrunc(double value, uchar unchanged) {
    if (value > 255) return 255;
    if (value < 0) return 0;
    if (std::isnan(value)) return unchanged;
    return static_cast<uchar>(value);
}
