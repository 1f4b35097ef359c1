/*
 * Holds a segment such as a line or an arc and converts arcs between two forms: centre, radius and
 * angles in degrees, or two end points and a bulge. ArcFromBulge derives the first form from the
 * second, and GetBulge goes back. Angles grow counter-clockwise from the positive x axis, and
 * m_nDirection 1 means a counter-clockwise arc. An arc's end points follow from its centre, radius
 * and angles, so ComputeArcEndPoints must run after those change.
 */
#include "BasicGeo.h"

#include <cmath>

#include "GeoMath.h"

VELMORA_IMPLEMENT_SERIAL(CBasicGeo, 1)

namespace {

// Radians from the run time's double functions, rounded to float, to degrees.
float ToDegrees(double radians) { return static_cast<float>(radians) * geo::kRadToDeg; }

// The double-precision arc tangent, whatever the type of the arguments.
double Atan2(double y, double x) { return std::atan2(y, x); }

double ToRadians(float degrees) { return degrees * geo::kPi / 180; }

}  // namespace

CBasicGeo::CBasicGeo(int32_t type, float startX, float startY, float endX, float endY,
                     float centerX, float centerY, float radius, float startAngle, float endAngle,
                     int32_t direction)
    : m_nGeoType(type), m_fStartX(startX), m_fStartY(startY), m_fEndX(endX), m_fEndY(endY),
      m_fCenterX(centerX), m_fCenterY(centerY), m_fRadius(radius), m_fStartAngle(startAngle),
      m_fEndAngle(endAngle), m_nDirection(direction) {
    // For an arc this replaces the start and end points passed in.
    ComputeArcEndPoints();
}

void CBasicGeo::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        // The reading branch must take the fields in this same order; an arc's end points come
        // back as stored, not recomputed.
        ar << m_nGeoType << m_fStartX << m_fStartY << m_fEndX << m_fEndY << m_fCenterX
           << m_fCenterY << m_fRadius << m_fStartAngle << m_fEndAngle << m_fSpare << m_bUsed
           << m_nDirection;
    } else {
        ar >> m_nGeoType >> m_fStartX >> m_fStartY >> m_fEndX >> m_fEndY >> m_fCenterX >>
            m_fCenterY >> m_fRadius >> m_fStartAngle >> m_fEndAngle >> m_fSpare >> m_bUsed >>
            m_nDirection;
    }
}

void CBasicGeo::ComputeArcEndPoints() {
    if (m_nGeoType != geoArc) return;
    const cv::Point2f start = PolarOffset(m_fStartAngle, m_fRadius);
    const cv::Point2f end = PolarOffset(m_fEndAngle, m_fRadius);
    m_fStartX = m_fCenterX + start.x;
    m_fStartY = m_fCenterY + start.y;
    m_fEndX = m_fCenterX + end.x;
    m_fEndY = m_fCenterY + end.y;
}

float CBasicGeo::GetBulge() const {
    const bool counterClockwise = m_nDirection == 1;
    float sweep;
    // A sweep across 0 degrees is taken in two parts: counter-clockwise from 350 to 10 is 10 +
    // (360 - 350) = 20, and clockwise from 10 to 350 is 20 as well.
    if (counterClockwise)
        sweep = m_fStartAngle < m_fEndAngle ? m_fEndAngle - m_fStartAngle
                                            : m_fEndAngle + (360 - m_fStartAngle);
    else
        sweep = m_fStartAngle < m_fEndAngle ? m_fStartAngle + (360 - m_fEndAngle)
                                            : m_fStartAngle - m_fEndAngle;
    // The bulge is the tangent of a quarter of the sweep, hence 720 instead of 180: a sweep of 90
    // gives about 0.414.
    const float bulge = static_cast<float>(std::tan(sweep * geo::kPi / 720));
    return counterClockwise ? bulge : -bulge;
}

