#include "BasicGeo.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "GeoMath.h"

VELMORA_IMPLEMENT_SERIAL(CBasicGeo, 1)

namespace {

// Radians from the run time's double functions, rounded to float, to degrees.
float ToDegrees(double radians) { return static_cast<float>(radians) * geo::kRadToDeg; }

// The double-precision arc tangent, whatever the type of the arguments.
double Atan2(double y, double x) { return std::atan2(y, x); }

double ToRadians(float degrees) { return degrees * geo::kPi / 180; }

// The direction of (x, y) seen from (cx, cy), in degrees from 0 up to 360.
double DirectionFrom(double cx, double cy, double x, double y) {
    const double degrees = std::atan2(y - cy, x - cx) * 180 / std::numbers::pi;
    return degrees < 0 ? degrees + 360 : degrees + 0.0;  // + 0.0: never -0
}

}  // namespace

CBasicGeo::CBasicGeo(int32_t type, float startX, float startY, float endX, float endY,
                     float centerX, float centerY, float radius, float startAngle, float endAngle,
                     int32_t direction)
    : m_nGeoType(type), m_fStartX(startX), m_fStartY(startY), m_fEndX(endX), m_fEndY(endY),
      m_fCenterX(centerX), m_fCenterY(centerY), m_fRadius(radius), m_fStartAngle(startAngle),
      m_fEndAngle(endAngle), m_nDirection(direction) {
    ComputeArcEndPoints();
}

void CBasicGeo::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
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

float CBasicGeo::Sweep() const {
    if (m_nDirection == 1)
        return m_fStartAngle < m_fEndAngle ? m_fEndAngle - m_fStartAngle : m_fEndAngle + (360 - m_fStartAngle);
    return m_fStartAngle < m_fEndAngle ? m_fStartAngle + (360 - m_fEndAngle) : m_fStartAngle - m_fEndAngle;
}

float CBasicGeo::GetBulge() const {
    const float bulge = static_cast<float>(std::tan(Sweep() * geo::kPi / 720));
    return m_nDirection == 1 ? bulge : -bulge;
}

CBasicGeo::BulgeArc CBasicGeo::ArcOfBulge(double x1, double y1, double x2, double y2, double bulge, double extent) {
    BulgeArc arc;
    const double dx = x2 - x1, dy = y2 - y1;
    const double halfChord = std::sqrt(dx * dx + dy * dy) / 2;
    // A flat arc (a segment of no length among them, whose centre would be
    // undefined) is straight.
    const double reach = std::max({extent, std::fabs(x1), std::fabs(y1), std::fabs(x2), std::fabs(y2)});
    const double sagitta = std::fabs(bulge) * halfChord;
    if (!(sagitta > geo::kFlatSagitta * reach) || !(sagitta > 0)) return arc;
    arc.straight = false;
    arc.radius = (halfChord * halfChord + sagitta * sagitta) / (2 * sagitta);
    // The centre lies on the chord's perpendicular through its middle, to the
    // left of the chord for a counter-clockwise arc of less than half a turn.
    const double along = halfChord * (1 - bulge * bulge) / (2 * bulge);
    arc.centerX = x1 + dx / 2 - dy / (2 * halfChord) * along;
    arc.centerY = y1 + dy / 2 + dx / (2 * halfChord) * along;
    arc.startAngle = DirectionFrom(arc.centerX, arc.centerY, x1, y1);
    arc.sweep = bulge > 0 ? geo::BulgeSweep(bulge) : -geo::BulgeSweep(bulge);
    return arc;
}

// Computed in double precision and only then rounded: an arc of a slight
// bulge has a centre far from its ends, whose float rounding would move its
// ends and angles by far more than the chord's own rounding.
void CBasicGeo::ArcFromBulge(float x1, float y1, float x2, float y2, double bulge, double extent) {
    m_fStartX = x1;
    m_fStartY = y1;
    m_fEndX = x2;
    m_fEndY = y2;
    const BulgeArc arc = ArcOfBulge(x1, y1, x2, y2, bulge, extent);
    if (arc.straight) {
        m_nGeoType = geoLine;
        return;
    }
    m_nGeoType = geoArc;
    m_nDirection = bulge > 0 ? 1 : 0;
    m_fRadius = static_cast<float>(arc.radius);
    m_fCenterX = static_cast<float>(arc.centerX);
    m_fCenterY = static_cast<float>(arc.centerY);
    m_fStartAngle = static_cast<float>(arc.startAngle);
    m_fEndAngle = static_cast<float>(DirectionFrom(arc.centerX, arc.centerY, x2, y2));
    ComputeArcEndPoints();
}

cv::Point2f CBasicGeo::PolarOffset(float angle, float distance) {
    const double d = distance;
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
    if (angle > 360) angle -= 360;
    if (angle <= 0) angle += 360;
    if (angle > 0 && angle <= 360) {
        const cv::Point2f offset = PolarOffset(angle, distance);
        return {x + offset.x, y + offset.y};
    }
    return {x, y - distance};  // an angle still out of range counts as 270
}
