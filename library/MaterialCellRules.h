#pragma once
// The checks of a typed cell of the material library editor's grid, each
// refusal with the message the user is shown.

#include <optional>
#include <string>

#include "records/ValueRules.h"

class CMaterialDatabase;
class MaterialLibrary;

// Checks a name typed for the row's material against the names of the list,
// exactly (letter case counts). The message to show, empty when the name is
// taken: the material's own name and an empty name are accepted.
std::string CheckMaterialName(const MaterialLibrary& materials, const CMaterialDatabase* rowMaterial,
                              const std::string& name);

// A density (g/cc) or tensile strength (MPa), with its range
// (value_rules::kMaterialDensity, kMaterialTensile): a text of digits and
// points, read as far as it makes a number ("1.2.3" is 1.2, "" and "." are
// 0). Nothing for any other text ("-5", "2,5", "1e3") or a number outside the range.
std::optional<float> ReadMaterialNumber(const std::string& text, const value_rules::FloatRange& range);

extern const char* const kDensityNotANumber;
extern const char* const kTensileNotANumber;
