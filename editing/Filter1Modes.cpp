/*
 * Holds the settings of a one-slider dialog as constant rows and does the arithmetic from slider
 * position to operation parameter. A caller takes its row from ModeOf and hands that row to Value
 * for each position.
 */
#include "Filter1Modes.h"

#include <iterator>

namespace filter1 {

namespace {

// The fractional start positions are the positions of the parameters 0.025
// (swirl), 2 (moire) and 5 (wave); cut to whole positions they start at
// 0.0246, 1.95 and 4.99.
const Mode kModes[] = {
    {9, "Sphere", "Sphere factor", "0%", "100%", 0, 100, 50.0f, 100.0, 1.4, 0.5},
    {11, "Swirl", "Swirl factor", "0%", "100%", 0, 100, 8.163265f, 100.0, 0.245, 0.005},
    {29, "Moire", "Threshold range", "0%", "100%", 0, 100, 5.263158f, 100.0, 19.0, 1.0},
    {8, "Wave", "Wave factor", "0%", "100%", 0, 100, 21.052631f, 100.0, 19.0, 1.0},
    {10, "BackWarp", "BackWarp factor", "0%", "100%", 0, 100, 20.0f, 100.0, 25.0, 5.0},
    {21, "Blur", "Blur factor", "1", "10", 0, 10, 0.0f, 10.0, 9.0, 1.0},
    {20, "Sharp", "Sharpness factor", "0%", "100%", 0, 100, 0.0f, 100.0, 50.0, 0.0},
    {6, "Skew", "Distorted angle", "-60", "60", -60, 60, 0.0f, 1.0, 1.0, 0.0},
    {26, "Brightness", "Brightness Factor", "-100%", "100%", -100, 100, 0.0f, 1.0, 1.0, 0.0},
    {12, "Edge detection Homogen", "Threshold range", "1", "256", 1, 256, 1.0f, 1.0, 1.0, 0.0},
    {-1, "Contrast", "Contrast Factor", "-100%", "100%", -100, 100, 0.0f, 1.0, 1.0, 0.0},
};

}  // namespace

const Mode& ModeOf(int code) {
    for (const Mode& mode : kModes)
        if (mode.code == code) return mode;
    // std::size keeps this on the last row when rows are added, so the fallback row must stay at
    // the end.
    return kModes[std::size(kModes) - 1];
}

float Value(const Mode& mode, int v) {
    // For swirl, position 50 gives 50 / 100 x 0.245 + 0.005 = 0.1275. The position is not clamped
    // to lower and upper here.
    return static_cast<float>(static_cast<double>(v) / mode.divisor * mode.factor + mode.offset);
}

}  // namespace filter1
