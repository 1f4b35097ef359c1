// Displacement effects of the bitmap catalogue: swirl, sphere, wave, moire,
// random shear and back warp. Every result pixel takes the colour of the
// source pixel that its effect points to; the source is never written, so the
// result does not depend on the order of the pixels. Each point depends on its
// own pixel only (the shear on the walk so far), so it is computed as the
// pixel is written rather than kept in a map of the whole image.
//
// Centre (cx, cy) = (width / 2, height / 2), remainders dropped; for pixel
// (row i, column j): dx = j - cx, dy = i - cy, r = sqrt(dx^2 + dy^2), angles
// in radians, all in double precision. A computed coordinate is used when it
// lies strictly between 0 and the width (height), truncated toward zero.

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "TaldorImage.h"
#include "TaldorImageArithmetic.h"
#include "platform/core/CrtRandom.h"
#include "platform/core/MessageSink.h"

namespace {

bool Inside(double value, int size) { return value > 0 && value < size; }

int InsideOr(double value, int size, int otherwise) { return Inside(value, size) ? static_cast<int>(value) : otherwise; }

struct Centre {
    int x, y;
};

struct Polar {
    double dx, dy, r;
};

Polar PolarOf(int i, int j, Centre centre) {
    const double dx = j - centre.x, dy = i - centre.y;
    return {dx, dy, std::sqrt(dx * dx + dy * dy)};
}

// A source pixel: column x, row y.
struct SourcePoint {
    int x, y;
};

// One step of the shear's random walk: +1 or -1.
int WalkStep() { return crt::rand() % 255 >= 128 ? 1 : -1; }

// Writes every pixel (i, j) of the image that `admits` lets through with the
// source pixel that pointOf(i, j) gives.
template <class Admits, class PointOf>
void CopyThroughPoints(const Bitmap24& source, Bitmap24& image, const Admits& admits, const PointOf& pointOf) {
    taldor::ForEachPixel(image, admits, [&](uint8_t* pixel, int i, int j) {
        const SourcePoint p = pointOf(i, j);
        const uint8_t* from = source.Pixel(p.y, p.x);
        pixel[0] = from[0];
        pixel[1] = from[1];
        pixel[2] = from[2];
    });
}

}  // namespace

void CTaldorImage::DislocationSwirl(const Bitmap24* source, float amount, bool masked, const CMatrix<int>* mask) {
    if (!Begin(source, masked, mask)) return;
    const Selection selection = SelectionOf(masked, mask);
    const int w = source->Width(), h = source->Height();
    const Centre centre{w / 2, h / 2};
    // Each coordinate falls back to the pixel's own on its own.
    CopyThroughPoints(*source, *m_pBitmap, selection, [&](int i, int j) {
        const Polar p = PolarOf(i, j, centre);
        const double a = amount * p.r + std::atan2(p.dy, p.dx);
        return SourcePoint{InsideOr(p.r * std::cos(a) + centre.x, w, j), InsideOr(p.r * std::sin(a) + centre.y, h, i)};
    });
}

void CTaldorImage::DislocationSphere(const Bitmap24* source, float amount, bool masked, const CMatrix<int>* mask) {
    if (!Begin(source, masked, mask)) return;
    const Selection selection = SelectionOf(masked, mask);
    const int w = source->Width(), h = source->Height();
    const Centre centre{w / 2, h / 2};
    const double m = std::max(centre.x, centre.y);
    // Both coordinates fall back together. On a 1 x 1 image m is 0 and the
    // point has no value: it lies outside.
    CopyThroughPoints(*source, *m_pBitmap, selection, [&](int i, int j) {
        const Polar p = PolarOf(i, j, centre);
        const double theta = std::atan2(p.dy, p.dx), rho = p.r * p.r / m;
        const double x = std::cos(theta) * rho * amount + centre.x, y = std::sin(theta) * rho * amount + centre.y;
        if (Inside(x, w) && Inside(y, h)) return SourcePoint{static_cast<int>(x), static_cast<int>(y)};
        return SourcePoint{j, i};
    });
}

