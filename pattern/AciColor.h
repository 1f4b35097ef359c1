#pragma once
// The AutoCAD Color Index (ACI) of a tool colour, as the hits carry it into
// drawing exchange files.

#include <array>
#include <cstdint>

struct AciRgb {
    uint8_t red;
    uint8_t green;
    uint8_t blue;
};

// The standard palette, entries 0 (black) to 255.
extern const std::array<AciRgb, 256> kAciPalette;

// The index 1..255 nearest to `color` (0x00BBGGRR): the first entry equal in
// all three channels, else the entry at the smallest weighted distance, the
// channels of the entry weighted 3, 2, 1 by decreasing value; on equal
// distances the later index wins. Entry 0 is never taken.
int GetNearestAciColor(uint32_t color);
