/*
 * Reads and writes the numbers of edits through the parsers and formatters of NumberText.h, and
 * words the message for a value out of range.
 */
#include "DataExchange.h"

#include "NumberText.h"

bool ReadNumber(std::string_view text, float& value) { return ParseFloat(text, value); }

bool ReadNumber(std::string_view text, double& value) { return ParseDouble(text, value); }

bool ReadNumber(std::string_view text, int32_t& value) { return ParseInt(text, value); }

std::string NumberText(float value) { return FormatFloat(value); }

std::string NumberText(double value) { return FormatDouble(value); }

std::string NumberText(int32_t value) { return std::to_string(value); }

std::string FloatRangeMessage(float value, float minimum, float maximum) {
    // Asks whether the value is inside, not outside: not-a-number fails both comparisons and so
    // gets the message.
    if (value >= minimum && value <= maximum) return {};
    return "Enter a number between " + NumberText(minimum) + " and " + NumberText(maximum) + ".";
}

std::string IntRangeMessage(int32_t value, int32_t minimum, int32_t maximum) {
    if (value >= minimum && value <= maximum) return {};
    return "Enter an integer between " + NumberText(minimum) + " and " + NumberText(maximum) + ".";
}
