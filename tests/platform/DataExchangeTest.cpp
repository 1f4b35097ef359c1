#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/core/DataExchange.h"
#include "platform/core/NumberText.h"

namespace {

// The framework's exchange of one edit: read, then checked against the range.
std::string ExchangeFloat(const char* text, float& value, float minimum, float maximum) {
    return ReadNumber(text, value) ? FloatRangeMessage(value, minimum, maximum) : kEnterANumber;
}

std::string ExchangeInt(const char* text, int32_t& value, int32_t minimum, int32_t maximum) {
    return ReadNumber(text, value) ? IntRangeMessage(value, minimum, maximum) : kEnterAnInteger;
}

}  // namespace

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

// An edit gives back the number it was shown with while its text is still
// what was shown and nothing was typed into it; any other text is read as
// typed. Lengths converted between millimetres and inches, and a third, are
// numbers whose shown text reads back as another number.
TEST(DataExchange, AnEditShowingItsNumberGivesItBackWhole) {
    const float floats[] = {static_cast<float>(2.5 / 25.4), static_cast<float>(10 / 25.4),
                            static_cast<float>(3 * 25.4 / 64), 1.0f / 3.0f};
    for (const float shown : floats) {
        ShownNumber<float> edit;
        const std::string text = edit.Show(shown);
        EXPECT_EQ(text, NumberText(shown));
        float rounded = 0.0f;
        ASSERT_TRUE(ReadNumber(text, rounded));
        ASSERT_NE(rounded, shown) << text;  // the case this is for

        float read = 0.0f;
        EXPECT_TRUE(edit.Read(text, read));
        EXPECT_EQ(read, shown) << text;
        EXPECT_TRUE(edit.Read("2.5", read));
        EXPECT_EQ(read, 2.5f);
        EXPECT_FALSE(edit.Read("x", read));
        EXPECT_EQ(read, 2.5f);
        edit.Typed();  // typed back to the text shown: read as typed
        EXPECT_TRUE(edit.Read(text, read));
        EXPECT_EQ(read, rounded) << text;
        edit.Show(shown);
        EXPECT_TRUE(edit.Read(text, read));
        EXPECT_EQ(read, shown) << text;
    }

    ShownNumber<double> percent;
    const std::string text = percent.Show(100.0 / 3.0);
    EXPECT_EQ(text, "33.3333333333333");
    double read = 0.0;
    EXPECT_TRUE(percent.Read(text, read));
    EXPECT_EQ(read, 100.0 / 3.0);

    // Nothing shown yet: every text is read as typed.
    ShownNumber<int32_t> count;
    int32_t whole = 7;
    EXPECT_FALSE(count.Read("", whole));
    EXPECT_EQ(whole, 7);
    EXPECT_TRUE(count.Read("12", whole));
    EXPECT_EQ(whole, 12);
}
