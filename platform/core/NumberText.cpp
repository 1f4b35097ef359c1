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
