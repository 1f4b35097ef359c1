#include "DiffusionPresets.h"

namespace diffusion {

namespace {

// Dialog index of each cell in reading order: (0,+1) (0,+2) | (+1,-2) .. (+1,+2) | (+2,-2) .. (+2,+2).
constexpr std::array<int, kWeightCount> kReadingOrder = {0, 4, 5, 6, 7, 8, 9, 10, 11, 1, 2, 3};

}  // namespace

const std::array<WeightCell, kWeightCount>& WeightCells() {
    static const std::array<WeightCell, kWeightCount> cells = {{
        {1055, 0, 1},
        {1255, 2, 0},
        {1256, 2, 1},
        {1257, 2, 2},
        {1061, 0, 2},
        {1066, 1, -2},
        {1071, 1, -1},
        {1059, 1, 0},
        {1060, 1, 1},
        {1063, 1, 2},
        {1072, 2, -2},
        {1254, 2, -1},
    }};
    return cells;
}

// The decimals are the kernels' stored values, rounded as written: 5/48 is
// 0.104166, and the Stucki 4/42, 2/42 and 1/42 are 0.0952, 0.0476 and 0.0238.
const std::array<Preset, kPresetCount>& Presets() {
    static const std::array<Preset, kPresetCount> presets = {{
        {1, 1092, "Floyd-Steinberg Constant",
         {0.4375f, 0, 0, 0.1875f, 0.3125f, 0.0625f, 0, 0, 0, 0, 0, 0}},
        {2, 1093, "Jarvis, Judice and Ninke Constant",
         {0.145833f, 0.104166f, 0.0625f, 0.104166f, 0.145833f, 0.104166f, 0.0625f, 0.020833f, 0.0625f, 0.104166f,
          0.0625f, 0.020833f}},
        {3, 1094, "Stucki Constant",
         {0.190476f, 0.0952f, 0.0476f, 0.0952f, 0.190476f, 0.0952f, 0.0476f, 0.0238f, 0.0476f, 0.0952f, 0.0476f,
          0.0238f}},
        {4, 1095, "Atkinson Constant", {0.125f, 0.125f, 0, 0.125f, 0.125f, 0.125f, 0, 0, 0, 0.125f, 0, 0}},
        {5, 1121, "Burkes Constant", {0.25f, 0.125f, 0.0625f, 0.125f, 0.25f, 0.125f, 0.0625f, 0, 0, 0, 0, 0}},
        {6, 1124, "Frankie Sierra Constant",
         {0.15625f, 0.09375f, 0.0625f, 0.125f, 0.15625f, 0.125f, 0.0625f, 0, 0.0625f, 0.09375f, 0.0625f, 0}},
        {7, 1125, "Frankie Sierra Two-Row Constant",
         {0.25f, 0.1875f, 0.0625f, 0.125f, 0.1875f, 0.125f, 0.0625f, 0, 0, 0, 0, 0}},
        {8, 1126, "Frankie Sierra Lite Constant", {0.5f, 0, 0, 0.25f, 0.25f, 0, 0, 0, 0, 0, 0, 0}},
    }};
    return presets;
}

const Preset* PresetOf(int number) {
    for (const Preset& preset : Presets())
        if (preset.number == number) return &preset;
    return nullptr;
}

Weights FromReadingOrder(const Weights& readingOrder) {
    Weights dialogOrder{};
    for (int k = 0; k < kWeightCount; ++k) dialogOrder[kReadingOrder[k]] = readingOrder[k];
    return dialogOrder;
}

Weights ToReadingOrder(const Weights& dialogOrder) {
    Weights readingOrder{};
    for (int k = 0; k < kWeightCount; ++k) readingOrder[k] = dialogOrder[kReadingOrder[k]];
    return readingOrder;
}

}  // namespace diffusion
