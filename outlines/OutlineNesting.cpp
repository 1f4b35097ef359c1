#include "OutlineNesting.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <numeric>


#include "GeoMath.h"
#include "LargeBlocks.h"


namespace {

using Warning = OutlineNesting::Warning;

cv::Point2f CenterOf(const CMyPolygon& outline) { return {outline.GetCenterX(), outline.GetCenterY()}; }

// Whether the closed outline of the points winds once about the middle of
// its area, every edge of a length turning about it the same way (by more
// than the rounding of the turn): then its edges lie in sectors about the
// middle that do not overlap, and no two meet but at a shared point. The
// middle is worked out from the first point, so that a drawing far from
// its origin keeps its precision.
bool WindsOnceAboutItsMiddle(const std::vector<cv::Point2f>& points) {
    const size_t n = points.size();
    const double ox = points[0].x, oy = points[0].y;
    double twiceArea = 0, mx = 0, my = 0;
    for (size_t i = 0; i < n; ++i) {
        const double ax = points[i].x - ox, ay = points[i].y - oy;
        const double bx = points[i + 1 < n ? i + 1 : 0].x - ox, by = points[i + 1 < n ? i + 1 : 0].y - oy;
        const double cross = ax * by - bx * ay;
        twiceArea += cross;
        mx += (ax + bx) * cross;
        my += (ay + by) * cross;
    }
    if (!(twiceArea != 0) || !std::isfinite(mx) || !std::isfinite(my)) return false;
    mx = mx / (3 * twiceArea);
    my = my / (3 * twiceArea);
    const double sense = twiceArea > 0 ? 1 : -1;
    size_t rounds = 0;
    for (size_t i = 0; i < n; ++i) {
        const cv::Point2f a = points[i], b = points[i + 1 < n ? i + 1 : 0];
        if (a == b) continue;
        const double ax = a.x - ox - mx, ay = a.y - oy - my, bx = b.x - ox - mx, by = b.y - oy - my;
        const double turn = sense * (ax * by - bx * ay);
        if (!(turn > 1e-9 * (std::fabs(ax) + std::fabs(ay)) * (std::fabs(bx) + std::fabs(by)))) return false;
        // Where the edge passes the ray from the middle along x, the way it turns.
        rounds += sense > 0 ? (ay < 0 && by >= 0) : (ay >= 0 && by < 0);
    }
    return rounds == 1;
}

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
    explicit Levels(OutlineNesting& result) : m_result(result) {}
    // The pairs that enclose are kept while they are few enough, so that
    // the parents need no second pass.
    void Encloses(uint32_t tester, uint32_t testee) override {
        ++m_result.levels[testee];
        if (!m_kept) return;
        if (m_enclosures.size() == kKept) {
            m_kept = false;
            decltype(m_enclosures)().swap(m_enclosures);
            return;
        }
        m_enclosures.emplace_back(tester, testee);
    }
    bool Kept() const { return m_kept; }
    void Replay(Report& report) const {
        for (const auto& [tester, testee] : m_enclosures) report.Encloses(tester, testee);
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
    // The pairs of vertex outlines that crossed in either role, each once, in order.
    LargeVector<uint64_t> CrossingPairs() {
        std::sort(m_crossing.begin(), m_crossing.end());
        m_crossing.erase(std::unique(m_crossing.begin(), m_crossing.end()), m_crossing.end());
        return std::move(m_crossing);
    }

private:
    static constexpr uint64_t kKept = 4000000;

    OutlineNesting& m_result;
    LargeVector<uint64_t> m_crossing;
    LargeVector<std::pair<uint32_t, uint32_t>> m_enclosures;  // (tester, testee)
    bool m_kept = true;
};

// The second pass: of the outlines one level up that enclose an outline, the
// last in the list sorted by level is its parent. It also counts the pairs
// of vertex outlines that cross: of those the first pass found crossing
// (edges that cross, or points inside and outside each other), the ones of
// which neither encloses the other (an outline touching another from inside
// has points of the other on its edges, which count as inside, but crosses
// nothing).
class Parents : public Report {
public:
    Parents(OutlineNesting& result, const std::vector<uint32_t>& sortedPlace, LargeVector<uint64_t> crossing)
        : m_result(result), m_sortedPlace(sortedPlace), m_crossing(std::move(crossing)), m_enclosing(m_crossing.size(), 0) {}
    void Encloses(uint32_t tester, uint32_t testee) override {
        if (!m_crossing.empty()) {
            const uint64_t key = (uint64_t{std::min(tester, testee)} << 32) | std::max(tester, testee);
            const auto it = std::lower_bound(m_crossing.begin(), m_crossing.end(), key);
            if (it != m_crossing.end() && *it == key) m_enclosing[static_cast<size_t>(it - m_crossing.begin())] = 1;
        }
        if (m_result.levels[tester] != m_result.levels[testee] - 1) return;
        int32_t& parent = m_result.parents[testee];
        if (parent < 0 || m_sortedPlace[tester] > m_sortedPlace[static_cast<size_t>(parent)])
            parent = static_cast<int32_t>(tester);
    }
    bool WantsWarnings() const override { return false; }
    void Warn(Warning, uint32_t, uint32_t) override {}
    void CirclesCross(uint64_t) override {}
    void CountCrossingPairs() {
        m_result.pairs[Warning::polygons] =
            m_crossing.size() - static_cast<uint64_t>(std::count(m_enclosing.begin(), m_enclosing.end(), 1));
    }

private:
    OutlineNesting& m_result;
    const std::vector<uint32_t>& m_sortedPlace;
    LargeVector<uint64_t> m_crossing;
    LargeVector<uint8_t> m_enclosing;  // per pair of m_crossing
};

// The drawing's outlines with what the passes look them up by.
class Nester {
public:
    Nester(const std::vector<const CMyPolygon*>& outlines, const OutlinePoints& pointsOf, NestingWork& work)
        : m_outlines(outlines), m_work(work) {
        const size_t n = outlines.size();
        m_points.assign(n, nullptr);
        m_runs.resize(n);
        m_boxes.resize(n);
        m_reaches.resize(n);
        BoxTree::Entries circles, reaches;
        work.Add(NestingStep::outline, n);
        for (uint32_t i = 0; i < n; ++i) {
            const CMyPolygon& outline = *outlines[i];
            if (!outline.IsPolygon()) {
                m_circles.push_back(i);
                // Within the radius and the point test's tolerance by the
                // float distance: the disc so widened, and by its rounding.
                const cv::Point2f c = CenterOf(outline);
                const double r = std::fabs(static_cast<double>(outline.GetRadius())) + point_test::kOnEdgeGap;
                const double margin = 1e-5 * (std::fabs(c.x) + std::fabs(c.y) + r) + 1e-9;
                const DrawingEdges::Box box = DrawingEdges::Holding(
                    {c.x - r - margin, c.y - r - margin, c.x + r + margin, c.y + r + margin});
                circles.push_back({box, i, 0});
                continue;
            }
            const std::vector<cv::Point2f>& points =
                i < pointsOf.size() && pointsOf[i] ? *pointsOf[i] : outline.m_vecPoints;
            if (points.empty()) {
                m_empty.push_back(i);
                continue;
            }
            m_polygons.push_back(i);
            m_points[i] = &points;
            // Each vertex outline's reach: the box of its points and its edges' zones.
            OutlineBox& box = m_boxes[i];
            box = {points[0].x, points[0].y, points[0].x, points[0].y};
            for (const cv::Point2f& p : points)
                box = {std::min<double>(box.minX, p.x), std::min<double>(box.minY, p.y),
                       std::max<double>(box.maxX, p.x), std::max<double>(box.maxY, p.y)};
            const double reach = DrawingEdges::Reach(points);
            m_reaches[i] = DrawingEdges::Holding({box.minX - reach, box.minY - reach, box.maxX + reach, box.maxY + reach});
            reaches.push_back({m_reaches[i], i, 0});
            work.Add(NestingStep::buildPoint, points.size());
        }
        m_circleTree = BoxTree(std::move(circles));
        m_polygonTree = BoxTree(std::move(reaches));
        m_state.resize(n);
    }

