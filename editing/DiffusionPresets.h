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

// The weight boxes, numbered in the reading order of their cells: (0, +1),
// (0, +2), then (+1, -2) .. (+1, +2), then (+2, -2) .. (+2, +2).
constexpr int IDC_WEIGHT_1 = 1055;
constexpr int IDC_WEIGHT_2 = 1061;
constexpr int IDC_WEIGHT_3 = 1066;
constexpr int IDC_WEIGHT_4 = 1071;
constexpr int IDC_WEIGHT_5 = 1059;
constexpr int IDC_WEIGHT_6 = 1060;
constexpr int IDC_WEIGHT_7 = 1063;
constexpr int IDC_WEIGHT_8 = 1072;
constexpr int IDC_WEIGHT_9 = 1254;
constexpr int IDC_WEIGHT_10 = 1255;
constexpr int IDC_WEIGHT_11 = 1256;
constexpr int IDC_WEIGHT_12 = 1257;

// A weight box: its control number and its cell (row offset: +1 the next row
// in scan order; column offset: +1 the next pixel to the right).
struct WeightCell {
    int control;
    int row;
    int column;
};
// Per index of the dialog's weights.
const std::array<WeightCell, kWeightCount>& WeightCells();

// The radios of the kernels 1 .. 8.
constexpr int IDC_FLOYD_STEINBERG = 1092;
constexpr int IDC_JARVIS_JUDICE_NINKE = 1093;
constexpr int IDC_STUCKI = 1094;
constexpr int IDC_ATKINSON = 1095;
constexpr int IDC_BURKES = 1121;
constexpr int IDC_SIERRA = 1124;
constexpr int IDC_SIERRA_TWO_ROW = 1125;
constexpr int IDC_SIERRA_LITE = 1126;

struct Preset {
    int number;           // 1 .. 8
    int control;          // its radio button
    const char* caption;
    Weights readingOrder;  // the weights in the reading order of the cells
};
const std::array<Preset, kPresetCount>& Presets();

// The radio of "Arrange Your Own Constant", which stands for every other number.
constexpr int IDC_CUSTOM = 1151;
constexpr const char* kCustomCaption = "Arrange Your Own Constant";

// The preset of that number; null for any other number (the user's own kernel).
const Preset* PresetOf(int number);

// Weights in the dialog's order from weights in reading order, and back.
Weights FromReadingOrder(const Weights& readingOrder);
Weights ToReadingOrder(const Weights& dialogOrder);

}  // namespace diffusion
