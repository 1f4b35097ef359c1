#include "tests/outlines/NestingReference.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "outlines/GeoMath.h"
#include "outlines/NestingWork.h"
#include "outlines/OutlineCoincidence.h"
#include "outlines/OutlineIndex.h"
#include "outlines/ToolChaining.h"
#include "platform/core/MessageSink.h"

namespace nesting_reference {

namespace {


constexpr double kGap = 0.001;

const char* const kWarnPolygons =
    "Warning: Two Polygons may be on the same line or intersect each other !\n"
    "Please check the geometry shape for overlapping boundary.";
const char* const kWarnPolygonCircle =
    "WARNING: A Polygon(Testee) and a Circle (Tester) are intersected each other !\n"
    "Please check the geometry shape and import the shape again.";
const char* const kWarnNodesInCircle =
    "WARNING : A Polygon's node(Tester) are inside the circle (Testee) and this may intersect "
    "each other !\nPlease check the geometry shape and import again.";
const char* const kWarnLineCircle =
    "WARNING : A Polygon's line(Tester) are intersect with  the circle (Testee)!\n"
    "Please check the geometry shape and import again.";
const char* const kWarnCircles =
    "WARNING: Two Circles are intersected each other !\n"
    "Please check the geometry shape and import again.";

const char* const kWarnings[] = {kWarnPolygons, kWarnPolygonCircle, kWarnNodesInCircle, kWarnLineCircle, kWarnCircles};

// Each warning as it was raised, with the pair of outlines that raised it
// (the outlines as they were before the sort).
struct Raised {
    const char* text;
    const CMyPolygon* first;
    const CMyPolygon* second;
};
std::vector<Raised> raised;
std::pair<const CMyPolygon*, const CMyPolygon*> lookingAt;
// The pairs of which one encloses the other, in either role: they do not cross.
std::vector<std::pair<const CMyPolygon*, const CMyPolygon*>> enclosing;

void Warn(const char* text) { raised.push_back({text, lookingAt.first, lookingAt.second}); }

float Distance(cv::Point2f a, cv::Point2f b) { return geo::Distance(a.x, a.y, b.x, b.y); }
cv::Point2f CenterOf(const CMyPolygon& outline) { return {outline.GetCenterX(), outline.GetCenterY()}; }

// The points the analysis takes each vertex outline of the list by
// (CMyPolygon::AnalysisPoints), while it runs.
std::unordered_map<const CMyPolygon*, std::vector<cv::Point2f>> analysisPoints;
void HoldAnalysisPoints(const OwnedList<CMyPolygon>& list) {
    analysisPoints.clear();
    for (const auto& outline : list)
        if (outline->IsPolygon() && outline->HasAnalysisPoints()) analysisPoints[outline.get()] = outline->AnalysisPoints();
}
const std::vector<cv::Point2f>& PointsOf(const CMyPolygon& outline) {
    const auto it = analysisPoints.find(&outline);
    return it != analysisPoints.end() ? it->second : outline.m_vecPoints;
}

enum class Warnings { all, nodesInCircleOnly };

// The offset of t from the point of the segment from a to b nearest to it, in double.
std::pair<double, double> OffsetFromSegment(cv::Point2f t, cv::Point2f a, cv::Point2f b) {
    const double dx = static_cast<double>(b.x) - a.x, dy = static_cast<double>(b.y) - a.y;
    const double wx = static_cast<double>(t.x) - a.x, wy = static_cast<double>(t.y) - a.y;
    const double length2 = dx * dx + dy * dy;
    double along = 0;
    if (length2 > 0) along = std::clamp((wx * dx + wy * dy) / length2, 0.0, 1.0);
    return {wx - along * dx, wy - along * dy};
}

bool PointInPolygon(float x, float y, const std::vector<cv::Point2f>& points) {
    const cv::Point2f t(x, y);
    int crossings = 0;
    for (size_t g = 0; g < points.size(); ++g) {
        const cv::Point2f& a = points[g];
        const cv::Point2f& b = points[(g + 1) % points.size()];
        const auto [ox, oy] = OffsetFromSegment(t, a, b);
        if (ox * ox + oy * oy <= kGap * kGap) return true;
        if (y > std::min(a.y, b.y) && y <= std::max(a.y, b.y) && x <= std::max(a.x, b.x) && a.y != b.y) {
            const float xi = a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y);
            if (a.x == b.x || x <= xi) ++crossings;
        }
    }
    return crossings % 2 == 1;
}

// Whether the edges from u to v and from a to b cross: each separates the
// other's ends, and no end lies within the tolerance of the other edge.
bool EdgesCross(cv::Point2f u, cv::Point2f v, cv::Point2f a, cv::Point2f b) {
    const auto side = [](cv::Point2f p, cv::Point2f q, cv::Point2f r) {
        return (static_cast<double>(q.x) - p.x) * (static_cast<double>(r.y) - p.y) -
               (static_cast<double>(q.y) - p.y) * (static_cast<double>(r.x) - p.x);
    };
    const auto apart = [](double s, double t) { return (s > 0 && t < 0) || (s < 0 && t > 0); };
    const auto on = [](cv::Point2f t, cv::Point2f p, cv::Point2f q) {
        const auto [ox, oy] = OffsetFromSegment(t, p, q);
        return ox * ox + oy * oy <= kGap * kGap;
    };
    return apart(side(u, v, a), side(u, v, b)) && apart(side(a, b, u), side(a, b, v)) && !on(a, u, v) &&
           !on(b, u, v) && !on(u, a, b) && !on(v, a, b);
}

bool SomeEdgesCross(const std::vector<cv::Point2f>& p, const std::vector<cv::Point2f>& q) {
    for (size_t i = 0; i < p.size(); ++i)
        for (size_t j = 0; j < q.size(); ++j)
            if (EdgesCross(p[i], p[(i + 1) % p.size()], q[j], q[(j + 1) % q.size()])) return true;
    return false;
}

// Inside the polygon and on none of its edges.
bool StrictlyInside(cv::Point2f t, const std::vector<cv::Point2f>& points) {
    for (size_t g = 0; g < points.size(); ++g) {
        const auto [ox, oy] = OffsetFromSegment(t, points[g], points[(g + 1) % points.size()]);
        if (ox * ox + oy * oy <= kGap * kGap) return false;
    }
    return PointInPolygon(t.x, t.y, points);
}

// Every point of the testee inside the tester or on its edges, and no edge
// crossing: the testee is inside when one of its points lies strictly
// inside the tester, or else the point within it that point_test::PointWithin
// picks (which defines the rule, so it is shared), and no part of the tester
// passes within it.
// A corner of the tester, or the middle of one of its edges, strictly inside
// the testee (within its box, inside by the crossings of a ray, on none of
// its edges), as the analysis tells it.
bool TesterPassesWithin(const std::vector<cv::Point2f>& tester, const std::vector<cv::Point2f>& testee) {
    const size_t n = testee.size();
    if (n < 3) return false;
    float minX = testee[0].x, minY = testee[0].y, maxX = testee[0].x, maxY = testee[0].y;
    for (const cv::Point2f& p : testee) {
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
    }
    const auto strictlyInside = [&](cv::Point2f t) {
        if (!(t.x > minX && t.x < maxX && t.y > minY && t.y < maxY)) return false;
        bool odd = false;
        for (size_t i = 0; i < n; ++i) odd ^= point_test::Crosses(t, testee[i], testee[(i + 1) % n]);
        if (!odd) return false;
        for (size_t i = 0; i < n; ++i)
            if (point_test::OnEdge(t, testee[i], testee[(i + 1) % n])) return false;
        return true;
    };
    for (size_t g = 0; g < tester.size(); ++g) {
        const cv::Point2f a = tester[g], b = tester[(g + 1) % tester.size()];
        if (strictlyInside(a) || strictlyInside((a + b) * 0.5f)) return true;
    }
    return false;
}

bool PolygonEnclosesPolygon(const CMyPolygon& tester, const CMyPolygon& testee, Warnings warnings) {
    const std::vector<cv::Point2f>& points = PointsOf(testee);
    const auto inside = std::count_if(points.begin(), points.end(),
                                      [&](const cv::Point2f& p) { return PointInPolygon(p.x, p.y, PointsOf(tester)); });
    const bool crossing = SomeEdgesCross(points, PointsOf(tester));
    if (inside == 0 && !crossing) return false;
    if (inside == static_cast<std::ptrdiff_t>(points.size()) && !crossing) {
        NestingWork work(UINT64_MAX);
        if ((std::any_of(points.begin(), points.end(), [&](cv::Point2f p) { return StrictlyInside(p, PointsOf(tester)); }) ||
             StrictlyInside(point_test::PointWithin(points, work), PointsOf(tester))) &&
            !TesterPassesWithin(PointsOf(tester), points))
            return true;
    }
    if (warnings == Warnings::all) Warn(kWarnPolygons);
    return false;
}

// Two edges of the outline that do not follow each other cross.
bool CrossesItself(const std::vector<cv::Point2f>& p) {
    const size_t n = p.size();
    for (size_t i = 0; i < n; ++i)
        for (size_t j = i + 2; j < n; ++j)
            if (!(i == 0 && j == n - 1) && EdgesCross(p[i], p[i + 1], p[j], p[(j + 1) % n])) return true;
    return false;
}

// The points nearer to the centre than the radius less the tolerance, and
// farther than the radius and the tolerance.
std::pair<std::ptrdiff_t, std::ptrdiff_t> AboutCircle(const std::vector<cv::Point2f>& points, cv::Point2f center,
                                                      float radius) {
    const double r = radius;
    const auto within = std::count_if(points.begin(), points.end(),
                                      [&](const cv::Point2f& p) { return Distance(center, p) < r - kGap; });
    const auto beyond = std::count_if(points.begin(), points.end(),
                                      [&](const cv::Point2f& p) { return Distance(center, p) > r + kGap; });
    return {within, beyond};
}

// The circle's curve crosses the segment from a to b: in double, its point
// nearest to the centre lies nearer than the radius by more than the
// tolerance, and its farthest (an end) farther by more than that.
bool SegmentMeetsCircle(cv::Point2f a, cv::Point2f b, cv::Point2f center, float radius) {
    const auto [ox, oy] = OffsetFromSegment(center, a, b);
    const auto away = [&](cv::Point2f p) {
        const double x = static_cast<double>(p.x) - center.x, y = static_cast<double>(p.y) - center.y;
        return std::sqrt(x * x + y * y);
    };
    const double r = radius;
    return std::sqrt(ox * ox + oy * oy) < r - kGap && std::max(away(a), away(b)) > r + kGap;
}

// Beside points in and out of the circle, a curve that crosses an edge of
// the polygon warns here where the polygon's point test finds the circle's
// centre outside it (inside, the circle's own test warns of the line).
bool CircleEnclosesPolygon(const CMyPolygon& tester, const CMyPolygon& testee, Warnings warnings) {
    const std::vector<cv::Point2f>& points = PointsOf(testee);
    const cv::Point2f center = CenterOf(tester);
    const auto [within, beyond] = AboutCircle(points, center, tester.GetRadius());
    if (beyond == 0) return true;
    bool crossing = within > 1 && beyond > 1;
    if (!crossing && !PointInPolygon(center.x, center.y, points))
        for (size_t g = 0; g < points.size() && !crossing; ++g)
            crossing = SegmentMeetsCircle(points[g], points[(g + 1) % points.size()], center, tester.GetRadius());
    if (crossing && warnings == Warnings::all) Warn(kWarnPolygonCircle);
    return false;
}

// The whole disc inside the polygon or on its edges: its centre inside, and
// no edge nearer to it than the radius less the tolerance.
bool PolygonEnclosesCircle(const CMyPolygon& tester, const CMyPolygon& testee, Warnings warnings) {
    const cv::Point2f center = CenterOf(testee);
    const float radius = testee.GetRadius();
    const std::vector<cv::Point2f>& points = PointsOf(tester);
    if (!PointInPolygon(center.x, center.y, points)) return false;
    const auto [near, away] = AboutCircle(points, center, radius);
    if (near > 1 && away > 1) Warn(kWarnNodesInCircle);
    bool nearer = false, meets = false;
    for (size_t g = 0; g < points.size(); ++g) {
        const cv::Point2f& a = points[g];
        const cv::Point2f& b = points[(g + 1) % points.size()];
        const auto [ox, oy] = OffsetFromSegment(center, a, b);
        nearer = nearer || std::sqrt(ox * ox + oy * oy) < static_cast<double>(radius) - kGap;
        meets = meets || SegmentMeetsCircle(a, b, center, radius);
    }
    if (meets && warnings == Warnings::all) Warn(kWarnLineCircle);
    return !nearer;
}

bool CircleEnclosesCircle(const CMyPolygon& tester, const CMyPolygon& testee, Warnings warnings) {
    const double outer = tester.GetRadius();
    const double inner = testee.GetRadius();
    if (outer < inner) return false;
    const double d = std::hypot(double{tester.GetCenterX()} - testee.GetCenterX(),
                                double{tester.GetCenterY()} - testee.GetCenterY());
    if (inner + d <= outer + point_test::kOnEdgeGap) return true;
    if (outer - inner < d && d <= outer + inner && warnings == Warnings::all) Warn(kWarnCircles);
    return false;
}

// Two outlines never enclose each other: only one of larger area, or of the
// same area and earlier in the list (`before`), encloses another.
bool Encloses(const CMyPolygon& tester, const CMyPolygon& testee, bool before, Warnings warnings) {
    bool found;
    if (testee.IsPolygon())
        found = tester.IsPolygon() ? PolygonEnclosesPolygon(tester, testee, warnings)
                                   : CircleEnclosesPolygon(tester, testee, warnings);
    else
        found = tester.IsPolygon() ? PolygonEnclosesCircle(tester, testee, warnings)
                                   : CircleEnclosesCircle(tester, testee, warnings);
    return found && (tester.GetArea() > testee.GetArea() || (tester.GetArea() == testee.GetArea() && before));
}

}  // namespace

