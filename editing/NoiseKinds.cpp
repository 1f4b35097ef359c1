#include "NoiseKinds.h"

namespace noise {

namespace {

// The trailing blank of "Random Noise " is the radio's own caption.
const std::array<Kind, kKindCount> kKinds = {{
    {1, IDC_RANDOM, "Random Noise ", false, false, std::nullopt, std::nullopt},
    {2, IDC_SALT_AND_PEPPER, "Salt and Pepper Noise", true, false, 50.0f, std::nullopt},
    {3, IDC_GAMMA, "Gamma Noise", true, true, 12.0f, 50.0f},
    {4, IDC_UNIFORM, "Uniform Noise", true, true, 10.0f, 10.0f},
    {5, IDC_GAUSSIAN, "Gaussian Noise", true, true, 50.0f, 50.0f},
}};

}  // namespace

const Kind& KindOf(int type) {
    for (const Kind& kind : kKinds)
        if (kind.type == type) return kind;
    return kKinds.back();
}

const std::array<Kind, kKindCount>& Kinds() { return kKinds; }

}  // namespace noise