    void Run(Report& report) {
        // An outline whose edges cross each other warns as two crossing do.
        if (report.WantsWarnings())
            for (const uint32_t q : m_polygons)
                if (CrossesItself(q)) {
                    m_work.Add(NestingStep::crossingPair, 1);
                    report.Warn(Warning::polygons, q, q);
                }
        for (const uint32_t q : m_polygons) WalkPolygon(q, report);
        m_linesAcross.clear();
        for (const uint32_t c : m_circles) CircleInPolygons(c, report);
        std::sort(m_linesAcross.begin(), m_linesAcross.end());
        for (const uint32_t q : m_polygons) PolygonInCircles(q, report);
        CirclesInCircles(report);
        // An outline of no point has no point outside anything.
        for (const uint32_t e : m_empty)
            for (uint32_t tester = 0; tester < m_outlines.size(); ++tester)
                if (tester != e) Enclose(report, tester, e);
    }

private:
    // Above this many outlines near a point, the crossings of its ray are
    // counted from the index of all edges.
    static constexpr size_t kFewNear = 32;

    // Up to this many points, an outline's edges are tried against each
    // other for crossings pair by pair: its runs would cost more.
    static constexpr size_t kFewPoints = 16;

    // Up to this many zones meeting a run's box are picked for each of its
    // edges from those, whatever their look-up took.
    static constexpr size_t kCrowded = 16 * OutlineRuns::kRun;

    static DrawingEdges::Box EdgeBox(cv::Point2f u, cv::Point2f v) {
        return {std::min(u.x, v.x), std::min(u.y, v.y), std::max(u.x, v.x), std::max(u.y, v.y)};
    }

    // An edge of a tester near the walk: the tester, the edge's place on it
    // and its zone.
    struct Zone {
        uint32_t tester, g;
        DrawingEdges::Box zone;
    };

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
        bool crossed = false;                  // an edge of the testee crosses one of the tester
        bool strict = false;                   // a point inside, on no edge
        bool firstOdd = false;                 // the crossings of the ray from the first point
        bool done = false;                     // a crossing, or a point inside and one outside: nothing more to find
        bool touched = false;
        // The last two edges of the tester kept as touching the testee (Touches).
        std::array<uint32_t, 2> touching{std::numeric_limits<uint32_t>::max(), std::numeric_limits<uint32_t>::max()};
        // Edges of the tester met while the walk was not inside it, not looked at for touching.
        bool unlooked = false;
        bool near = false;  // near the current testee
        // One of m_near in the current walk: only those count in m_done (the
        // index of all edges also gives edges of outlines not near, which
        // the walk may find crossed).
        bool walked = false;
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
        if (end - s.stretchStart <= s.zonePoints) return;
        s.strict = s.strict || s.odd;
        Seen(s, s.odd);
    }

    // A point of the testee inside the tester, or outside it, or an edge of
    // one crossing an edge of the other. Once a crossing is seen, or a point
    // inside with a point outside, the two cross and the tester neither
    // encloses the testee nor can: its edges are passed over, and the walk
    // ends when every tester near is so.
    void Seen(State& s, bool inside) {
        (inside ? s.inside : s.outside) = true;
        Settle(s);
    }
    void Crossed(State& s) {
        s.crossed = true;
        Settle(s);
    }
    void Settle(State& s) {
        if ((s.crossed || (s.inside && s.outside)) && !s.done) {
            s.done = true;
            if (s.walked) ++m_done;
        }
    }

