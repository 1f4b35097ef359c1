/*
 * Keeps the basic tool shapes in one constant table and finds a row by its shape value, so the
 * lookup needs no search.
 */
#include "BasicShapes.h"

// A row's place must be its shape value less 1, because FindBasicShape indexes by it.
const BasicShape kBasicShapes[kBasicShapeCount] = {
    {1, "Round Tool", "Select the Round tool shape ", ShapeSizes::diameters},
    {2, "Square Tool", "Select the Square tool shape ", ShapeSizes::widths},
    {3, "Rectangle Tool", "Select the Rectangle tool shape ", ShapeSizes::widthsAndHeights},
    {4, "Obround Horizontal Tool", "Select the Obround Horizontal tool shape ", ShapeSizes::widthsAndHeights},
    {5, "Obround Vertical Tool", "Select the Obround Vertical tool shape ", ShapeSizes::widthsAndHeights},
    {6, "Diamond Tool", "Select the Diamond tool shape ", ShapeSizes::widths},
    {7, "Triangle Tool", "Select the Triangle tool shape ", ShapeSizes::diameters},
    {8, "Hexagon Tool", "Select the Hexagon tool shape ", ShapeSizes::diameters},
    {9, "Octagon Tool", "Select the Octagon tool shape ", ShapeSizes::diameters},
};

// Value 9 gives the octagon in row 8; 0 and 10 give null.
const BasicShape* FindBasicShape(int32_t shape) {
    if (shape < 1 || shape > kBasicShapeCount) return nullptr;
    return &kBasicShapes[shape - 1];
}
