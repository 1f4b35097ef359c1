#pragma once
// The pixels of a line as cv::line draws it (cv::LineIterator's steps,
// 8-connected, from left to right), where they lie on an image, for a line
// that may reach past the image's edges.
//
// cv::line cuts such a line at the edge (cv::clipLine, to whole pixels) and
// steps from the cut, so that its pixels all along move with where the
// image cuts it: a view scrolled by a pixel, or a picture of a tool made
// at one hit and stamped at another, would draw the same line elsewhere.
// Here such a line keeps the pixels of the whole line where it lies on the
// image: the steps begin at the first one on the image, with the error the
// whole line has there, worked out at once, so that a line costs its
// pixels on the image. A line wholly on the image gets cv::line's very
// pixels.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <utility>

#include <opencv2/core.hpp>

namespace whole_line {

// a / b rounded down and up, b > 0.
inline int64_t FloorDiv(int64_t a, int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }
inline int64_t CeilDiv(int64_t a, int64_t b) { return a >= 0 ? (a + b - 1) / b : -(-a / b); }

}  // namespace whole_line

// Calls dot(row, column) for each pixel of the line from a to b on an image
// of `width` x `height`, in the order of the steps. The ends lie within a
// billion pixels of the image.
template <class Dot>
void WholeLinePixels(cv::Point a, cv::Point b, int width, int height, Dot&& dot) {
    using whole_line::CeilDiv;
    using whole_line::FloorDiv;
    if (b.x < a.x) std::swap(a, b);
    if (b.x < 0 || a.x >= width || std::max(a.y, b.y) < 0 || std::min(a.y, b.y) >= height) return;
    const int rowStep = b.y < a.y ? -1 : 1;
    const int64_t wide = int64_t{b.x} - a.x, high = std::abs(int64_t{b.y} - a.y);
    const bool steep = high > wide;
    const int64_t along = steep ? high : wide, across = steep ? wide : high;
    // Step i puts the pixel `along` the line at its start plus i (a row up
    // or down where steep) and `across` it at its start plus m(i), the
    // turns before it: the one m with
    //     2 across i - along <= 2 along m < 2 across i + along,
    // and the error then is along - 2 across (i + 1) + 2 along m.
    int64_t first = 0, last = along;
    // The steps whose place along the line lies within `size` pixels from
    // `start` going by `step`.
    const auto alongWithin = [&first, &last](int64_t start, int step, int64_t size) {
        if (step > 0)
            first = std::max(first, -start), last = std::min(last, size - 1 - start);
        else
            first = std::max(first, start - (size - 1)), last = std::min(last, start);
    };
    // Those whose turns lie from `least` to `most`.
    const auto turnsWithin = [&first, &last, along, across](int64_t least, int64_t most) {
        if (least > 0)
            first = std::max(first, across == 0 ? along + 1 : CeilDiv(2 * along * least - along + 1, 2 * across));
        if (most < 0)
            last = -1;
        else if (across > 0)
            last = std::min(last, FloorDiv(2 * along * most + along, 2 * across));
    };
    if (steep) {
        alongWithin(a.y, rowStep, height);
        turnsWithin(-int64_t{a.x}, int64_t{width} - 1 - a.x);
    } else {
        alongWithin(a.x, 1, width);
        if (rowStep > 0)
            turnsWithin(-int64_t{a.y}, int64_t{height} - 1 - a.y);
        else
            turnsWithin(int64_t{a.y} - (height - 1), a.y);
    }
    if (first > last) return;
    const int64_t turns = first == 0 ? 0 : FloorDiv(2 * across * first + along - 1, 2 * along);
    int64_t error = along - 2 * across * (first + 1) + 2 * along * turns;
    int x = static_cast<int>(steep ? a.x + turns : a.x + first);
    int y = static_cast<int>(steep ? a.y + rowStep * first : a.y + rowStep * turns);
    for (int64_t i = first; i <= last; ++i) {
        dot(y, x);
        const bool turn = error < 0;
        error += -2 * across + (turn ? 2 * along : 0);
        if (steep) {
            y += rowStep;
            x += turn ? 1 : 0;
        } else {
            x += 1;
            y += turn ? rowStep : 0;
        }
    }
}
