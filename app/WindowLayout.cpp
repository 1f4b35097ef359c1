#include "WindowLayout.h"

int CentreOffset(int extent, int size) { return (extent - size) / 2; }

LayoutRect SplashTextRect(int width, int height) {
    LayoutRect r;
    r.bottom = height - 6;
    r.top = r.bottom - 15;
    r.left = 16;
    r.right = width - 16;
    return r;
}
