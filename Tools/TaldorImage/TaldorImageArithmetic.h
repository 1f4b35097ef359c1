#pragma once
// Arithmetic shared by the source files of the bitmap catalogue (not part of
// its interface).

#include <climits>
#include <cmath>
#include <cstdint>

#include "Bitmap24.h"

namespace taldor {

// Truncation toward zero of a real number that may lie beyond int (from
// parameters no dialog would give): it saturates, and a value without meaning
// gives 0.
inline int TruncToInt(double value) {
    if (!(value == value)) return 0;
    if (value >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (value <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(value);
}

// Calls change(pixel, row, column) for every pixel that `admits` lets
// through, row after row; pixel points to its blue byte.
template <class Admits, class Change>
void ForEachPixel(Bitmap24& image, const Admits& admits, Change change) {
    for (int i = 0; i < image.Height(); ++i) {
        uint8_t* row = image.Row(i);
        for (int j = 0; j < image.Width(); ++j)
            if (admits(i, j)) change(row + 3 * j, i, j);
    }
}

}  // namespace taldor
