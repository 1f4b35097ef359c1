#include "OutlineNesting.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <numeric>


#include "GeoMath.h"


namespace {

using Warning = OutlineNesting::Warning;

cv::Point2f CenterOf(const CMyPolygon& outline) { return {outline.GetCenterX(), outline.GetCenterY()}; }

// What the passes over the pairs report: that a tester encloses a testee,
// and that a pair gave a warning (only the first pass asks for those).
class Report {
public:
    virtual ~Report() = default;
    virtual void Encloses(uint32_t tester, uint32_t testee) = 0;
    virtual bool WantsWarnings() const = 0;
    virtual void Warn(Warning kind, uint32_t tester, uint32_t testee) = 0;
    // Pairs of circles that cross, counted together.
    virtual void CirclesCross(uint64_t pairs) = 0;
};

// The first pass: levels and warnings. A pair counts once for a kind,
// whichever of its outlines was the tester.
class Levels : public Report {
public:
    explicit Levels(OutlineNesting& result) : m_result(result), m_enclosers(result.levels.size()) {}
    // The outlines that enclose each are kept while they are few enough,
    // so that the parents need no second pass.
    void Encloses(uint32_t tester, uint32_t testee) override {
        ++m_result.levels[testee];
        if (!m_kept) return;
        if (++m_count > kKept) {
            m_kept = false;
            std::vector<std::vector<uint32_t>>().swap(m_enclosers);
            return;
        }
        m_enclosers[testee].push_back(tester);
    }
    bool Kept() const { return m_kept; }
    void Replay(Report& report) const {
        for (uint32_t testee = 0; testee < m_enclosers.size(); ++testee)
            for (const uint32_t tester : m_enclosers[testee]) report.Encloses(tester, testee);
    }
    bool WantsWarnings() const override { return true; }
    // Two vertex outlines may cross in either role or in both: each
    // crossing is kept by its pair and the pairs are counted once, at the end.
    void Warn(Warning kind, uint32_t tester, uint32_t testee) override {
        if (kind == Warning::polygons) {
            m_crossing.push_back((uint64_t{std::min(tester, testee)} << 32) | std::max(tester, testee));
            return;
        }
        if (kind == Warning::nodesInCircle) m_result.nodesInCircles.emplace_back(tester, testee);
        ++m_result.pairs[kind];
    }
    void CirclesCross(uint64_t pairs) override { m_result.pairs[Warning::circles] += pairs; }
    void CountCrossingPairs() {
        std::sort(m_crossing.begin(), m_crossing.end());
        m_result.pairs[Warning::polygons] =
            static_cast<uint64_t>(std::unique(m_crossing.begin(), m_crossing.end()) - m_crossing.begin());
        std::vector<uint64_t>().swap(m_crossing);
    }

private:
    static constexpr uint64_t kKept = 4000000;

