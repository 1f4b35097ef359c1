#pragma once
// The geometry of the printed pages, from the device's size in millimetres
// and in pixels. Every distance is a whole number of millimetres turned into
// pixels with the device's whole number of pixels per millimetre, and nothing
// is laid out wider than 205 mm. Pixel coordinates run from the top-left
// corner of the page's drawing area, y downward.

#include <cstddef>
#include <cstdint>

struct PrintLayout {
    // A device that reports no size in millimetres is taken as one pixel per
    // millimetre, so the layout stays defined.
    static PrintLayout FromDevice(int widthMM, int heightMM, int widthPx, int heightPx);

    // Report pages for `rows` report lines: never fewer than one, and a
    // report of exactly k pages of lines has k pages.
    int ReportPageCount(size_t rows) const;
    // The first line on `page` (from 1) and the line after its last one.
    size_t FirstRowOfPage(int page) const;
    size_t EndRowOfPage(int page, size_t rows) const;
    // y of the middle of line k (from 1) of a page whose drawing area starts at `top`.
    int RowY(int top, int k) const;

    // The picture box: its width and height (the height counts the gap once).
    int PictureBoxWidth() const;
    int PictureBoxHeight() const;

    int32_t m_nPrnWidthMM = 0;
    int32_t m_nPrnHeightMM = 0;
    int32_t m_nPrnWidthPx = 0;   // content width W: the device's width cut to 205 mm
    int32_t m_nPrnHeightPx = 0;  // the device's height
    int32_t m_nPrnPxPerMMX = 1;  // pX
    int32_t m_nPrnPxPerMMY = 1;  // pY
    int32_t m_nPrnRowHeight = 4;     // R = 4 mm
    int32_t m_nPrnRowsPerPage = 1;   // N, at least 1 however short the page
    int32_t m_nPrnMarginLeft = 5;    // 5 mm
    int32_t m_nPrnMarginRight = 5;   // 5 mm
    int32_t m_nPrnMarginTop = 10;    // 10 mm
    int32_t m_nPrnMarginBottom = 10; // 10 mm
    int32_t m_nPrnHeaderHeight = 30; // 30 mm
    int32_t m_nPrnFooterHeight = 5;  // 5 mm
    int32_t m_nPrnGap = 2;           // 2 mm
};

// The scale that fits a picture of c x d pixels into a box of a x b: the
// smaller of a / c and b / d, so the picture touches the box and never
// leaves it. 0 for a picture without pixels.
float ComputeFitScale(int a, int b, int c, int d);

// Where the picture page draws a picture of pw x ph pixels: fitted into the
// picture box and centred in it.
struct PicturePlacement {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};
PicturePlacement PlacePicture(const PrintLayout& layout, int left, int top, int pw, int ph);