    // The vertex outlines other than `self` whose reach holds a point of
    // `self` (its points' box, or the circle's centre, when `self` is that
    // box): only they can enclose it or come near it. A reach that meets the
    // box without holding it is looked for points in. Two outlines of which
    // neither holds a point in the other's reach may still cross (two bars
    // laid across each other): the walk of the earlier looks for that.
    void FindNear(const DrawingEdges::Box& box, uint32_t self) {
        m_near.clear();
        m_work.Add(NestingStep::treeBox, m_polygonTree.Search(box, [&](uint32_t other) {
            if (other != self) m_near.push_back(other);
        }));
        m_work.Add(NestingStep::candidate, m_near.size());
        if (!m_points[self]) return;
        // Whether a point of outline `a`, whose points lie in `within`, lies
        // in the reach of outline `b`.
        const auto pointInReach = [&](uint32_t a, const auto& within, uint32_t b) {
            const DrawingEdges::Box& reach = m_reaches[b];
            if (reach.minX <= within.minX && within.maxX <= reach.maxX && reach.minY <= within.minY &&
                within.maxY <= reach.maxY)
                return true;
            return Runs(a).SomePointIn({reach.minX, reach.minY, reach.maxX, reach.maxY}, m_work);
        };
        const auto apart = [&](uint32_t tester) {
            if (pointInReach(self, box, tester)) return false;
            return tester < self || pointInReach(tester, m_boxes[tester], self);
        };
        m_near.erase(std::remove_if(m_near.begin(), m_near.end(), apart), m_near.end());
    }

    // The crossings of the ray from t, per near vertex outline (the others
    // are crossed an even number of times, if at all): along each outline's
    // runs, or, when many are near, from the index of all edges along the ray.
    void CountCrossings(cv::Point2f t) {
        if (m_near.size() > kFewNear) {
            const DrawingEdges& edges = Edges();
            for (const uint32_t tester : m_near) m_state[tester].near = true;
            edges.ZonesOnRay(t, m_found, m_work);
            m_work.Add(NestingStep::candidate, m_found.size());
            m_work.Add(NestingStep::rayTest, m_found.size());
            for (const uint32_t e : m_found) {
                const uint32_t tester = edges.OutlineOf(e);
                if (m_state[tester].near && point_test::Crosses(t, edges.Start(e), edges.End(e))) {
                    State& s = Touch(tester);
                    s.odd = !s.odd;
                }
            }
            for (const uint32_t tester : m_near) m_state[tester].near = false;
            return;
        }
        const DrawingEdges::Box ray{t.x, t.y, std::numeric_limits<float>::infinity(), t.y};
        for (const uint32_t tester : m_near) {
            bool odd = false;
            Runs(tester).EdgesMeeting(ray, [&](cv::Point2f a, cv::Point2f b) { odd ^= point_test::Crosses(t, a, b); },
                                      m_work);
            if (odd) Touch(tester).odd = true;
        }
    }

    // Whether no zone of a near outline meets the box: then no point in it
    // lies on their edges, and none changes their crossings.
    bool ClearOfNear(const DrawingEdges::Box& box) {
        for (const uint32_t tester : m_near)
            if (Runs(tester).ZonesMeeting(box, [](size_t, const DrawingEdges::Box&) { return true; }, m_work))
                return false;
        return true;
    }

    // An enclosure found, which the first pass keeps while they are few.
    // Two outlines never enclose each other: only one of larger area, or of
    // the same area and earlier in the list, encloses another (they can
    // both be found inside each other only where they lie within the point
    // test's tolerance of each other).
    void Enclose(Report& report, uint32_t tester, uint32_t testee) {
        const float a = m_outlines[tester]->GetArea(), b = m_outlines[testee]->GetArea();
        if (!(a > b || (a == b && tester < testee))) return;
        m_work.Add(NestingStep::enclosure, 1);
        report.Encloses(tester, testee);
    }

    // The index of all edges, and the runs of an outline's points, are made
    // when first asked for: outlines that lie clear of each other need neither.
    const DrawingEdges& Edges() {
        if (!m_edges) {
            size_t edges = 0;
            for (const uint32_t q : m_polygons) edges += m_points[q]->size();
            m_work.Add(NestingStep::indexPoint, edges);
            m_edges = std::make_unique<DrawingEdges>(m_points);
        }
        return *m_edges;
    }

    const OutlineRuns& Runs(uint32_t outline) {
        if (!m_runs[outline]) {
            m_work.Add(NestingStep::runPoint, m_points[outline]->size());
            m_runs[outline] = std::make_unique<OutlineRuns>(*m_points[outline]);
        }
        return *m_runs[outline];
    }

