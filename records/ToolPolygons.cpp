// Closed outlines chained from a tool's elements, their nesting, and the
// tool's measures: cutting length, net area, largest diameter and extents.

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <limits>
#include <memory>
#include <numbers>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "ToolDatabase.h"
#include "outlines/GeoMath.h"
#include "outlines/OutlineCoincidence.h"
#include "outlines/OutlineIndex.h"
#include "outlines/OutlineNesting.h"
#include "outlines/SampleBudget.h"
#include "outlines/ToolChaining.h"
#include "platform/core/DataFolder.h"
#include "platform/core/MessageSink.h"
#include "platform/core/NumberText.h"

namespace {

constexpr int kWarningKinds = OutlineNesting::kinds;

const char* const kWarningTexts[kWarningKinds] = {
    "Warning: Two Polygons may be on the same line or intersect each other !\n"
    "Please check the geometry shape for overlapping boundary.",
    "WARNING: A Polygon(Testee) and a Circle (Tester) are intersected each other !\n"
    "Please check the geometry shape and import the shape again.",
    "WARNING : A Polygon's node(Tester) are inside the circle (Testee) and this may intersect "
    "each other !\nPlease check the geometry shape and import again.",
    "WARNING : A Polygon's line(Tester) are intersect with  the circle (Testee)!\n"
    "Please check the geometry shape and import again.",
    "WARNING: Two Circles are intersected each other !\n"
    "Please check the geometry shape and import again.",
};

// The warnings of one analysis. A box for every pair that touches or crosses
// would be more than anyone can click through (a few hundred crossing
// outlines give tens of thousands), so each kind is shown once, when the
// analysis is done, with the number of pairs of outlines that gave it when
// there is more than one.
void ShowWarnings(const std::array<uint64_t, kWarningKinds>& pairs) {
    for (int kind = 0; kind < kWarningKinds; ++kind) {
        if (pairs[kind] == 0) continue;
        std::string text = kWarningTexts[kind];
        if (pairs[kind] > 1) text += "\n(" + std::to_string(pairs[kind]) + " pairs)";
        ShowMessage(text);
    }
}

float Distance(cv::Point2f a, cv::Point2f b) { return geo::Distance(a.x, a.y, b.x, b.y); }

float Length(cv::Point2f p) { return Distance({0, 0}, p); }

cv::Point2f StartOf(const CBasicGeo& geo) { return {geo.GetStartX(), geo.GetStartY()}; }
cv::Point2f EndOf(const CBasicGeo& geo) { return {geo.GetEndX(), geo.GetEndY()}; }
cv::Point2f CenterOf(const CBasicGeo& geo) { return {geo.GetCenterX(), geo.GetCenterY()}; }

// ---- Nesting ----------------------------------------------------------------

thread_local int quietNestingWarnings = 0;

std::vector<CMyPolygon*> OutlinesInOrder(const CToolDatabase& tool) {
    std::vector<CMyPolygon*> outlines;
    outlines.reserve(static_cast<size_t>(tool.GetPolygonCount()));
    for (auto pos = tool.GetPolygonHeadPosition(); pos;) outlines.push_back(tool.GetNextPolygon(pos));
    return outlines;
}

// The points of the outlines (sampled points, when there are none their
// vertices), for the message of a drawing too complex to check.
size_t PointsOf(const std::vector<CMyPolygon*>& outlines) {
    size_t points = 0;
    for (const CMyPolygon* outline : outlines) points += outline->m_vecPoints.size();
    return points;
}

// The points the analysis takes each outline by (CMyPolygon::AnalysisPoints),
// held while it runs: those of the outlines with arc pieces or arcs taken
// finer than they are sampled (CMyPolygon::HasAnalysisPoints), each point
// counted in the budget (an outline's as soon as they are made).
class AnalysisPointsOf {
public:
    AnalysisPointsOf(const std::vector<const CMyPolygon*>& outlines, NestingWork& work) {
        for (size_t i = 0; i < outlines.size(); ++i) {
            if (!outlines[i]->IsPolygon() || !outlines[i]->HasAnalysisPoints()) continue;
            if (m_of.empty()) m_of.assign(outlines.size(), nullptr);
            m_held.push_back(std::make_unique<std::vector<cv::Point2f>>(outlines[i]->AnalysisPoints()));
            m_of[i] = m_held.back().get();
            work.Add(NestingStep::samplePoint, m_of[i]->size());
        }
    }
    const OutlinePoints& Of() const { return m_of; }

private:
    std::vector<std::unique_ptr<std::vector<cv::Point2f>>> m_held;
    OutlinePoints m_of;
};

// ---- Measures -----------------------------------------------------------------

// `h` with the bits of `value` mixed in.
uint64_t MixedBits(uint64_t h, float value) {
    h ^= std::bit_cast<uint32_t>(value) + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
    h ^= h >> 31;
    h *= 0xBF58476D1CE4E5B9ull;
    return h ^ (h >> 29);
}

uint64_t MixedBits(uint64_t h, uint32_t value) { return MixedBits(h, std::bit_cast<float>(value)); }

float ElementDiameter(const CBasicGeo& geo) {
    const float throughEnds = 2 * std::max(Length(StartOf(geo)), Length(EndOf(geo)));
    const float throughFarSide = 2 * (Length(CenterOf(geo)) + geo.GetRadius());
    switch (geo.GetGeoType()) {
    case CBasicGeo::geoLine:
        return throughEnds;
    case CBasicGeo::geoCircle:
        return throughFarSide;
    case CBasicGeo::geoArc: {
        // Does the arc pass the point of its circle farthest from the origin?
        const float away = CToolDatabase::DirectionAngle(0, 0, geo.GetCenterX(), geo.GetCenterY());
        return CToolDatabase::IsAngleOnArc(away, geo.GetStartAngle(), geo.GetEndAngle(),
                                           geo.GetDirection())
                   ? throughFarSide
                   : throughEnds;
    }
    default:
        return 0;
    }
}

struct Box {
    float minX, maxX, minY, maxY;

