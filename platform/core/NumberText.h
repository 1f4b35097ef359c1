#pragma once
// Numbers as text, independent of the user's locale (a Qt application adopts
// it, and "%f" would then write "4,000000").

#include <string>

// The value with `decimals` digits after a point, as "%.*f" writes it in the
// C locale: FormatFixed(2.5f) == "2.500000".
std::string FormatFixed(double value, int decimals = 6);