    // A vertex outline as testee of all the others at once. One whose points
    // lie beyond the reach of every other is inside none and crosses none.
    // One whose points lie clear of the zones of every other near it is
    // inside those that its first point is inside, and crosses none.
    void WalkPolygon(uint32_t testee, Report& report) {
        const DrawingEdges::Box box = DrawingEdges::Holding(m_boxes[testee]);
        FindNear(box, testee);
        if (m_near.empty()) return;
        const size_t near = m_near.size();
        for (const uint32_t tester : m_near) m_state[tester].walked = true;
        m_done = 0;
        const std::vector<cv::Point2f>& points = *m_points[testee];
        const auto m = static_cast<uint32_t>(points.size());
        CountCrossings(points[0]);
        for (const uint32_t tester : m_touched) m_state[tester].firstOdd = m_state[tester].odd;
        const bool clear = ClearOfNear(box);
        const OutlineRuns* runs = clear ? nullptr : &Runs(testee);
        // The zones that meet a run's box are looked up together, and those
        // of each edge (with its first point, or the last point) picked from
        // them; where more meet the run's box than its look-up compared boxes
        // (and more than a few), each edge's are looked up on their own.
        for (size_t leaf = 0; !clear && leaf < runs->Leaves() && m_done < near; ++leaf) {
            const uint64_t searched = m_work.Count(NestingStep::treeBox);
            FindZones(DrawingEdges::Holding(runs->LeafBox(leaf)), testee, m_runZones);
            const bool crowded = m_runZones.size() > std::max<uint64_t>(kCrowded, m_work.Count(NestingStep::treeBox) - searched);
            for (auto i = static_cast<uint32_t>(runs->RunBegin(leaf)); i < runs->RunEnd(leaf) && m_done < near; ++i) {
                const cv::Point2f t = points[i];
                const cv::Point2f next = points[i + 1 < m ? i + 1 : i];
                // A point where the last one lay is where that one is, and
                // an edge of no length changes no crossings.
                const bool repeated = i > 0 && t == points[i - 1];
                const bool edge = i + 1 < m && next != t;
                if (edge || !repeated) {
                    if (crowded)
                        FindZones(EdgeBox(t, next), testee, m_zones);
                    else
                        ZonesOfEdge(EdgeBox(t, next));
                }
                if (repeated) {
                    for (const uint32_t tester : m_lastInZones) {
                        State& s = m_state[tester];
                        s.zonePoint = i;
                        ++s.zonePoints;
                    }
                    m_work.Add(NestingStep::boxTest, 1 + m_lastInZones.size());
                } else {
                    TestOnEdges(t, i, testee);
                }
                if (edge) CrossEdge(t, next, i, testee);
            }
        }
        // The closing edge, from the last point back to the first, changes
        // no crossings that the walk counts, but may cross a tester's edge.
        if (!clear && m > 1 && m_done < near && points[m - 1] != points[0]) {
            const cv::Point2f u = points[m - 1], v = points[0];
            FindZones(EdgeBox(u, v), testee, m_zones);
            m_work.Add(NestingStep::crossing, m_zones.size());
            for (const Zone& zone : m_zones) {
                const uint32_t tester = zone.tester;
                if (tester == testee || m_state[tester].done || m_state[tester].crossed) continue;
                if (point_test::EdgesCross(u, v, PointOf(tester, zone.g), PointOf(tester, zone.g + 1)))
                    Crossed(Touch(tester));
                CornerOnEdge(tester, zone.g, u, v);
            }
        }
        m_lastInZones.clear();
        m_touchingSorted = false;
        for (const uint32_t tester : m_touched) {
            State& s = m_state[tester];
            EndStretch(s, m);
            if (s.inside || s.crossed) {
                if (!s.outside && !s.crossed && (s.strict || WithinLiesInside(tester, testee, s.firstOdd)) &&
                    !PassesWithin(tester, testee)) {
                    Enclose(report, tester, testee);
                } else if (report.WantsWarnings()) {
                    m_work.Add(NestingStep::crossingPair, 1);
                    report.Warn(Warning::polygons, tester, testee);
                }
            }
            s = State{};
        }
        m_touched.clear();
        m_touching.clear();
        for (const uint32_t tester : m_near) m_state[tester].walked = false;
    }

    // A tester's edge g that touches the walk's testee, while the tester
    // may still enclose it: a point of the testee lies on it, or one of its
    // ends lies on an edge of the testee. Where the tester's outline passes
    // within the testee without crossing its edges, it comes in by such an
    // edge. Kept once for the points or edges of the testee that meet it one
    // after the other.
    void Touches(uint32_t tester, size_t g) {
        State& s = Touch(tester);
        if (s.touching[0] == g || s.touching[1] == g) return;
        s.touching = {static_cast<uint32_t>(g), s.touching[0]};
        m_work.Add(NestingStep::boxTest, 1);
        m_touching.push_back(uint64_t{tester} << 32 | g);
    }

    // Touches are looked for while the walk is inside the tester: an outline
    // that touches another from outside, or lies on its edges (squares
    // side by side), is seldom inside it in the end. Where the walk has met
    // edges of a tester while outside it, and the tester encloses the
    // testee all the same, its edges are looked at then (PassesWithin).
    static bool LooksForTouches(const State& s) { return s.odd || s.strict; }

    // The start of the tester's edge g on the testee's edge from u to v: the
    // edge and the one before it touch the testee.
    void CornerOnEdge(uint32_t tester, size_t g, cv::Point2f u, cv::Point2f v) {
        State& s = m_state[tester];
        if (s.outside || s.crossed) return;
        if (!LooksForTouches(s)) {
            Touch(tester).unlooked = true;
            return;
        }
        const cv::Point2f a = PointOf(tester, g);
        m_work.Add(NestingStep::boxTest, 1);
        const double gap = point_test::kOnEdgeGap;
        if (a.x < std::min(u.x, v.x) - gap || a.x > std::max(u.x, v.x) + gap || a.y < std::min(u.y, v.y) - gap ||
            a.y > std::max(u.y, v.y) + gap)
            return;
        m_work.Add(NestingStep::onEdge, 1);
        if (!point_test::OnEdge(a, u, v)) return;
        Touches(tester, g);
        Touches(tester, (g == 0 ? m_points[tester]->size() : g) - 1);
    }

    // An outline whose points all lie on the edges of a tester that holds
    // them may lie outside it all the same, touching it (a block between the
    // walls of a slot, a rectangle across a notch's mouth): it is inside
    // only if the point within it (point_test::PointWithin) lies strictly
    // inside the tester. That point is told from the testee's first point,
    // along the way between them: the tester's edges there change the
    // crossings of their rays (a ray of its own would cross all of a tester
    // that reaches far, a comb of slots).
    bool WithinLiesInside(uint32_t tester, uint32_t testee, bool firstOdd) {
        const std::vector<cv::Point2f>& points = *m_points[testee];
        const cv::Point2f within = point_test::PointWithin(points, m_work);
        const DrawingEdges::Box way = EdgeBox(points[0], within);
        bool odd = firstOdd;
        Runs(tester).ZonesMeeting(way, [&](size_t g, const DrawingEdges::Box&) {
            m_work.Add(NestingStep::crossing, 1);
            odd ^= Flips(points[0], within, way, tester, g);
            return false;
        }, m_work);
        return odd && !OnEdgeOf(within, tester);
    }