    static Box Around(cv::Point2f a, cv::Point2f b) {
        return {std::min(a.x, b.x), std::max(a.x, b.x), std::min(a.y, b.y), std::max(a.y, b.y)};
    }
    void Widen(const Box& other) {
        minX = std::min(minX, other.minX);
        maxX = std::max(maxX, other.maxX);
        minY = std::min(minY, other.minY);
        maxY = std::max(maxY, other.maxY);
    }
};

float Turned(float angle, float by) { return geo::WrapDegrees(angle + by); }

cv::Point2f TurnedPoint(cv::Point2f p, float angle) {
    return CToolDatabase::RotatePointAbout(0, 0, p.x, p.y, angle);
}

// Box of an arc turned by `angle`: its end points, widened to the circle's
// extreme on each side that the turned arc reaches.
Box ArcBox(const CBasicGeo& geo, float angle) {
    const cv::Point2f c = TurnedPoint(CenterOf(geo), angle);
    const float r = geo.GetRadius();
    const float b0 = Turned(geo.GetStartAngle(), angle);
    const float b1 = Turned(geo.GetEndAngle(), angle);
    const auto reaches = [&](float side) {
        return b0 == side || b1 == side ||
               CToolDatabase::IsAngleOnArc(side, b0, b1, geo.GetDirection());
    };
    Box box = Box::Around(TurnedPoint(StartOf(geo), angle), TurnedPoint(EndOf(geo), angle));
    if (reaches(0) || reaches(360)) box.maxX = c.x + r;
    if (reaches(90)) box.maxY = c.y + r;
    if (reaches(180)) box.minX = c.x - r;
    if (reaches(270)) box.minY = c.y - r;
    return box;
}

// ---- The box of the elements turned, found roughly first ----------------------

// An element's box turned by the tool's angle, roughly: for each side the
// least and the most that RotatePointAbout's turn may give it. Points are
// turned in double precision; RotatePointAbout's turn (float angles and
// lengths) lies within a millionth of a point's distance from the origin
// of it, far inside the slack taken.
struct RoughSides {
    std::array<double, 4> low, high;  // min x, max x, min y, max y
};

class RoughTurn {
public:
    explicit RoughTurn(float angle)
        : m_cos(std::cos(angle * std::numbers::pi / 180)), m_sin(std::sin(angle * std::numbers::pi / 180)) {}

