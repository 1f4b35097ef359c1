// Displacement effects: random shear, moire, swirl, back warp, sphere and wave.
// Each first fills a map with, for every pixel in row order, the pixel whose
// colour it takes, then copies the colours through the map.

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "ImageCV.h"
#include "platform/core/CrtRandom.h"
#include "platform/core/MessageSink.h"

namespace {

// One point per pixel, row after row: x is the column and y the row of the
// pixel whose colour that pixel takes.
using OffsetMap = std::vector<cv::Point>;

enum class ReadFrom { source, imageBeingBuilt };

// Sizes a table; when memory runs out the user is told and the operation
// leaves the image as it was.
template <class Table>
bool Allocate(Table& table, size_t count) {
    try {
        table.resize(count);
        return true;
    } catch (const std::bad_alloc&) {
        ShowMessage("Error: Insufficient memory!", MsgButtons::ok);
        return false;
    }
}

// A computed coordinate is used when it lies strictly between 0 and the size
// (compared unrounded), truncated toward zero; otherwise `otherwise` is used.
int InsideOr(double value, int size, int otherwise) {
    return value > 0 && value < size ? static_cast<int>(value) : otherwise;
}

// The centre of the effects: columns / 2, rows / 2, remainders dropped.
struct Centre {
    int x, y;
};

Centre CentreOf(const cv::Mat& image) { return {image.cols / 2, image.rows / 2}; }

// A pixel seen from the centre; theta in radians, y downward.
struct Polar {
    double dx, dy, r, theta;
};

Polar PolarOf(int x, int y, Centre centre) {
    const double dx = x - centre.x;
    const double dy = y - centre.y;
    return {dx, dy, std::sqrt(dx * dx + dy * dy), std::atan2(dy, dx)};
}

// Map pass, then copy pass into a copy of the source. The moire reads the
// image being built, so pixels earlier in row order already hold its output.
template <class FillMap>
bool Displaced(const cv::Mat& src, cv::Mat& work, ReadFrom from, FillMap fillMap) {
    OffsetMap map;
    if (!Allocate(map, static_cast<size_t>(src.rows) * src.cols)) return false;
    fillMap(map);
    src.copyTo(work);
    const cv::Mat& colours = from == ReadFrom::source ? src : work;
    size_t i = 0;
    for (int y = 0; y < work.rows; ++y) {
        cv::Vec3b* row = work.ptr<cv::Vec3b>(y);
        for (int x = 0; x < work.cols; ++x, ++i) row[x] = colours.at<cv::Vec3b>(map[i]);
    }
    return true;
}

template <class PointOf>
bool DisplacedPerPixel(const cv::Mat& src, cv::Mat& work, ReadFrom from, PointOf pointOf) {
    return Displaced(src, work, from, [&](OffsetMap& map) {
        size_t i = 0;
        for (int y = 0; y < src.rows; ++y)
            for (int x = 0; x < src.cols; ++x) map[i++] = pointOf(x, y);
    });
}

// Swirl, back warp and sphere: a point computed from the pixel's place seen
// from the centre; a coordinate outside the image keeps the pixel's own.
template <class PointOf>
bool DisplacedAroundCentre(const cv::Mat& src, cv::Mat& work, PointOf pointOf) {
    const Centre centre = CentreOf(src);
    return DisplacedPerPixel(src, work, ReadFrom::source, [&](int x, int y) {
        const cv::Point2d point = pointOf(PolarOf(x, y, centre), centre);
        return cv::Point(InsideOr(point.x, src.cols, x), InsideOr(point.y, src.rows, y));
    });
}

// One step of the shear's random walk: +1 or -1.
int WalkStep() { return crt::rand() % 255 >= 128 ? 1 : -1; }

// The walk first gives every column its vertical offset, then moves on by one
// step per row for that row's sideways shift. A column pushed past either
// side takes the last column; a row past the top or bottom repeats that row.
void FillShearMap(OffsetMap& map, std::vector<int>& columnOffset, int width, int height) {
    int walk = 0;
    for (int c = 0; c < width; ++c) {
        walk += WalkStep();
        columnOffset[c] = walk;
    }
    size_t i = 0;
    for (int y = 0; y < height; ++y) {
        walk += WalkStep();
        for (int c = 0; c < width; ++c) {
            int x = c + walk;
            if (x >= width || x < 0) x = width - 1;
            map[i++] = {x, std::clamp(y + columnOffset[c], 0, height - 1)};
        }
    }
}

// The moire's fold: n - coordinate (at least 0) when 0 < n < size.
int Folded(int n, int coordinate, int size) {
    if (n <= 0 || n >= size) return coordinate;
    return std::max(n - coordinate, 0);
}

}  // namespace

