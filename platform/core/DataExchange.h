#pragma once
// The framework's data exchange of one edit into its value: the text is read,
// then checked against the value's range. A text that cannot be read leaves
// the value as it was; a value outside the range is kept (the caller does not
// close its dialog on it). The result is the framework's message, empty when
// the value was taken.

#include <cstdint>
#include <string>
#include <string_view>

// "Enter a number." or "Enter a number between <minimum> and <maximum>.",
// the bounds written as the dialogs show floats. A value that is no number
// (not a number, infinite) lies outside every range.
std::string ExchangeFloat(std::string_view text, float& value, float minimum, float maximum);
// "Enter an integer." or "Enter an integer between <minimum> and <maximum>.".
std::string ExchangeInt(std::string_view text, int32_t& value, int32_t minimum, int32_t maximum);