    // False for an element without a box (or with a coordinate that is no
    // finite number, whose box only the exact turn tells).
    bool Sides(const CBasicGeo& geo, RoughSides& sides) const {
        switch (geo.GetGeoType()) {
        case CBasicGeo::geoLine:
            Around(StartOf(geo), EndOf(geo), Slack({StartOf(geo), EndOf(geo)}), sides);
            break;
        case CBasicGeo::geoCircle: {
            const double r = geo.GetRadius();
            const cv::Point2d c = Turned(CenterOf(geo));
            const double slack = Slack({CenterOf(geo)});
            sides = {{c.x - r - slack, c.x + r - slack, c.y - r - slack, c.y + r - slack},
                     {c.x - r + slack, c.x + r + slack, c.y - r + slack, c.y + r + slack}};
            break;
        }
        case CBasicGeo::geoArc: {
            // Each side is that of the ends' box, or the circle's extreme.
            const double r = geo.GetRadius();
            const double slack = Slack({StartOf(geo), EndOf(geo), CenterOf(geo)});
            Around(StartOf(geo), EndOf(geo), slack, sides);
            const cv::Point2d c = Turned(CenterOf(geo));
            const std::array<double, 4> extreme = {c.x - r, c.x + r, c.y - r, c.y + r};
            for (size_t k = 0; k < 4; ++k) {
                sides.low[k] = std::min(sides.low[k], extreme[k] - slack);
                sides.high[k] = std::max(sides.high[k], extreme[k] + slack);
            }
            break;
        }
        default:
            return false;
        }
        for (size_t k = 0; k < 4; ++k)
            if (!std::isfinite(sides.low[k]) || !std::isfinite(sides.high[k])) return false;
        return true;
    }

private:
    cv::Point2d Turned(cv::Point2f p) const { return {m_cos * p.x - m_sin * p.y, m_sin * p.x + m_cos * p.y}; }

    // A coordinate that is no number makes the slack none.
    static double Slack(std::initializer_list<cv::Point2f> points) {
        double far = 1e-30;
        for (const cv::Point2f p : points) far += std::fabs(static_cast<double>(p.x)) + std::fabs(p.y);
        return 1e-4 * far;
    }

    void Around(cv::Point2f a, cv::Point2f b, double slack, RoughSides& sides) const {
        const cv::Point2d p = Turned(a), q = Turned(b);
        const std::array<double, 4> at = {std::min(p.x, q.x), std::max(p.x, q.x), std::min(p.y, q.y), std::max(p.y, q.y)};
        for (size_t k = 0; k < 4; ++k) {
            sides.low[k] = at[k] - slack;
            sides.high[k] = at[k] + slack;
        }
    }

    double m_cos, m_sin;
};

std::optional<Box> ElementBox(const CBasicGeo& geo, float angle) {
    switch (geo.GetGeoType()) {
    case CBasicGeo::geoLine:
        return Box::Around(TurnedPoint(StartOf(geo), angle), TurnedPoint(EndOf(geo), angle));
    case CBasicGeo::geoCircle: {
        const cv::Point2f c = TurnedPoint(CenterOf(geo), angle);
        const float r = geo.GetRadius();
        return Box{c.x - r, c.x + r, c.y - r, c.y + r};
    }
    case CBasicGeo::geoArc:
        return ArcBox(geo, angle);
    default:
        return std::nullopt;
    }
}

// ---- Trace --------------------------------------------------------------------

std::string PolyTraceEntry(const CMyPolygon& outline) {
    if (!outline.IsPolygon())
        return "Polygon Type = CIRCLE *****\n\tX= " + FormatFixed(outline.GetCenterX()) +
               ", Y= " + FormatFixed(outline.GetCenterY()) + ", Radius= " + FormatFixed(outline.GetRadius()) +
               "\n\n";
    std::string text = "Polygon Type = POLYGON *****\n";
    text += outline.IsClosed() ? "This is Closed Polygon\n" : "This is OPEN Polygon\n";
    for (auto pos = outline.GetPointHeadPosition(); pos;) {
        const CPointPoly* vertex = outline.GetNextPoint(pos);
        text += "\tX= " + FormatFixed(vertex->GetX()) + ", Y= " + FormatFixed(vertex->GetY()) +
                ", Bulge= " + FormatFixed(vertex->GetBulge()) + "\n";
    }
    return text + "\n";
}

}  // namespace

std::string CToolDatabase::TooComplexMessage(const std::string& what) {
    return "The drawing is too complex to check: " + what + " would take more than " +
           std::to_string(kNestingWorkBudget) + " steps.";
}

