#include "NewImageSizes.h"

namespace new_image {

const std::array<SizePreset, 13>& SizePresets() {
    static const std::array<SizePreset, 13> presets = {{
        {"320 x 320 pixel", 320, 320},
        {"640 x 320 pixel", 640, 320},
        {"640 x 480 pixel", 640, 480},
        {"720 x 486 pixel", 720, 486},
        {"720 x 576 pixel", 720, 576},
        {"800 x 400 pixel", 800, 400},
        {"800 x 600 pixel", 800, 600},
        {"1024 x 768 pixel", 1024, 768},
        {"1200 x 1000 pixel", 1200, 1000},
        {"1600 x 1200 pixel", 1600, 1200},
        {"2400 x 1200 pixel", 2400, 1200},
        {"3000 x 1500 pixel", 3000, 1500},
        {"Custom size", 0, 0},
    }};
    return presets;
}

int FindSizePreset(float width, float height) {
    for (int i = 0; i < kCustomSize; ++i) {
        const SizePreset& preset = SizePresets()[i];
        if (static_cast<float>(preset.width) == width && static_cast<float>(preset.height) == height)
            return i;
    }
    return kCustomSize;
}

int ToPixels(float value, int unit, float dpi) {
    float pixels = value;
    if (unit == kMillimetre) pixels = value / 25.4f * dpi;
    if (unit == kInch) pixels = value * dpi;
    // A size that no int holds (nothing caps a typed negative size) becomes 0,
    // which the document refuses like any other size of 0 or less.
    if (!(pixels > -2.0e9f && pixels < 2.0e9f)) return 0;
    return static_cast<int>(pixels);
}

}  // namespace new_image
