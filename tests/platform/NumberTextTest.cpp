/*
 * Checks the number-to-text and text-to-number functions in both directions. Fixed decimals are
 * compared with what snprintf prints for the same value, first over chosen edge cases and then
 * over pseudo-random bit patterns; the shorter dialog forms are compared with literal strings. The
 * parsing tests preload the output variable, so they can tell an accepted text from a refused one,
 * which must leave that variable unchanged.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <string_view>

#include "platform/core/NumberText.h"

namespace {

std::string Printed(double value) {
    // The longest "%f" text of a finite double has a sign, 309 digits, a point and six decimals,
    // 317 characters, so 400 leaves room.
    char text[400];
    std::snprintf(text, sizeof text, "%f", value);
    return text;
}

std::string Written(double value) {
    char text[kFixedTextSize];
    return std::string(text, WriteFixed(text, value));
}

}  // namespace

// Six decimals as "%f" writes them, to the byte: values halfway between two
// millionths (rounded to the even one), just below and above, values that
// round to 0 with their sign, the ends of the fast way and beyond, floats
// as the traces take them, and values that are no number.
TEST(NumberText, FixedDecimalsAsPrintfWritesThem) {
    const double awkward[] = {
        0.0, -0.0, 0.5, 0.0000005, -0.0000005, 0.0000015, 0.0000025, 0.0078125, -0.0078125, 0.0234375,
        1.0 / 1024 / 1024, 2.5e-7, 4.9999999e-7, 5.0000001e-7, -1e-9, -4e-7, 1e-300, 5e-324, -5e-324,
        std::numeric_limits<double>::min(), 0.1, 0.2f, 0.3f, 1.1f, 4999.9995f, 4999.99951171875, -4999.9999995,
        123456.7890625, 9999999.9999995, 2147483647.5, 4294967295.9999995, 4294967295.99999999, 4294967296.0,
        -4294967296.5, 1e15 + 0.5, 1e300, -1.7976931348623157e308, 3.4028234663852886e38,
        std::nextafter(0.0000005, 1.0), std::nextafter(0.0000005, 0.0), std::nextafter(4294967296.0, 0.0),
        INFINITY, -INFINITY, NAN, -NAN,
    };
    for (const double value : awkward) EXPECT_EQ(Written(value), Printed(value)) << Printed(value);
    // The fixed seed gives the same values on every run, so a mismatch can be repeated.
    std::mt19937_64 random(65);
    for (int i = 0; i < 100000; ++i) {
        const uint64_t bits = random();
        // Floats of every exponent, doubles within a few powers of two of 1 and of any exponent.
        const double asFloat = std::bit_cast<float>(static_cast<uint32_t>(bits));
        // The mask keeps sign and fraction and sets the exponent to that of 1, giving a magnitude
        // in [1, 2). Six of the replaced exponent bits, 0 to 63, less 40, then scale it by 2^-40
        // to 2^23.
        const double nearOne = std::ldexp(std::bit_cast<double>((bits & 0x800FFFFFFFFFFFFFull) | 0x3FF0000000000000ull),
                                          static_cast<int>(bits >> 52 & 63) - 40);
        const double any = std::bit_cast<double>(bits);
        for (const double value : {asFloat, nearOne, any}) {
            // Comparing texts also works for NaN, which never equals itself. The first mismatch
            // ends the test, and its bit pattern identifies the double exactly.
            if (Written(value) != Printed(value)) {
                ADD_FAILURE() << std::bit_cast<uint64_t>(value) << ": " << Written(value) << " / " << Printed(value);
                return;
            }
        }
    }
    // 0.0078125 is exactly 2^-7, a true tie between 0.007812 and 0.007813; the even last digit
    // wins.
    EXPECT_EQ(FormatFixed(0.0078125), "0.007812");
    EXPECT_EQ(FormatFixed(2.5f, 2), "2.50");
}

TEST(NumberText, FloatsAsTheDialogsShowThem) {
    EXPECT_EQ(FormatFloat(640.0f), "640");
    EXPECT_EQ(FormatFloat(640.5f), "640.5");
    EXPECT_EQ(FormatFloat(10000.0f), "10000");
    EXPECT_EQ(FormatFloat(0.1f), "0.1");
    EXPECT_EQ(FormatFloat(1.5e7f), "1.5e+07");
    EXPECT_EQ(FormatFloat(-3.25f), "-3.25");
}

TEST(NumberText, ParsesWholeNumbersOnly) {
    const std::pair<const char*, float> good[] = {
        {"640", 640.0f}, {" 12.5 ", 12.5f}, {"+3", 3.0f}, {"-7", -7.0f}, {"1e3", 1000.0f}, {".5", 0.5f},
    };
    for (const auto& [text, expected] : good) {
        // No expected value is -1, so a parse that returns true without storing anything still
        // fails.
        float value = -1.0f;
        EXPECT_TRUE(ParseFloat(text, value)) << text;
        EXPECT_EQ(value, expected) << text;
    }
    for (const char* text : {"", " ", "12a", "1,5", "abc", "--1", "+", "+-5", "nan", "inf", "-infinity", "1e39"}) {
        float value = 42.0f;
        EXPECT_FALSE(ParseFloat(text, value)) << text;
        EXPECT_EQ(value, 42.0f) << text;
        double wide = 42.0;
        // 1e39 exceeds the largest float, about 3.4e38, but fits a double, so only ParseFloat must
        // refuse it.
        if (std::string_view(text) != "1e39") {
            EXPECT_FALSE(ParseDouble(text, wide)) << text;
            EXPECT_EQ(wide, 42.0) << text;
        }
    }
    double wide = 0.0;
    EXPECT_TRUE(ParseDouble(" 33.333333333333336 ", wide));
    EXPECT_EQ(wide, 100.0 / 3.0);
    EXPECT_EQ(FormatDouble(250.0), "250");
    // Widening the float exposes its rounding error; the text stops at 15 significant digits.
    EXPECT_EQ(FormatDouble(static_cast<double>(2.3333334922790527f)), "2.33333349227905");
}


TEST(NumberText, ParsesWholeIntegersOnly) {
    // Leading zeros do not mean octal: "0012" is 12, not 10.
    const std::pair<const char*, int32_t> good[] = {
        {"12", 12}, {" -7 ", -7}, {"+3", 3}, {"0012", 12}, {"2147483647", 2147483647},
    };
    for (const auto& [text, expected] : good) {
        int32_t value = -1;
        EXPECT_TRUE(ParseInt(text, value)) << text;
        EXPECT_EQ(value, expected) << text;
    }
    // 2147483648 is one past the int32_t maximum, and "1e3", good for a float, is refused here.
    for (const char* text : {"", "-", "+", "1.5", "12a", "1e3", "+-5", "2147483648"}) {
        int32_t value = 42;
        EXPECT_FALSE(ParseInt(text, value)) << text;
        EXPECT_EQ(value, 42) << text;
    }
}
