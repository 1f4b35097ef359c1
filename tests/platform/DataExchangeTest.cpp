#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/core/DataExchange.h"
#include "platform/core/NumberText.h"

TEST(DataExchange, FloatsAreReadThenCheckedAgainstTheirRange) {
    struct Case {
        const char* text;
        float minimum, maximum;
        const char* message;
        float value;  // the value afterwards; it starts at 7
    };
    const Case cases[] = {
        {"4", 0.001f, 1000.0f, "", 4.0f},
        {" 0.001", 0.001f, 1000.0f, "", 0.001f},
        {"1000", 0.001f, 1000.0f, "", 1000.0f},
        {"0", 0.001f, 1000.0f, "Enter a number between 0.001 and 1000.", 0.0f},
        {"5000", 0.001f, 10000.0f, "", 5000.0f},
        {"361", 0.0f, 360.0f, "Enter a number between 0 and 360.", 361.0f},
        {"12a", 0.0f, 360.0f, "Enter a number.", 7.0f},
        {"", 0.0f, 360.0f, "Enter a number.", 7.0f},
    };
    for (const Case& c : cases) {
        float value = 7.0f;
        EXPECT_EQ(ExchangeFloat(c.text, value, c.minimum, c.maximum), c.message) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
    // "nan" and "inf" are no numbers: the value stays as it was.
    for (const char* text : {"nan", "inf"}) {
        float value = 7.0f;
        EXPECT_EQ(ExchangeFloat(text, value, 0.0f, 360.0f), "Enter a number.");
        EXPECT_EQ(value, 7.0f);
    }
}

TEST(DataExchange, IntegersAreReadThenCheckedAgainstTheirRange) {
    struct Case {
        const char* text;
        const char* message;
        int32_t value;  // the value afterwards; it starts at 7
    };
    const Case cases[] = {
        {"2", "", 2},
        {" 250 ", "", 250},
        {"+12", "", 12},
        {"1", "Enter an integer between 2 and 250.", 1},
        {"251", "Enter an integer between 2 and 250.", 251},
        {"-3", "Enter an integer between 2 and 250.", -3},
        {"2.5", "Enter an integer.", 7},
        {"", "Enter an integer.", 7},
        {"99999999999", "Enter an integer.", 7},
    };
    for (const Case& c : cases) {
        int32_t value = 7;
        EXPECT_EQ(ExchangeInt(c.text, value, 2, 250), c.message) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
}