    OutlineNesting& m_result;
    std::vector<uint64_t> m_crossing;
    std::vector<std::vector<uint32_t>> m_enclosers;
    uint64_t m_count = 0;
    bool m_kept = true;
};

// The second pass: of the outlines one level up that enclose an outline, the
// last in the list sorted by level is its parent.
class Parents : public Report {
public:
    Parents(OutlineNesting& result, const std::vector<uint32_t>& sortedPlace)
        : m_result(result), m_sortedPlace(sortedPlace) {}
    void Encloses(uint32_t tester, uint32_t testee) override {
        if (m_result.levels[tester] != m_result.levels[testee] - 1) return;
        int32_t& parent = m_result.parents[testee];
        if (parent < 0 || m_sortedPlace[tester] > m_sortedPlace[static_cast<size_t>(parent)])
            parent = static_cast<int32_t>(tester);
    }
    bool WantsWarnings() const override { return false; }
    void Warn(Warning, uint32_t, uint32_t) override {}
    void CirclesCross(uint64_t) override {}

private:
    OutlineNesting& m_result;
    const std::vector<uint32_t>& m_sortedPlace;
};

// The drawing's outlines with what the passes look them up by.
class Nester {
public:
    Nester(const std::vector<const CMyPolygon*>& outlines, NestingWork& work) : m_outlines(outlines), m_work(work) {
        const size_t n = outlines.size();
        std::vector<const std::vector<cv::Point2f>*> points(n, nullptr);
        m_runs.resize(n);
        std::vector<BoxTree::Entry> circles;
        for (uint32_t i = 0; i < n; ++i) {
            const CMyPolygon& outline = *outlines[i];
            if (!outline.IsPolygon()) {
                m_circles.push_back(i);
                // Within the radius by the float distance: the disc, widened by its rounding.
                const cv::Point2f c = CenterOf(outline);
                const double r = std::fabs(static_cast<double>(outline.GetRadius()));
                const double margin = 1e-5 * (std::fabs(c.x) + std::fabs(c.y) + r) + 1e-9;
                const DrawingEdges::Box box = DrawingEdges::Holding(
                    {c.x - r - margin, c.y - r - margin, c.x + r + margin, c.y + r + margin});
                circles.push_back({box, i, 0});
                continue;
            }
            if (outline.m_vecPoints.empty()) {
                m_empty.push_back(i);
                continue;
            }
            m_polygons.push_back(i);
            points[i] = &outline.m_vecPoints;
            m_runs[i] = std::make_unique<OutlineRuns>(outline.m_vecPoints);
            work.Add(kBuildCost * outline.m_vecPoints.size());
        }
        m_edges = std::make_unique<DrawingEdges>(points);
        m_circleTree = BoxTree(std::move(circles));
        // Each vertex outline's reach: the box of its points and its edges' zones.
        std::vector<BoxTree::Entry> reaches;
        for (const uint32_t i : m_polygons) {
            OutlineBox box = PointBox(i);
            const double reach = m_edges->Reach(i);
            box = {box.minX - reach, box.minY - reach, box.maxX + reach, box.maxY + reach};
            reaches.push_back({DrawingEdges::Holding(box), i, 0});
        }
        m_polygonTree = BoxTree(std::move(reaches));
        m_state.resize(n);
        work.Add(kBuildCost * m_edges->Count());
    }

    void Run(Report& report) {
        for (const uint32_t q : m_polygons) WalkPolygon(q, report);
        for (const uint32_t c : m_circles) CircleInPolygons(c, report);
        for (const uint32_t q : m_polygons) PolygonInCircles(q, report);
        CirclesInCircles(report);
        // An outline of no point has no point outside anything.
        for (const uint32_t e : m_empty)
            for (uint32_t tester = 0; tester < m_outlines.size(); ++tester)
                if (tester != e) report.Encloses(tester, e);
        m_work.Add(m_empty.size() * m_outlines.size());
    }

private:
    // The work of steps dearer than a box compared: the test of a point on an
    // edge (three square roots), an edge's change of the crossings (two
    // crossing tests), making the trees (per point and per edge); and how
    // many pairs of circles a unit pays for.
    static constexpr uint64_t kOnEdgeCost = 4, kCrossCost = 3, kBuildCost = 8, kCirclePairsPerUnit = 8;
    // A pair of vertex outlines that cross is kept until the end of the
    // pass (eight bytes): its cost holds the memory within bounds too.
    static constexpr uint64_t kCrossingCost = 8;

    // Above this many zones meeting a run's box, its edges are looked up one by one.
    static constexpr size_t kCrowded = 16 * OutlineRuns::kRun;

    static DrawingEdges::Box EdgeBox(cv::Point2f u, cv::Point2f v) {
        return {std::min(u.x, v.x), std::min(u.y, v.y), std::max(u.x, v.x), std::max(u.y, v.y)};
    }

