#pragma once
// The kinds of noise of the noise dialog: which of its two parameter rows
// can be used, whether a row's slider stands at its value or rests at 1, and
// what "Default Parameter" puts back.

#include <array>
#include <optional>

namespace noise {

constexpr float kLower = 1.0f;
constexpr float kUpper = 100.0f;

// The radios of the kinds.
constexpr int IDC_RANDOM = 1250;
constexpr int IDC_SALT_AND_PEPPER = 1251;
constexpr int IDC_GAMMA = 1252;
constexpr int IDC_UNIFORM = 1253;
constexpr int IDC_GAUSSIAN = 1096;

struct Kind {
    int type;             // 1 random, 2 salt and pepper, 3 gamma, 4 uniform, 5 Gaussian
    int control;          // its radio
    const char* caption;
    bool row1Enabled;     // a disabled row's slider rests at 1
    bool row2Enabled;
    // "Default Parameter"; none where it leaves the value as it is.
    std::optional<float> default1;
    std::optional<float> default2;
};

// The row of type; any other number takes Gaussian's.
const Kind& KindOf(int type);

constexpr int kKindCount = 5;
// The radios in the order of the dialog's group box.
const std::array<Kind, kKindCount>& Kinds();

}  // namespace noise