void CBasicGeo::ArcFromBulge(float x1, float y1, float x2, float y2, float bulge) {
    m_fStartX = x1;
    m_fStartY = y1;
    m_fEndX = x2;
    m_fEndY = y2;
    if (bulge == 0) {
        // A segment without bulge is straight.
        m_nGeoType = geoLine;
        return;
    }
    m_nGeoType = geoArc;
    m_nDirection = bulge > 0 ? 1 : 0;

    const float halfChord = geo::Distance(x1, y1, x2, y2) / 2;
    const float sagitta = std::fabs(bulge * halfChord);
    // Two equal points: a point-sized arc instead of a radius of 0/0.
    m_fRadius = halfChord == 0 ? 0 : (halfChord * halfChord + sagitta * sagitta) / (2 * sagitta);

    // Angle between the chord and the radius at the start point; negative for
    // an arc of more than half a turn.
    const float included = 4 * ToDegrees(std::atan(static_cast<double>(bulge)));
    // From (0, 0) to (2, 0) with bulge 0.4142 the included angle is 90 and base is 45, so the
    // centre lies at 45 degrees from the start, at (1, 1), with radius 1.414.
    const float base = (180 - std::fabs(included)) / 2;
    const float chordAngle = DirectionAngle(x1, y1, x2, y2);
    const float toCenter = bulge > 0 ? chordAngle + base : chordAngle - base;
    const cv::Point2f center = PointFromPolar(x1, y1, m_fRadius, toCenter);
    m_fCenterX = center.x;
    m_fCenterY = center.y;
    m_fStartAngle = DirectionAngle(m_fCenterX, m_fCenterY, x1, y1);
    m_fEndAngle = DirectionAngle(m_fCenterX, m_fCenterY, x2, y2);
    // Replaces the given points with those that the rounded centre, radius and angles yield, so
    // that the fields agree.
    ComputeArcEndPoints();
}

cv::Point2f CBasicGeo::PolarOffset(float angle, float distance) {
    const double d = distance;
    // The axes are handled exactly: the cosine of a rounded 90 degrees would leave a tiny x
    // instead of 0.
    if (angle == 0 || angle == 360) return {distance, 0};
    if (angle == 90) return {0, distance};
    if (angle == 180) return {-distance, 0};
    if (angle == 270) return {0, -distance};
    // Each open quadrant from the angle's offset beyond its preceding axis.
    if (angle > 0 && angle < 90) {
        const double t = ToRadians(angle);
        return {static_cast<float>(d * std::cos(t)), static_cast<float>(d * std::sin(t))};
    }
    if (angle > 90 && angle < 180) {
        // At 120 degrees and distance 2, u is 30 degrees, giving (-1, 1.732).
        const double u = ToRadians(angle - 90);
        return {static_cast<float>(-d * std::sin(u)), static_cast<float>(d * std::cos(u))};
    }
    if (angle > 180 && angle < 270) {
        const double u = ToRadians(angle - 180);
        return {static_cast<float>(-d * std::cos(u)), static_cast<float>(-d * std::sin(u))};
    }
    if (angle > 270 && angle < 360) {
        const double u = ToRadians(angle - 270);
        return {static_cast<float>(d * std::sin(u)), static_cast<float>(-d * std::cos(u))};
    }
    return {0, 0};
}

float CBasicGeo::DirectionAngle(float x1, float y1, float x2, float y2) {
    // Each quadrant passes two positive differences, so the arc tangent lies between 0 and 90;
    // beyond the first quadrant it is subtracted from 180, 270 or 360. From (0, 0) to (-1, 1) the
    // result is 180 - 45 = 135.
    if (x1 < x2 && y1 < y2) return ToDegrees(Atan2(y2 - y1, x2 - x1));
    if (x1 > x2 && y1 < y2) return 180 - ToDegrees(Atan2(y2 - y1, x1 - x2));
    if (x1 > x2 && y1 > y2) return 270 - ToDegrees(Atan2(x1 - x2, y1 - y2));
    if (x1 < x2 && y1 > y2) return 360 - ToDegrees(Atan2(y1 - y2, x2 - x1));
    if (x1 < x2) return 0;
    if (x1 > x2) return 180;
    if (y1 < y2) return 90;
    return 270;  // straight down, and two equal points
}

cv::Point2f CBasicGeo::PointFromPolar(float x, float y, float distance, float angle) {
    // Corrects by one turn: 400 becomes 40 and -30 becomes 330, while 0 becomes 360, which
    // PolarOffset treats alike.
    if (angle > 360) angle -= 360;
    if (angle <= 0) angle += 360;
    if (angle > 0 && angle <= 360) {
        const cv::Point2f offset = PolarOffset(angle, distance);
        return {x + offset.x, y + offset.y};
    }
    return {x, y - distance};  // an angle still out of range counts as 270
}