    // Per vertex outline as a tester, what the walk of the current testee has found.
    struct State {
        uint32_t stretchStart = 0;  // the first point since the crossings last changed
        uint32_t zonePoints = 0;    // the points since then that lie in a zone of the tester
        uint32_t zonePoint = std::numeric_limits<uint32_t>::max();  // the last of them
        bool odd = false;           // the crossings of the ray from the current point
        bool onEdge = false;        // the current point lies on an edge
        bool flip = false;          // the crossings change along the current edge
        bool flipListed = false;
        bool inside = false, outside = false;  // points seen inside, outside
        bool done = false;                     // both seen: nothing more to find
        bool touched = false;
    };

    State& Touch(uint32_t tester) {
        State& s = m_state[tester];
        if (!s.touched) {
            s.touched = true;
            m_touched.push_back(tester);
        }
        return s;
    }

    // The points of the current stretch before `end` that lie in no zone of
    // the tester are inside exactly when the crossings are odd.
    void EndStretch(State& s, uint32_t end) {
        if (end - s.stretchStart > s.zonePoints) Seen(s, s.odd);
    }

    // A point of the testee inside the tester, or outside it. Once both are
    // seen, the tester neither encloses the testee nor can: its edges are
    // passed over, and the walk ends when every tester near is so.
    void Seen(State& s, bool inside) {
        (inside ? s.inside : s.outside) = true;
        if (s.inside && s.outside && !s.done) {
            s.done = true;
            ++m_done;
        }
    }

    // The crossings of the ray from t, per vertex outline other than `self`.
    void CountCrossings(cv::Point2f t, uint32_t self) {
        m_edges->ZonesOnRay(t, m_found, m_work);
        m_work.Add(m_found.size());
        for (const uint32_t e : m_found) {
            const uint32_t tester = m_edges->OutlineOf(e);
            if (tester == self) continue;
            if (point_test::Crosses(t, m_edges->Start(e), m_edges->End(e))) {
                State& s = Touch(tester);
                s.odd = !s.odd;
            }
        }
    }

    // The box of a vertex outline's points.
    OutlineBox PointBox(uint32_t outline) const {
        const OutlineRuns& runs = *m_runs[outline];
        OutlineBox box = runs.LeafBox(0);
        for (size_t leaf = 1; leaf < runs.Leaves(); ++leaf) {
            const OutlineBox& run = runs.LeafBox(leaf);
            box = {std::min(box.minX, run.minX), std::min(box.minY, run.minY), std::max(box.maxX, run.maxX),
                   std::max(box.maxY, run.maxY)};
        }
        return box;
    }

    // A vertex outline as testee of all the others at once. One whose points
    // lie beyond the reach of every other is inside none and crosses none.
    void WalkPolygon(uint32_t testee, Report& report) {
        uint32_t near = 0;
        m_work.Add(m_polygonTree.Search(DrawingEdges::Holding(PointBox(testee)),
                                        [&](uint32_t other) { near += other != testee; }));
        if (near == 0) return;
        m_done = 0;
        const std::vector<cv::Point2f>& points = m_outlines[testee]->m_vecPoints;
        const OutlineRuns& runs = *m_runs[testee];
        const auto m = static_cast<uint32_t>(points.size());
        CountCrossings(points[0], testee);
        // A run's edges are looked up together; where many zones meet its
        // box, each edge on its own (with its first point), and the last point.
        for (size_t leaf = 0; leaf < runs.Leaves() && m_done < near; ++leaf) {
            m_edges->ZonesMeeting(DrawingEdges::Holding(runs.LeafBox(leaf)), m_zones, m_work);
            const bool crowded = m_zones.size() > kCrowded;
            for (auto i = static_cast<uint32_t>(runs.RunBegin(leaf)); i < runs.RunEnd(leaf) && m_done < near; ++i) {
                const cv::Point2f t = points[i];
                const cv::Point2f next = points[i + 1 < m ? i + 1 : i];
                // A point where the last one lay is where that one is, and
                // an edge of no length changes no crossings.
                const bool repeated = i > 0 && t == points[i - 1];
                const bool edge = i + 1 < m && next != t;
                if (crowded && (edge || !repeated)) m_edges->ZonesMeeting(EdgeBox(t, next), m_zones, m_work);
                if (repeated) {
                    for (const uint32_t tester : m_lastInZones) {
                        State& s = m_state[tester];
                        s.zonePoint = i;
                        ++s.zonePoints;
                    }
                    m_work.Add(1 + m_lastInZones.size());
                } else {
                    TestOnEdges(t, i, testee);
                }
                if (edge) CrossEdge(t, next, i, testee);
            }
        }
        m_lastInZones.clear();
        for (const uint32_t tester : m_touched) {
            State& s = m_state[tester];
            EndStretch(s, m);
            if (s.inside) {
                if (!s.outside) {
                    report.Encloses(tester, testee);
                } else if (report.WantsWarnings()) {
                    m_work.Add(kCrossingCost);
                    report.Warn(Warning::polygons, tester, testee);
                }
            }
            s = State{};
        }
        m_touched.clear();
    }

