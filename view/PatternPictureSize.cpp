/*
 * Works out picture sizes in pixels from one aspect ratio. The constructor fixes the ratio and the
 * five presets, and the other methods only read them, answering each question with a new Choice.
 */
#include "PatternPictureSize.h"

#include <cmath>

PatternPictureSize::PatternPictureSize(float sheetWidth, float sheetHeight, int maxPixels) {
    const float aspect = sheetWidth / sheetHeight;
    // A height of 0 gives infinity or NaN, and a width of 0 gives 0; all become 1.
    m_fAspectRatio = std::isfinite(aspect) && aspect > 0.0f ? aspect : 1.0f;
    for (int k = 1; k <= kPresetCount; ++k) {
        // Dividing first keeps the product within maxPixels, so it can't overflow. For a 2000 x
        // 1000 sheet and 1000000 pixels, k = 1 gives 200000 pixels, 100000 after the ratio 2,
        // height 316 and width 632; k = 5 gives 1414 x 707.
        const int pixels = maxPixels / kPresetCount * k;
        const float rows = static_cast<float>(pixels) / m_fAspectRatio;
        const int height = static_cast<int>(std::sqrt(rows));
        m_arrPresetHeight[k - 1] = height;
        m_arrPresetWidth[k - 1] = static_cast<int>(static_cast<float>(height) * m_fAspectRatio);
    }
}

PatternPictureSize::Choice PatternPictureSize::Initial(float pixelPerUnit, float sheetWidth,
                                                        float sheetHeight) const {
    const int width = static_cast<int>(pixelPerUnit * sheetWidth);
    const int height = static_cast<int>(pixelPerUnit * sheetHeight);
    // Only the width decides. At 0.5 pixels per unit that sheet gives 1000 x 500, which lies
    // between 632 and 1414 and is kept.
    if (width < m_arrPresetWidth.front()) return Preset(0);
    if (width > m_arrPresetWidth.back()) return Preset(kPresetCount - 1);
    return {width, height, -1, true, {}};
}

PatternPictureSize::Choice PatternPictureSize::Preset(int k) const {
    return {m_arrPresetWidth[static_cast<size_t>(k)], m_arrPresetHeight[static_cast<size_t>(k)], k,
            false, {}};
}

PatternPictureSize::Choice PatternPictureSize::HeightTyped(int height) const {
    if (height > m_arrPresetHeight.back()) {
        Choice largest = Preset(kPresetCount - 1);
        // The size is the largest preset's, but -1 and the open edits let the user go on typing.
        largest.preset = -1;
        largest.resizeEnabled = true;
        largest.message = "The Height cannot be greater than the maximum height size";
        return largest;
    }
    return {static_cast<int>(static_cast<float>(height) * m_fAspectRatio), height, -1, true, {}};
}

PatternPictureSize::Choice PatternPictureSize::WidthTyped(int width) const {
    if (width > m_arrPresetWidth.back()) {
        Choice largest = Preset(kPresetCount - 1);
        largest.preset = -1;
        largest.resizeEnabled = true;
        largest.message = "The Width cannot be greater than the maximum width size";
        return largest;
    }
    // With ratio 2, a width of 900 gives height 450; fractions are cut off.
    return {width, static_cast<int>(static_cast<float>(width) / m_fAspectRatio), -1, true, {}};
}

std::string PatternPictureSize::MaximumText() const {
    return " The maximum Image Size in Pixel are " + std::to_string(m_arrPresetWidth.back()) +
           " (Width) x " + std::to_string(m_arrPresetHeight.back()) + " (Height)";
}
