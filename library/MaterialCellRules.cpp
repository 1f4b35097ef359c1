#include "MaterialCellRules.h"

#include <algorithm>
#include <charconv>
#include <limits>

#include "datafiles/MaterialLibrary.h"
#include "platform/core/ShortNames.h"

const char* const kDensityNotANumber = "Please enter numerical value for The Density!";
const char* const kTensileNotANumber = "Please enter numerical value for The Tensile Strength!";

std::string CheckMaterialName(const MaterialLibrary& materials, const CMaterialDatabase* rowMaterial,
                              const std::string& name) {
    for (auto pos = materials.GetMaterialHeadPosition(); pos;) {
        const CMaterialDatabase* material = materials.GetNextMaterial(pos);
        if (material->GetName() != name) continue;
        if (material == rowMaterial) return {};
        return "<< " + QuotedText(name) + " >> has been used for other Material name!\nPlease select other name.";
    }
    return {};
}

std::optional<float> ReadMaterialNumber(const std::string& text, const value_rules::FloatRange& range) {
    const bool onlyDigitsAndPoints =
        std::all_of(text.begin(), text.end(), [](char c) { return (c >= '0' && c <= '9') || c == '.'; });
    if (!onlyDigitsAndPoints) return std::nullopt;
    // The number is the longest leading part that reads as one ("1.2" of
    // "1.2.3"); a text without one, such as "" or ".", is 0.
    double number = 0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (ec == std::errc::invalid_argument) number = 0;
    // Beyond what a float holds: refused like any other text that is no value.
    else if (ec != std::errc() || number > std::numeric_limits<float>::max()) return std::nullopt;
    const float value = static_cast<float>(number);
    if (!range.Accepts(value)) return std::nullopt;
    return value;
}