    // Whether the tester passes strictly within the testee, all of whose
    // points lie inside the tester or on its edges and whose edges cross
    // none of its: a corner of the tester, or the middle of one of its
    // edges, strictly inside the testee and on none of its edges (the apex
    // of a notch that a rectangle lies over, wherever its corners lie).
    // The tester's outline can only come into the testee where it touches
    // it, by an edge that touches it (Touches): that edge has an end, or its
    // middle, strictly inside, or leads along the testee's edges to one that
    // has. Only those edges are looked at: those the walk kept, or, where it
    // did not look for them all (LooksForTouches), those it finds now.
    bool PassesWithin(uint32_t tester, uint32_t testee) {
        if (m_points[testee]->size() < 3) return false;
        if (m_state[tester].unlooked) return SomeTouchingEdgePassesWithin(tester, testee);
        if (m_touching.empty()) return false;
        if (!m_touchingSorted) {
            m_work.Add(NestingStep::candidate, m_touching.size());
            std::sort(m_touching.begin(), m_touching.end());
            m_touching.erase(std::unique(m_touching.begin(), m_touching.end()), m_touching.end());
            m_touchingSorted = true;
        }
        const uint64_t first = uint64_t{tester} << 32;
        const auto end = m_touching.end();
        for (auto it = std::lower_bound(m_touching.begin(), end, first); it != end && (*it >> 32) == tester; ++it) {
            // The end of an edge is the start of the next, when that touches too.
            const size_t g = static_cast<uint32_t>(*it);
            const cv::Point2f a = PointOf(tester, g), b = PointOf(tester, g + 1);
            const bool nextTouches = it + 1 != end && *(it + 1) == *it + 1;
            if (StrictlyWithin(a, testee) || StrictlyWithin((a + b) * 0.5f, testee) ||
                (!nextTouches && StrictlyWithin(b, testee)))
                return true;
        }
        return false;
    }

    // PassesWithin, of the tester's edges whose zones meet the testee's box:
    // each with an end on an edge of the testee, or a point of the testee on
    // it, is looked at.
    bool SomeTouchingEdgePassesWithin(uint32_t tester, uint32_t testee) {
        const std::vector<cv::Point2f>& points = *m_points[testee];
        const OutlineRuns& runs = Runs(testee);
        const DrawingEdges::Box box = DrawingEdges::Holding(m_boxes[testee]);
        return Runs(tester).ZonesMeeting(box, [&](size_t g, const DrawingEdges::Box& zone) {
            const cv::Point2f a = PointOf(tester, g), b = PointOf(tester, g + 1);
            const bool touches = OnEdgeOf(a, testee) || OnEdgeOf(b, testee) ||
                                 runs.ZonesMeeting(zone, [&](size_t h, const DrawingEdges::Box&) {
                                     m_work.Add(NestingStep::onEdge, 1);
                                     return point_test::OnEdge(points[h], a, b);
                                 }, m_work);
            return touches &&
                   (StrictlyWithin(a, testee) || StrictlyWithin(b, testee) || StrictlyWithin((a + b) * 0.5f, testee));
        }, m_work);
    }

    // Whether t lies inside the vertex outline and on none of its edges: its
    // edges near t, and then the crossings of a ray from t the shortest way
    // out of the outline's box (any ray tells a point on no edge).
    bool StrictlyWithin(cv::Point2f t, uint32_t outline) {
        const OutlineBox& box = m_boxes[outline];
        m_work.Add(NestingStep::boxTest, 1);
        if (!(t.x > box.minX && t.x < box.maxX && t.y > box.minY && t.y < box.maxY) || OnEdgeOf(t, outline)) return false;
        const float inf = std::numeric_limits<float>::infinity();
        const double ways[] = {box.maxX - t.x, t.x - box.minX, box.maxY - t.y, t.y - box.minY};
        const auto way = std::min_element(std::begin(ways), std::end(ways)) - std::begin(ways);
        // The ray turned onto the one along x that point_test::Crosses counts.
        const auto turned = [way](cv::Point2f p) {
            switch (way) {
            case 0: return p;
            case 1: return cv::Point2f(-p.x, -p.y);
            case 2: return cv::Point2f(p.y, -p.x);
            default: return cv::Point2f(-p.y, p.x);
            }
        };
        const DrawingEdges::Box ray = way == 0   ? DrawingEdges::Box{t.x, t.y, inf, t.y}
                                      : way == 1 ? DrawingEdges::Box{-inf, t.y, t.x, t.y}
                                      : way == 2 ? DrawingEdges::Box{t.x, t.y, t.x, inf}
                                                 : DrawingEdges::Box{t.x, -inf, t.x, t.y};
        const cv::Point2f from = turned(t);
        bool odd = false;
        Runs(outline).EdgesMeeting(
            ray, [&](cv::Point2f a, cv::Point2f b) { odd ^= point_test::Crosses(from, turned(a), turned(b)); }, m_work);
        return odd;
    }

    bool OnEdgeOf(cv::Point2f t, uint32_t outline) {
        return Runs(outline).ZonesMeeting(DrawingEdges::Holding({t.x, t.y, t.x, t.y}), [&](size_t g, const DrawingEdges::Box&) {
            m_work.Add(NestingStep::onEdge, 1);
            return point_test::OnEdge(t, PointOf(outline, g), PointOf(outline, g + 1));
        }, m_work);
    }

