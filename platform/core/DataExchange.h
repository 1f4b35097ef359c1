#pragma once
// The framework's data exchange of one edit into its number, shared by every
// dialog: how a number is read from an edit's text, how an edit shows it
// (floats with up to six significant digits, doubles with fifteen, C
// locale), and the framework's messages for a text that is no number or a
// value outside its range. A text that cannot be read leaves the value as it
// was; a value read is then checked against its range.

#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

inline constexpr const char* kEnterANumber = "Enter a number.";
inline constexpr const char* kEnterAnInteger = "Enter an integer.";

// "Enter an integer." for whole numbers, "Enter a number." for the others.
template <class T>
constexpr const char* NotANumberMessage() {
    return std::is_integral_v<T> ? kEnterAnInteger : kEnterANumber;
}

// True when text is a number; value then holds it, else it is untouched.
bool ReadNumber(std::string_view text, float& value);
bool ReadNumber(std::string_view text, double& value);
bool ReadNumber(std::string_view text, int32_t& value);
// The value as an edit shows it.
std::string NumberText(float value);
std::string NumberText(double value);
std::string NumberText(int32_t value);

// Empty when value lies in minimum..maximum, else "Enter a number between
// <minimum> and <maximum>.", the bounds written as the dialogs show floats.
// A value that is no number (not a number, infinite) lies outside every range.
std::string FloatRangeMessage(float value, float minimum, float maximum);
// Empty, or "Enter an integer between <minimum> and <maximum>.".
std::string IntRangeMessage(int32_t value, int32_t minimum, int32_t maximum);

// What an edit last showed of its number: the text and the exact value
// behind it. The text rounds (a float to six significant digits), so reading
// it back would turn most values that were not typed, such as a length
// converted between millimetres and inches, into another number. While the
// edit still shows that text and the user has not typed since, reading it
// gives back the value itself; any other text is read as typed.
template <class T>
class ShownNumber {
public:
    // The text that shows value, remembered with it.
    const std::string& Show(T value) {
        m_value = value;
        m_text = NumberText(value);
        m_bShown = true;
        return m_text;
    }
    // The user typed into the edit: from now on its text is read as typed,
    // also when it comes back to the text shown.
    void Typed() { m_bShown = false; }
    // ReadNumber, but the text shown gives the value shown. A value shown
    // that is no finite number ("nan", "inf", as read from a file) is refused
    // like the same text typed.
    bool Read(std::string_view text, T& value) const {
        if (!m_bShown || text != m_text) return ReadNumber(text, value);
        if constexpr (std::is_floating_point_v<T>)
            if (!std::isfinite(m_value)) return false;
        value = m_value;
        return true;
    }

private:
    T m_value{};
    std::string m_text;
    bool m_bShown = false;
};
