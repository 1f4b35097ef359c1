#pragma once
// The application's looks: a widget style with one of fourteen colour sets,
// numbered 1 to 14 as the look menu lists them (Office XP ... Visual Studio
// 2010). Applying a look restyles every window at once.

namespace looks {

constexpr int kLookCount = 14;
// Numbers outside 1..14 show the look of number 9.
constexpr int kFallbackLook = 9;

// The look that number n shows.
int Effective(int n);

void Apply(int n);

}  // namespace looks
