#pragma once
// Constants and small helpers of the outline geometry. The constants' exact
// values fix the sampled points and measures of every tool, so they stay as written.

#include <cmath>
#include <concepts>
#include <numbers>

namespace geo {

inline constexpr double kPi = 3.14159265;
inline constexpr double kTwoPi = 6.2831853;
// Radians to degrees, in single precision.
inline constexpr float kRadToDeg = 57.29578f;

// A bulged segment whose sagitta (the bulge times half the chord) is at most
// this part of the drawing's extent is straight: a float holds a coordinate
// to about a ten-millionth of it, so such an arc cannot be told from its
// chord, and its centre lies too far off for a float to hold. The round-off
// of CAD programs on straight segments (bulges of 1e-9, or the cosine of a
// right angle, 6e-17) lies far below it; a real arc, however small its
// bulge in a small drawing in inches, lies above.
inline constexpr double kFlatSagitta = 1e-6;

// The sweep in degrees of the arc of a bulge, from the bulge itself.
inline double BulgeSweep(double bulge) { return 4 * std::atan(std::fabs(bulge)) * 180 / std::numbers::pi; }

// Distance between two points: float differences, the double square root rounded to float.
inline float Distance(float x1, float y1, float x2, float y2) {
    const float dx = x2 - x1;
    const float dy = y2 - y1;
    return static_cast<float>(std::sqrt(static_cast<double>(dx * dx + dy * dy)));
}

// Distance of two finite points lies within a relative kDistanceRelative of
// their true distance, and within an absolute kDistanceAbsolute where the
// squares of tiny differences lose precision (an overflow gives infinity,
// farther than any bound). Bounds worked out exactly in double are held
// against its results with this slack: for a true distance d it gives at
// least LeastDistance(d) and at most MostDistance(d).
inline constexpr double kDistanceRelative = 1e-6;
inline constexpr double kDistanceAbsolute = 1e-20;
inline double LeastDistance(double d) { return d * (1 - kDistanceRelative) - kDistanceAbsolute; }
inline double MostDistance(double d) { return d * (1 + kDistanceRelative) + kDistanceAbsolute; }

// Sine and cosine of an angle in degrees: radians by kPi / 180, the run
// time's double functions, the result rounded to float.
inline float SinDegrees(float degrees) { return static_cast<float>(std::sin(degrees * kPi / 180.0)); }
inline float CosDegrees(float degrees) { return static_cast<float>(std::cos(degrees * kPi / 180.0)); }

// An angle in degrees brought into 0..360 (both ends possible) by whole
// turns, in the precision it comes in.
template <std::floating_point T>
T WrapDegrees(T t) {
    // Far from the circle a step of 360 no longer changes the value, and the
    // loops below would never end.
    if (!(std::fabs(t) < T(1.0e6))) t = std::fmod(t, T(360));
    while (t > T(360)) t -= T(360);
    while (t < T(0)) t += T(360);
    return t;
}

}  // namespace geo