    // Point i of the walk against the testers in whose zones it lies.
    void TestOnEdges(cv::Point2f t, uint32_t i, uint32_t testee) {
        m_work.Add(m_zones.size());
        for (const uint32_t e : m_zones) {
            const uint32_t tester = m_edges->OutlineOf(e);
            if (tester == testee || m_state[tester].done || !m_edges->Zone(e).Holds(t.x, t.y)) continue;
            State& s = Touch(tester);
            if (s.zonePoint != i) {
                s.zonePoint = i;
                ++s.zonePoints;
                s.onEdge = false;
                m_listed.push_back(tester);
            }
            if (!s.odd && !s.onEdge) {
                m_work.Add(kOnEdgeCost);
                s.onEdge = point_test::OnEdge(t, m_edges->Start(e), m_edges->End(e));
            }
        }
        for (const uint32_t tester : m_listed) {
            State& s = m_state[tester];
            Seen(s, s.odd || s.onEdge);
        }
        m_lastInZones.swap(m_listed);
        m_listed.clear();
    }

    // The walk's edge from point i (u) to the next (v): the crossings of a
    // tester change by those of its edges whose band meets the edge's box
    // (the local ones) that count for one end and not for the other. An edge
    // clear of that box counts for neither when it lies above, below or to
    // the left of it, and when it lies to the right, for each end whose
    // height its own takes in: the changes of those cancel at each vertex
    // between two of them, and leave one at a vertex between one of them and
    // a local edge whose height lies from the lower end up to the higher,
    // the higher left out.
    void CrossEdge(cv::Point2f u, cv::Point2f v, uint32_t i, uint32_t testee) {
        const DrawingEdges::Box box = EdgeBox(u, v);
        const float low = box.minY, high = box.maxY;
        const auto vertexBeside = [&](cv::Point2f vertex, uint32_t other) {
            return low <= vertex.y && vertex.y < high && m_edges->Band(other).minX > box.maxX;
        };
        m_work.Add(m_zones.size());
        for (const uint32_t e : m_zones) {
            const uint32_t tester = m_edges->OutlineOf(e);
            if (tester == testee || m_state[tester].done || !m_edges->Band(e).Meets(box)) continue;
            m_work.Add(kCrossCost);
            const cv::Point2f a = m_edges->Start(e), b = m_edges->End(e);
            bool flip = point_test::Crosses(u, a, b) != point_test::Crosses(v, a, b);
            if (vertexBeside(a, m_edges->Previous(e))) flip = !flip;
            if (vertexBeside(b, m_edges->Next(e))) flip = !flip;
            if (!flip) continue;
            State& s = Touch(tester);
            s.flip = !s.flip;
            if (!s.flipListed) {
                s.flipListed = true;
                m_listed.push_back(tester);
            }
        }
        for (const uint32_t tester : m_listed) {
            State& s = m_state[tester];
            s.flipListed = false;
            if (!s.flip) continue;
            s.flip = false;
            EndStretch(s, i + 1);
            s.odd = !s.odd;
            s.stretchStart = i + 1;
            s.zonePoints = 0;
        }
        m_listed.clear();
    }

