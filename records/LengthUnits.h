#pragma once
// Lengths between millimetres and inches as a settings template is converted:
// worked out in double precision and kept as float. The ranges of its stored
// lengths are converted the same way, so a converted length stays in range.

namespace length_units {

inline constexpr double kMillimetresPerInch = 25.4;

inline float ToMillimetres(float inches) { return static_cast<float>(inches * kMillimetresPerInch); }
inline float ToInches(float millimetres) { return static_cast<float>(millimetres / kMillimetresPerInch); }

}  // namespace length_units
