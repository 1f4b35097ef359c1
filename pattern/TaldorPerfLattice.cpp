// Pattern types 1 (rectangular) and 2 (angled): a regular lattice laid over
// the mapped area, turned by the inclination, kept where the largest tool
// fits. Positions are in the sheet frame with y DOWNWARD; a hit stores y negated.

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "PatternGeometry.h"
#include "TaldorPerf.h"
#include "platform/core/MessageSink.h"
#include "outlines/GeoMath.h"

namespace {

struct Pitches {
    std::optional<float> pitch;  // none: m_fPitch stays as it was
    float x;
    float y;
};

// Gap calculation 1 spaces by the largest tool size, any other value by the
// largest width and height; the ratio then scales only the clearance.
Pitches RectangularPitches(const CTemplateDatabase& s, float maxSize, float maxWidth, float maxHeight) {
    if (s.m_nGapCalculation == 1) {
        const float pitch = s.m_fMinClearance + maxSize;
        return {pitch, pitch, s.m_fRectangleRatio * pitch};
    }
    return {std::nullopt, s.m_fMinClearance + maxWidth, s.m_fRectangleRatio * s.m_fMinClearance + maxHeight};
}

// Neighbours along the pattern angle are m_fPitch apart; the row pitch x and
// the pitch y between unshifted rows are doubled at the end. Below 30 and
// above 60 degrees the short side is held at half the base pitch.
Pitches AngledPitches(const CTemplateDatabase& s, float maxSize) {
    const float base = s.m_fMinClearance + maxSize;
    const float alpha = static_cast<float>(s.m_nPatternAngle);
    const float cosA = geo::CosDegrees(alpha);
    const float sinA = geo::SinDegrees(alpha);
    float pitch = base;
    float x = cosA * pitch;
    float y = sinA * pitch;
    if (!(x >= base / 2 && y >= base / 2)) {
        y = base / 2;
        pitch = y / sinA;
        x = cosA * pitch;
        if (!(pitch >= base / 2 && x >= base / 2)) {
            x = base / 2;
            pitch = x / cosA;
            y = sinA * pitch;
        }
    }
    return {pitch, 2 * x, 2 * y};
}

// The lattice of the rectangular and angled patterns. The walk runs down the
// rows from the top and along each row from the right, by repeated float
// steps; the angled lattice adds a row shifted by half a pitch each way after
// every row and starts and ends further out. Every row steps through the same
// columns, so the positions are kept once per axis.
struct LatticeWalk {
    std::vector<float> xs;  // along a row, from the right
    std::vector<float> ys;  // the rows, from the top
    float pitchX = 0.0f;
    float pitchY = 0.0f;
    bool staggered = false;
};

LatticeWalk WalkLattice(const LatticeArea& a, const LatticeTurn& turn, float pitchX, float pitchY, bool staggered) {
    const int nCols = static_cast<int>(turn.extX / pitchX + 2);
    const int nRows = static_cast<int>(turn.extY / pitchY + 2);
    const float lead = staggered ? 4.0f : 2.0f;
    const float trail = staggered ? 2.0f : 1.0f;
    const float x0 = a.cx + pitchX / 2 + pitchX * (nCols / 2.0f + lead);
    const float y0 = a.cy - pitchY / 2 - pitchY * (nRows / 2.0f + lead);
    const float xEnd = a.cx - turn.extX / 2 - trail * pitchX;
    const float yEnd = a.cy + turn.extY / 2 + trail * pitchY;
    LatticeWalk walk{{}, {}, pitchX, pitchY, staggered};
    for (float x = x0; x >= xEnd; x -= pitchX) walk.xs.push_back(x);
    for (float y = y0; y <= yEnd; y += pitchY) walk.ys.push_back(y);
    return walk;
}

// Calls `visit` with the lattice points, turned by theta, at which a tool of
// size `maxSize` lies inside the mapped area, the last found by the walk
// first, until `visit` returns false.
template <typename Visit>
void VisitCandidatesFromTheLast(const LatticeArea& a, const LatticeTurn& turn, const LatticeWalk& walk,
                                float maxSize, Visit&& visit) {
    const float left = a.cx - a.aW / 2 + maxSize / 2;
    const float right = a.cx + a.aW / 2 - maxSize / 2;
    const float top = a.cy - a.aH / 2 + maxSize / 2;
    const float bottom = a.cy + a.aH / 2 - maxSize / 2;
    // Whether the walk goes on.
    auto consider = [&](float x, float y) {
        const cv::Point2f p = CTaldorPerf::RotatePoint(a.cx, a.cy, x, y, turn.theta);
        if (left <= p.x && p.x <= right && top <= p.y && p.y <= bottom) return visit(p);
        return true;
    };
    for (auto y = walk.ys.rbegin(); y != walk.ys.rend(); ++y) {
        if (walk.staggered)
            for (auto x = walk.xs.rbegin(); x != walk.xs.rend(); ++x)
                if (!consider(*x - walk.pitchX / 2, *y + walk.pitchY / 2)) return;
        for (auto x = walk.xs.rbegin(); x != walk.xs.rend(); ++x)
            if (!consider(*x, *y)) return;
    }
}

// The image pixel under a point of the mapped area, moved into the image.
cv::Point LatticePixel(const CTemplateDatabase& s, const LatticeArea& a, const cv::Mat& image, cv::Point2f p) {
    const float u = p.x + s.m_fSheetWidth / 2 - s.m_fBorderLeft - a.offX;
    const float v = p.y + s.m_fSheetHeight / 2 - s.m_fBorderTop - a.offY;
    return {PixelIndex(image.cols * (u / a.aW), image.cols), PixelIndex(image.rows * (v / a.aH), image.rows)};
}

}  // namespace

