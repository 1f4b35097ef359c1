#include "DataExchange.h"

#include "NumberText.h"

std::string ExchangeFloat(std::string_view text, float& value, float minimum, float maximum) {
    if (!ParseFloat(text, value)) return "Enter a number.";
    if (value >= minimum && value <= maximum) return {};
    return "Enter a number between " + FormatFloat(minimum) + " and " + FormatFloat(maximum) + ".";
}

std::string ExchangeInt(std::string_view text, int32_t& value, int32_t minimum, int32_t maximum) {
    if (!ParseInt(text, value)) return "Enter an integer.";
    if (value >= minimum && value <= maximum) return {};
    return "Enter an integer between " + std::to_string(minimum) + " and " + std::to_string(maximum) + ".";
}