void SwapSort(OwnedList<CMyPolygon>& list) {
    if (list.GetCount() < 2) return;
    for (bool swapped = true; swapped;) {
        swapped = false;
        auto pos = list.GetHeadPosition();
        CMyPolygon* first = list.GetNext(pos);
        while (pos && !swapped) {
            CMyPolygon* second = list.GetNext(pos);
            if (first->GetNestingLevel() > second->GetNestingLevel()) {
                const CMyPolygon copy(*first);
                first->Assign(*second);
                second->Assign(copy);
                swapped = true;
            }
            first = second;
        }
    }
}

namespace {

void CheckNesting(OwnedList<CMyPolygon>& list) {
    raised.clear();
    enclosing.clear();
    std::vector<const CMyPolygon*> before;
    for (const auto& outline : list) outline->SetUnderTest(0);
    HoldAnalysisPoints(list);
    for (const auto& outline : list) {
        lookingAt = {outline.get(), outline.get()};
        if (outline->IsPolygon() && CrossesItself(PointsOf(*outline))) Warn(kWarnPolygons);
    }
    size_t testeePlace = 0;
    for (const auto& testee : list) {
        int32_t enclosers = 0;
        testee->SetNestingLevel(0);
        testee->SetUnderTest(1);
        size_t testerPlace = 0;
        for (const auto& tester : list) {
            lookingAt = {tester.get(), testee.get()};
            if (tester->GetUnderTest() == 0 && Encloses(*tester, *testee, testerPlace < testeePlace, Warnings::all)) {
                testee->SetNestingLevel(++enclosers);
                enclosing.emplace_back(std::min(tester.get(), testee.get()), std::max(tester.get(), testee.get()));
            }
            ++testerPlace;
        }
        testee->SetUnderTest(0);
        before.push_back(testee.get());
        ++testeePlace;
    }
    // The sort moves the outlines' contents: which was where, for the warnings.
    std::vector<size_t> moved(before.size());
    for (size_t i = 0; i < moved.size(); ++i) moved[i] = i;
    std::stable_sort(moved.begin(), moved.end(), [&](size_t a, size_t b) {
        return before[a]->GetNestingLevel() < before[b]->GetNestingLevel();
    });
    SwapSort(list);
    HoldAnalysisPoints(list);
    size_t at = 0;
    for (const auto& outline : list) {
        outline->SetUnderTest(1);
        outline->SetParentIndex(-1);
        const int32_t parentLevel = outline->GetNestingLevel() - 1;
        int32_t index = 0;
        for (auto p = list.GetHeadPosition(); parentLevel >= 0 && p; ++index) {
            const CMyPolygon* candidate = list.GetNext(p);
            lookingAt = {before[moved[static_cast<size_t>(index)]], before[moved[at]]};
            if (candidate != outline.get() && candidate->GetNestingLevel() == parentLevel &&
                Encloses(*candidate, *outline, moved[static_cast<size_t>(index)] < moved[at],
                         Warnings::nodesInCircleOnly))
                outline->SetParentIndex(index);
        }
        outline->SetUnderTest(0);
        ++at;
    }
}

// The boxes for the warnings raised: one for each kind, in the order of the
// table, with the number of pairs that raised it, in either role, when more
// than one did. Two polygons of which one encloses the other do not cross.
// `overlapping` (and `overlappingPolygonCircle`, `overlappingCircles`): the
// pairs of shapes that the chaining took the outline
// round, which cross as polygons do.
std::vector<std::string> Boxes(uint64_t overlapping = 0, uint64_t overlappingPolygonCircle = 0, uint64_t overlappingCircles = 0) {
    std::vector<std::string> boxes;
    std::sort(enclosing.begin(), enclosing.end());
    for (const char* kind : kWarnings) {
        std::vector<std::pair<const CMyPolygon*, const CMyPolygon*>> pairs;
        for (const Raised& r : raised)
            if (r.text == kind) pairs.emplace_back(std::min(r.first, r.second), std::max(r.first, r.second));
        std::sort(pairs.begin(), pairs.end());
        pairs.erase(std::unique(pairs.begin(), pairs.end()), pairs.end());
        if (kind == kWarnPolygons)
            std::erase_if(pairs, [](const auto& pair) { return std::binary_search(enclosing.begin(), enclosing.end(), pair); });
        const uint64_t count = pairs.size() + (kind == kWarnPolygons ? overlapping : 0) +
                               (kind == kWarnPolygonCircle ? overlappingPolygonCircle : 0) + (kind == kWarnCircles ? overlappingCircles : 0);
        if (count == 0) continue;
        boxes.push_back(std::string(kind) + (count > 1 ? "\n(" + std::to_string(count) + " pairs)" : ""));
    }
    return boxes;
}

// Collects the messages shown while it lives.
class Recorder : public MessageSink {
public:
    Recorder() : m_previous(GetMessageSink()) { SetMessageSink(this); }
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;
    ~Recorder() override { SetMessageSink(m_previous); }
    MsgAnswer Show(const Message& message) override {
        texts.push_back(message.text);
        return MsgAnswer::ok;
    }
    std::vector<std::string> texts;

private:
    MessageSink* m_previous;
};

std::string Exact(double v) {
    char text[40];
    std::snprintf(text, sizeof text, "%.9g", v);
    return text;
}

// Each outline by its shape, level, parent, area and cutting length, then the
// net area and cutting length, then the messages.
std::string Describe(const OwnedList<CMyPolygon>& outlines, float area, float perimeter,
                     const std::vector<std::string>& messages) {
    std::string text;
    for (const auto& outline : outlines) {
        text += outline->IsPolygon() ? "polygon" : "circle";
        text += " " + Exact(outline->GetCenterX()) + " " + Exact(outline->GetCenterY()) + " " +
                Exact(outline->GetRadius()) + " points " + std::to_string(outline->m_vecPoints.size());
        if (!outline->m_vecPoints.empty())
            text += " first " + Exact(outline->m_vecPoints[0].x) + " " + Exact(outline->m_vecPoints[0].y);
        text += " level " + std::to_string(outline->GetNestingLevel()) + " parent " +
                std::to_string(outline->GetParentIndex()) + " area " + Exact(outline->GetArea()) + " length " +
                Exact(outline->GetPerimeter()) + "\n";
    }
    text += "net area " + Exact(area) + " cutting length " + Exact(perimeter) + "\n";
    for (const std::string& m : messages) text += m + "\n";
    return text;
}

}  // namespace

