#pragma once
// The error-diffusion kernels of the diffusion dialog. A kernel has twelve
// weights for the cells that follow the current pixel in scan order: two to
// its right in the same row and five in each of the next two rows. The
// dialog keeps them in the order of its weight boxes, which is not the
// reading order of the cells; the diffusion engine takes them in reading
// order.

#include <array>

namespace diffusion {

constexpr int kWeightCount = 12;
constexpr int kPresetCount = 8;
using Weights = std::array<float, kWeightCount>;

// A weight box: its control number and its cell (row offset: +1 the next row
// in scan order; column offset: +1 the next pixel to the right).
struct WeightCell {
    int control;
    int row;
    int column;
};
// Per index of the dialog's weights.
const std::array<WeightCell, kWeightCount>& WeightCells();

struct Preset {
    int number;           // 1 .. 8
    int control;          // its radio button
    const char* caption;
    Weights readingOrder;  // the weights in the reading order of the cells
};
const std::array<Preset, kPresetCount>& Presets();

// The radio of "Arrange Your Own Constant", which stands for every other number.
constexpr int kCustomControl = 1151;
constexpr const char* kCustomCaption = "Arrange Your Own Constant";

// The preset of that number; null for any other number (the user's own kernel).
const Preset* PresetOf(int number);

// Weights in the dialog's order from weights in reading order, and back.
Weights FromReadingOrder(const Weights& readingOrder);
Weights ToReadingOrder(const Weights& dialogOrder);

}  // namespace diffusion
