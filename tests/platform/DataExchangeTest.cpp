#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "platform/core/DataExchange.h"
#include "support/TestSupport.h"

namespace {

// A text, whether ReadNumber takes it, and the value afterwards; it starts at 7.
template <class T>
struct ReadCase {
    const char* text;
    bool read;
    T value;
};

template <class T>
void ExpectRead(const ReadCase<T>& c) {
    T value = 7;
    EXPECT_EQ(ReadNumber(c.text, value), c.read) << c.text;
    EXPECT_EQ(value, c.value) << c.text;
}

}  // namespace

// A text is read as a number with blanks around it and a sign; any other
// text, a float that is no number or infinite, or an integer beyond 32 bits,
// is refused and leaves the value as it was, to be answered with the
// framework's message.
TEST(DataExchange, ReadNumberTakesANumberOrLeavesTheValue) {
    const ReadCase<float> floats[] = {
        {"4", true, 4.0f},       {" 0.001", true, 0.001f}, {"1000", true, 1000.0f}, {"0", true, 0.0f},
        {"5000", true, 5000.0f}, {"361", true, 361.0f},    {"12a", false, 7.0f},    {"", false, 7.0f},
        {"nan", false, 7.0f},    {"inf", false, 7.0f},
    };
    for (const ReadCase<float>& c : floats) ExpectRead(c);
    EXPECT_STREQ(NotANumberMessage<float>(), "Enter a number.");

    const ReadCase<int32_t> ints[] = {
        {"2", true, 2},    {" 250 ", true, 250}, {"+12", true, 12},
        {"1", true, 1},    {"251", true, 251},   {"-3", true, -3},
        {"2.5", false, 7}, {"", false, 7},       {"99999999999", false, 7},
    };
    for (const ReadCase<int32_t>& c : ints) ExpectRead(c);
    EXPECT_STREQ(NotANumberMessage<int32_t>(), "Enter an integer.");
}

// A range holds its bounds; a value outside it is answered with both bounds,
// written as the dialogs show numbers. A float that is no number lies outside
// every range.
TEST(DataExchange, RangeMessagesNameTheBoundsOfAValueOutside) {
    struct FloatCase {
        float value, minimum, maximum;
        const char* message;  // empty when the value lies in the range
    };
    const FloatCase floats[] = {
        {4.0f, 0.001f, 1000.0f, ""},
        {0.001f, 0.001f, 1000.0f, ""},
        {1000.0f, 0.001f, 1000.0f, ""},
        {0.0f, 0.001f, 1000.0f, "Enter a number between 0.001 and 1000."},
        {5000.0f, 0.001f, 10000.0f, ""},
        {361.0f, 0.0f, 360.0f, "Enter a number between 0 and 360."},
        {std::nanf(""), 0.0f, 360.0f, "Enter a number between 0 and 360."},
        {HUGE_VALF, 0.0f, 360.0f, "Enter a number between 0 and 360."},
    };
    for (const FloatCase& c : floats)
        EXPECT_EQ(FloatRangeMessage(c.value, c.minimum, c.maximum), c.message) << c.value;

    const struct {
        int32_t value;
        const char* message;  // in 2..250
    } ints[] = {
        {2, ""},
        {250, ""},
        {12, ""},
        {1, "Enter an integer between 2 and 250."},
        {251, "Enter an integer between 2 and 250."},
        {-3, "Enter an integer between 2 and 250."},
    };
    for (const auto& c : ints) EXPECT_EQ(IntRangeMessage(c.value, 2, 250), c.message) << c.value;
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
        const float rounded = Retyped(shown);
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
