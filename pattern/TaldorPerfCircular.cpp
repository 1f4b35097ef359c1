// Pattern types 3 (circular) and 4 (spiral): hit centres on concentric rings
// or along an Archimedean spiral about the centre of the mapped area. Both
// work in the area frame: origin at the area's centre, x to the right, y
// UPWARD, so an image row falls as y grows.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

#include "PatternGeometry.h"
#include "TaldorPerf.h"
#include "outlines/GeoMath.h"

namespace {

// The spiral's radius grows by pitch / 6.28 per radian: a turn widens it by
// slightly more than one pitch.
constexpr float kSpiralTurn = 6.28f;

struct CircleArea {
    float sx = 0.0f;      // pixels per length unit
    float sy = 0.0f;
    float aW = 0.0f;      // mapped size
    float aH = 0.0f;
    float radius = 0.0f;  // how far the rings or the spiral reach
};

// Mapping mode 0 keeps the image's aspect (both scales the larger one); any
// other value stretches. Coverage 1 stays in the inscribed circle, any other
// value reaches the corners.
CircleArea MapCircleArea(const CTemplateDatabase& s, const cv::Mat& image, int32_t coverage) {
    CircleArea a;
    const float fullW = s.m_fSheetWidth - (s.m_fBorderLeft + s.m_fBorderRight);
    const float fullH = s.m_fSheetHeight - (s.m_fBorderTop + s.m_fBorderBottom);
    a.sx = image.cols / fullW;
    a.sy = image.rows / fullH;
    if (s.m_nMappingMode == 0) a.sx = a.sy = std::max(a.sx, a.sy);
    a.aW = image.cols / a.sx;
    a.aH = image.rows / a.sy;
    a.radius = coverage == 1 ? std::min(a.aW, a.aH) / 2
                             : static_cast<float>(std::sqrt(static_cast<double>(a.aH * a.aH / 4 + a.aW * a.aW / 4)));
    return a;
}

// Inside the mapped area by half a pitch.
bool Inside(const CircleArea& a, float pitch, cv::Point2f p) {
    const float hx = a.aW / 2 - pitch / 2;
    const float hy = a.aH / 2 - pitch / 2;
    return -hx <= p.x && p.x <= hx && -hy <= p.y && p.y <= hy;
}

// From the middle pixel (the halves of the column and row counts as whole
// numbers), so an odd count reads the pixel half a pixel to the left or above.
cv::Point CirclePixel(const CircleArea& a, const cv::Mat& image, cv::Point2f p) {
    return {PixelIndex(image.cols / 2 + p.x * a.sx, image.cols), PixelIndex(image.rows / 2 - p.y * a.sy, image.rows)};
}

// The point at `degrees` on a ring: 0 straight up, growing clockwise.
cv::Point2f RingPoint(float radius, float degrees) {
    if (degrees == 0.0f) return {0.0f, radius};
    if (degrees == 90.0f) return {radius, 0.0f};
    if (degrees == 180.0f) return {0.0f, -radius};
    if (degrees == 270.0f) return {-radius, 0.0f};
    return {radius * geo::SinDegrees(degrees), radius * geo::CosDegrees(degrees)};
}

constexpr const char* kPitchRefused =
    "The pattern cannot be laid out: its pitch must be positive and not too small for the sheet.\n"
    "No hits were made.";

}  // namespace

