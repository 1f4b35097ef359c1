#include "MyPolygon.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "BasicGeo.h"
#include "GeoMath.h"
#include "SampleBudget.h"
#include "platform/core/MessageSink.h"

VELMORA_IMPLEMENT_SERIAL(CMyPolygon, 1)

namespace {

// Arcs are sampled in pieces of about this length (tool length unit), each
// turning at most kArcPieceTurn degrees: length alone leaves a small arc of
// an inch drawing (a hole of 1.5 mm is 0.06 inch across) with a piece or
// two, or none, and so a wrong area, while a piece of 6 degrees keeps the
// area of any arc within 0.2 % of its own. No piece is made shorter than
// kShortestPiece, within which the nesting analysis takes a point to lie on
// an edge: no outline resolves it.
constexpr double kArcPieceLength = 0.1;
constexpr double kArcPieceTurn = 6;
constexpr double kShortestPiece = 0.001;
// The nesting analysis takes a point within 0.001 of an edge to lie on it:
// it takes an arc by pieces whose chords lie within half of that of the arc
// (AnalysisPieces), so that a point on the arc (a corner of a polygon drawn
// in a circle of arcs) lies on the outline wherever it falls between two
// sampled points. The sampling alone leaves chords up to 0.0014 inside arcs
// of radius about 0.4 to 2.5.
constexpr double kAnalysisSagitta = 0.0005;

std::atomic<uint64_t> sampledPointTotal{0};

// Sweep in degrees of an arc made by ArcFromBulge, in its own direction.
// Equal angles (a slight bulge whose angles differ by less than their
// rounding, which keeps their order) make no turn.
float ArcSweep(const CBasicGeo& arc, float bulge) {
    const float a0 = arc.GetStartAngle();
    const float a1 = arc.GetEndAngle();
    if (bulge > 0) return a1 >= a0 ? a1 - a0 : 360 - a0 + a1;
    return a1 <= a0 ? a0 - a1 : 360 - a1 + a0;
}

// The arc of a bulged segment and how it is sampled.
struct ArcSampling {
    CBasicGeo arc;
    float sweep = 0;   // degrees, in the arc's own direction
    float length = 0;  // added to the perimeter
    int pieces = 0;    // see ArcPieceCount
};

// A flat bulge (CBasicGeo::ArcOfBulge) makes a straight segment.
ArcSampling SampleArc(const CPointPoly& from, const CPointPoly& to) {
    ArcSampling s;
    s.arc.ArcFromBulge(from.GetX(), from.GetY(), to.GetX(), to.GetY(), from.GetBulge());
    if (s.arc.GetGeoType() != CBasicGeo::geoArc) {
        s.length = geo::Distance(from.GetX(), from.GetY(), to.GetX(), to.GetY());
        return s;
    }
    s.sweep = ArcSweep(s.arc, from.GetBulge());
    s.length = static_cast<float>(s.arc.GetRadius() * geo::kTwoPi * (s.sweep / 360));
    s.pieces = CMyPolygon::ArcPieceCount(s.length, s.sweep);
    return s;
}

// How far the chords of the arc cut into `pieces` lie inside it at most.
double PieceSagitta(const ArcSampling& s, int pieces) {
    const double step = s.sweep / std::max(1, pieces) * geo::kPi / 180;
    return std::fabs(static_cast<double>(s.arc.GetRadius())) * (1 - std::cos(step / 2));
}

// The pieces the analysis takes the arc by: its sampled pieces, or as few
// more as keep every chord within kAnalysisSagitta of the arc. Sampled pieces
// turn by 6 degrees and run 0.1 at most, so that 1.62 times as many are
// enough: never more than twice as many are taken.
int AnalysisPieces(const ArcSampling& s) {
    if (s.pieces < 1 || s.arc.GetGeoType() != CBasicGeo::geoArc || PieceSagitta(s, s.pieces) <= kAnalysisSagitta)
        return s.pieces;
    const double radius = std::fabs(static_cast<double>(s.arc.GetRadius()));
    const double finest = 2 * std::acos(1 - kAnalysisSagitta / radius);
    const double pieces = std::ceil(s.sweep * geo::kPi / 180 / finest);
    return static_cast<int>(std::clamp(pieces, static_cast<double>(s.pieces), 2.0 * s.pieces));
}

// Adds the pieces - 1 inner points of the arc cut into `pieces`, the point j
// at a0 + j x step degrees about the centre (a0 - j x step for a clockwise
// arc): each point is the one before turned by the step, so the sine and
// cosine are taken once per arc. Turned in double precision, the points stay
// within a millionth of the radius of the points placed by their own angles,
// far below the 0.1 that separates them, even over the kMaxArcPieces of the
// largest arc.
void AddArcPoints(std::vector<cv::Point2f>& points, const ArcSampling& s, float bulge, int pieces) {
    const CBasicGeo& arc = s.arc;
    const float step = s.sweep / pieces;
    const double turn = (bulge > 0 ? step : -step) * geo::kPi / 180;
    const double cosTurn = std::cos(turn);
    const double sinTurn = std::sin(turn);
    const double radius = arc.GetRadius();
    const double start = arc.GetStartAngle() * geo::kPi / 180;
    double x = radius * std::cos(start);
    double y = radius * std::sin(start);
    const float cx = arc.GetCenterX();
    const float cy = arc.GetCenterY();
    for (int j = 1; j < pieces; ++j) {
        const double turnedX = x * cosTurn - y * sinTurn;
        y = x * sinTurn + y * cosTurn;
        x = turnedX;
        points.emplace_back(cx + static_cast<float>(x), cy + static_cast<float>(y));
    }
}

}  // namespace

