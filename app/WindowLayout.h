#pragma once
// Placement rules of the start-up picture and of the MDI background picture,
// in pixels, computed without any window.

struct LayoutRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool operator==(const LayoutRect&) const = default;
};

// Where a picture of size starts when centred in an area of extent, by integer
// division toward zero: negative when the picture is larger (it is then cut).
int CentreOffset(int extent, int size);

// The place of a picture of width x height centred in the work area of a
// screen, the area's own position included (a second screen, or a panel at
// the top or left, moves it).
LayoutRect CentredIn(const LayoutRect& work, int width, int height);

// The status line of the start-up picture (width x height): the bottom raised
// by 6 pixels, 15 pixels high, 16 pixels off each side.
LayoutRect SplashTextRect(int width, int height);