void CTaldorImage::DislocationWave(const Bitmap24* source, int amplitude, bool masked, const CMatrix<int>* mask) {
    if (!Begin(source, masked, mask)) return;
    const Selection selection = SelectionOf(masked, mask);
    // Period 128 pixels; a coordinate outside the image takes the first
    // column or row rather than the pixel's own.
    constexpr double twoPi = 6.2831853;
    const int w = source->Width(), h = source->Height();
    CopyThroughPoints(*source, *m_pBitmap, selection, [&](int i, int j) {
        return SourcePoint{InsideOr(j + amplitude * std::sin(i * twoPi / 128), w, 0),
                           InsideOr(i + amplitude * std::cos(j * twoPi / 128), h, 0)};
    });
}

void CTaldorImage::DislocationMoire(const Bitmap24* source, int amount, bool masked, const CMatrix<int>* mask) {
    if (!Begin(source, masked, mask)) return;
    const Selection selection = SelectionOf(masked, mask);
    const int w = source->Width(), h = source->Height();
    const Centre centre{w / 2, h / 2};
    // The fold n - coordinate (at least 0) when 0 < n < size, per axis.
    const auto folded = [](int n, int coordinate, int size) {
        return n > 0 && n < size ? std::max(n - coordinate, 0) : coordinate;
    };
    CopyThroughPoints(*source, *m_pBitmap, selection, [&](int i, int j) {
        const Polar p = PolarOf(i, j, centre);
        // The angle with the differences swapped, as the pattern was designed.
        const int n = static_cast<int>(std::sin(amount * p.r + std::atan2(p.dx, p.dy)) * p.r);
        return SourcePoint{folded(n, j, w), folded(n, i, h)};
    });
}

void CTaldorImage::DislocationShear(const Bitmap24* source, bool masked, const CMatrix<int>* mask) {
    if (!Begin(source, masked, mask)) return;
    const Selection selection = SelectionOf(masked, mask);
    const int w = source->Width(), h = source->Height();
    // Signed: the walk drifts below 0 as often as above.
    std::vector<int> columnOffset, rowShift;
    try {
        columnOffset.resize(static_cast<size_t>(w));
        rowShift.resize(static_cast<size_t>(h));
    } catch (const std::bad_alloc&) {
        ShowMessage("Error: Insufficient memory!", MsgButtons::ok);
        return;
    }
    // The walk first gives every column its vertical offset, then goes on by
    // one step per row for that row's sideways shift, selected or not.
    int walk = 0;
    for (int& offset : columnOffset) offset = walk += WalkStep();
    for (int& shift : rowShift) shift = walk += WalkStep();
    // A column pushed past either side takes the last column; a row past the
    // top or bottom repeats that row.
    CopyThroughPoints(*source, *m_pBitmap, selection, [&](int i, int c) {
        int x = c + rowShift[static_cast<size_t>(i)];
        if (x >= w || x < 0) x = w - 1;
        return SourcePoint{x, std::clamp(i + columnOffset[static_cast<size_t>(c)], 0, h - 1)};
    });
}

void CTaldorImage::DislocationBackWarp(const Bitmap24* source, float amount, bool masked,
                                       const CMatrix<int>* mask) {
    if (!Begin(source, masked, mask)) return;
    const Selection selection = SelectionOf(masked, mask);
    const int w = source->Width(), h = source->Height();
    const Centre centre{w / 2, h / 2};
    // A coordinate outside the image falls back to 0.
    CopyThroughPoints(*source, *m_pBitmap, selection, [&](int i, int j) {
        const Polar p = PolarOf(i, j, centre);
        const double theta = std::atan2(p.dy, p.dx), rho = std::sqrt(p.r) * amount;
        return SourcePoint{InsideOr(std::cos(theta) * rho + centre.x, w, 0),
                           InsideOr(std::sin(theta) * rho + centre.y, h, 0)};
    });
}
