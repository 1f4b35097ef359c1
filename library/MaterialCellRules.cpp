#include "MaterialCellRules.h"

#include <algorithm>
#include <charconv>

#include "app/core/MaterialLibrary.h"

const char* const kDensityNotANumber = "Please enter numerical value for The Density!";
const char* const kTensileNotANumber = "Please enter numerical value for The Tensile Strength!";

std::string CheckMaterialName(const MaterialLibrary& materials, const CMaterialDatabase* rowMaterial,
                              const std::string& name) {
    for (auto pos = materials.GetMaterialHeadPosition(); pos;) {
        const CMaterialDatabase* material = materials.GetNextMaterial(pos);
        if (material->GetName() != name) continue;
        if (material == rowMaterial) return {};
        return "<< " + name + " >> has been used for other Material name!\nPlease select other name.";
    }
    return {};
}

std::optional<float> ReadMaterialNumber(const std::string& text) {
    if (text.empty()) return 0.0f;
    const bool onlyDigitsAndPoints =
        std::all_of(text.begin(), text.end(), [](char c) { return (c >= '0' && c <= '9') || c == '.'; });
    if (!onlyDigitsAndPoints) return std::nullopt;
    double number = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, number);
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return static_cast<float>(number);
}