CMyPolygon::CMyPolygon(float centerX, float centerY, float radius, int32_t polygon)
    : m_bClosed(1),
      m_bPolygon(polygon),
      m_fCenterX(centerX),
      m_fCenterY(centerY),
      m_fRadius(radius),
      m_fPerimeter(static_cast<float>(geo::kTwoPi * radius)),
      m_fArea(static_cast<float>(radius * (radius * geo::kPi))) {}

CMyPolygon::CMyPolygon(const CMyPolygon& other) : CObject() { Assign(other); }

void CMyPolygon::Assign(const CMyPolygon& other) {
    m_bClosed = other.m_bClosed;
    m_bPolygon = other.m_bPolygon;
    m_fCenterX = other.m_fCenterX;
    m_fCenterY = other.m_fCenterY;
    m_fRadius = other.m_fRadius;
    m_fPerimeter = other.m_fPerimeter;
    m_fArea = other.m_fArea;
    m_nParentIndex = other.m_nParentIndex;
    m_nNestingLevel = other.m_nNestingLevel;
    m_bUnderTest = other.m_bUnderTest;
    DeleteAllPoints();
    for (const auto& point : other.m_PointList) {
        auto copy = std::make_unique<CPointPoly>(point->GetX(), point->GetY(), point->GetBulge());
        copy->SetArcPieceSweep(point->GetArcPieceSweep());
        AddPoint(std::move(copy));
    }
    m_vecPoints = other.m_vecPoints;
    m_vecScaled = other.m_vecScaled;
    m_vecRotated = other.m_vecRotated;
    m_vecDrawPoints = other.m_vecDrawPoints;
}

void CMyPolygon::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << m_bClosed << m_bPolygon << m_fCenterX << m_fCenterY << m_fRadius << m_fPerimeter
           << m_fArea << m_nParentIndex << m_nNestingLevel << m_bUnderTest;
        m_PointList.Write(ar);
    } else {
        DeleteAllPoints();
        ar >> m_bClosed >> m_bPolygon >> m_fCenterX >> m_fCenterY >> m_fRadius >> m_fPerimeter >>
            m_fArea >> m_nParentIndex >> m_nNestingLevel >> m_bUnderTest;
        // Bulges far larger than any tool's would be sampled into more points
        // than memory holds: such an outline, or a file of too many of them
        // or of too many vertices, is damaged. The vertices are counted as
        // they are read, the points before any is sampled.
        SampleBudget& budget = ar.Shared<SampleBudget>();
        const auto tooLarge = [] {
            return CArchiveException(CArchiveException::badValue, "outline larger than any tool in archive");
        };
        m_PointList.Read(ar, [&](const CPointPoly&) {
            if (!budget.ChargeRecords(1)) throw tooLarge();
        });
        if (!budget.ChargeOutline(SampleBudget::OutlinePoints(*this))) throw tooLarge();
        const size_t points = SampleCount();
        // The stored measures are not trusted: they follow from the vertices.
        m_vecPoints.clear();
        m_vecPoints.reserve(points);
        Rebuild();
    }
}

void CMyPolygon::Rebuild() {
    m_fPerimeter = 0;
    m_vecPoints.clear();
    if (m_bPolygon == 0) {
        RebuildCircle();
    } else if (m_PointList.IsEmpty()) {
        m_fArea = 0;
        ShowMessage("The Polygon is Empty!");
    } else {
        RebuildVertexOutline();
    }
    sampledPointTotal.fetch_add(m_vecPoints.size(), std::memory_order_relaxed);
    ComputeArea();
}

uint64_t CMyPolygon::SampledPointTotal() { return sampledPointTotal.load(std::memory_order_relaxed); }

void CMyPolygon::RebuildCircle() {
    m_fPerimeter = static_cast<float>(geo::kTwoPi * m_fRadius);
    m_fArea = static_cast<float>(m_fRadius * (m_fRadius * geo::kPi));
}

