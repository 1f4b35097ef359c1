/*
 * Pins the table of error-diffusion kernels and the mapping between its two weight layouts. The
 * first test checks the number, caption, control and lookup of the presets, then compares selected
 * weights exactly and the sum of each kernel within a tolerance. The second sends index values
 * through the reordering to expose the permutation, checks it against the cell positions and
 * control ids, and converts it back. Both read the shared preset table without changing it.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "editing/DiffusionPresets.h"

using diffusion::Weights;

TEST(DiffusionPresets, KernelsKeepTheirWrittenDecimals) {
    const auto& presets = diffusion::Presets();
    // A wrong size must stop the test here, because the loop below indexes eight entries.
    ASSERT_EQ(presets.size(), 8u);
    const std::vector<std::string> captions = {
        "Floyd-Steinberg Constant", "Jarvis, Judice and Ninke Constant", "Stucki Constant",
        "Atkinson Constant", "Burkes Constant", "Frankie Sierra Constant", "Frankie Sierra Two-Row Constant",
        "Frankie Sierra Lite Constant"};
    using namespace diffusion;
    const int radios[] = {IDC_FLOYD_STEINBERG, IDC_JARVIS_JUDICE_NINKE, IDC_STUCKI, IDC_ATKINSON,
                          IDC_BURKES,          IDC_SIERRA,              IDC_SIERRA_TWO_ROW, IDC_SIERRA_LITE};
    for (int k = 0; k < 8; ++k) {
        EXPECT_EQ(presets[k].number, k + 1);
        EXPECT_EQ(presets[k].caption, captions[k]);
        EXPECT_EQ(presets[k].control, radios[k]);
        // Comparing addresses requires the lookup to return the table's own entry, not a copy;
        // numbers start at 1, so 0 and 9 are the nearest misses.
        EXPECT_EQ(diffusion::PresetOf(k + 1), &presets[k]);
    }
    EXPECT_EQ(diffusion::PresetOf(0), nullptr);
    EXPECT_EQ(diffusion::PresetOf(9), nullptr);

    EXPECT_EQ(presets[0].readingOrder, (Weights{0.4375f, 0, 0, 0.1875f, 0.3125f, 0.0625f, 0, 0, 0, 0, 0, 0}));
    // 5/48 is kept as 0.104166, and Stucki's 4/42, 2/42, 1/42 as 0.0952, 0.0476, 0.0238.
    EXPECT_EQ(presets[1].readingOrder[1], 0.104166f);
    // Float equality is exact here, so rounding 5/48 up in the last decimal would be noticed.
    EXPECT_NE(presets[1].readingOrder[1], 0.104167f);
    EXPECT_EQ(presets[2].readingOrder, (Weights{0.190476f, 0.0952f, 0.0476f, 0.0952f, 0.190476f, 0.0952f, 0.0476f,
                                                0.0238f, 0.0476f, 0.0952f, 0.0476f, 0.0238f}));
    EXPECT_EQ(presets[3].readingOrder, (Weights{0.125f, 0.125f, 0, 0.125f, 0.125f, 0.125f, 0, 0, 0, 0.125f, 0, 0}));
    EXPECT_EQ(presets[5].readingOrder, (Weights{0.15625f, 0.09375f, 0.0625f, 0.125f, 0.15625f, 0.125f, 0.0625f, 0,
                                                0.0625f, 0.09375f, 0.0625f, 0}));
    // Each kernel spreads the whole error (Atkinson three quarters of it),
    // up to the rounded decimals of Jarvis-Judice-Ninke and Stucki.
    const float spread[] = {1.0f, 1.0f, 1.0f, 0.75f, 1.0f, 1.0f, 1.0f, 1.0f};
    for (const diffusion::Preset& preset : presets) {
        float sum = 0;
        for (float w : preset.readingOrder) sum += w;
        // Stucki's rounded weights add up to about 0.999752, which passes 1e-3 but would fail
        // 1e-6.
        EXPECT_NEAR(sum, spread[preset.number - 1], preset.number == 2 || preset.number == 3 ? 1e-3f : 1e-6f)
            << preset.caption;
    }
}

TEST(DiffusionPresets, DialogOrderAndReadingOrder) {
    // The weight boxes in reading order of their cells.
    using namespace diffusion;
    const int readingControls[] = {IDC_WEIGHT_1, IDC_WEIGHT_2,  IDC_WEIGHT_3,  IDC_WEIGHT_4,
                                   IDC_WEIGHT_5, IDC_WEIGHT_6,  IDC_WEIGHT_7,  IDC_WEIGHT_8,
                                   IDC_WEIGHT_9, IDC_WEIGHT_10, IDC_WEIGHT_11, IDC_WEIGHT_12};
    Weights dialogOrder{};
    // Each weight is its own dialog index, so after reordering reading[k] names the dialog slot
    // that landed at position k.
    for (int k = 0; k < diffusion::kWeightCount; ++k) dialogOrder[k] = static_cast<float>(k);
    const Weights reading = diffusion::ToReadingOrder(dialogOrder);
    const auto& cells = diffusion::WeightCells();
    std::set<int> seen;
    for (int k = 0; k < diffusion::kWeightCount; ++k) {
        const diffusion::WeightCell& cell = cells[static_cast<int>(reading[k])];
        EXPECT_EQ(cell.control, readingControls[k]) << k;
        seen.insert(cell.row * 10 + cell.column);
        if (k > 0) {
            const diffusion::WeightCell& before = cells[static_cast<int>(reading[k - 1])];
            // Row times ten plus column must rise strictly, so a swapped or repeated cell fails
            // here.
            EXPECT_LT(before.row * 10 + before.column, cell.row * 10 + cell.column) << k;
        }
    }
    EXPECT_EQ(seen.size(), 12u);
    EXPECT_EQ(diffusion::FromReadingOrder(reading), dialogOrder);
    // Floyd-Steinberg's 7/16 goes right of the pixel: index 0, box IDC_WEIGHT_1.
    EXPECT_EQ(diffusion::FromReadingOrder(diffusion::Presets()[0].readingOrder)[0], 0.4375f);
    // The 3/16 below left sits at reading index 3 but dialog index 6, so an identity mapping would
    // fail.
    EXPECT_EQ(diffusion::FromReadingOrder(diffusion::Presets()[0].readingOrder)[6], 0.1875f);
}