    // A circle as testee: the vertex outlines whose point test finds its
    // centre inside, then its nodes and its edges.
    void CircleInPolygons(uint32_t testee, Report& report) {
        const CMyPolygon& circle = *m_outlines[testee];
        const cv::Point2f center = CenterOf(circle);
        const float radius = circle.GetRadius();
        CountCrossings(center, testee);
        m_edges->ZonesHolding(center, m_zones, m_work);
        for (const uint32_t e : m_zones) {
            const uint32_t tester = m_edges->OutlineOf(e);
            State& s = Touch(tester);
            if (!s.odd && !s.onEdge) {
                m_work.Add(kOnEdgeCost);
                s.onEdge = point_test::OnEdge(center, m_edges->Start(e), m_edges->End(e));
            }
        }
        for (const uint32_t tester : m_touched) {
            State& s = m_state[tester];
            const bool inside = s.odd || s.onEdge;
            s = State{};
            if (!inside) continue;
            const OutlineRuns& runs = *m_runs[tester];
            const OutlineRuns::Counts counts = runs.CountWithin(center, radius, true, 2, m_work);
            if (counts.within > 1 && counts.beyond > 1 && report.WantsWarnings())
                report.Warn(Warning::nodesInCircle, tester, testee);
            if (runs.SomeEdgeMeets(center, radius, m_work)) {
                if (report.WantsWarnings()) report.Warn(Warning::lineCircle, tester, testee);
                continue;
            }
            if (counts.within == 0) report.Encloses(tester, testee);
        }
        m_touched.clear();
    }

    // A vertex outline as testee of the circles whose disc meets its points' box.
    void PolygonInCircles(uint32_t testee, Report& report) {
        const OutlineRuns& runs = *m_runs[testee];
        m_found.clear();
        m_work.Add(m_circleTree.Search(DrawingEdges::Holding(PointBox(testee)), [this](uint32_t c) { m_found.push_back(c); }));
        std::sort(m_found.begin(), m_found.end());
        for (const uint32_t tester : m_found) {
            const CMyPolygon& circle = *m_outlines[tester];
            const OutlineRuns::Counts counts = runs.CountWithin(CenterOf(circle), circle.GetRadius(), false, 2, m_work);
            if (counts.beyond == 0)
                report.Encloses(tester, testee);
            else if (counts.within > 1 && counts.beyond > 1 && report.WantsWarnings())
                report.Warn(Warning::polygonCircle, tester, testee);
        }
    }