int CToolDatabase::BuildPolygons(const std::function<bool(const CToolDatabase&)>& keep) {
    NestingWork work(kNestingWorkBudget);
    return BuildPolygons(keep, work);
}

int CToolDatabase::BuildPolygons(const std::function<bool(const CToolDatabase&)>& keep, NestingWork& work) {
    DeleteAllPolygons();
    m_strNestingRefusal.clear();
    m_nOpenChains = 0;
    m_nEmptyOutlines = 0;
    m_nRepeatedElements = 0;
    m_nRepeatedOutlines = 0;
    m_nOverlappingShapes = 0;
    m_nOverlappingPolygonCircle = 0;
    m_nOverlappingCircles = 0;
    // A tool keeps its closed outlines only; the elements of an open chain
    // stay taken and belong to no outline.
    try {
        const ChainedDrawing chained = ChainDrawing(m_GeoList, m_PolygonList, work);
        m_nOpenChains = chained.openChains;
        m_nRepeatedElements = chained.repeatedElements;
        m_nRepeatedOutlines = chained.repeatedOutlines;
        m_nEmptyOutlines = chained.emptyOutlines;
        m_nOverlappingShapes = chained.overlappingShapes;
        m_nOverlappingPolygonCircle = chained.overlappingPolygonCircle;
        m_nOverlappingCircles = chained.overlappingCircles;
    } catch (const NestingTooComplex&) {
        RefuseDrawing(TooComplexMessage("chaining its " + std::to_string(GetGeoCount()) + " elements into outlines"));
        return 0;
    }
    if (keep && !keep(*this)) {
        DeleteAllPolygons();
        return 0;
    }
    size_t points = 0;
    for (auto pos = GetPolygonHeadPosition(); pos;) points += GetNextPolygon(pos)->SampleCount();
    try {
        work.Add(NestingStep::samplePoint, points);
    } catch (const NestingTooComplex&) {
        RefuseDrawing(TooComplexMessage("sampling its " + std::to_string(GetPolygonCount()) + " outlines into " +
                                        std::to_string(points) + " points"));
        return 0;
    }
    for (auto pos = GetPolygonHeadPosition(); pos;) GetNextPolygon(pos)->Rebuild();
    // A drawn outline of no length or no area (an element of no length that
    // closes on itself, points that all coincide, a line there and back)
    // encloses nothing: it is left out as an open chain is.
    if (m_nToolType == toolCustom) {
        m_PolygonList.RemoveIf([this](const CMyPolygon& outline) {
            if (outline.GetPerimeter() != 0 && outline.GetArea() != 0) return false;
            // One that crosses itself (a bow tie, whose loops' areas cancel)
            // is kept, to be told as crossing.
            if (outline.GetPerimeter() != 0 && point_test::RunCrossesItself(outline.m_vecPoints)) return false;
            ++m_nEmptyOutlines;
            return true;
        });
        // An outline drawn twice is one.
        try {
            m_nRepeatedOutlines += static_cast<int>(LeaveOutCoincidingOutlines(m_PolygonList, work));
        } catch (const NestingTooComplex&) {
            RefuseDrawing(TooComplexMessage("finding which of its " + std::to_string(GetPolygonCount()) +
                                            " outlines are drawn over another"));
            return 0;
        }
    }
    SumCuttingLengthAndNest(work);
    m_bAnalysisHeld = m_nToolType == toolCustom;
    return GetPolygonCount();
}

bool CToolDatabase::HoldsAnOutlineNowhereWiderThanTheJoinGap(NestingWork& work) const {
    const std::vector<CMyPolygon*> outlines = OutlinesInOrder(*this);
    std::vector<std::vector<const CMyPolygon*>> holes(outlines.size());
    for (const CMyPolygon* outline : outlines) {
        const int32_t parent = outline->GetParentIndex();
        if (parent < 0 || static_cast<size_t>(parent) >= outlines.size()) continue;
        if (LieWithinTheJoinGap(*outlines[static_cast<size_t>(parent)], *outline, work)) return true;
        holes[static_cast<size_t>(parent)].push_back(outline);
    }
    // Only what the tool is made of is weighed so: a hole nowhere wider
    // than the gap (a thin pocket that shapes overlapping close) is cut as
    // it is.
    for (size_t k = 0; k < outlines.size(); ++k)
        if (outlines[k]->GetNestingLevel() % 2 == 0 && NowhereWiderThanTheJoinGap(*outlines[k], holes[k], work)) return true;
    return false;
}

