#pragma once
// The sizes that File > New offers and the conversion of a typed size into
// pixels, without any window.

#include <array>

namespace new_image {

struct SizePreset {
    const char* text;
    int width;   // pixels; 0 for the custom entry
    int height;
};
constexpr int kCustomSize = 12;  // the entry "Custom size", which changes nothing
constexpr float kMaxPixels = 10000.0f;  // largest width or height that may be typed

// The thirteen entries of the size list; the index is the entry's number.
const std::array<SizePreset, 13>& SizePresets();

// The first entry whose width and height both equal the values, else kCustomSize.
int FindSizePreset(float width, float height);

enum SizeUnit { kMillimetre = 1, kInch = 2, kPixel = 3 };
// A length in `unit` as whole pixels at `dpi` dots per inch, truncated toward
// zero; any unit other than millimetre and inch is pixels already. A result
// outside the range of int gives 0.
int ToPixels(float value, int unit, float dpi);

}  // namespace new_image