void CTaldorPerf::RefusePattern(const char* text) {
    m_outcome.messageShown = true;
    ShowMessage(text, MsgButtons::ok, MsgIcon::warning);
}

void CTaldorPerf::GenerateRectangularPattern(const cv::Mat& image) {
    GenerateLatticePattern(image, m_template.m_nRectInclination, false, m_template.m_nRectToolRotation == 1);
}

void CTaldorPerf::GenerateAngledPattern(const cv::Mat& image) {
    GenerateLatticePattern(image, m_template.m_nAngleInclination, true, m_template.m_nAngleToolRotation == 1);
}

void CTaldorPerf::GenerateLatticePattern(const cv::Mat& image, int inclination, bool staggered,
                                         bool toolRotation) {
    ShowCaption("Pattern calculation");
    m_nHitCount = 0;
    if (image.empty()) return;
    const LatticeArea area = MapLatticeArea(m_template, image.cols, image.rows);
    const LatticeTurn turn = TurnLattice(inclination, area.aW, area.aH);
    const Pitches pitches = staggered ? AngledPitches(m_template, m_fMaxToolSize)
                                      : RectangularPitches(m_template, m_fMaxToolSize, m_fMaxToolWidth,
                                                           m_fMaxToolHeight);
    if (pitches.pitch) m_fPitch = *pitches.pitch;
    m_fPitchX = pitches.x;
    m_fPitchY = pitches.y;
    if (!WalkEnds(area.cx, turn.extX, m_fPitchX) || !WalkEnds(area.cy, turn.extY, m_fPitchY)) {
        RefusePattern("The pattern cannot be laid out: its pitch must be positive and not too small "
                      "for the sheet.\nNo hits were made.");
        return;
    }

    const LatticeWalk walk = WalkLattice(area, turn, m_fPitchX, m_fPitchY, staggered);
    const std::optional<float> angle = toolRotation ? std::optional<float>(turn.theta) : std::nullopt;
    // The last accepted centre first; once the hit list is full, no further
    // centre can make a hit.
    VisitCandidatesFromTheLast(area, turn, walk, m_fMaxToolSize, [&](cv::Point2f p) {
        const cv::Point pixel = LatticePixel(m_template, area, image, p);
        ProcessCandidate(image, pixel.y, pixel.x, p.x, -p.y, angle);
        return !HitListFull();
    });
}
