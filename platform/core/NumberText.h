#pragma once
// Numbers as text, independent of the user's locale (a Qt application adopts
// it, and "%f" would then write "4,000000").

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The value with `decimals` digits after a point, as "%.*f" writes it in the
// C locale: FormatFixed(2.5f) == "2.500000".
std::string FormatFixed(double value, int decimals = 6);

// Writes FormatFixed(value) (six decimals) at `at`, which has room for
// kFixedTextSize characters, and returns the end of what it wrote: for texts
// of millions of numbers, each written several times faster.
inline constexpr size_t kFixedTextSize = 320;
char* WriteFixed(char* at, double value);

// A float as the dialogs show it: six significant digits, as "%g" writes it
// in the C locale ("640", "640.5", "1.5e+07").
std::string FormatFloat(float value);

// A double as the dialogs show it: fifteen significant digits, as "%.15g"
// writes it in the C locale ("250", "2.33333349227905").
std::string FormatDouble(double value);

// Reads a whole decimal number (blanks around it allowed, a point as decimal
// separator); false, with value unchanged, when the text is anything else,
// "nan" and "inf" included.
bool ParseFloat(std::string_view text, float& value);
bool ParseDouble(std::string_view text, double& value);

// Reads a whole integer in 32 bits (blanks around it allowed, an optional
// sign); false, with value unchanged, when the text is anything else.
bool ParseInt(std::string_view text, int32_t& value);