void CMyPolygon::RebuildVertexOutline() {
    const CPointPoly* first = m_PointList.begin()->get();
    for (auto it = m_PointList.begin(); it != m_PointList.end(); ++it) {
        const CPointPoly& vertex = **it;
        m_vecPoints.emplace_back(vertex.GetX(), vertex.GetY());
        const auto next = std::next(it);
        if (next != m_PointList.end())
            AddSegment(vertex, **next);
        else if (m_bClosed == 1)
            AddSegment(vertex, *first);
    }
}

void CMyPolygon::AddSegment(const CPointPoly& from, const CPointPoly& to) {
    if (from.GetBulge() == 0)
        m_fPerimeter += geo::Distance(from.GetX(), from.GetY(), to.GetX(), to.GetY());
    else
        AddArcSegment(from, to);
}

// Adds the arc's length and its inner sample points (AddArcPoints); its end
// point is the next vertex.
void CMyPolygon::AddArcSegment(const CPointPoly& from, const CPointPoly& to) {
    const ArcSampling sampling = SampleArc(from, to);
    const int pieces = sampling.pieces;
    m_fPerimeter += sampling.length;
    if (pieces < 2) return;
    // One allocation at most per arc, growing geometrically as push_back does.
    const size_t needed = m_vecPoints.size() + static_cast<size_t>(pieces);
    if (needed > m_vecPoints.capacity()) m_vecPoints.reserve(std::max(needed, 2 * m_vecPoints.capacity()));
    AddArcPoints(m_vecPoints, sampling, from.GetBulge(), pieces);
}

int CMyPolygon::ArcPieceCount(float length, float sweep) {
    if (!std::isfinite(length) || !std::isfinite(sweep)) return 0;
    const double byLength = length >= kArcPieceLength ? std::trunc(length / kArcPieceLength + 0.9999) : 0;
    const double byTurn = std::min(std::ceil(std::fabs(sweep) / kArcPieceTurn), std::floor(length / kShortestPiece));
    return static_cast<int>(std::min(std::max(byLength, byTurn), static_cast<double>(kMaxArcPieces)));
}

size_t CMyPolygon::SampleCount() const {
    if (m_bPolygon == 0) return 0;
    size_t count = 0;
    for (auto it = m_PointList.begin(); it != m_PointList.end(); ++it) {
        ++count;
        const CPointPoly& vertex = **it;
        const auto next = std::next(it);
        const bool closing = next == m_PointList.end();
        if (vertex.GetBulge() == 0 || (closing && m_bClosed != 1)) continue;
        const int pieces = SampleArc(vertex, closing ? **m_PointList.begin() : **next).pieces;
        if (pieces > 1) count += static_cast<size_t>(pieces - 1);
    }
    return count;
}

// Calls arc(vertex, to) for each bulged segment of a vertex outline, from
// its vertex to the next (the closing one only of a closed outline).
template <class Arc>
void CMyPolygon::ForEachArc(Arc arc) const {
    if (m_bPolygon == 0) return;
    for (auto it = m_PointList.begin(); it != m_PointList.end(); ++it) {
        const CPointPoly& vertex = **it;
        const auto next = std::next(it);
        const bool closing = next == m_PointList.end();
        if (vertex.GetBulge() == 0 || (closing && m_bClosed != 1)) continue;
        arc(vertex, closing ? **m_PointList.begin() : **next);
    }
}

double CMyPolygon::SamplingSagitta() const {
    double sagitta = 0;
    ForEachArc([&](const CPointPoly& vertex, const CPointPoly& to) {
        const ArcSampling sampling = SampleArc(vertex, to);
        if (sampling.arc.GetGeoType() == CBasicGeo::geoArc)
            sagitta = std::max(sagitta, PieceSagitta(sampling, sampling.pieces));
    });
    return sagitta;
}

bool CMyPolygon::HasArcPieces() const {
    for (const auto& vertex : m_PointList)
        if (vertex->GetBulge() == 0 && vertex->GetArcPieceSweep() > 0) return true;
    return false;
}

bool CMyPolygon::HasAnalysisPoints() const {
    if (HasArcPieces()) return true;
    bool finer = false;
    ForEachArc([&](const CPointPoly& vertex, const CPointPoly& to) {
        if (!finer) {
            const ArcSampling sampling = SampleArc(vertex, to);
            finer = AnalysisPieces(sampling) != sampling.pieces;
        }
    });
    return finer;
}