std::string Built(CToolDatabase& tool) {
    Recorder recorder;
    tool.BuildPolygons();
    OwnedList<CMyPolygon> copies;
    for (auto pos = tool.GetPolygonHeadPosition(); pos;)
        copies.AddTail(std::make_unique<CMyPolygon>(*tool.GetNextPolygon(pos)));
    return Describe(copies, tool.GetArea(), tool.GetPerimeter(), recorder.texts);
}

std::string Reference(const CToolDatabase& tool) {
    Recorder recorder;
    OwnedList<CBasicGeo> elements;
    for (auto pos = tool.GetGeoHeadPosition(); pos;) {
        const CBasicGeo* g = tool.GetNextGeo(pos);
        auto copy = std::make_unique<CBasicGeo>(g->GetGeoType(), g->GetStartX(), g->GetStartY(), g->GetEndX(),
                                                g->GetEndY(), g->GetCenterX(), g->GetCenterY(), g->GetRadius(),
                                                g->GetStartAngle(), g->GetEndAngle(), g->GetDirection());
        copy->SetClosedPolyline(g->GetClosedPolyline());
        copy->SetArcPieceSweep(g->GetArcPieceSweep());
        elements.AddTail(std::move(copy));
    }
    // The chaining and the outlines drawn twice are the program's own: what
    // is held to the checks of every pair is the nesting.
    NestingWork work(UINT64_MAX);
    OwnedList<CMyPolygon> closed;
    const ChainedDrawing chained = ChainDrawing(elements, closed, work);
    for (const auto& outline : closed) outline->Rebuild();
    // An outline of no length or no area is no outline, but one that crosses
    // itself (a bow tie).
    closed.RemoveIf([](const CMyPolygon& outline) {
        return outline.GetPerimeter() == 0 || (outline.GetArea() == 0 && !point_test::RunCrossesItself(outline.m_vecPoints));
    });
    LeaveOutCoincidingOutlines(closed, work);
    float perimeter = 0;
    for (const auto& outline : closed) perimeter += outline->GetPerimeter();
    CheckNesting(closed);
    analysisPoints.clear();
    float area = 0;
    for (const auto& outline : closed)
        area = outline->GetNestingLevel() % 2 == 0 ? area + outline->GetArea() : area - outline->GetArea();
    std::vector<std::string> messages = recorder.texts;
    for (const std::string& box : Boxes(static_cast<uint64_t>(chained.overlappingShapes), static_cast<uint64_t>(chained.overlappingPolygonCircle),
                                           static_cast<uint64_t>(chained.overlappingCircles))) messages.push_back(box);
    return Describe(closed, area, perimeter, messages);
}

