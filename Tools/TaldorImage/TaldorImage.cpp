// The frame shared by the bitmap catalogue's operations: the bitmap the
// object holds, the copy of the source that every operation starts from, the
// mask check, and the colour-space helpers.

#include "TaldorImage.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "platform/core/MessageSink.h"

void CTaldorImage::SetImage(const Bitmap24* source) {
    if (!source) return m_pBitmap.reset();
    try {
        // The bitmap held so far lends its memory to the copy when it is
        // large enough, which spares a fresh allocation per operation.
        if (m_pBitmap)
            *m_pBitmap = *source;
        else
            m_pBitmap = std::make_unique<Bitmap24>(*source);
    } catch (const std::bad_alloc&) {
        m_pBitmap.reset();
    }
}

std::unique_ptr<Bitmap24> CTaldorImage::GetImage() const {
    if (!m_pBitmap) return nullptr;
    return std::make_unique<Bitmap24>(*m_pBitmap);
}

int CTaldorImage::ClampByte(int value) {
    // 256 and above give 254, not 255: the catalogue's results depend on it.
    if (value > 255) return 254;
    if (value <= 0) return 0;
    return value;
}

HsvTriple CTaldorImage::RgbToHsv(int red, int green, int blue) {
    const int high = std::max({red, green, blue});
    const int low = std::min({red, green, blue});
    const float value = static_cast<float>(high);
    if (high == 0) return {-1.0f, 0.0f, value};
    const float spread = static_cast<float>(high - low);
    const float saturation = spread / high;
    // A grey has no hue of its own; it gets 0 rather than 0 / 0.
    if (high == low) return {0.0f, saturation, value};
    float hue;
    if (high == red)
        hue = (green - blue) / spread;
    else if (high != green)
        hue = (red - green) / spread + 4;  // blue is the largest
    else
        hue = (blue - red) / spread + 2;
    hue *= 60;
    if (hue < 0) hue += 360;
    return {hue, saturation, value};
}

RgbTriple CTaldorImage::HsvToRgb(float hue, float saturation, float value) {
    if (saturation == 0) return {value, value, value};
    const float h = hue / 60;
    const float i = std::floor(h);
    const float f = h - i;
    const float p = value * (1 - saturation);
    const float q = value * (1 - saturation * f);
    const float t = value * (1 - saturation * (1 - f));
    switch (static_cast<int>(i)) {
    case 0: return {value, t, p};
    case 1: return {q, value, p};
    case 2: return {p, value, t};
    case 3: return {p, q, value};
    case 4: return {t, p, value};
    default: return {value, p, q};
    }
}

bool CTaldorImage::Begin(const Bitmap24* source) {
    SetImage(source);
    if (!source || source->Empty()) {
        m_pBitmap.reset();
        ReportRefused("There is no image to work on.");
        return false;
    }
    if (!m_pBitmap) {
        ShowMessage("Error: Insufficient memory!", MsgButtons::ok);
        return false;
    }
    return true;
}

bool CTaldorImage::Begin(const Bitmap24* source, bool masked, const CMatrix<int>* mask) {
    return Begin(source) && MaskFits(*m_pBitmap, masked, mask);
}

bool CTaldorImage::MaskFits(const Bitmap24& image, bool masked, const CMatrix<int>* mask) const {
    if (!masked) return true;
    if (mask && mask->m_nRows == image.Height() && mask->m_nCols == image.Width()) return true;
    ReportRefused("The selection mask does not match the size of the image.");
    return false;
}

void CTaldorImage::ReportRefused(const std::string& text) { ShowMessage(text, MsgButtons::ok, MsgIcon::warning); }