    // A circle encloses another when its radius is no smaller and, in whole
    // thousandths truncated, at least the other's radius and the distance of
    // their centres; the truncated values stay floats, since a circle read
    // from a file can lie beyond what an int holds. A larger circle that does
    // not enclose a smaller one within the sum of the radii crosses it.
    // Every pair is looked at in a sweep along x over the spans that their
    // centres and radii give: circles whose spans do not overlap lie too far
    // apart to enclose, touch or cross.
    void CirclesInCircles(Report& report) {
        struct Span {
            double low, high;
            uint32_t at;
        };
        std::vector<Span> spans;
        for (const uint32_t i : m_circles) {
            const CMyPolygon& c = *m_outlines[i];
            const double x = c.GetCenterX(), r = std::fabs(static_cast<double>(c.GetRadius()));
            const double margin = 0.01 + 1e-5 * (std::fabs(x) + std::fabs(static_cast<double>(c.GetCenterY())) + r);
            spans.push_back({x - r - margin, x + r + margin, i});
        }
        std::stable_sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.low < b.low; });
        const size_t n = spans.size();
        std::vector<float> xs(n), ys(n), radii(n), limits(n);
        for (size_t k = 0; k < n; ++k) {
            const CMyPolygon& c = *m_outlines[spans[k].at];
            xs[k] = c.GetCenterX();
            ys[k] = c.GetCenterY();
            radii[k] = c.GetRadius();
            limits[k] = EnclosingLimit(radii[k]);
        }
        uint64_t crossing = 0;
        for (size_t a = 0; a < n; ++a) {
            size_t end = a + 1;
            while (end < n && spans[end].low <= spans[a].high) ++end;
            m_work.Add(1 + (end - a) / kCirclePairsPerUnit);
            const float xa = xs[a], ya = ys[a], ra = radii[a], limitA = limits[a];
            for (size_t b = a + 1; b < end; ++b) {
                const float rb = radii[b];
                const float d = geo::Distance(xa, ya, xs[b], ys[b]);
                const bool aInB = rb >= ra && 1000 * (ra + d) <= limits[b];
                const bool bInA = ra >= rb && 1000 * (rb + d) <= limitA;
                if (aInB) report.Encloses(spans[b].at, spans[a].at);
                if (bInA) report.Encloses(spans[a].at, spans[b].at);
                crossing += (rb >= ra && !aInB && rb - ra < d && d <= rb + ra) ||
                            (ra >= rb && !bInA && ra - rb < d && d <= ra + rb);
            }
        }
        report.CirclesCross(crossing);
    }

    // The largest float b with trunc(b) <= trunc(1000 * radius): a circle of
    // the radius encloses one of radius r at distance d when 1000 * (r + d)
    // is at most this, the whole thousandths compared without a truncation per pair.
    static float EnclosingLimit(float radius) {
        const float whole = std::trunc(1000 * radius);
        if (!std::isfinite(whole) || whole < 0 || whole >= 8388608.0f) return whole;
        return std::nextafter(whole + 1, -std::numeric_limits<float>::infinity());
    }

    const std::vector<const CMyPolygon*>& m_outlines;
    NestingWork& m_work;
    std::vector<uint32_t> m_polygons, m_circles, m_empty;
    std::vector<std::unique_ptr<OutlineRuns>> m_runs;
    std::unique_ptr<DrawingEdges> m_edges;
    BoxTree m_circleTree, m_polygonTree;
    std::vector<State> m_state;
    std::vector<uint32_t> m_touched, m_listed, m_lastInZones, m_found, m_zones;
    uint32_t m_done = 0;  // testers of the walk that are done
};

}  // namespace

OutlineNesting NestOutlines(const std::vector<const CMyPolygon*>& outlines, NestingWork& work) {
    OutlineNesting result;
    const size_t n = outlines.size();
    result.levels.assign(n, 0);
    result.parents.assign(n, -1);
    Nester nester(outlines, work);
    Levels levels(result);
    nester.Run(levels);
    levels.CountCrossingPairs();
    // The place of each outline once the list is sorted by level, a stable sort.
    std::vector<uint32_t> order(n);
    std::iota(order.begin(), order.end(), 0u);
    std::stable_sort(order.begin(), order.end(),
                     [&](uint32_t a, uint32_t b) { return result.levels[a] < result.levels[b]; });
    std::vector<uint32_t> sortedPlace(n);
    for (uint32_t k = 0; k < n; ++k) sortedPlace[order[k]] = k;
    Parents parents(result, sortedPlace);
    if (levels.Kept())
        levels.Replay(parents);
    else
        nester.Run(parents);
    return result;
}

OutlineNesting ParentsAtLevels(const std::vector<const CMyPolygon*>& outlines, NestingWork& work) {
    OutlineNesting result;
    const size_t n = outlines.size();
    result.levels.resize(n);
    for (size_t i = 0; i < n; ++i) result.levels[i] = outlines[i]->GetNestingLevel();
    result.parents.assign(n, -1);
    Nester nester(outlines, work);
    std::vector<uint32_t> place(n);
    std::iota(place.begin(), place.end(), 0u);
    Levels warnings(result);
    const std::vector<int32_t> levels = result.levels;
    nester.Run(warnings);
    warnings.CountCrossingPairs();
    result.levels = levels;
    Parents parents(result, place);
    if (warnings.Kept())
        warnings.Replay(parents);
    else
        nester.Run(parents);
    return result;
}