void CTaldorPerf::GenerateCircularPattern(const cv::Mat& image) {
    ShowCaption("Pattern calculation");
    m_nHitCount = 0;
    const int32_t factor = m_template.m_nCircularSeedingFactor;
    const float base = m_template.m_fMinClearance + m_fMaxToolSize;
    m_fPitch = factor >= 7 ? static_cast<float>(factor / 4.85 * base) : base;
    if (image.empty()) return;
    const CircleArea area = MapCircleArea(m_template, image, m_template.m_nCircularCoverage);
    if (!WalkEnds(0.0f, area.radius, m_fPitch)) {
        RefusePattern(kPitchRefused);
        return;
    }
    // Rings of no points would leave the centre alone.
    if (factor <= 0) {
        RefusePattern("The circular pattern cannot be laid out: its seeding factor must be above 0.\n"
                      "No hits were made.");
        return;
    }

    const float shiftX = (m_template.m_fBorderLeft - m_template.m_fBorderRight) / 2;
    const float shiftY = (m_template.m_fBorderTop - m_template.m_fBorderBottom) / 2;
    const bool ringAngle = m_template.m_nCircularAngleDirection == 2;
    const int rings = static_cast<int>(area.radius / m_fPitch);
    // The centre first, then each ring from its top point clockwise.
    for (int i = 0; i <= rings; ++i) {
        const float radius = i * m_fPitch;
        const int64_t points = i == 0 ? 1 : static_cast<int64_t>(factor) * i;
        if (points <= 0) continue;
        const float step = 360.0f / points;
        for (int64_t j = 0; j < points; ++j) {
            const float a = j * step;
            const cv::Point2f p = RingPoint(radius, a);
            if (!Inside(area, m_fPitch, p)) continue;
            const cv::Point pixel = CirclePixel(area, image, p);
            ProcessCandidate(image, pixel.y, pixel.x, p.x + shiftX, p.y - shiftY,
                             ringAngle ? std::optional<float>(a) : std::nullopt);
            // No further point can make a hit.
            if (HitListFull()) return;
        }
    }
}

void CTaldorPerf::GenerateSpiralPattern(const cv::Mat& image) {
    ShowCaption("Pattern calculation");
    m_nHitCount = 0;
    m_fPitch = m_template.m_fMinClearance + m_fMaxToolSize;
    if (image.empty()) return;
    const CircleArea area = MapCircleArea(m_template, image, m_template.m_nSpiralCoverage);
    const float pitch = m_fPitch;
    const float factor = m_template.m_fSpiralAngleFactor;
    // Whole turns to reach the radius, and the angle step that covers an arc
    // of pitch / factor on the circle of that radius.
    float end = 0.0f;
    float step = 0.0f;
    if (factor > 0.0f && WalkEnds(0.0f, area.radius, pitch)) {
        end = static_cast<float>(static_cast<int64_t>(area.radius / pitch + 1) * 360);
        step = static_cast<float>(360.0 / (factor * (area.radius * geo::kPi * 2) / pitch));
    }
    if (!WalkEnds(0.0f, end, step)) {
        RefusePattern("The spiral pattern cannot advance: its angle factor and pitch must be positive "
                      "and not too small for the sheet.\nNo hits were made.");
        return;
    }

    const int32_t direction = m_template.m_nSpiralAngleDirection;
    const size_t firstHit = m_listHits.size();
    cv::Point2f previous(0.0f, 0.0f);
    for (float t = 0.0f; t <= end; t += step) {
        const float rho = static_cast<float>(pitch / kSpiralTurn * (t * geo::kPi / 180));
        const cv::Point2f p(rho * geo::CosDegrees(t), rho * geo::SinDegrees(t));
        if (!Inside(area, pitch, p)) continue;
        if (t != 0.0f && geo::Distance(previous.x, previous.y, p.x, p.y) < pitch) continue;
        std::optional<float> angle;
        if (direction == 2) angle = GetVectorAngle(0.0f, 0.0f, p.x, p.y);
        if (direction == 3) angle = GetVectorAngle(previous.x, previous.y, p.x, p.y);
        const cv::Point pixel = CirclePixel(area, image, p);
        ProcessCandidate(image, pixel.y, pixel.x, p.x, p.y, angle);
        previous = p;
        // No further point can make a hit.
        if (HitListFull()) break;
    }
    // From the area frame into the sheet frame.
    const float shiftX = (m_template.m_fBorderLeft - m_template.m_fBorderRight) / 2;
    const float shiftY = (m_template.m_fBorderTop - m_template.m_fBorderBottom) / 2;
    for (size_t i = firstHit; i < m_listHits.size(); ++i) {
        m_listHits[i].m_fX += shiftX;
        m_listHits[i].m_fY -= shiftY;
    }
}
