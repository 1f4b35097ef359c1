#pragma once
// Small rules of the parameter dialogs that do not depend on a window.

namespace trim {

// Sides of the trimming dialog.
constexpr int kTop = 1;
constexpr int kBottom = 2;
constexpr int kLeft = 3;
constexpr int kRight = 4;

// The most pixels that can be trimmed from side (any number but 1 and 2 is
// a left or right side) of an image width x height pixels: all rows or
// columns but one.
int LargestTrim(int side, int width, int height);

// A side whose dimension is under 2 pixels cannot be trimmed: even the
// smallest trim would remove the whole image.
bool CanTrim(int side, int width, int height);

}  // namespace trim

namespace text_angle {

// A text angle in degrees brought from below 0 into 0 .. 359; 0 .. 360 stay
// as they are.
int Normalized(int degrees);

}  // namespace text_angle
