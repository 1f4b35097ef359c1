#include "PatternGeometry.h"

#include <algorithm>
#include <cmath>

#include "outlines/GeoMath.h"

namespace {

constexpr double kDegreesPerRadian = 57.29578;

// More steps than this along one side of a lattice or along a spiral are
// refused: such a step no longer lays out a pattern but only keeps the
// program busy (and the counts stay within an int).
constexpr float kMaxSteps = 1.0e8f;


// The four diagonal turns are moved off the diagonal by a hundredth of a degree.
float OffDiagonal(float theta) {
    for (float diagonal : {45.0f, 135.0f, 225.0f, 315.0f})
        if (theta == diagonal) return diagonal + 0.01f;
    return theta;
}

}  // namespace

LatticeArea MapLatticeArea(const CTemplateDatabase& s, int imageColumns, int imageRows) {
    LatticeArea a;
    a.fullW = s.m_fSheetWidth - (s.m_fBorderLeft + s.m_fBorderRight);
    a.fullH = s.m_fSheetHeight - (s.m_fBorderTop + s.m_fBorderBottom);
    a.aW = a.fullW;
    a.aH = a.fullH;
    if (s.m_nMappingMode != 1) {
        const float k = static_cast<float>(static_cast<double>(imageColumns) / imageRows);
        if (a.fullH < a.fullW / k) {
            a.aW = a.fullH * k;
        } else {
            a.aH = a.fullW / k;
        }
    }
    a.offX = (a.fullW - a.aW) / 2;
    a.offY = (a.fullH - a.aH) / 2;
    a.cx = s.m_fBorderLeft + a.offX + a.aW / 2 - s.m_fSheetWidth / 2;
    a.cy = s.m_fBorderTop + a.offY + a.aH / 2 - s.m_fSheetHeight / 2;
    return a;
}

LatticeTurn TurnLattice(int inclination, float aW, float aH) {
    float theta = static_cast<float>(inclination);
    if (theta == 0.0f || theta == 360.0f) return {theta, aW, aH};
    while (theta < 0.0f) theta += 360.0f;
    while (theta > 360.0f) theta -= 360.0f;
    theta = OffDiagonal(theta);

    const float quarters = theta / 90.0f;
    if (quarters == 1.0f || quarters == 3.0f) return {theta, aH, aW};
    if (quarters == 2.0f || quarters == 4.0f) return {theta, aW, aH};

    // The bounding box of the mapped area turned by theta.
    const float hw = aW / 2;
    const float hh = aH / 2;
    const float rho = geo::Distance(0.0f, 0.0f, hw, hh);
    const float phi = static_cast<float>(
        static_cast<float>(std::atan2(static_cast<double>(hh), static_cast<double>(hw))) * kDegreesPerRadian);
    const float extX = 2 * std::max(rho * std::fabs(geo::CosDegrees(theta + phi)), rho * std::fabs(geo::CosDegrees(theta - phi)));
    const float extY = 2 * std::max(rho * std::fabs(geo::SinDegrees(theta + phi)), rho * std::fabs(geo::SinDegrees(theta - phi)));
    return {theta, extX, extY};
}

int PixelIndex(float position, int count) {
    if (!(position >= 0.0f)) return 0;
    if (position >= static_cast<float>(count - 1)) return count - 1;
    return static_cast<int>(position);
}

bool WalkEnds(float centre, float extent, float step) {
    if (!(step > 0.0f) || !std::isfinite(step) || !std::isfinite(centre) || !std::isfinite(extent))
        return false;
    const float reach = std::fabs(centre) + std::fabs(extent) + 8 * step;
    return reach + step > reach && std::fabs(extent) / step < kMaxSteps;
}
