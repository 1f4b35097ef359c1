#pragma once
// Floating-point values turned into int where they come from files, or follow
// from values that do (tool outlines, sheet sizes, settings). The language
// leaves the plain conversion undefined for a value that int cannot hold and
// for one that is not a number; these stay defined.

#include <limits>

// Pixel positions and raster sizes are kept within this many pixels of 0: far
// beyond any raster, with room left for the sums that drawing and clipping
// form from them in int.
inline constexpr int kLargestPixelCoordinate = 1 << 29;

// `value` truncated toward zero, as the conversion gives it within
// lowest..highest; beyond them the nearer bound, and 0 for a value that is
// not a number.
inline int TruncatedInt(double value, int lowest = std::numeric_limits<int>::min(),
                        int highest = std::numeric_limits<int>::max()) {
    if (value != value) return 0;
    if (value <= lowest) return lowest;
    if (value >= highest) return highest;
    return static_cast<int>(value);
}

// A pixel position or raster size: TruncatedInt within ±kLargestPixelCoordinate.
inline int PixelCoordinate(double value) {
    return TruncatedInt(value, -kLargestPixelCoordinate, kLargestPixelCoordinate);
}