// The elements turned by `degrees` about the origin, mirrored across the y
// axis when asked, then moved by (dx, dy).
void Place(CToolDatabase& tool, float degrees, bool mirrored, float dx, float dy) {
    const double turn = degrees * geo::kPi / 180, c = std::cos(turn), s = std::sin(turn);
    const auto moved = [&](float x, float y) {
        const double tx = c * x - s * y, ty = s * x + c * y;
        return cv::Point2f(static_cast<float>((mirrored ? -tx : tx) + dx), static_cast<float>(ty + dy));
    };
    const auto angle = [&](float a) {
        const float turned = geo::WrapDegrees(a + degrees);
        return mirrored ? geo::WrapDegrees(180 - turned) : turned;
    };
    std::vector<std::unique_ptr<CBasicGeo>> placed;
    for (auto pos = tool.GetGeoHeadPosition(); pos;) {
        const CBasicGeo* g = tool.GetNextGeo(pos);
        const cv::Point2f start = moved(g->GetStartX(), g->GetStartY()), end = moved(g->GetEndX(), g->GetEndY());
        const cv::Point2f center = moved(g->GetCenterX(), g->GetCenterY());
        const int32_t direction = mirrored && g->GetGeoType() == CBasicGeo::geoArc ? 1 - g->GetDirection() : g->GetDirection();
        placed.push_back(std::make_unique<CBasicGeo>(g->GetGeoType(), start.x, start.y, end.x, end.y, center.x, center.y,
                                                     g->GetRadius(), angle(g->GetStartAngle()), angle(g->GetEndAngle()),
                                                     direction));
    }
    tool.DeleteAllGeo();
    for (auto& g : placed) tool.AddGeo(std::move(g));
}

}  // namespace nesting_reference
