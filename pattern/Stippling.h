#pragma once
// What the two stippling generators share: the effective area with its
// pixel scale, the pixel under a point, and the three seedings.
//
// Points are local to the effective area: origin at its lower-left corner,
// x to the right, y upward, in the sheet's length unit. Image rows grow
// downward, so the area's top edge (y = H) is row 0.

#include <cstdint>
#include <functional>
#include <vector>

#include <opencv2/core/types.hpp>

#include "records/TemplateDatabase.h"

namespace stippling {

struct Area {
    float width = 0;   // W: the sheet less the borders and the largest tool size
    float height = 0;  // H
    int columns = 0;   // w, h: the image's size in pixels
    int rows = 0;
    float scaleX = 0;  // sx = w / W, sy = h / H: pixels per length unit
    float scaleY = 0;

    // Whether there is an area to place points in and an image to read.
    bool IsUsable() const;
    // The pixel under a point while seeding and relaxing: column trunc(x sx),
    // row trunc((H - y) sy), each kept inside the image.
    cv::Point PixelOf(float x, float y) const;
};

// The sheet less the borders and `maxToolSize` on each axis; unless the
// mapping mode is 1 (stretching) the side that is too long for the image's
// proportions is shortened.
Area EffectiveArea(const CTemplateDatabase& settings, int imageColumns, int imageRows, float maxToolSize);

// A hit's pixel row or column from a position counted in pixels (double):
// truncated, with a value below 1 taken as 0 and one at or past count - 1 as count - 1.
int OutputPixelIndex(double position, int count);

// Particles that join the relaxation per iteration: count / iterations + 1
// (integer division) with adaptive calculation, otherwise all of them.
// 0 iterations give 0 (there is no relaxation).
int ActiveStep(int count, int iterations, bool adaptive);

// Grey value 0..255 of the pixel under a point of the area.
using GreyAt = std::function<float(float x, float y)>;

// Importance sampling draws at most this many candidates for one point and
// then keeps the last one whatever its grey value, so that an image without
// a pixel that accepts still gets its points.
inline constexpr int kMaxImportanceDraws = 1000;

// `count` seed points by seeding type: 1 a square grid filled column by
// column from the left (it can reach one step past the right and top edges),
// 2 hexagonal rings about the area's centre shrunk until `count` of their
// points lie inside, any other value importance sampling with the 15-bit
// generator (bright pixels keep more candidates; with `reverse` dark ones).
std::vector<cv::Point2f> SeedPoints(int type, int count, const Area& area, bool reverse, const GreyAt& greyAt);

}  // namespace stippling