void CToolDatabase::BuildPolygonsUnlessHeld() {
    if (m_bAnalysisHeld)
        ShowNestingWarnings();
    else
        BuildPolygons();
}

size_t CToolDatabase::ElementSampleCount() const {
    size_t count = 0;
    for (auto pos = GetGeoHeadPosition(); pos;) {
        const CBasicGeo& geo = *GetNextGeo(pos);
        // An arc of a whole turn is chained as the circle it draws.
        if (geo.GetGeoType() == CBasicGeo::geoCircle || geo.IsWholeTurn()) {
            count += SampleBudget::kCirclePoints;
            continue;
        }
        ++count;
        if (geo.GetGeoType() != CBasicGeo::geoArc) continue;
        const float sweep = geo.Sweep();
        const int pieces =
            CMyPolygon::ArcPieceCount(static_cast<float>(geo.GetRadius() * geo::kTwoPi * (sweep / 360)), sweep);
        if (pieces > 1) count += static_cast<size_t>(pieces - 1);
    }
    return count;
}

double CToolDatabase::OutlineExtent(const std::vector<CMyPolygon*>& outlines) {
    double extent = 0;
    const auto take = [&extent](double v) { extent = std::isnan(v) ? INFINITY : std::max(extent, std::fabs(v)); };
    for (const CMyPolygon* outline : outlines) {
        if (!outline->IsPolygon()) {
            const double r = std::fabs(static_cast<double>(outline->GetRadius()));
            take(std::fabs(static_cast<double>(outline->GetCenterX())) + r);
            take(std::fabs(static_cast<double>(outline->GetCenterY())) + r);
            continue;
        }
        for (const cv::Point2f& p : outline->m_vecPoints) {
            take(p.x);
            take(p.y);
        }
        for (auto pos = outline->GetPointHeadPosition(); pos;) {
            const CPointPoly* vertex = outline->GetNextPoint(pos);
            take(vertex->GetX());
            take(vertex->GetY());
        }
    }
    return extent;
}

double CToolDatabase::OutlineExtent(const OwnedList<CMyPolygon>& outlines) {
    std::vector<CMyPolygon*> list;
    for (const auto& outline : outlines) list.push_back(outline.get());
    return OutlineExtent(list);
}

std::string CToolDatabase::ExtentMessage(double extent, double bound) {
    return "The drawing is too large for a tool: it reaches " + FormatFloat(static_cast<float>(extent)) +
           " from its middle, beyond the bound of " + FormatFloat(static_cast<float>(bound)) + ".";
}

bool CToolDatabase::WithinExtent() const {
    const double bound = MaxExtent(m_bMetric);
    return ElementExtent() <= bound && OutlineExtent(m_PolygonList) <= bound + kSampledExtentSlack;
}

bool CToolDatabase::WithinStoredExtent() const {
    const double bound = kMaxOutlineExtent + kSampledExtentSlack;
    return ElementExtent() <= bound && OutlineExtent(m_PolygonList) <= bound;
}

void CToolDatabase::ComputePolygonStatistics() {
    NestingWork work(kNestingWorkBudget);
    ComputePolygonStatistics(work);
}

void CToolDatabase::ComputePolygonStatistics(NestingWork& work) {
    for (auto pos = GetPolygonHeadPosition(); pos;) GetNextPolygon(pos)->Rebuild();
    SumCuttingLengthAndNest(work);
}

// Measured afresh: a shape without closed outlines keeps no cutting length
// of an earlier shape.
void CToolDatabase::SumCuttingLengthAndNest(NestingWork& work) {
    m_fPerimeter = 0;
    for (auto pos = GetPolygonHeadPosition(); pos;) m_fPerimeter += GetNextPolygon(pos)->GetPerimeter();
    CheckPolygonNesting(work);
}

void CToolDatabase::CheckPolygonNesting() {
    NestingWork work(kNestingWorkBudget);
    CheckPolygonNesting(work);
}

