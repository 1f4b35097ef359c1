#include "NumberText.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <type_traits>

std::string FormatFixed(double value, int decimals) {
    decimals = std::clamp(decimals, 0, 60);
    if (decimals == 6) {
        char text[kFixedTextSize];
        return std::string(text, WriteFixed(text, value));
    }
    // Room for the 309 integer digits of the largest double, sign, point and decimals.
    char text[400];
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed,
                                      decimals);
    return std::string(text, result.ptr);
}

// A value below 2^32 in magnitude is rounded to millionths in integers: it
// is m x 2^e exactly, and m x 10^6 / 2^-e, rounded half to even as "%f"
// rounds a value that lies halfway, is the number of millionths. Larger
// values, and those that are no number, are left to the library.
char* WriteFixed(char* at, double value) {
    const auto bits = std::bit_cast<uint64_t>(value);
    const int exponent = static_cast<int>((bits >> 52) & 0x7FF);
    if (!(std::fabs(value) < 4294967296.0)) {
        return std::to_chars(at, at + kFixedTextSize, value, std::chars_format::fixed, 6).ptr;
    }
    const uint64_t fraction = bits & ((uint64_t{1} << 52) - 1);
    const uint64_t mantissa = exponent == 0 ? fraction : fraction | (uint64_t{1} << 52);
    // value = mantissa / 2^shift, and the shift is at least 21 below 2^32; from
    // 128 on, the value lies far below half a millionth.
    const int shift = 1075 - std::max(exponent, 1);
    uint64_t millionths = 0;
    if (shift < 128) {
        const unsigned __int128 scaled = static_cast<unsigned __int128>(mantissa) * 1000000;
        const unsigned __int128 half = static_cast<unsigned __int128>(1) << (shift - 1);
        const unsigned __int128 rest = scaled & ((half << 1) - 1);
        millionths = static_cast<uint64_t>(scaled >> shift);
        if (rest > half || (rest == half && (millionths & 1) != 0)) ++millionths;
    }
    if (bits >> 63) *at++ = '-';
    at = std::to_chars(at, at + kFixedTextSize, millionths / 1000000).ptr;
    *at++ = '.';
    uint64_t decimals = millionths % 1000000;
    for (int i = 5; i >= 0; --i) {
        at[i] = static_cast<char>('0' + decimals % 10);
        decimals /= 10;
    }
    return at + 6;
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
