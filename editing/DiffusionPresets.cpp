/*
 * Holds the fixed tables for error diffusion: where each weight of the dialog lies relative to the
 * current pixel, and the ready-made sets of weights. Two orders are in use, the dialog's own and
 * the reading order of the cells. The two conversions at the end go between them with
 * kReadingOrder as their common permutation, so that array and the table of cells must be changed
 * together.
 */
#include "DiffusionPresets.h"

namespace diffusion {

namespace {

// Dialog index of each cell in reading order: (0,+1) (0,+2) | (+1,-2) .. (+1,+2) | (+2,-2) .. (+2,+2).
constexpr std::array<int, kWeightCount> kReadingOrder = {0, 4, 5, 6, 7, 8, 9, 10, 11, 1, 2, 3};

}  // namespace

const std::array<WeightCell, kWeightCount>& WeightCells() {
    // The position in this table is the dialog index, followed in each entry by the row and column
    // offsets. Index 1 is the cell (+2,0), the tenth in reading order, so kReadingOrder[9] is 1.
    static const std::array<WeightCell, kWeightCount> cells = {{
        {IDC_WEIGHT_1, 0, 1},
        {IDC_WEIGHT_10, 2, 0},
        {IDC_WEIGHT_11, 2, 1},
        {IDC_WEIGHT_12, 2, 2},
        {IDC_WEIGHT_2, 0, 2},
        {IDC_WEIGHT_3, 1, -2},
        {IDC_WEIGHT_4, 1, -1},
        {IDC_WEIGHT_5, 1, 0},
        {IDC_WEIGHT_6, 1, 1},
        {IDC_WEIGHT_7, 1, 2},
        {IDC_WEIGHT_8, 2, -2},
        {IDC_WEIGHT_9, 2, -1},
    }};
    return cells;
}

// The decimals are the kernels' stored values, rounded as written: 5/48 is
// 0.104166, and the Stucki 4/42, 2/42 and 1/42 are 0.0952, 0.0476 and 0.0238.
const std::array<Preset, kPresetCount>& Presets() {
    // The weights stand in reading order, not in the dialog's. Floyd-Steinberg has 0.4375 at
    // (0,+1), then 0.1875, 0.3125 and 0.0625 at (+1,-1), (+1,0) and (+1,+1). A set needs
    // FromReadingOrder before it lines up with WeightCells.
    static const std::array<Preset, kPresetCount> presets = {{
        {1, IDC_FLOYD_STEINBERG, "Floyd-Steinberg Constant",
         {0.4375f, 0, 0, 0.1875f, 0.3125f, 0.0625f, 0, 0, 0, 0, 0, 0}},
        {2, IDC_JARVIS_JUDICE_NINKE, "Jarvis, Judice and Ninke Constant",
         {0.145833f, 0.104166f, 0.0625f, 0.104166f, 0.145833f, 0.104166f, 0.0625f, 0.020833f, 0.0625f, 0.104166f,
          0.0625f, 0.020833f}},
        {3, IDC_STUCKI, "Stucki Constant",
         {0.190476f, 0.0952f, 0.0476f, 0.0952f, 0.190476f, 0.0952f, 0.0476f, 0.0238f, 0.0476f, 0.0952f, 0.0476f,
          0.0238f}},
        {4, IDC_ATKINSON, "Atkinson Constant", {0.125f, 0.125f, 0, 0.125f, 0.125f, 0.125f, 0, 0, 0, 0.125f, 0, 0}},
        {5, IDC_BURKES, "Burkes Constant", {0.25f, 0.125f, 0.0625f, 0.125f, 0.25f, 0.125f, 0.0625f, 0, 0, 0, 0, 0}},
        {6, IDC_SIERRA, "Frankie Sierra Constant",
         {0.15625f, 0.09375f, 0.0625f, 0.125f, 0.15625f, 0.125f, 0.0625f, 0, 0.0625f, 0.09375f, 0.0625f, 0}},
        {7, IDC_SIERRA_TWO_ROW, "Frankie Sierra Two-Row Constant",
         {0.25f, 0.1875f, 0.0625f, 0.125f, 0.1875f, 0.125f, 0.0625f, 0, 0, 0, 0, 0}},
        {8, IDC_SIERRA_LITE, "Frankie Sierra Lite Constant", {0.5f, 0, 0, 0.25f, 0.25f, 0, 0, 0, 0, 0, 0, 0}},
    }};
    return presets;
}

// Searches by the preset's number, 1 .. 8, and returns null for any other. The pointer leads into
// the static table, so the caller must not delete it.
const Preset* PresetOf(int number) {
    for (const Preset& preset : Presets())
        if (preset.number == number) return &preset;
    return nullptr;
}

Weights FromReadingOrder(const Weights& readingOrder) {
    Weights dialogOrder{};
    // Position 1, the cell (0,+2), goes to dialog index 4. kReadingOrder holds each index from 0
    // to 11 once, so no weight is lost or left at 0 by accident.
    for (int k = 0; k < kWeightCount; ++k) dialogOrder[kReadingOrder[k]] = readingOrder[k];
    return dialogOrder;
}

Weights ToReadingOrder(const Weights& dialogOrder) {
    Weights readingOrder{};
    // The same permutation read the other way: position 1 is taken from dialog index 4, so
    // converting there and back gives the same weights.
    for (int k = 0; k < kWeightCount; ++k) readingOrder[k] = dialogOrder[kReadingOrder[k]];
    return readingOrder;
}

}  // namespace diffusion
