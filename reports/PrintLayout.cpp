/*
 * Turns a printer's page size into pixel distances, then answers where report lines and a picture
 * go. FromDevice fills the layout once, and the other methods only read it. PlacePicture combines
 * the picture box with ComputeFitScale.
 */
#include "PrintLayout.h"

#include <algorithm>

namespace {

// Nothing is laid out wider than this.
constexpr int kContentWidthMM = 205;

// The division drops the fraction: 4960 pixels over 210 mm give 23. The floor of 1 keeps later
// divisions by the row height away from 0.
int PixelsPerMM(int pixels, int millimetres) {
    return millimetres > 0 ? std::max(1, pixels / millimetres) : 1;
}

}  // namespace

PrintLayout PrintLayout::FromDevice(int widthMM, int heightMM, int widthPx, int heightPx) {
    PrintLayout l;
    l.m_nPrnWidthMM = widthMM;
    l.m_nPrnHeightMM = heightMM;
    const int pX = l.m_nPrnPxPerMMX = PixelsPerMM(widthPx, widthMM);
    const int pY = l.m_nPrnPxPerMMY = PixelsPerMM(heightPx, heightMM);
    l.m_nPrnMarginLeft = l.m_nPrnMarginRight = 5 * pX;
    l.m_nPrnMarginTop = l.m_nPrnMarginBottom = 10 * pY;
    l.m_nPrnHeaderHeight = 30 * pY;
    l.m_nPrnFooterHeight = 5 * pY;
    l.m_nPrnGap = static_cast<int>(pY * 2.0);
    l.m_nPrnRowHeight = 4 * pY;
    l.m_nPrnWidthPx = std::min(widthPx, kContentWidthMM * pX);
    l.m_nPrnHeightPx = heightPx;
    // The gap is counted twice: above the first line and below the last.
    const int free = heightPx - (l.m_nPrnMarginTop + l.m_nPrnMarginBottom + l.m_nPrnHeaderHeight +
                                 l.m_nPrnFooterHeight + 2 * l.m_nPrnGap);
    l.m_nPrnRowsPerPage = std::max(1, free / l.m_nPrnRowHeight);
    return l;
}

// Rounds up: at 61 rows a page, 122 lines need 2 pages and 123 need 3.
int PrintLayout::ReportPageCount(size_t rows) const {
    const size_t N = static_cast<size_t>(m_nPrnRowsPerPage);
    return static_cast<int>(std::max<size_t>(1, (rows + N - 1) / N));
}

// A page below 1 counts as page 1, which also keeps a negative number out of size_t.
size_t PrintLayout::FirstRowOfPage(int page) const {
    return static_cast<size_t>(std::max(0, page - 1)) * static_cast<size_t>(m_nPrnRowsPerPage);
}

// Cut to `rows` for a part-filled last page: page 3 of 123 lines at 61 a page runs from 122 to
// 123.
size_t PrintLayout::EndRowOfPage(int page, size_t rows) const {
    return std::min(FirstRowOfPage(page) + static_cast<size_t>(m_nPrnRowsPerPage), rows);
}

int PrintLayout::RowY(int top, int k) const {
    return top + m_nPrnMarginTop + m_nPrnHeaderHeight + m_nPrnGap + k * m_nPrnRowHeight;
}

int PrintLayout::PictureBoxWidth() const { return m_nPrnWidthPx - (m_nPrnMarginLeft + m_nPrnMarginRight); }

int PrintLayout::PictureBoxHeight() const {
    return m_nPrnHeightPx -
           (m_nPrnMarginTop + m_nPrnMarginBottom + m_nPrnHeaderHeight + m_nPrnFooterHeight + m_nPrnGap);
}

float ComputeFitScale(int a, int b, int c, int d) {
    // Keeps an empty picture from dividing by zero.
    if (c <= 0 || d <= 0) return 0.0f;
    const float e = static_cast<float>(a) / static_cast<float>(c);
    const float f = static_cast<float>(b) / static_cast<float>(d);
    return std::min(e, f);
}

PicturePlacement PlacePicture(const PrintLayout& l, int left, int top, int pw, int ph) {
    const int bw = l.PictureBoxWidth(), bh = l.PictureBoxHeight();
    const float s = ComputeFitScale(bw, bh, pw, ph);
    // Half the box less half the scaled picture. A 200 x 100 picture in a 400 x 300 box gets scale
    // 2, so dx is 0 and dy is 50.
    const int dx = static_cast<int>(static_cast<float>(bw / 2) - static_cast<float>(pw) * s / 2);
    const int dy = static_cast<int>(static_cast<float>(bh / 2) - static_cast<float>(ph) * s / 2);
    PicturePlacement p;
    p.left = left + l.m_nPrnMarginLeft + dx;
    p.top = static_cast<int>(top + l.m_nPrnMarginTop + dy + l.m_nPrnHeaderHeight + l.m_nPrnGap * 1.5);
    p.width = static_cast<int>(static_cast<float>(pw) * s);
    p.height = static_cast<int>(static_cast<float>(ph) * s);
    return p;
}
