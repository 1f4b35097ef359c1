#pragma once
// The pictures of the pattern types in the pattern dialogs: each type's own
// pattern as the program generates and draws it (PatternTypePicture), made
// when a dialog first asks for it and kept for the rest of the run, so that
// a dialog opens at once however often it is opened.

class QLabel;

// Pixels of a picture's side at a device pixel ratio of 1.
inline constexpr int kPatternPictureSide = 128;

// A framed label numbered `id` that shows the picture of pattern type 1 to
// 6, at the screens' pixel ratio; the same in every look, since the picture
// brings its own ground.
QLabel* MakePatternPicture(int patternType, int id);
