#pragma once
// Numbers as text, independent of the user's locale (a Qt application adopts
// it, and "%f" would then write "4,000000").

#include <cstdint>
#include <string>
#include <string_view>

// The value with `decimals` digits after a point, as "%.*f" writes it in the
// C locale: FormatFixed(2.5f) == "2.500000".
std::string FormatFixed(double value, int decimals = 6);

// A float as the dialogs show it: six significant digits, as "%g" writes it
// in the C locale ("640", "640.5", "1.5e+07").
std::string FormatFloat(float value);

// Reads a whole decimal number (blanks around it allowed, a point as decimal
// separator); false, with value unchanged, when the text is anything else.
bool ParseFloat(std::string_view text, float& value);

// Reads a whole decimal integer (blanks around it allowed, an optional sign);
// false, with value unchanged, when the text is anything else or out of range.
bool ParseInt(std::string_view text, int32_t& value);
