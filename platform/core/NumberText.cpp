#include "NumberText.h"

#include <algorithm>
#include <charconv>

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

namespace {

// The text without the blanks around it and without a leading plus sign.
std::string_view NumberPart(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    return text;
}

}  // namespace

bool ParseFloat(std::string_view text, float& value) {
    text = NumberPart(text);
    float parsed = 0.0f;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), parsed);
    if (text.empty() || result.ec != std::errc() || result.ptr != text.data() + text.size()) return false;
    value = parsed;
    return true;
}

bool ParseInt(std::string_view text, int32_t& value) {
    text = NumberPart(text);
    int32_t parsed = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), parsed);
    if (text.empty() || result.ec != std::errc() || result.ptr != text.data() + text.size()) return false;
    value = parsed;
    return true;
}