void CImageCV::DislocationShear(const cv::Mat& src, cv::Mat& dst, const cv::Mat& mask) const {
    std::vector<int> columnOffset;
    if (!Allocate(columnOffset, src.cols)) return;
    cv::Mat work;
    if (Displaced(src, work, ReadFrom::source,
                  [&](OffsetMap& map) { FillShearMap(map, columnOffset, src.cols, src.rows); }))
        ApplyThroughMask(work, dst, mask);
}

void CImageCV::DislocationMoire(const cv::Mat& src, cv::Mat& dst, int factor, const cv::Mat& mask) const {
    const Centre centre = CentreOf(src);
    cv::Mat work;
    if (DisplacedPerPixel(src, work, ReadFrom::imageBeingBuilt, [&](int x, int y) {
            const Polar p = PolarOf(x, y, centre);
            // The angle with the differences swapped, as the pattern was designed.
            const int n = static_cast<int>(std::sin(factor * p.r + std::atan2(p.dx, p.dy)) * p.r);
            return cv::Point(Folded(n, x, src.cols), Folded(n, y, src.rows));
        }))
        ApplyThroughMask(work, dst, mask);
}

void CImageCV::DislocationSwirl(const cv::Mat& src, cv::Mat& dst, float factor, const cv::Mat& mask) const {
    cv::Mat work;
    if (DisplacedAroundCentre(src, work, [&](const Polar& p, Centre centre) {
            const double angle = factor * p.r + p.theta;
            return cv::Point2d(std::cos(angle) * p.r + centre.x, std::sin(angle) * p.r + centre.y);
        }))
        ApplyThroughMask(work, dst, mask);
}

void CImageCV::DislocationBackWarp(const cv::Mat& src, cv::Mat& dst, float factor,
                                   const cv::Mat& mask) const {
    cv::Mat work;
    if (DisplacedAroundCentre(src, work, [&](const Polar& p, Centre centre) {
            const double rho = factor * std::sqrt(p.r);
            return cv::Point2d(std::cos(p.theta) * rho + centre.x, std::sin(p.theta) * rho + centre.y);
        }))
        ApplyThroughMask(work, dst, mask);
}

void CImageCV::DislocationSphere(const cv::Mat& src, cv::Mat& dst, float factor, const cv::Mat& mask) const {
    cv::Mat work;
    if (DisplacedAroundCentre(src, work, [&](const Polar& p, Centre centre) {
            // On a 1 x 1 image the centre is (0, 0) and rho has no value: the
            // point then lies outside and the pixel keeps its place.
            const double rho = p.r * p.r / std::max(centre.x, centre.y);
            // Products and sums in single precision.
            const float sx = static_cast<float>(std::cos(p.theta) * rho) * factor;
            const float sy = static_cast<float>(std::sin(p.theta) * rho) * factor;
            return cv::Point2d(centre.x + sx, centre.y + sy);
        }))
        ApplyThroughMask(work, dst, mask);
}

void CImageCV::DislocationWave(const cv::Mat& src, cv::Mat& dst, int amplitude, const cv::Mat& mask) const {
    // Period 128 pixels; a coordinate outside the image takes the first
    // column or row rather than the pixel's own.
    constexpr double twoPi = 6.2831853;
    cv::Mat work;
    if (DisplacedPerPixel(src, work, ReadFrom::source, [&](int x, int y) {
            return cv::Point(InsideOr(x + amplitude * std::sin(y * twoPi / 128), src.cols, 0),
                             InsideOr(y + amplitude * std::cos(x * twoPi / 128), src.rows, 0));
        }))
        ApplyThroughMask(work, dst, mask);
}