// A drawing too large or too complex to check keeps every outline at level
// 0 without a parent, and says why (NestingRefusal).
void CToolDatabase::CheckPolygonNesting(NestingWork& work) {
    m_fArea = 0;
    m_strNestingRefusal.clear();
    const std::vector<CMyPolygon*> outlines = OutlinesInOrder(*this);
    OutlineNesting nesting;
    if (RefusesToNest(outlines, [&](const std::vector<const CMyPolygon*>& all) {
            nesting = NestOutlines(all, work, AnalysisPointsOf(all, work).Of());
        })) {
        for (CMyPolygon* outline : outlines) {
            outline->SetNestingLevel(0);
            outline->SetParentIndex(-1);
            outline->SetUnderTest(0);
        }
    } else {
        for (size_t i = 0; i < outlines.size(); ++i) {
            outlines[i]->SetNestingLevel(nesting.levels[i]);
            outlines[i]->SetUnderTest(0);
        }
        SortPolygonsByNestingLevel();
        // Parents are numbered by their place in the sorted list.
        const std::vector<CMyPolygon*> sorted = OutlinesInOrder(*this);
        std::unordered_map<const CMyPolygon*, int32_t> place;
        for (size_t k = 0; k < sorted.size(); ++k) place.emplace(sorted[k], static_cast<int32_t>(k));
        for (size_t i = 0; i < outlines.size(); ++i) {
            const int32_t parent = nesting.parents[i];
            outlines[i]->SetParentIndex(parent < 0 ? -1 : place.at(outlines[static_cast<size_t>(parent)]));
        }
    }
    ComputeArea();
    static_assert(std::tuple_size_v<decltype(m_nestingWarnings)> == kWarningKinds);
    m_nestingWarnings = {};
    if (m_strNestingRefusal.empty()) {
        std::copy(nesting.pairs.begin(), nesting.pairs.end(), m_nestingWarnings.begin());
        // Shapes that overlap are one outline now, but crossed as drawn.
        m_nestingWarnings[OutlineNesting::polygons] += static_cast<uint64_t>(m_nOverlappingShapes);
        m_nestingWarnings[OutlineNesting::polygonCircle] += static_cast<uint64_t>(m_nOverlappingPolygonCircle);
        m_nestingWarnings[OutlineNesting::circles] += static_cast<uint64_t>(m_nOverlappingCircles);
    }
    ShowNestingWarnings();
}

void CToolDatabase::ShowNestingWarnings() const {
    if (QuietNestingWarnings::Active()) return;
    if (!m_strNestingRefusal.empty())
        ShowMessage(m_strNestingRefusal);
    else
        ShowWarnings(m_nestingWarnings);
}

// The outlines are dropped unsampled, and the refusal is what the tool
// holds of an analysis: copies carry it.
void CToolDatabase::RefuseDrawing(const std::string& reason) {
    DeleteAllPolygons();
    m_fPerimeter = 0;
    m_fArea = 0;
    m_nestingWarnings = {};
    m_strNestingRefusal = reason;
    m_bAnalysisHeld = m_nToolType == toolCustom;
    ShowNestingWarnings();
}

// Runs `nest` on the outlines unless they reach too far or it passes the
// budget of work, in which case NestingRefusal says why and true is returned.
bool CToolDatabase::RefusesToNest(const std::vector<CMyPolygon*>& outlines,
                                  const std::function<void(const std::vector<const CMyPolygon*>&)>& nest) {
    const double extent = OutlineExtent(outlines);
    if (!(extent <= kMaxOutlineExtent + kSampledExtentSlack)) {
        m_strNestingRefusal = ExtentMessage(extent, kMaxOutlineExtent);
        return true;
    }
    try {
        nest(std::vector<const CMyPolygon*>(outlines.begin(), outlines.end()));
    } catch (const NestingTooComplex&) {
        m_strNestingRefusal = TooComplexMessage("finding which of its " + std::to_string(outlines.size()) +
                                                " outlines (" + std::to_string(PointsOf(outlines)) +
                                                " points) lie inside which");
        return true;
    }
    return false;
}

// Moves outlines of lower nesting level to the front; outlines of equal
// level keep their order.
void CToolDatabase::SortPolygonsByNestingLevel() {
    m_PolygonList.StableSort(
        [](const CMyPolygon& a, const CMyPolygon& b) { return a.GetNestingLevel() < b.GetNestingLevel(); });
}