// The sampled points, with each arc whose chords lie too far inside it
// sampled again into finer pieces (AnalysisPieces), and the points of each
// arc piece's part of its arc between its ends, on its chord (within a
// ten-thousandth of the arc).
std::vector<cv::Point2f> CMyPolygon::AnalysisPoints() const {
    std::vector<cv::Point2f> points;
    points.reserve(m_vecPoints.size());
    size_t at = 0;  // the place in m_vecPoints of the current vertex
    for (auto it = m_PointList.begin(); it != m_PointList.end(); ++it) {
        const CPointPoly& vertex = **it;
        const auto next = std::next(it);
        const bool closing = next == m_PointList.end();
        const CPointPoly& to = closing ? **m_PointList.begin() : **next;
        size_t inner = 0;  // the points Rebuild sampled inside the segment
        if (vertex.GetBulge() != 0 && (!closing || m_bClosed == 1)) {
            const ArcSampling sampling = SampleArc(vertex, to);
            inner = sampling.pieces > 1 ? static_cast<size_t>(sampling.pieces - 1) : 0;
            const int finer = AnalysisPieces(sampling);
            if (finer != sampling.pieces) {
                if (at < m_vecPoints.size()) {
                    points.push_back(m_vecPoints[at]);
                    AddArcPoints(points, sampling, vertex.GetBulge(), finer);
                }
                at += 1 + inner;
                continue;
            }
        }
        for (size_t k = 0; k <= inner && at < m_vecPoints.size(); ++k) points.push_back(m_vecPoints[at++]);
        if (vertex.GetBulge() != 0 || vertex.GetArcPieceSweep() <= 0 || (closing && m_bClosed != 1)) continue;
        const float length = geo::Distance(vertex.GetX(), vertex.GetY(), to.GetX(), to.GetY());
        const int pieces = ArcPieceCount(length, vertex.GetArcPieceSweep());
        for (int k = 1; k < pieces; ++k) {
            const double t = static_cast<double>(k) / pieces;
            points.emplace_back(static_cast<float>(vertex.GetX() + t * (static_cast<double>(to.GetX()) - vertex.GetX())),
                                static_cast<float>(vertex.GetY() + t * (static_cast<double>(to.GetY()) - vertex.GetY())));
        }
    }
    return points;
}

void CMyPolygon::ComputeArea() {
    if (m_bPolygon != 1 || m_vecPoints.empty()) return;
    float area = 0;
    size_t j = m_vecPoints.size() - 1;
    for (size_t i = 0; i < m_vecPoints.size(); ++i) {
        area += (m_vecPoints[j].y - m_vecPoints[i].y) * (m_vecPoints[j].x + m_vecPoints[i].x);
        j = i;
    }
    m_fArea = std::fabs(area) / 2;
}

void CMyPolygon::Scale(float factor) {
    m_vecScaled.clear();
    if (m_bPolygon == 0) {
        m_fScaledCenterX = factor * m_fCenterX;
        m_fScaledCenterY = factor * m_fCenterY;
        m_fScaledRadius = factor * m_fRadius;
        return;
    }
    for (const cv::Point2f& p : m_vecPoints) m_vecScaled.emplace_back(factor * p.x, factor * p.y);
}

void CMyPolygon::Rotate(float angle) {
    m_vecRotated.clear();
    if (m_bPolygon == 0) {
        const cv::Point2f center =
            angle == 0 ? cv::Point2f(m_fScaledCenterX, m_fScaledCenterY)
                       : RotatePointAbout(0, 0, m_fScaledCenterX, m_fScaledCenterY, angle);
        m_fRotatedCenterX = center.x;
        m_fRotatedCenterY = center.y;
        return;
    }
    if (angle == 0) {
        m_vecRotated = m_vecScaled;
        return;
    }
    for (const cv::Point2f& p : m_vecScaled) m_vecRotated.push_back(RotatePointAbout(0, 0, p.x, p.y, angle));
}

cv::Point2f CMyPolygon::RotatePointAbout(float cx, float cy, float x, float y, float angle) {
    const float distance = geo::Distance(cx, cy, x, y);
    float direction = DirectionAngleYDown(cx, cy, x, y) + angle;
    if (direction > 360) direction -= 360;
    if (direction >= 0 && direction <= 360) {
        // Placed with y reversed, which turns the point clockwise in the y-up frame.
        const cv::Point2f offset = PolarOffset(direction, distance);
        return {cx + offset.x, cy - offset.y};
    }
    return {cx, cy + distance};  // a direction still out of range counts as 270
}

float CMyPolygon::DirectionAngleYDown(float x1, float y1, float x2, float y2) {
    // The vector (x2 - x1, y1 - y2): the direction with the y axis reversed.
    return CBasicGeo::DirectionAngle(x1, y2, x2, y1);
}

cv::Point2f CMyPolygon::PolarOffset(float angle, float distance) {
    return CBasicGeo::PolarOffset(angle, distance);
}
