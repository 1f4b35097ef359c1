#include "NumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <type_traits>

std::string FormatFixed(double value, int decimals) {
    decimals = std::clamp(decimals, 0, 60);
    // Room for the 309 integer digits of the largest double, sign, point and decimals.
    char text[400];
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed,
                                      decimals);
    return std::string(text, result.ptr);
}

std::string FormatFloat(float value) {
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 6);
    return std::string(text, result.ptr);
}

std::string FormatDouble(double value) {
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 15);
    return std::string(text, result.ptr);
}

namespace {

// The text without blanks around it and without a leading plus sign.
std::string_view NumberPart(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    // A plus sign goes, unless a minus follows it ("+-5" stays unreadable).
    if (text.size() > 1 && text[0] == '+' && text[1] != '-') text.remove_prefix(1);
    return text;
}

// Reads the whole number part of text into value; false, with value
// unchanged, when anything else is there or a real number is not finite.
template <class Number>
bool ParseWhole(std::string_view text, Number& value) {
    text = NumberPart(text);
    Number parsed{};
    const auto result = std::from_chars(text.data(), text.data() + text.size(), parsed);
    if (text.empty() || result.ec != std::errc() || result.ptr != text.data() + text.size()) return false;
    if constexpr (std::is_floating_point_v<Number>)
        if (!std::isfinite(parsed)) return false;
    value = parsed;
    return true;
}

}  // namespace

bool ParseFloat(std::string_view text, float& value) { return ParseWhole(text, value); }

bool ParseDouble(std::string_view text, double& value) { return ParseWhole(text, value); }

bool ParseInt(std::string_view text, int32_t& value) { return ParseWhole(text, value); }
