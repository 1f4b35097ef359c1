#pragma once
// The framework's data exchange of one edit into its number, shared by every
// dialog: how a number is read from an edit's text, how an edit shows it
// (floats with up to six significant digits, C locale), and the framework's
// messages for a text that is no number or a value outside its range.
//
// Exchange*: the text is read, then checked against the value's range. A
// text that cannot be read leaves the value as it was; a value outside the
// range is kept (the caller does not close its dialog on it). The result is
// the framework's message, empty when the value was taken.

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

inline constexpr const char* kEnterANumber = "Enter a number.";
inline constexpr const char* kEnterAnInteger = "Enter an integer.";

// "Enter an integer." for whole numbers, "Enter a number." for the others.
template <class T>
constexpr const char* NotANumberMessage() {
    return std::is_integral_v<T> ? kEnterAnInteger : kEnterANumber;
}

// True when text is a number; value then holds it, else it is untouched.
bool ReadNumber(std::string_view text, float& value);
bool ReadNumber(std::string_view text, int32_t& value);
// The value as an edit shows it.
std::string NumberText(float value);
std::string NumberText(int32_t value);

// "Enter a number." or "Enter a number between <minimum> and <maximum>.",
// the bounds written as the dialogs show floats. A value that is no number
// (not a number, infinite) lies outside every range.
std::string ExchangeFloat(std::string_view text, float& value, float minimum, float maximum);
// "Enter an integer." or "Enter an integer between <minimum> and <maximum>.".
std::string ExchangeInt(std::string_view text, int32_t& value, int32_t minimum, int32_t maximum);
