/*
 * Holds the outline nesting done by CToolDatabase::BuildPolygons to a plain reference that tests
 * every outline against every other. Random and hand-made drawings go into a tool;
 * ExpectNestingAsAllPairs lets the tool build, then chains the same elements itself, runs
 * allPairs::CheckNesting on the closed outlines and compares levels, parents, order and warnings
 * as one text. The reference keeps its warnings in namespace-level variables, so CheckNesting must
 * run before Boxes reads them. Separate tests cover the search for outlines whose reaches meet and
 * the sort by level.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/CrtRandom.h"
#include "platform/core/MessageSink.h"
#include "records/GeoMath.h"
#include "records/NestingCandidates.h"
#include "records/OutlineChain.h"
#include "records/ToolDatabase.h"
#include "support/TestSupport.h"
#include "tests/records/ToolShapes.h"

namespace {

// The nesting analysis as it was before only outlines whose reaches meet were
// tested: every outline against every other in both roles, every point
// tested, the point test on every edge, and the sort that swaps neighbours
// and starts again at the head. It fixes the levels, the parents, the order
// and, pair by pair, the warnings.
namespace allPairs {

// Length by which the way over a point may exceed an edge while the point still counts as on it.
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

// Boxes reports in this order and tells kinds apart by pointer, so a warning must be raised with
// one of these very constants.
const char* const kWarnings[] = {kWarnPolygons, kWarnPolygonCircle, kWarnNodesInCircle, kWarnLineCircle, kWarnCircles};

// Each warning as it was raised, with the pair of outlines that raised it
// (the outlines as they were before the sort).
struct Raised {
    const char* text;
    const CMyPolygon* first;
    const CMyPolygon* second;
};
// Filled by Warn during CheckNesting, which clears it first, and read by Boxes. The outlines are
// only compared by address.
std::vector<Raised> raised;
// Must be set before a call to Encloses, as the checks below do not pass the pair on to Warn.
std::pair<const CMyPolygon*, const CMyPolygon*> lookingAt;

void Warn(const char* text) { raised.push_back({text, lookingAt.first, lookingAt.second}); }

float Distance(cv::Point2f a, cv::Point2f b) { return geo::Distance(a.x, a.y, b.x, b.y); }
cv::Point2f CenterOf(const CMyPolygon& outline) { return {outline.GetCenterX(), outline.GetCenterY()}; }

// The search for parents repeats checks already made for the levels; nodesInCircleOnly silences
// all its warnings but the one on nodes in a circle.
enum class Warnings { all, nodesInCircleOnly };

// Counts the edges crossed by a ray from the point towards larger x; an odd number means inside.
// No points give false.
bool PointInPolygon(float x, float y, const std::vector<cv::Point2f>& points) {
    const cv::Point2f t(x, y);
    int crossings = 0;
    for (size_t g = 0; g < points.size(); ++g) {
        const cv::Point2f& a = points[g];
        const cv::Point2f& b = points[(g + 1) % points.size()];
        // The point is on the edge if going from a to b by way of it is at most kGap longer. The
        // width of that band grows with the edge: beside the middle of an edge of length 1 it
        // reaches about 0.022, the square root of 0.001 * 1 / 2.
        if (std::fabs(Distance(a, b) - (Distance(b, t) + Distance(t, a))) <= kGap) return true;
        // The lower end is left out and the upper end counted, so a ray through a vertex at y = 1
        // between edges from 0 to 1 and from 1 to 2 counts only the first.
        if (y > std::min(a.y, b.y) && y <= std::max(a.y, b.y) && x <= std::max(a.x, b.x) && a.y != b.y) {
            const float xi = a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y);
            // x is no larger than the edge's largest x here, so a vertical edge needs no
            // comparison with xi.
            if (a.x == b.x || x <= xi) ++crossings;
        }
    }
    return crossings % 2 == 1;
}

bool PolygonEnclosesPolygon(const CMyPolygon& tester, const CMyPolygon& testee, Warnings warnings) {
    const auto inside = std::count_if(testee.m_vecPoints.begin(), testee.m_vecPoints.end(),
                                      [&](const cv::Point2f& p) { return PointInPolygon(p.x, p.y, tester.m_vecPoints); });
    // A testee without points gets here with 0 equal to 0 and counts as enclosed.
    if (inside == static_cast<std::ptrdiff_t>(testee.m_vecPoints.size())) return true;
    if (inside > 0 && warnings == Warnings::all) Warn(kWarnPolygons);
    return false;
}

bool CircleEnclosesPolygon(const CMyPolygon& tester, const CMyPolygon& testee, Warnings warnings) {
    const cv::Point2f center = CenterOf(tester);
    const auto inside = std::count_if(testee.m_vecPoints.begin(), testee.m_vecPoints.end(),
                                      [&](const cv::Point2f& p) { return Distance(center, p) <= tester.GetRadius(); });
    const auto outside = static_cast<std::ptrdiff_t>(testee.m_vecPoints.size()) - inside;
    if (outside == 0) return true;
    // Two points on either side are needed: a polygon that dips one corner into the circle is not
    // enclosed, but raises nothing.
    if (inside > 1 && outside > 1 && warnings == Warnings::all) Warn(kWarnPolygonCircle);
    return false;
}

// True needs three things: the circle's centre in the polygon, no edge that meets the circle, and
// no polygon point nearer to the centre than the radius.
bool PolygonEnclosesCircle(const CMyPolygon& tester, const CMyPolygon& testee, Warnings warnings) {
    const cv::Point2f center = CenterOf(testee);
    const float radius = testee.GetRadius();
    const std::vector<cv::Point2f>& points = tester.m_vecPoints;
    if (!PointInPolygon(center.x, center.y, points)) return false;
    const auto away =
        std::count_if(points.begin(), points.end(), [&](const cv::Point2f& p) { return Distance(center, p) >= radius; });
    const auto near = static_cast<std::ptrdiff_t>(points.size()) - away;
    // Does not look at warnings, so the search for parents raises this one too.
    if (near > 1 && away > 1) Warn(kWarnNodesInCircle);
    for (size_t g = 0; g < points.size(); ++g) {
        const cv::Point2f& a = points[g];
        const cv::Point2f& b = points[(g + 1) % points.size()];
        if (CToolDatabase::LineIntersectsCircle(a.x, a.y, b.x, b.y, center.x, center.y, radius)) {
            if (warnings == Warnings::all) Warn(kWarnLineCircle);
            return false;
        }
    }
    // A polygon with a point nearer than the radius does not enclose the circle, even if no edge
    // was found to meet it.
    return near == 0;
}

bool CircleEnclosesCircle(const CMyPolygon& tester, const CMyPolygon& testee, Warnings warnings) {
    const float outer = tester.GetRadius();
    const float inner = testee.GetRadius();
    // Equal radii go on, so two circles that coincide enclose each other and both get a level from
    // it.
    if (outer < inner) return false;
    const float d = Distance(CenterOf(tester), CenterOf(testee));
    // Cutting to thousandths lets the inner circle stick out by less than one of them: radii 3 and
    // 1 at distance 2.0005 give 3000 >= 3000, true; at 2.0025 they give 3000 >= 3002, false, and
    // the warning follows since 2 < 2.0025 <= 4.
    if (std::trunc(1000 * outer) >= std::trunc(1000 * (inner + d))) return true;
    if (outer - inner < d && d <= outer + inner && warnings == Warnings::all) Warn(kWarnCircles);
    return false;
}

bool Encloses(const CMyPolygon& tester, const CMyPolygon& testee, Warnings warnings) {
    if (testee.IsPolygon())
        return tester.IsPolygon() ? PolygonEnclosesPolygon(tester, testee, warnings)
                                  : CircleEnclosesPolygon(tester, testee, warnings);
    return tester.IsPolygon() ? PolygonEnclosesCircle(tester, testee, warnings)
                              : CircleEnclosesCircle(tester, testee, warnings);
}

// Swaps the contents of neighbours and starts again at the head after a swap: levels 2 1 0 become
// 1 2 0, 1 0 2, then 0 1 2. Since only a larger level moves back, equal levels keep their order.
// The objects stay where they are in the list, so a pointer taken before sees another outline's
// data afterwards.
void Sort(OwnedList<CMyPolygon>& list) {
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

// Gives each outline the number of others that enclose it as its level, sorts by level, then looks
// for a parent one level up.
void CheckNesting(OwnedList<CMyPolygon>& list) {
    raised.clear();
    std::vector<const CMyPolygon*> before;
    for (const auto& outline : list) outline->SetUnderTest(0);
    for (const auto& testee : list) {
        int32_t enclosing = 0;
        testee->SetNestingLevel(0);
        // The flag takes the outline out of its own testers; without it an outline could enclose
        // itself and add one to its level.
        testee->SetUnderTest(1);
        for (const auto& tester : list) {
            lookingAt = {tester.get(), testee.get()};
            if (tester->GetUnderTest() == 0 && Encloses(*tester, *testee, Warnings::all))
                testee->SetNestingLevel(++enclosing);
        }
        testee->SetUnderTest(0);
        before.push_back(testee.get());
    }
    // The sort moves the outlines' contents: which was where, for the warnings.
    std::vector<size_t> moved(before.size());
    for (size_t i = 0; i < moved.size(); ++i) moved[i] = i;
    // Works out where Sort will put the outlines: moved[k] is the old place of what ends up at k,
    // so levels 2 0 1 give 1 2 0. It must come before Sort, since the pointers in before show
    // other levels once the contents have moved, and it agrees with Sort because both keep equal
    // levels in order.
    std::stable_sort(moved.begin(), moved.end(), [&](size_t a, size_t b) {
        return before[a]->GetNestingLevel() < before[b]->GetNestingLevel();
    });
    Sort(list);
    size_t at = 0;
    for (const auto& outline : list) {
        outline->SetUnderTest(1);
        outline->SetParentIndex(-1);
        const int32_t parentLevel = outline->GetNestingLevel() - 1;
        int32_t index = 0;
        // Goes on after a match, so the last enclosing outline of the level above becomes the
        // parent. At level 0 the loop does not start and the parent stays -1.
        for (auto p = list.GetHeadPosition(); parentLevel >= 0 && p; ++index) {
            const CMyPolygon* candidate = list.GetNext(p);
            // Names the pair by the addresses it had before the sort, so that a pair that warned
            // in both passes is counted once.
            lookingAt = {before[moved[static_cast<size_t>(index)]], before[moved[at]]};
            if (candidate != outline.get() && candidate->GetNestingLevel() == parentLevel &&
                Encloses(*candidate, *outline, Warnings::nodesInCircleOnly))
                outline->SetParentIndex(index);
        }
        outline->SetUnderTest(0);
        ++at;
    }
}

// The boxes for the warnings raised: one for each kind, in the order of the
// table, with the number of pairs that raised it, in either role, when more than one did.
std::vector<std::string> Boxes() {
    std::vector<std::string> boxes;
    for (const char* kind : kWarnings) {
        std::vector<std::pair<const CMyPolygon*, const CMyPolygon*>> pairs;
        for (const Raised& r : raised)
            if (r.text == kind) pairs.emplace_back(std::min(r.first, r.second), std::max(r.first, r.second));
        std::sort(pairs.begin(), pairs.end());
        pairs.erase(std::unique(pairs.begin(), pairs.end()), pairs.end());
        if (pairs.empty()) continue;
        boxes.push_back(std::string(kind) + (pairs.size() > 1 ? "\n(" + std::to_string(pairs.size()) + " pairs)" : ""));
    }
    return boxes;
}

}  // namespace allPairs

// Each outline by its shape, level and parent, then the warnings.
std::string Describe(const OwnedList<CMyPolygon>& outlines, const std::vector<std::string>& messages) {
    // Text lets values that are no number compare as equal, which a comparison of floats would
    // not.
    std::string text;
    for (const auto& outline : outlines) {
        text += outline->IsPolygon() ? "polygon" : "circle";
        text += " " + std::to_string(outline->GetCenterX()) + " " + std::to_string(outline->GetCenterY()) + " " +
                std::to_string(outline->GetRadius()) + " points " + std::to_string(outline->m_vecPoints.size());
        if (!outline->m_vecPoints.empty())
            text += " first " + std::to_string(outline->m_vecPoints[0].x) + " " +
                    std::to_string(outline->m_vecPoints[0].y);
        text += " level " + std::to_string(outline->GetNestingLevel()) + " parent " +
                std::to_string(outline->GetParentIndex()) + "\n";
    }
    for (const std::string& m : messages) text += m + "\n";
    return text;
}

// The tool's outlines after BuildPolygons, and the same elements chained and
// nested by the checks of every pair.
void ExpectNestingAsAllPairs(CToolDatabase& tool) {
    std::string built;
    {
        // This recorder ends with its block, before the next one begins, so the tool's messages
        // stay apart from those of the reference.
        ScopedMessageRecorder recorder;
        tool.BuildPolygons();
        OwnedList<CMyPolygon> copies;
        for (const CMyPolygon* outline : Outlines(tool)) copies.AddTail(std::make_unique<CMyPolygon>(*outline));
        built = Describe(copies, recorder.Texts());
    }
    ScopedMessageRecorder recorder;
    // The elements are taken over value by value, so that the reference chains outlines of its own
    // from the same input.
    OwnedList<CBasicGeo> elements;
    for (const CBasicGeo* g : Elements(tool))
        elements.AddTail(std::make_unique<CBasicGeo>(g->GetGeoType(), g->GetStartX(), g->GetStartY(), g->GetEndX(),
                                                     g->GetEndY(), g->GetCenterX(), g->GetCenterY(), g->GetRadius(),
                                                     g->GetStartAngle(), g->GetEndAngle(), g->GetDirection()));
    OwnedList<CMyPolygon> chained;
    ChainOutlines(elements, chained);
    OwnedList<CMyPolygon> closed;
    for (const auto& outline : chained) {
        if (!outline->IsClosed()) continue;
        closed.AddTail(std::make_unique<CMyPolygon>(*outline));
    }
    for (const auto& outline : closed) outline->Rebuild();
    allPairs::CheckNesting(closed);
    std::vector<std::string> messages = recorder.Texts();
    // Warn only collects, so the reference's boxes do not reach the recorder and are added after
    // what chaining reported.
    for (const std::string& box : allPairs::Boxes()) messages.push_back(box);
    EXPECT_EQ(built, Describe(closed, messages));
}

// Takes one number from crt::rand, so the order of the calls decides what a seed draws. The list
// must not be empty: its size is the divisor.
float Pick(const std::vector<float>& values) {
    return values[static_cast<size_t>(crt::rand()) % values.size()];
}

void AddPolygonSides(CToolDatabase& tool, const std::vector<cv::Point2f>& points) {
    for (size_t k = 0; k < points.size(); ++k) {
        const cv::Point2f& a = points[k];
        const cv::Point2f& b = points[(k + 1) % points.size()];
        tool.AddGeo(Line(a.x, a.y, b.x, b.y));
    }
}

// Circles told apart by their radius (1, 2, ...) at the given levels, in this order.
std::unique_ptr<CToolDatabase> CirclesAtLevels(const std::vector<int>& levels) {
    auto tool = CustomTool();
    for (size_t i = 0; i < levels.size(); ++i) {
        auto circle = std::make_unique<CMyPolygon>(0.0f, 0.0f, static_cast<float>(i + 1), 0);
        circle->SetNestingLevel(levels[i]);
        tool->AddPolygon(std::move(circle));
    }
    return tool;
}

std::vector<std::pair<int, float>> LevelsAndRadii(const CToolDatabase& tool) {
    std::vector<std::pair<int, float>> order;
    for (const CMyPolygon* outline : Outlines(tool)) order.emplace_back(outline->GetNestingLevel(), outline->GetRadius());
    return order;
}

// Squares, circles, five-pointed stars and obrounds on a coarse lattice of
// `step`, so that they nest, touch, cross or lie apart.
std::unique_ptr<CToolDatabase> RandomTool(float step, int count, bool arcs) {
    auto tool = CustomTool();
    const auto at = [&] { return step * static_cast<float>(crt::rand() % 9 - 4); };
    const auto size = [&] { return step * Pick({0.5f, 1, 2, 3, 4, 6, 8.0001f, 10}); };
    for (int i = 0; i < count; ++i) {
        const float cx = at(), cy = at(), s = size();
        switch (crt::rand() % (arcs ? 4 : 3)) {
        case 0:
            AddSquareSides(*tool, cx, cy, s);
            break;
        case 1:
            tool->AddGeo(Circle(cx, cy, s / 2));
            break;
        case 2: {
            std::vector<cv::Point2f> star;
            for (int k = 0; k < 10; ++k) {
                // Ten points 36 degrees apart, tips at 0.5 s and notches at 0.2 s in turn.
                const double angle = geo::kPi * k / 5;
                const float r = (k % 2 == 0 ? 0.5f : 0.2f) * s;
                star.emplace_back(cx + r * static_cast<float>(std::cos(angle)), cy + r * static_cast<float>(std::sin(angle)));
            }
            AddPolygonSides(*tool, star);
            break;
        }
        default: {
            // Two sides of length 2h and two half circles of radius h make it s long and s / 2
            // high; each element starts where the one before ends.
            const float h = s / 4;
            tool->AddGeo(Line(cx - h, cy + h, cx + h, cy + h));
            tool->AddGeo(Arc(cx + h, cy, h, 90, 270, 0));
            tool->AddGeo(Line(cx + h, cy - h, cx - h, cy - h));
            tool->AddGeo(Arc(cx - h, cy, h, 270, 90, 0));
            break;
        }
        }
    }
    return tool;
}

// Round outlines of many points, circles of two half circles, and full
// circles, of a few radii, shifted from each other by small steps: they
// cross, touch, nest and lie on each other.
std::unique_ptr<CToolDatabase> RandomRoundTool(int count) {
    auto tool = CustomTool();
    // One step for the whole drawing; 0 puts all outlines on one centre, where radii 3 and 3.0004
    // nearly coincide.
    const float step = Pick({0.0f, 0.0003f, 0.03f, 0.5f, 4});
    for (int i = 0; i < count; ++i) {
        const float cx = step * static_cast<float>(crt::rand() % 11);
        const float cy = step * static_cast<float>(crt::rand() % 3);
        const float r = Pick({1, 3, 3.0004f, 5, 17});
        if (crt::rand() % 3 == 0) {
            tool->AddGeo(Circle(cx, cy, r));
        } else {
            AddRoundOutline(*tool, cx, cy, r);
        }
    }
    return tool;
}

// The kinds of drawing that cost the nesting check most, small: round
// outlines nested about one centre, outlines inside one large round
// outline, round outlines on a lattice, and round outlines one on another,
// with steps about the point test's tolerance and the reach of its edges'
// boxes, so that they nest, touch, cross and lie on each other.
std::unique_ptr<CToolDatabase> RandomCostlyTool(int kind) {
    auto tool = CustomTool();
    switch (kind) {
    case 0: {  // nested
        const float step = Pick({0.0003f, 0.0009f, 0.005f, 0.03f, 0.09f, 0.1f, 1});
        const float jitter = Pick({0.0f, 0.0004f, 0.02f});
        const int count = 5 + crt::rand() % 12;
        for (int i = 0; i < count; ++i) {
            const float cx = jitter * static_cast<float>(crt::rand() % 3 - 1);
            // Radii grow with i, so later outlines tend to lie around earlier ones: step 0.0009
            // over five outlines goes from 2 to 2.0036.
            const float r = 2 + step * static_cast<float>(i);
            if (crt::rand() % 4 == 0)
                tool->AddGeo(Circle(cx, 0, r));
            else if (crt::rand() % 6 == 0)
                AddSquareSides(*tool, cx, 0, 2 * r);
            else
                AddRoundOutline(*tool, cx, 0, r, static_cast<float>(crt::rand() % 8) * 20);
        }
        break;
    }
    case 1: {  // inside one large outline
        const float r = Pick({12, 20});
        AddRoundOutline(*tool, 0, 0, r);
        const int count = 6 + crt::rand() % 10;
        for (int i = 0; i < count; ++i) {
            // Share of the large radius at which the centre lies: 0 in the middle, 1 on the
            // outline, 1.1 outside it.
            const float along = Pick({0, 0.3f, 0.9f, 0.99f, 1, 1.01f, 1.1f});
            const float angle = static_cast<float>(crt::rand() % 360) * 0.0174533f;
            const float small = Pick({0.05f, 0.5f, 1, 3});
            const float x = along * r * std::cos(angle), y = along * r * std::sin(angle);
            if (crt::rand() % 2 == 0)
                tool->AddGeo(Circle(x, y, small));
            else
                AddRoundOutline(*tool, x, y, small);
        }
        break;
    }
    case 2: {  // a lattice
        // With radius 1, a pitch of 2 makes neighbours touch, 2.0005 parts them by less than kGap,
        // and the smaller ones overlap.
        const float pitch = Pick({0.011f, 0.09f, 0.5f, 2, 2.0005f});
        const int side = 2 + crt::rand() % 4;
        for (int i = 0; i < side * side; ++i)
            AddRoundOutline(*tool, pitch * static_cast<float>(i % side), pitch * static_cast<float>(i / side), 1);
        break;
    }
    default: {  // one on another
        const float shift = Pick({0.0f, 0.0002f, 0.00045f, 0.0006f, 0.002f});
        const int count = 3 + crt::rand() % 8;
        for (int i = 0; i < count; ++i) {
            // Radii and centres differ by at most two shifts, 0.004 at the largest, so the
            // outlines all but coincide.
            const float r = 3 + shift * static_cast<float>(crt::rand() % 3);
            const float cx = shift * static_cast<float>(crt::rand() % 3 - 1);
            if (crt::rand() % 5 == 0)
                tool->AddGeo(Circle(cx, 0, r));
            else
                AddRoundOutline(*tool, cx, 0, r, static_cast<float>(i) * 13);
        }
        break;
    }
    }
    return tool;
}

}  // namespace

TEST(NestingCandidates, FindsTheLaterOutlinesWhoseReachesMeet) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    crt::srand(7);
    OwnedList<CMyPolygon> outlines;
    for (int i = 0; i < 400; ++i) {
        const float scale = Pick({0.001f, 1, 30, 5000, 1e7f});
        const float x = scale * static_cast<float>(crt::rand() % 41 - 20);
        const float y = scale * static_cast<float>(crt::rand() % 41 - 20);
        const float r = scale * Pick({0.3f, 1, 4, 40});
        if (i % 3 == 0) {
            outlines.AddTail(std::make_unique<CMyPolygon>(x, y, r, 0));
        } else {
            auto square = std::make_unique<CMyPolygon>();
            square->m_vecPoints = {{x - r, y - r}, {x + r, y - r}, {x + r, y + r}, {x - r, y + r}};
            outlines.AddTail(std::move(square));
        }
    }
    // Outlines that reach everywhere: no points, a point that is no number,
    // a coordinate beyond what the checks compute safely.
    outlines.AddTail(std::make_unique<CMyPolygon>());
    outlines.AddTail(std::make_unique<CMyPolygon>(nan, 0.0f, 1.0f, 0));
    outlines.AddTail(std::make_unique<CMyPolygon>(1e16f, 0.0f, 1.0f, 0));

    std::vector<CMyPolygon*> list;
    for (const auto& outline : outlines) list.push_back(outline.get());
    NestingCandidates candidates(list);
    for (int i = 0; i < static_cast<int>(list.size()); ++i) {
        std::vector<int> meeting;
        for (int j = i + 1; j < static_cast<int>(list.size()); ++j)
            if (candidates.Reach(i).Meets(candidates.Reach(j))) meeting.push_back(j);
        ASSERT_EQ(candidates.Later(i), meeting) << "outline " << i;
    }
    // Circles of radius 1 three apart on a line meet none of the others; two
    // apart, they meet their neighbours.
    for (const float pitch : {3.0f, 2.0f}) {
        OwnedList<CMyPolygon> row;
        std::vector<CMyPolygon*> rowList;
        for (int i = 0; i < 1000; ++i) {
            row.AddTail(std::make_unique<CMyPolygon>(pitch * static_cast<float>(i), 0.0f, 1.0f, 0));
            rowList.push_back(row.GetCount() ? std::prev(row.end())->get() : nullptr);
        }
        NestingCandidates rowCandidates(rowList);
        // At pitch 2 the circles just touch, and that counts as meeting; 500 gives only 501, as
        // 499 is not a later one.
        EXPECT_EQ(rowCandidates.Later(0), pitch == 3 ? std::vector<int>{} : std::vector<int>{1});
        EXPECT_EQ(rowCandidates.Later(500), pitch == 3 ? std::vector<int>{} : std::vector<int>{501});
    }
}

TEST(NestingCandidates, BuildPolygonsNestsAsTheChecksOfEveryPairDid) {
    for (unsigned seed = 1; seed <= 60; ++seed) {
        crt::srand(seed);
        const float step = Pick({0.01f, 1, 25, 1000, 250000});
        SCOPED_TRACE("seed " + std::to_string(seed) + " step " + std::to_string(step));
        auto tool = RandomTool(step, 6 + static_cast<int>(seed % 10), step <= 25);
        ExpectNestingAsAllPairs(*tool);
    }
    for (unsigned seed = 1; seed <= 30; ++seed) {
        crt::srand(seed);
        SCOPED_TRACE("round outlines, seed " + std::to_string(seed));
        auto tool = RandomRoundTool(4 + static_cast<int>(seed % 12));
        ExpectNestingAsAllPairs(*tool);
    }
    for (unsigned seed = 1; seed <= 48; ++seed) {
        crt::srand(seed);
        SCOPED_TRACE("costly kind " + std::to_string(seed % 4) + ", seed " + std::to_string(seed));
        auto tool = RandomCostlyTool(static_cast<int>(seed % 4));
        ExpectNestingAsAllPairs(*tool);
    }
}

TEST(NestingCandidates, PointsNearALongEdgeCountAsOnItAsBefore) {
    // Within the edge tolerance of a side 1000 long lies a band about 0.7
    // wide outside the square: a small square half in it crosses the big one.
    auto tool = CustomTool();
    AddSquareSides(*tool, 0, 0, 1000);
    // The square runs from y = 500.3 to 500.8. With the side at 500 and the band ending at about
    // 500.7, its two lower corners count as inside and the upper two do not.
    AddSquareSides(*tool, 0, 500.55f, 0.5f);
    // The circle lies wholly beyond the lower side, from -500.1 to -500.3, but its centre is
    // within the band.
    tool->AddGeo(Circle(0, -500.2f, 0.1f));
    ExpectNestingAsAllPairs(*tool);
}

// Circles are nested in a sweep of their own: circles far out, of no or
// infinite or negative radius, or with a value that is no number, and
// circles whose radii and distances lie about a thousandth apart.
TEST(NestingCandidates, CirclesOfEveryValueNestAsBefore) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    auto tool = CustomTool();
    for (const float r : {1.0f, 1.0004f, 1.001f, 1.0015f, 2.001f, 0.0f, -1.0f, inf, nan})
        for (const float x : {0.0f, 0.0005f, 1.0f, 2.0f, 1e16f, -1e16f, inf, -inf, nan})
            tool->AddGeo(Circle(x, x == 2 ? 0.0005f : 0, r));
    // Floats near 8388.6 lie about 0.001 apart, so steps of 0.0005 are rounded to whole steps of
    // that size or vanish, while the radii grow by 0.0003.
    for (int i = 0; i < 30; ++i) tool->AddGeo(Circle(8388.607f + 0.0005f * static_cast<float>(i % 5), 0, 1 + 0.0003f * static_cast<float>(i)));
    ExpectNestingAsAllPairs(*tool);
}

TEST(NestingCandidates, OutlinesOfManyPointsNestAsBefore) {
    struct Case {
        const char* name;
        void (*build)(CToolDatabase&);
    };
    const Case cases[] = {
        {"circles made of arcs, nested, crossing and touching",
         [](CToolDatabase& t) {
             // The outlines of radius 12 and 30 are both crossed by the one added next, which
             // spans 9 to 31 on the x axis. The small circle further down sits between 29.95 and
             // 30, from 29.965 to 29.985.
             for (const float r : {30.0f, 29.95f, 12.0f}) AddRoundOutline(t, 0, 0, r);
             AddRoundOutline(t, 20, 0, 11);
             t.AddGeo(Circle(0, 0, 5));
             t.AddGeo(Circle(29.975f, 0, 0.01f));
             AddSquareSides(t, 0, 29.97f, 0.02f);
         }},
        {"a comb with squares in its teeth, in its gaps and across its edges",
         [](CToolDatabase& t) {
             std::vector<cv::Point2f> comb{{0, 0}, {100, 0}, {100, 10}};
             // Adds, from right to left, a tooth's edge down at x + 0.5, the floor of the gap at
             // height 1 and the edge up at x: gaps lie from x to x + 0.5, teeth from there to x +
             // 1.
             for (int i = 99; i >= 0; --i) {
                 const auto x = static_cast<float>(i);
                 comb.insert(comb.end(), {{x + 0.5f, 10}, {x + 0.5f, 1}, {x, 1}, {x, 10}});
             }
             AddPolygonSides(t, comb);
             for (int i = 0; i < 100; i += 7) {
                 const auto x = static_cast<float>(i);
                 AddSquareSides(t, x + 0.25f, 5, 0.2f);     // in a gap
                 AddSquareSides(t, x + 0.75f, 5, 0.2f);     // in a tooth
                 // Reaches 0.15 to both sides of the edge and climbs with x: at 98 its centre is
                 // at 9.9 and its top at 10.05, above the tooth.
                 AddSquareSides(t, x + 0.5f, 5 + x / 20, 0.3f);  // across an edge
                 t.AddGeo(Circle(x + 0.75f, 0.5f, 0.2f));
             }
         }},
        {"a star of 400 points with outlines inside, outside and across it",
         [](CToolDatabase& t) {
             std::vector<cv::Point2f> star;
             for (int k = 0; k < 400; ++k) {
                 const double angle = geo::kPi * k / 200;
                 const float r = k % 2 == 0 ? 50.0f : 45.0f;
                 star.emplace_back(r * static_cast<float>(std::cos(angle)), r * static_cast<float>(std::sin(angle)));
             }
             AddPolygonSides(t, star);
             // Places about the star's notches at 45 and tips at 50: 44.9 is just within the
             // notches, 47 between the two, 60 clear of both.
             for (const float x : {0.0f, 44.9f, 47.0f, 50.0f, 60.0f}) {
                 AddSquareSides(t, x, 0, 1);
                 t.AddGeo(Circle(0, x, 0.5f));
             }
         }},
        {"circles of two half circles one on another, each 0.0004 wider and beginning further round",
         [](CToolDatabase& t) {
             for (int i = 0; i < 14; ++i) {
                 const float from = 7.3f * static_cast<float>(i);
                 const float r = 3 + 0.0004f * static_cast<float>(i);
                 AddRoundOutline(t, 0, 0, r, from);
             }
         }},
        {"circles of two half circles one on another, each 0.00006 wider and turned further, about the tolerance",
         [](CToolDatabase& t) {
             for (int i = 0; i < 24; ++i) {
                 // Two half circles turned by 180 degrees begin at the same points, so only the
                 // remainder matters: 11.7 * 20 = 234 becomes 54.
                 const float from = std::fmod(11.7f * static_cast<float>(i), 180.0f);
                 // The last is 23 * 0.00006 = 0.00138 wider than the first, so the radii pass kGap
                 // on the way.
                 const float r = 8 + 0.00006f * static_cast<float>(i);
                 AddRoundOutline(t, 0, 0, r, from);
             }
         }},
        {"flat outlines of many points",
         [](CToolDatabase& t) {
             std::vector<cv::Point2f> flat;
             for (int k = 0; k <= 100; ++k) flat.emplace_back(static_cast<float>(k), 0.0f);
             // The way back runs at half places, 99.5 down to 1.5, over the same line, so the
             // outline has no area.
             for (int k = 99; k > 0; --k) flat.emplace_back(static_cast<float>(k) + 0.5f, 0.0f);
             AddPolygonSides(t, flat);
             AddSquareSides(t, 50, 0, 2);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto tool = CustomTool();
        c.build(*tool);
        ExpectNestingAsAllPairs(*tool);
    }
}

TEST(NestingCandidates, NestingSortKeepsTheOrderOfTheSwapsFromTheHead) {
    std::vector<std::vector<int>> table = {
        {}, {0}, {1, 0}, {2, 1, 0}, {0, 0, 0}, {3, 1, 2, 1, 0, 2, 0}, {-1, 2, -1, 0, 2}, {0, 5, 0, 5, 1},
    };
    std::vector<int> falling;
    // Whole division gives 20 once and 19 to 0 three times each, so equal levels occur within a
    // falling list.
    for (int level = 60; level >= 0; --level) falling.push_back(level / 3);
    table.push_back(falling);
    crt::srand(33);
    for (int run = 0; run < 10; ++run) {
        std::vector<int> levels;
        for (int i = 0; i < 40; ++i) levels.push_back(crt::rand() % 5);
        table.push_back(levels);
    }
    for (const std::vector<int>& levels : table) {
        SCOPED_TRACE(::testing::PrintToString(levels));
        auto sorted = CirclesAtLevels(levels);
        sorted->SortPolygonsByNestingLevel();
        auto reference = CirclesAtLevels(levels);
        OwnedList<CMyPolygon> swapped;
        // allPairs::Sort works on a list, not on a tool, so the outlines are copied out, sorted
        // and put back.
        for (const CMyPolygon* outline : Outlines(*reference)) swapped.AddTail(std::make_unique<CMyPolygon>(*outline));
        allPairs::Sort(swapped);
        reference->DeleteAllPolygons();
        for (const auto& outline : swapped) reference->AddPolygon(std::make_unique<CMyPolygon>(*outline));
        // The radius was given by place, so it shows whether equal levels kept their order.
        EXPECT_EQ(LevelsAndRadii(*sorted), LevelsAndRadii(*reference));
    }
}
