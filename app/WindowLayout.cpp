/*
 * Plain integer arithmetic on edges; nothing is clipped, so a picture larger than its area gets
 * edges outside it.
 */
#include "WindowLayout.h"

int CentreOffset(int extent, int size) { return (extent - size) / 2; }

LayoutRect CentredIn(const LayoutRect& work, int width, int height) {
    LayoutRect r;
    r.left = work.left + CentreOffset(work.Width(), width);
    r.top = work.top + CentreOffset(work.Height(), height);
    r.right = r.left + width;
    r.bottom = r.top + height;
    return r;
}

// For 400 x 300: left 16, top 279, right 384, bottom 294.
LayoutRect SplashTextRect(int width, int height) {
    LayoutRect r;
    r.bottom = height - 6;
    r.top = r.bottom - 15;
    r.left = 16;
    r.right = width - 16;
    return r;
}