    // Whether two edges of a vertex outline that do not follow each other
    // cross (point_test::EdgesCross). An outline that winds once about the
    // middle of its area, each edge turning about it the same way, has no
    // two edges that meet; the others of a few points try every pair, and
    // the rest look for crossings run by run: each run's edges against
    // those of the runs (itself or later) whose zones meet the run's box.
    // Edges that cross share a point of both boxes, so each run of such a
    // pair finds the other's, and the earlier one tries the pair.
    bool CrossesItself(uint32_t outline) {
        const std::vector<cv::Point2f>& points = *m_points[outline];
        const size_t n = points.size();
        if (n < 4) return false;
        m_work.Add(NestingStep::buildPoint, n);
        if (WindsOnceAboutItsMiddle(points)) return false;
        if (n <= kFewPoints) {
            m_work.Add(NestingStep::crossing, n * (n - 3) / 2);
            for (size_t g = 0; g < n; ++g)
                for (size_t h = g + 2; h < n; ++h)
                    if (!(g == 0 && h == n - 1) &&
                        point_test::EdgesCross(points[g], PointOf(outline, g + 1), points[h], PointOf(outline, h + 1)))
                        return true;
            return false;
        }
        const OutlineRuns& runs = Runs(outline);
        for (size_t k = 0; k < runs.Leaves(); ++k) {
            const size_t first = runs.RunBegin(k), last = runs.RunEnd(k);
            DrawingEdges::Box box = EdgeBox(points[first], PointOf(outline, first + 1));
            for (size_t g = first + 1; g < last; ++g)
                box = DrawingEdges::Box::Union(box, EdgeBox(points[g], PointOf(outline, g + 1)));
            const bool crossed = runs.RunsMeeting(box, [&](uint32_t j) {
                if (j < k) return false;
                m_work.Add(NestingStep::boxTest, (last - first) * (runs.RunEnd(j) - runs.RunBegin(j)));
                for (size_t g = first; g < last; ++g) {
                    const cv::Point2f a = points[g], b = PointOf(outline, g + 1);
                    if (a == b) continue;
                    const DrawingEdges::Box edge = EdgeBox(a, b);
                    for (size_t h = std::max(runs.RunBegin(j), g + 2); h < runs.RunEnd(j); ++h) {
                        if ((g == 0 && h == n - 1) || !runs.Zone(h).Meets(edge)) continue;
                        m_work.Add(NestingStep::crossing, 1);
                        if (point_test::EdgesCross(a, b, points[h], PointOf(outline, h + 1))) return true;
                    }
                }
                return false;
            }, m_work);
            if (crossed) return true;
        }
        return false;
    }

    // A circle (tester) whose curve crosses an edge of a vertex outline
    // (testee) whose point test finds the circle's centre outside it. Where
    // the test finds the centre inside, the circle as testee has given the
    // warning of a line for that edge (m_linesAcross), and only there.
    bool CurveCrossesFromOutside(uint32_t circle, uint32_t outline) {
        if (!Runs(outline).SomeEdgeMeets(CenterOf(*m_outlines[circle]), m_outlines[circle]->GetRadius(), m_work))
            return false;
        return !std::binary_search(m_linesAcross.begin(), m_linesAcross.end(), PairKey(outline, circle));
    }

    static uint64_t PairKey(uint32_t polygon, uint32_t circle) { return uint64_t{polygon} << 32 | circle; }

    // A point of a vertex outline, by its place (which may pass the last by
    // up to two rounds).
    cv::Point2f PointOf(uint32_t outline, size_t i) const {
        const std::vector<cv::Point2f>& points = *m_points[outline];
        while (i >= points.size()) i -= points.size();
        return points[i];
    }

    // The edges of the near testers whose zones meet the box, with their
    // zones, in place of `zones`: from each tester's runs when few are near
    // (each zone kept counts as a test of its own), otherwise from the index
    // of all edges.
    void FindZones(const DrawingEdges::Box& box, uint32_t testee, std::vector<Zone>& zones) {
        zones.clear();
        if (m_near.size() <= kFewNear) {
            for (const uint32_t tester : m_near) {
                Runs(tester).ZonesMeeting(box, [&](size_t g, const DrawingEdges::Box& zone) {
                    zones.push_back({tester, static_cast<uint32_t>(g), zone});
                    return false;
                }, m_work);
            }
            m_work.Add(NestingStep::boxTest, zones.size());
            return;
        }
        const DrawingEdges& edges = Edges();
        edges.ZonesMeeting(box, m_found, m_work);
        m_work.Add(NestingStep::candidate, m_found.size());
        for (const uint32_t e : m_found) {
            const uint32_t tester = edges.OutlineOf(e);
            if (tester == testee) continue;
            zones.push_back({tester, edges.IndexOf(e), edges.Zone(e)});
        }
    }

    // The zones of the current run that meet the box, in place of m_zones.
    void ZonesOfEdge(const DrawingEdges::Box& box) {
        m_zones.clear();
        m_work.Add(NestingStep::boxTest, m_runZones.size());
        for (const Zone& zone : m_runZones)
            if (zone.zone.Meets(box)) m_zones.push_back(zone);
    }

    // Point i of the walk against the testers in whose zones it lies.
    void TestOnEdges(cv::Point2f t, uint32_t i, uint32_t testee) {
        m_work.Add(NestingStep::boxTest, m_zones.size());
        for (const Zone& zone : m_zones) {
            const uint32_t tester = zone.tester;
            if (tester == testee || m_state[tester].done || !zone.zone.Holds(t.x, t.y)) continue;
            State& s = Touch(tester);
            if (s.zonePoint != i) {
                s.zonePoint = i;
                ++s.zonePoints;
                s.onEdge = false;
                m_listed.push_back(tester);
            }
            // Inside, a point on no edge is strictly inside: one is enough,
            // and none is needed once a point is outside. While the tester
            // may enclose the testee, each of its edges that the point lies
            // on is kept (Touches).
            const bool wanted = !s.onEdge && (!s.odd || (!s.strict && !s.outside));
            const bool enclosing = !s.outside && !s.crossed;
            if (wanted || (enclosing && LooksForTouches(s))) {
                m_work.Add(NestingStep::onEdge, 1);
                const bool on = point_test::OnEdge(t, PointOf(tester, zone.g), PointOf(tester, zone.g + 1));
                if (wanted) s.onEdge = on;
                if (on && enclosing) Touches(tester, zone.g);
            } else if (enclosing) {
                s.unlooked = true;
            }
        }
        for (const uint32_t tester : m_listed) {
            State& s = m_state[tester];
            s.strict = s.strict || (s.odd && !s.onEdge);
            Seen(s, s.odd || s.onEdge);
        }
        m_lastInZones.swap(m_listed);
        m_listed.clear();
    }

