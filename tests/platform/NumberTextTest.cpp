#include <gtest/gtest.h>

#include <string_view>

#include "platform/core/NumberText.h"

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
        float value = -1.0f;
        EXPECT_TRUE(ParseFloat(text, value)) << text;
        EXPECT_EQ(value, expected) << text;
    }
    for (const char* text : {"", " ", "12a", "1,5", "abc", "--1", "+", "+-5", "nan", "inf", "-infinity", "1e39"}) {
        float value = 42.0f;
        EXPECT_FALSE(ParseFloat(text, value)) << text;
        EXPECT_EQ(value, 42.0f) << text;
        double wide = 42.0;
        if (std::string_view(text) != "1e39") {
            EXPECT_FALSE(ParseDouble(text, wide)) << text;
            EXPECT_EQ(wide, 42.0) << text;
        }
    }
    double wide = 0.0;
    EXPECT_TRUE(ParseDouble(" 33.333333333333336 ", wide));
    EXPECT_EQ(wide, 100.0 / 3.0);
    EXPECT_EQ(FormatDouble(250.0), "250");
    EXPECT_EQ(FormatDouble(static_cast<double>(2.3333334922790527f)), "2.33333349227905");
}


TEST(NumberText, ParsesWholeIntegersOnly) {
    const std::pair<const char*, int32_t> good[] = {
        {"12", 12}, {" -7 ", -7}, {"+3", 3}, {"0012", 12}, {"2147483647", 2147483647},
    };
    for (const auto& [text, expected] : good) {
        int32_t value = -1;
        EXPECT_TRUE(ParseInt(text, value)) << text;
        EXPECT_EQ(value, expected) << text;
    }
    for (const char* text : {"", "-", "+", "1.5", "12a", "1e3", "+-5", "2147483648"}) {
        int32_t value = 42;
        EXPECT_FALSE(ParseInt(text, value)) << text;
        EXPECT_EQ(value, 42) << text;
    }
}
