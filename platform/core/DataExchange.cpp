#include "DataExchange.h"

#include "NumberText.h"

bool ReadNumber(std::string_view text, float& value) { return ParseFloat(text, value); }

bool ReadNumber(std::string_view text, int32_t& value) { return ParseInt(text, value); }

std::string NumberText(float value) { return FormatFloat(value); }

std::string NumberText(int32_t value) { return std::to_string(value); }

std::string ExchangeFloat(std::string_view text, float& value, float minimum, float maximum) {
    if (!ReadNumber(text, value)) return kEnterANumber;
    if (value >= minimum && value <= maximum) return {};
    return "Enter a number between " + NumberText(minimum) + " and " + NumberText(maximum) + ".";
}

std::string ExchangeInt(std::string_view text, int32_t& value, int32_t minimum, int32_t maximum) {
    if (!ReadNumber(text, value)) return kEnterAnInteger;
    if (value >= minimum && value <= maximum) return {};
    return "Enter an integer between " + NumberText(minimum) + " and " + NumberText(maximum) + ".";
}
