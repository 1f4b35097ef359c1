#pragma once
// The nine basic tool shapes (round to octagon, shape values 1 to 9, the tool
// types of the same numbers) as the tool selector, the group range and the
// laser tooling name and size them.

#include <cstdint>

// Which sizes set a tool of the shape apart: the radius (shown as a
// diameter), the width, or the width and the height.
enum class ShapeSizes { diameters, widths, widthsAndHeights };

struct BasicShape {
    int32_t shape;           // 1..9, equal to the tool type
    const char* group;       // the tool selector's group row
    const char* tooltip;     // the shape button's tooltip (the trailing blank belongs to it)
    ShapeSizes sizes;
};

constexpr int kBasicShapeCount = 9;
extern const BasicShape kBasicShapes[kBasicShapeCount];

// The shape of value 1..9; null for any other value.
const BasicShape* FindBasicShape(int32_t shape);