    // The walk's edge from point i (u) to the next (v): the crossings of a
    // tester change by those of its edges whose zone meets the edge's box
    // (the local ones) that count for one end and not for the other. An edge
    // clear of that box counts for neither when it lies above, below or to
    // the left of it, and when it lies to the right, for each end whose
    // height its own takes in: the changes of those cancel at each vertex
    // between two of them, and leave one at a vertex between one of them and
    // a local edge whose height lies from the lower end up to the higher,
    // the higher left out.
    void CrossEdge(cv::Point2f u, cv::Point2f v, uint32_t i, uint32_t testee) {
        const DrawingEdges::Box box = EdgeBox(u, v);
        m_work.Add(NestingStep::boxTest, m_zones.size());
        for (const Zone& zone : m_zones) {
            const uint32_t tester = zone.tester;
            if (tester == testee || m_state[tester].done || !zone.zone.Meets(box)) continue;
            m_work.Add(NestingStep::crossing, 1);
            const cv::Point2f a = PointOf(tester, zone.g), b = PointOf(tester, zone.g + 1);
            if (!m_state[tester].crossed && point_test::EdgesCross(u, v, a, b)) Crossed(Touch(tester));
            CornerOnEdge(tester, zone.g, u, v);
            if (!Flips(u, v, box, tester, zone.g)) continue;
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

    // Whether the tester's edge g, whose zone meets the box of u and v,
    // changes the crossings of the ray between u and v (CrossEdge).
    bool Flips(cv::Point2f u, cv::Point2f v, const DrawingEdges::Box& box, uint32_t tester, size_t g) {
        // Whether the vertex lies at a height from low up to high with the
        // zone of the tester's edge h wholly to the right.
        const auto vertexBeside = [&](cv::Point2f vertex, size_t h) {
            return box.minY <= vertex.y && vertex.y < box.maxY && ZoneOfEdge(tester, h).minX > box.maxX;
        };
        const cv::Point2f a = PointOf(tester, g), b = PointOf(tester, g + 1);
        bool flip = point_test::Crosses(u, a, b) != point_test::Crosses(v, a, b);
        if (vertexBeside(a, g + m_points[tester]->size() - 1)) flip = !flip;
        if (vertexBeside(b, g + 1)) flip = !flip;
        return flip;
    }

    // The zone of a tester's edge g (which may pass the last by up to two
    // rounds): from its runs where they are made, as the index holds it otherwise.
    DrawingEdges::Box ZoneOfEdge(uint32_t tester, size_t g) {
        const size_t n = m_points[tester]->size();
        while (g >= n) g -= n;
        if (m_runs[tester]) return m_runs[tester]->Zone(g);
        return DrawingEdges::ZoneOf(PointOf(tester, g), PointOf(tester, g + 1));
    }

    // A circle as testee: the vertex outlines whose point test finds its
    // centre inside, then its nodes and its edges.
    void CircleInPolygons(uint32_t testee, Report& report) {
        const CMyPolygon& circle = *m_outlines[testee];
        const cv::Point2f center = CenterOf(circle);
        const float radius = circle.GetRadius();
        const DrawingEdges::Box at = DrawingEdges::Holding({center.x, center.y, center.x, center.y});
        FindNear(at, testee);
        if (m_near.empty()) return;
        CountCrossings(center);
        const auto onEdge = [&](uint32_t tester, cv::Point2f a, cv::Point2f b) {
            State& s = Touch(tester);
            if (!s.odd && !s.onEdge) {
                m_work.Add(NestingStep::onEdge, 1);
                s.onEdge = point_test::OnEdge(center, a, b);
            }
        };
        for (const uint32_t tester : m_near) {
            Runs(tester).ZonesMeeting(at, [&](size_t g, const DrawingEdges::Box&) {
                onEdge(tester, PointOf(tester, g), PointOf(tester, g + 1));
                return false;
            }, m_work);
        }
        for (const uint32_t tester : m_touched) {
            State& s = m_state[tester];
            const bool inside = s.odd || s.onEdge;
            s = State{};
            if (!inside) continue;
            const OutlineRuns& runs = Runs(tester);
            const double inner = static_cast<double>(radius) - point_test::kOnEdgeGap;
            const double outer = static_cast<double>(radius) + point_test::kOnEdgeGap;
            const OutlineRuns::Counts counts = runs.CountAbout(center, inner, outer, 2, m_work);
            if (counts.within > 1 && counts.beyond > 1 && report.WantsWarnings())
                report.Warn(Warning::nodesInCircle, tester, testee);
            if (runs.SomeEdgeNearer(center, inner, m_work)) {
                if (report.WantsWarnings() && runs.SomeEdgeMeets(center, radius, m_work)) {
                    report.Warn(Warning::lineCircle, tester, testee);
                    m_linesAcross.push_back(PairKey(tester, testee));
                }
                continue;
            }
            Enclose(report, tester, testee);
        }
        m_touched.clear();
    }

    // A vertex outline as testee of the circles whose disc meets its points' box.
    void PolygonInCircles(uint32_t testee, Report& report) {
        m_found.clear();
        m_work.Add(NestingStep::treeBox, m_circleTree.Search(DrawingEdges::Holding(m_boxes[testee]),
                                                         [this](uint32_t c) { m_found.push_back(c); }));
        m_work.Add(NestingStep::candidate, m_found.size());
        if (m_found.empty()) return;
        const OutlineRuns& runs = Runs(testee);
        std::sort(m_found.begin(), m_found.end());
        for (const uint32_t tester : m_found) {
            const CMyPolygon& circle = *m_outlines[tester];
            const double radius = circle.GetRadius();
            const OutlineRuns::Counts counts = runs.CountAbout(CenterOf(circle), radius - point_test::kOnEdgeGap,
                                                               radius + point_test::kOnEdgeGap, 2, m_work);
            if (counts.beyond == 0)
                Enclose(report, tester, testee);
            else if (report.WantsWarnings() &&
                     ((counts.within > 1 && counts.beyond > 1) || CurveCrossesFromOutside(tester, testee)))
                report.Warn(Warning::polygonCircle, tester, testee);
        }
    }

    // A circle encloses another when its radius is no smaller and the other
    // reaches no farther from its centre than its radius and the point
    // test's tolerance, in double: whatever the digits of the radii, a
    // circle reaching 0.0004 beyond another is inside it. A larger circle
    // that does not enclose a smaller one within the sum of the radii
    // crosses it. Each circle looks in the tree of circles for those whose
    // discs meet its own widened by a hundredth and its rounding, and each
    // pair found is looked at once: circles farther apart neither enclose,
    // touch nor cross.
    void CirclesInCircles(Report& report) {
        const size_t n = m_circles.size();
        std::vector<uint32_t> place(m_outlines.size());
        std::vector<double> xs(n), ys(n), radii(n);
        for (size_t k = 0; k < n; ++k) {
            const CMyPolygon& c = *m_outlines[m_circles[k]];
            place[m_circles[k]] = static_cast<uint32_t>(k);
            xs[k] = c.GetCenterX();
            ys[k] = c.GetCenterY();
            radii[k] = c.GetRadius();
        }
        uint64_t crossing = 0;
        for (size_t a = 0; a < n; ++a) {
            const double xa = xs[a], ya = ys[a], ra = radii[a];
            const double r = std::fabs(ra);
            const double margin = 0.01 + 1e-5 * (std::fabs(xa) + std::fabs(ya) + r);
            const DrawingEdges::Box box =
                DrawingEdges::Holding({xa - r - margin, ya - r - margin, xa + r + margin, ya + r + margin});
            m_found.clear();
            uint64_t found = 0;
            m_work.Add(NestingStep::treeBox, m_circleTree.Search(box, [&](uint32_t c) {
                ++found;
                if (place[c] > a) m_found.push_back(place[c]);
            }));
            m_work.Add(NestingStep::circlePair, found);
            for (const uint32_t b : m_found) {
                const double rb = radii[b];
                // The centres and radii come of floats: their squares are finite.
                const double dx = xa - xs[b], dy = ya - ys[b];
                const double d = std::sqrt(dx * dx + dy * dy);
                const bool aInB = rb >= ra && ra + d <= rb + point_test::kOnEdgeGap;
                const bool bInA = ra >= rb && rb + d <= ra + point_test::kOnEdgeGap;
                if (aInB) Enclose(report, m_circles[b], m_circles[a]);
                if (bInA) Enclose(report, m_circles[a], m_circles[b]);
                crossing += (rb >= ra && !aInB && rb - ra < d && d <= rb + ra) ||
                            (ra >= rb && !bInA && ra - rb < d && d <= ra + rb);
            }
        }
        report.CirclesCross(crossing);
    }

    const std::vector<const CMyPolygon*>& m_outlines;
    NestingWork& m_work;
    std::vector<uint32_t> m_polygons, m_circles, m_empty;
    std::vector<const std::vector<cv::Point2f>*> m_points;  // per outline, null but for vertex outlines
    std::vector<OutlineBox> m_boxes;                         // per vertex outline, of its points
    std::vector<DrawingEdges::Box> m_reaches;                // per vertex outline, its box widened by its reach
    std::vector<std::unique_ptr<OutlineRuns>> m_runs;
    std::unique_ptr<DrawingEdges> m_edges;
    BoxTree m_circleTree, m_polygonTree;
    std::vector<State> m_state;
    std::vector<Zone> m_runZones, m_zones;  // of the current run, and of its current edge
    std::vector<uint32_t> m_touched, m_listed, m_lastInZones, m_found, m_near;
    // The edges of testers that touch the current walk's testee (tester << 32 | edge), sorted once asked for.
    LargeVector<uint64_t> m_touching;
    bool m_touchingSorted = false;
    // The pairs (polygon, circle) that gave the warning of a line, sorted.
    LargeVector<uint64_t> m_linesAcross;
    uint32_t m_done = 0;  // testers of the walk that are done
};

}  // namespace

OutlineNesting NestOutlines(const std::vector<const CMyPolygon*>& outlines, NestingWork& work,
                            const OutlinePoints& points) {
    OutlineNesting result;
    const size_t n = outlines.size();
    result.levels.assign(n, 0);
    result.parents.assign(n, -1);
    Nester nester(outlines, points, work);
    Levels levels(result);
    nester.Run(levels);
    // The place of each outline once the list is sorted by level, a stable sort.
    std::vector<uint32_t> order(n);
    std::iota(order.begin(), order.end(), 0u);
    std::stable_sort(order.begin(), order.end(),
                     [&](uint32_t a, uint32_t b) { return result.levels[a] < result.levels[b]; });
    std::vector<uint32_t> sortedPlace(n);
    for (uint32_t k = 0; k < n; ++k) sortedPlace[order[k]] = k;
    Parents parents(result, sortedPlace, levels.CrossingPairs());
    if (levels.Kept())
        levels.Replay(parents);
    else
        nester.Run(parents);
    parents.CountCrossingPairs();
    return result;
}

OutlineNesting ParentsAtLevels(const std::vector<const CMyPolygon*>& outlines, NestingWork& work,
                               const OutlinePoints& points) {
    OutlineNesting result;
    const size_t n = outlines.size();
    result.levels.resize(n);
    for (size_t i = 0; i < n; ++i) result.levels[i] = outlines[i]->GetNestingLevel();
    result.parents.assign(n, -1);
    Nester nester(outlines, points, work);
    std::vector<uint32_t> place(n);
    std::iota(place.begin(), place.end(), 0u);
    Levels warnings(result);
    const std::vector<int32_t> levels = result.levels;
    nester.Run(warnings);
    result.levels = levels;
    Parents parents(result, place, warnings.CrossingPairs());
    if (warnings.Kept())
        warnings.Replay(parents);
    else
        nester.Run(parents);
    parents.CountCrossingPairs();
    return result;
}