// With the levels as they stand; only the warning of polygon nodes in a
// circle that is looked at for its parent is shown.
void CToolDatabase::FindParentOutlines() {
    const std::vector<CMyPolygon*> outlines = OutlinesInOrder(*this);
    NestingWork work(kNestingWorkBudget);
    OutlineNesting nesting;
    m_strNestingRefusal.clear();
    if (RefusesToNest(outlines, [&](const std::vector<const CMyPolygon*>& all) {
            nesting = ParentsAtLevels(all, work, AnalysisPointsOf(all, work).Of());
        })) {
        for (CMyPolygon* outline : outlines) outline->SetParentIndex(-1);
    } else {
        for (size_t i = 0; i < outlines.size(); ++i) outlines[i]->SetParentIndex(nesting.parents[i]);
    }
    if (QuietNestingWarnings::Active()) return;
    if (!m_strNestingRefusal.empty()) {
        ShowMessage(m_strNestingRefusal);
        return;
    }
    std::array<uint64_t, kWarningKinds> pairs{};
    for (const auto& [tester, testee] : nesting.nodesInCircles)
        if (outlines[tester]->GetNestingLevel() == outlines[testee]->GetNestingLevel() - 1)
            ++pairs[OutlineNesting::nodesInCircle];
    ShowWarnings(pairs);
}

QuietNestingWarnings::QuietNestingWarnings() { ++quietNestingWarnings; }
QuietNestingWarnings::~QuietNestingWarnings() { --quietNestingWarnings; }
bool QuietNestingWarnings::Active() { return quietNestingWarnings > 0; }

void CToolDatabase::ComputeArea() {
    m_fArea = 0;
    for (auto pos = GetPolygonHeadPosition(); pos;) {
        const CMyPolygon* outline = GetNextPolygon(pos);
        if (outline->GetNestingLevel() % 2 == 0)
            m_fArea += outline->GetArea();
        else
            m_fArea -= outline->GetArea();
    }
}

bool CToolDatabase::PointInPolygon(float x, float y, const std::vector<cv::Point2f>& points) {
    const cv::Point2f t(x, y);
    int crossings = 0;
    const size_t n = points.size();
    for (size_t g = 0; g < n; ++g) {
        const cv::Point2f& a = points[g];
        const cv::Point2f& b = points[g + 1 < n ? g + 1 : 0];
        if (point_test::OnEdge(t, a, b)) return true;
        if (point_test::Crosses(t, a, b)) ++crossings;
    }
    return crossings % 2 == 1;
}

bool CToolDatabase::LineIntersectsCircle(float x1, float y1, float x2, float y2, float centerX,
                                         float centerY, float radius) {
    return point_test::EdgeMeetsCircle({x1, y1}, {x2, y2}, {centerX, centerY}, radius);
}

// A drawing of many thousand elements takes milliseconds to measure, and
// every preview measures it again: elements and an angle measured before,
// known by a fingerprint of every number of theirs, take the measures taken
// then. (Two different drawings share a fingerprint with a chance of one in
// 2^64.)
void CToolDatabase::ComputeDiameterMax() {
    if (m_GeoList.IsEmpty()) {
        ComputeExtents();
        return;
    }
    uint64_t look = MixedBits(m_GeoList.GetCount(), m_fAngle);
    for (auto pos = GetGeoHeadPosition(); pos;) {
        const CBasicGeo& geo = *GetNextGeo(pos);
        // A stored type or direction may be any 32-bit number: taken unsigned, they wrap.
        const uint32_t kind = static_cast<uint32_t>(geo.GetGeoType()) * 2 + static_cast<uint32_t>(geo.GetDirection());
        look = MixedBits(look, kind);
        for (const float v : {geo.GetStartX(), geo.GetStartY(), geo.GetEndX(), geo.GetEndY(), geo.GetCenterX(),
                              geo.GetCenterY(), geo.GetRadius(), geo.GetStartAngle(), geo.GetEndAngle()})
            look = MixedBits(look, v);
    }
    look |= 1;  // 0 is none
    if (look == m_measured.look) {
        m_fDiameterMax = m_measured.diameter;
        m_fWidthMax = m_measured.width;
        m_fHeightMax = m_measured.height;
        return;
    }
    m_fDiameterMax = 0;
    for (auto pos = GetGeoHeadPosition(); pos;) {
        const float d = ElementDiameter(*GetNextGeo(pos));
        if (d >= m_fDiameterMax) m_fDiameterMax = d;
    }
    ComputeExtents();
    m_measured = {look, m_fDiameterMax, m_fWidthMax, m_fHeightMax};
}

