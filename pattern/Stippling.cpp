/*
 * Sizes the area in which stippling places its points and scatters the starting points over it.
 * EffectiveArea derives the area and its pixel scale from the template and the image, and
 * SeedPoints refuses an unusable area before it hands over to one of three seedings. The square
 * and the ring seeding depend on geometry alone; importance sampling also reads the image through
 * the caller's function and draws from the shared random sequence, so its result depends on the
 * generator's state.
 */
#include "Stippling.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "outlines/BasicGeo.h"
#include "pattern/PatternGeometry.h"
#include "platform/core/CrtRandom.h"

namespace stippling {

namespace {

bool PositiveFinite(float v) { return std::isfinite(v) && v > 0.0f; }

std::vector<cv::Point2f> SquareSeeds(int count, const Area& area) {
    std::vector<cv::Point2f> points;
    const float aspect = area.width / area.height;
    // Makes the cells square, since columns x rows = count. For 50 points on 200 x 100, columns =
    // sqrt(50 x 2) = 10 and rows = 5, so both steps are 20.
    const float columns = std::sqrt(static_cast<float>(count) * aspect);
    const float rows = columns / aspect;  // not rounded
    const float dx = area.width / columns;
    const float dy = area.height / rows;
    // Columns from the left, each from the bottom up to one step above the top.
    for (float x = 0; x <= area.width + dx; x += dx) {
        for (float y = 0; y <= area.height + dy; y += dy) {
            if (static_cast<int>(points.size()) >= count) return points;
            points.emplace_back(x, y);
            // A step too small to change y in float precision would repeat the same point until
            // the count is full.
            if (!(y + dy > y)) break;
        }
        if (!(x + dx > x)) break;
    }
    return points;
}

// A point of a ring about the centre of the area: (r sin t, r cos t) for the
// angle t in degrees, so angle 0 points up and 90 to the right.
cv::Point2f RingOffset(float angle, float radius) {
    const cv::Point2f polar = CBasicGeo::PolarOffset(angle, radius);
    return {polar.y, polar.x};
}

// Visits the points of rings 0 .. ringCount - 1 (spacing `spacing`) that lie
// inside the area, in ring order, until `visit` returns false.
template <typename Visit>
void VisitRingPointsInside(int64_t ringCount, float spacing, const Area& area, Visit&& visit) {
    const float halfWidth = area.width / 2;
    const float halfHeight = area.height / 2;
    for (int64_t j = 0; j < ringCount; ++j) {
        const float radius = static_cast<float>(j) * spacing;
        if (radius == 0.0f) {
            if (!visit(cv::Point2f(0, 0))) return;
            continue;
        }
        // With 6j points on a ring of radius j x spacing, neighbours lie about 2 pi / 6 = 1.05
        // spacings apart along it, nearly the distance between rings.
        const int64_t points = 6 * j;
        const float step = 360.0f / static_cast<float>(points);
        for (int64_t k = 0; k < points; ++k) {
            const cv::Point2f offset = RingOffset(static_cast<float>(k) * step, radius);
            if (std::fabs(offset.x) <= halfWidth && std::fabs(offset.y) <= halfHeight && !visit(offset)) return;
        }
    }
}

std::vector<cv::Point2f> CircularSeeds(int count, const Area& area) {
    const float reach = std::sqrt(area.height * area.height / 4 + area.width * area.width / 4);
    // The fewest rings that hold `count` points.
    int64_t held = 0, rings = 0;
    // The total grows 1, 7, 19, 37: for a count of 10 the loop ends with 3 rings that hold 19
    // points.
    while (held < count) {
        held = rings == 0 ? 1 : held + 6 * rings;
        ++rings;
    }
    float spacing = reach / static_cast<float>(rings);
    // Rings reach into the corners, past the area's sides: draw them closer
    // until enough of their points lie inside.
    for (;;) {
        int inside = 0;
        VisitRingPointsInside(rings, spacing, area, [&](cv::Point2f) { return ++inside < count; });
        if (inside >= count) break;
        // Each round tightens the rings by one percent. The ring count is then taken anew from the
        // reach, because closer rings leave room for more of them before the corners.
        spacing -= spacing / 100;
        rings = static_cast<int64_t>(reach / spacing);
    }
    std::vector<cv::Point2f> points;
    // Repeats the walk with the spacing just found, which is known to yield enough points, and
    // moves the origin from the centre to the lower-left corner.
    VisitRingPointsInside(rings, spacing, area, [&](cv::Point2f offset) {
        points.emplace_back(offset.x + area.width / 2, offset.y + area.height / 2);
        return static_cast<int>(points.size()) < count;
    });
    return points;
}

std::vector<cv::Point2f> ImportanceSeeds(int count, const Area& area, bool reverse, const GreyAt& greyAt) {
    std::vector<cv::Point2f> points;
    while (static_cast<int>(points.size()) < count) {
        for (int draw = 1;; ++draw) {
            // Each candidate takes three numbers in the order x, y, u; another order would give
            // other points for the same seed. Both ends of the range can occur: 0 gives 0 and
            // 32767 gives the full width.
            const float x = static_cast<float>(crt::rand()) / (32767.0f / area.width);
            const float y = static_cast<float>(crt::rand()) / (32767.0f / area.height);
            const float grey = greyAt(x, y);
            // Grey 255 gives 0 and is accepted at once. Grey 51 gives 0.8, so about one candidate
            // in five passes.
            const float rejection = reverse ? grey / 255.0f : 1.0f - grey / 255.0f;
            const float u = static_cast<float>(crt::rand()) / 32767.0f;
            if (rejection <= u || draw == kMaxImportanceDraws) {
                points.emplace_back(x, y);
                break;
            }
        }
    }
    return points;
}

}  // namespace

// Borders wider than the sheet make a side negative, and a zero side makes a scale infinite or
// NaN; the tests turn all of these away.
bool Area::IsUsable() const {
    return PositiveFinite(width) && PositiveFinite(height) && columns > 0 && rows > 0 && PositiveFinite(scaleX) &&
           PositiveFinite(scaleY);
}

cv::Point Area::PixelOf(float x, float y) const {
    return {PixelIndex(x * scaleX, columns), PixelIndex((height - y) * scaleY, rows)};
}

Area EffectiveArea(const CTemplateDatabase& t, int imageColumns, int imageRows, float maxToolSize) {
    Area area;
    area.columns = imageColumns;
    area.rows = imageRows;
    area.width = t.m_fSheetWidth - (t.m_fBorderLeft + t.m_fBorderRight + maxToolSize);
    area.height = t.m_fSheetHeight - (t.m_fBorderTop + t.m_fBorderBottom + maxToolSize);
    if (t.m_nMappingMode != 1 && imageRows > 0) {
        const float aspect = static_cast<float>(imageColumns) / static_cast<float>(imageRows);
        // An image of 200 x 100 has aspect 2: an area of 100 x 100 is cut to 100 x 50, one of 100
        // x 30 to 60 x 30.
        if (area.height >= area.width / aspect)
            area.height = area.width / aspect;
        else
            area.width = area.height * aspect;
    }
    area.scaleX = static_cast<float>(imageColumns) / area.width;
    area.scaleY = static_cast<float>(imageRows) / area.height;
    return area;
}

int OutputPixelIndex(double position, int count) {
    // The negated test also sends NaN to 0, and the upper bound is tested before the cast, so that
    // a huge position never reaches the conversion to int.
    if (!(position >= 1.0)) return 0;
    if (position >= count - 1) return count - 1;
    return static_cast<int>(position);
}

int ActiveStep(int count, int iterations, bool adaptive) {
    if (iterations <= 0) return 0;
    // The added 1 lets every particle join by the last iteration: 1000 over 300 gives 4, and 4 x
    // 300 covers 1000, where 3 would not.
    return adaptive ? count / iterations + 1 : count;
}

std::vector<cv::Point2f> SeedPoints(int type, int count, const Area& area, bool reverse, const GreyAt& greyAt) {
    if (count <= 0 || !area.IsUsable()) return {};
    switch (type) {
    case 1: return SquareSeeds(count, area);
    case 2: return CircularSeeds(count, area);
    default: return ImportanceSeeds(count, area, reverse, greyAt);
    }
}

}  // namespace stippling