// Turning every point as RotatePointAbout does takes four calls of the
// trigonometric functions, tens of milliseconds for a drawing of many
// thousand elements at every preview. So each side of the box is first
// bounded roughly (RoughTurn), and only the elements that may give a side
// are turned exactly, in their order: the box is the one that turning every
// element gives. An angle beyond 0 to 360 (whose turn RotatePointAbout does
// not make a turn) and a coordinate that is no finite number are turned
// element by element.
void CToolDatabase::ComputeExtents() {
    const bool bRough = m_fAngle >= 0 && m_fAngle <= 360;
    const RoughTurn rough(bRough ? m_fAngle : 0.0f);
    // The least that each side's extreme can be: the largest of the elements'
    // least maxima, the smallest of their most minima.
    std::array<double, 4> extreme = {INFINITY, -INFINITY, INFINITY, -INFINITY};
    bool bAllRough = bRough;
    RoughSides sides;
    for (auto pos = GetGeoHeadPosition(); pos && bAllRough;) {
        const CBasicGeo& geo = *GetNextGeo(pos);
        if (!rough.Sides(geo, sides)) {
            bAllRough = geo.GetGeoType() != CBasicGeo::geoLine && geo.GetGeoType() != CBasicGeo::geoCircle &&
                        geo.GetGeoType() != CBasicGeo::geoArc;
            continue;
        }
        extreme[0] = std::min(extreme[0], sides.high[0]);
        extreme[1] = std::max(extreme[1], sides.low[1]);
        extreme[2] = std::min(extreme[2], sides.high[2]);
        extreme[3] = std::max(extreme[3], sides.low[3]);
    }
    const auto mayGiveASide = [&](const CBasicGeo& geo) {
        if (!bAllRough) return true;
        if (!rough.Sides(geo, sides)) return false;
        return sides.low[0] <= extreme[0] || sides.high[1] >= extreme[1] || sides.low[2] <= extreme[2] ||
               sides.high[3] >= extreme[3];
    };
    std::optional<Box> box;
    for (auto pos = GetGeoHeadPosition(); pos;) {
        const CBasicGeo& geo = *GetNextGeo(pos);
        if (!mayGiveASide(geo)) continue;
        const std::optional<Box> own = ElementBox(geo, m_fAngle);
        if (!own) continue;
        if (box)
            box->Widen(*own);
        else
            box = own;
    }
    const Box total = box.value_or(Box{0, 0, 0, 0});
    m_fWidthMax = total.maxX - total.minX;
    m_fHeightMax = total.maxY - total.minY;
}

bool CToolDatabase::IsAngleOnArc(float angle, float startAngle, float endAngle,
                                 int32_t direction) {
    const auto within = [angle](float from, float to) { return from <= angle && angle <= to; };
    if (direction == 1) {
        if (endAngle > startAngle) return within(startAngle, endAngle);
        return within(0, endAngle) || within(startAngle, 360);
    }
    if (endAngle > startAngle) return within(0, startAngle) || within(endAngle, 360);
    return within(endAngle, startAngle);
}

cv::Point2f CToolDatabase::RotatePointAbout(float cx, float cy, float x, float y, float angle) {
    const float rho = Distance({cx, cy}, {x, y});
    float psi = DirectionAngle(cx, cy, x, y) + angle;
    if (psi > 360) psi -= 360;
    // A negative direction (only a negative angle gives one) counts as 270.
    if (psi < 0 || psi > 360) return {cx, cy - rho};
    const cv::Point2f offset = CBasicGeo::PolarOffset(psi, rho);
    return {cx + offset.x, cy + offset.y};
}

bool CToolDatabase::CheckClusterSuitability() const {
    if (m_PolygonList.IsEmpty()) {
        ShowMessage("This tool is not suitable for cluster recognition because has no data!");
        return false;
    }
    for (auto pos = GetPolygonHeadPosition(); pos;) {
        if (GetNextPolygon(pos)->IsPolygon()) {
            ShowMessage("This tool is not suitable for cluster recognition because not all "
                        "circle shapes !");
            return false;
        }
    }
    return true;
}

void CToolDatabase::WritePolyTrace() const {
    std::string text;
    for (auto pos = GetPolygonHeadPosition(); pos;) text += PolyTraceEntry(*GetNextPolygon(pos));
    WriteTraceFileOrReport("MyPolyTrack.txt", text);
}
