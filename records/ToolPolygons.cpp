// Closed outlines chained from a tool's elements, their nesting, and the
// tool's measures: cutting length, net area, largest diameter and extents.

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "GeoMath.h"
#include "NestingCandidates.h"
#include "OutlineBounds.h"
#include "OutlineChain.h"
#include "ToolDatabase.h"
#include "platform/core/DataFolder.h"
#include "platform/core/MessageSink.h"
#include "platform/core/NumberText.h"

namespace {

// A point within kGap of an outline's edge lies on it.
constexpr double kGap = 0.001;

// The warnings of the nesting analysis, in the order their boxes come.
enum Warning { kPolygons, kPolygonCircle, kNodesInCircle, kLineCircle, kCircles, kWarningKinds };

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
// there is more than one. A pair gives a kind once, in whichever roles.
class NestingWarnings {
public:
    // A warning of the pair being looked at.
    void Raise(Warning kind) { m_pair |= 1u << kind; }
    bool Raised(Warning kind) const { return (m_pair & (1u << kind)) != 0; }
    // The pair is done: it counts once for each kind it gave.
    void EndPair() {
        if (m_pair == 0) return;
        for (int kind = 0; kind < kWarningKinds; ++kind)
            if (m_pair & (1u << kind)) ++m_pairs[kind];
        m_pair = 0;
    }
    // Pairs, looked at elsewhere, that gave this kind alone.
    void AddPairs(Warning kind, uint64_t pairs) { m_pairs[kind] += pairs; }
    void Show() const {
        for (int kind = 0; kind < kWarningKinds; ++kind) {
            if (m_pairs[kind] == 0) continue;
            std::string text = kWarningTexts[kind];
            if (m_pairs[kind] > 1) text += "\n(" + std::to_string(m_pairs[kind]) + " pairs)";
            ShowMessage(text);
        }
    }

private:
    unsigned m_pair = 0;
    uint64_t m_pairs[kWarningKinds] = {};
};

float Distance(cv::Point2f a, cv::Point2f b) { return geo::Distance(a.x, a.y, b.x, b.y); }

float Length(cv::Point2f p) { return Distance({0, 0}, p); }

cv::Point2f StartOf(const CBasicGeo& geo) { return {geo.GetStartX(), geo.GetStartY()}; }
cv::Point2f EndOf(const CBasicGeo& geo) { return {geo.GetEndX(), geo.GetEndY()}; }
cv::Point2f CenterOf(const CBasicGeo& geo) { return {geo.GetCenterX(), geo.GetCenterY()}; }
cv::Point2f CenterOf(const CMyPolygon& outline) {
    return {outline.GetCenterX(), outline.GetCenterY()};
}

// ---- Nesting ----------------------------------------------------------------

// Whether `t` lies so far beyond the box of the edge from `a` to `b` that the
// sum of its distances from the two ends exceeds the edge's length by more
// than kGap, in float arithmetic as well: at a distance D from an edge of
// length L that excess is at least min(D, 2 D^2 / (L + D)), several times kGap
// when D >= 0.02 + 0.05 L. It spares the three square roots of the edge test.
// Coordinates that are no number never count as far: the test fails for them anyway.
inline bool FarFromEdge(cv::Point2f t, cv::Point2f a, cv::Point2f b) {
    const double reach = 0.02 + 0.05 * (std::fabs(static_cast<double>(b.x) - a.x) +
                                        std::fabs(static_cast<double>(b.y) - a.y));
    return t.x < std::min(a.x, b.x) - reach || t.x > std::max(a.x, b.x) + reach ||
           t.y < std::min(a.y, b.y) - reach || t.y > std::max(a.y, b.y) + reach;
}

// The two parts of an edge in the point test: the point lies on the edge
// (within kGap of the sum of its distances from the ends), or the edge counts
// as a crossing of the ray from the point to the right.
inline bool OnEdge(cv::Point2f t, cv::Point2f a, cv::Point2f b) {
    return !FarFromEdge(t, a, b) && std::fabs(Distance(a, b) - (Distance(b, t) + Distance(t, a))) <= kGap;
}

inline bool Crosses(cv::Point2f t, cv::Point2f a, cv::Point2f b) {
    if (t.y > std::min(a.y, b.y) && t.y <= std::max(a.y, b.y) && t.x <= std::max(a.x, b.x) && a.y != b.y) {
        const float xi = a.x + (t.y - a.y) * (b.x - a.x) / (b.y - a.y);
        return a.x == b.x || t.x <= xi;
    }
    return false;
}

// The edges of a vertex outline filed in horizontal bands, so that the point
// test of an outline of many points looks at the few edges about the point's
// height: only an edge whose height, widened by the reach of FarFromEdge,
// takes in the point's can have the point on it or count as a crossing. It
// gives what the test over every edge gives. None is made for an outline with
// a point that is not finite (such edges can count as crossings anywhere).
class EdgeBands {
public:
    static std::unique_ptr<EdgeBands> Of(const std::vector<cv::Point2f>& points) {
        if (points.size() < kFewest) return nullptr;
        for (const cv::Point2f& p : points)
            if (!std::isfinite(p.x) || !std::isfinite(p.y)) return nullptr;
        return std::unique_ptr<EdgeBands>(new EdgeBands(points));
    }

    // The point test returns true at the first edge the point lies on, and
    // otherwise gives the parity of the crossings of all edges: that is, it
    // is true when the point lies on some edge or the crossings are odd. The
    // crossings are counted first, since they need no square root, and the
    // edges are looked at for a point on them only when the count is even.
    // `onEdge`, when given, is set to the edge the point was found on, or to -1.
    bool Inside(cv::Point2f t, int64_t* onEdge = nullptr) const {
        if (onEdge) *onEdge = -1;
        if (!(m_low <= t.y && t.y <= m_high)) return false;
        const size_t band = Band(t.y);
        int crossings = 0;
        for (uint32_t e = m_start[band]; e < m_start[band + 1]; ++e) {
            const size_t g = m_edges[e];
            if (Crosses(t, m_points[g], m_points[g + 1 < m_points.size() ? g + 1 : 0])) ++crossings;
        }
        if (crossings % 2 == 1) return true;
        for (uint32_t e = m_start[band]; e < m_start[band + 1]; ++e) {
            const size_t g = m_edges[e];
            // OnEdge, with the box of FarFromEdge made beforehand.
            const Near& near = m_near[g];
            if (t.x < near.minX || t.x > near.maxX || t.y < near.minY || t.y > near.maxY) continue;
            const cv::Point2f& a = m_points[g];
            const cv::Point2f& b = m_points[g + 1 < m_points.size() ? g + 1 : 0];
            if (OutlineBounds::EdgeDistance(t.x, t.y, a, b) > near.offEdge) continue;
            if (std::fabs(Distance(a, b) - (Distance(b, t) + Distance(t, a))) <= kGap) {
                if (onEdge) *onEdge = static_cast<int64_t>(g);
                return true;
            }
        }
        return false;
    }

private:
    // Below this many points the plain test is as quick.
    static constexpr size_t kFewest = 32;

    explicit EdgeBands(const std::vector<cv::Point2f>& points) : m_points(points) {
        const size_t n = points.size();
        std::vector<std::pair<double, double>> spans(n);  // each edge's widened height
        m_near.reserve(n);
        m_low = std::numeric_limits<double>::infinity();
        m_high = -m_low;
        for (size_t g = 0; g < n; ++g) {
            const cv::Point2f& a = points[g];
            const cv::Point2f& b = points[g + 1 < n ? g + 1 : 0];
            const double reach =
                0.02 + 0.05 * (std::fabs(static_cast<double>(b.x) - a.x) + std::fabs(static_cast<double>(b.y) - a.y));
            spans[g] = {std::min(a.y, b.y) - reach, std::max(a.y, b.y) + reach};
            m_near.push_back({std::min(a.x, b.x) - reach, std::max(a.x, b.x) + reach, spans[g].first, spans[g].second,
                              OutlineBounds::OffEdgeDistance(a, b)});
            m_low = std::min(m_low, spans[g].first);
            m_high = std::max(m_high, spans[g].second);
        }
        // As many bands as edges, fewer where the edges would then be filed
        // more than eight times over (edges as tall as the outline).
        for (size_t bands = n;; bands /= 2) {
            m_height = (m_high - m_low) / static_cast<double>(bands);
            m_bands = m_height > 0 ? bands : 1;
            size_t filed = 0;
            for (const auto& [lo, hi] : spans) filed += Band(hi) - Band(lo) + 1;
            if (filed <= 8 * n || m_bands == 1) break;
        }
        m_start.assign(m_bands + 1, 0);
        for (const auto& [lo, hi] : spans)
            for (size_t band = Band(lo); band <= Band(hi); ++band) ++m_start[band + 1];
        for (size_t band = 0; band < m_bands; ++band) m_start[band + 1] += m_start[band];
        m_edges.resize(m_start[m_bands]);
        std::vector<uint32_t> next(m_start.begin(), m_start.end() - 1);
        for (size_t g = 0; g < n; ++g)
            for (size_t band = Band(spans[g].first); band <= Band(spans[g].second); ++band)
                m_edges[next[band]++] = static_cast<uint32_t>(g);
    }

    // Rises with y, so an edge is filed in every band that a height within its span falls in.
    size_t Band(double y) const {
        if (m_bands == 1) return 0;
        const double band = std::floor((y - m_low) / m_height);
        return band <= 0 ? 0 : std::min(static_cast<size_t>(band), m_bands - 1);
    }

    // Each edge's box beyond which a point is far from it (FarFromEdge).
    struct Near {
        double minX, maxX, minY, maxY;
        double offEdge;  // OutlineBounds::OffEdgeDistance
    };

    const std::vector<cv::Point2f>& m_points;
    std::vector<Near> m_near;
    double m_low = 0, m_high = 0, m_height = 0;
    size_t m_bands = 1;
    std::vector<uint32_t> m_start;  // per band, the first of its edges in m_edges
    std::vector<uint32_t> m_edges;  // edge g runs from point g to the next
};

// Visits every index below `count` once, until `visit` returns false: first
// some 16 to 32 indices spread evenly over the range, coarse to fine (0, the
// middle, the quarters, ...), then the others in order. The points of an
// outline that crosses another then show both sides of it after a few
// visits, wherever along the outline the crossing lies, and an outline
// that must be looked at whole is still read in order.
template <class Visit>
void VisitSpread(size_t count, Visit visit) {
    if (count == 0) return;
    const size_t stride = std::max<size_t>(1, std::bit_floor(count / 16));
    const size_t probes = (count - 1) / stride + 1;
    if (!visit(size_t{0})) return;
    for (size_t step = probes > 1 ? std::bit_floor(probes - 1) : 0; step > 0; step /= 2)
        for (size_t j = step; j < probes; j += 2 * step)
            if (!visit(j * stride)) return;
    if (stride == 1) return;
    for (size_t i = 0; i < count; ++i)
        if (i % stride != 0 && !visit(i)) return;
}

// The testers of one pass of the checks over outlines that stay as they are;
// a vertex outline's edge bands are made when it is first a tester of one,
// the box of its points when it is first a testee of one.
class Testers {
public:
    explicit Testers(const std::vector<CMyPolygon*>& outlines)
        : m_outlines(outlines), m_bands(outlines.size()), m_made(outlines.size(), 0), m_boxes(outlines.size()) {
        for (const CMyPolygon* outline : outlines) m_polygon.push_back(outline->IsPolygon() ? 1 : 0);
    }

    // Kept beside each other: the outlines themselves lie all over memory.
    bool IsPolygon(int position) const { return m_polygon[static_cast<size_t>(position)] != 0; }

    // The same outlines in a new order (the sort moves outlines, not their
    // points): what was made for each stays with it.
    void Reorder(const std::vector<CMyPolygon*>& outlines) {
        std::unordered_map<const CMyPolygon*, size_t> was;
        for (size_t i = 0; i < m_outlines.size(); ++i) was.emplace(m_outlines[i], i);
        std::vector<std::unique_ptr<EdgeBands>> bands(outlines.size());
        std::vector<char> made(outlines.size(), 0);
        std::vector<std::optional<NestingCandidates::Box>> boxes(outlines.size());
        std::vector<std::unique_ptr<OutlineBounds>> bounds(outlines.size());
        std::vector<Summary> summaries(outlines.size());
        for (size_t i = 0; i < outlines.size(); ++i) {
            const auto at = was.find(outlines[i]);
            if (at == was.end()) continue;
            summaries[i] = m_summaries[at->second];
            bands[i] = std::move(m_bands[at->second]);
            made[i] = m_made[at->second];
            boxes[i] = m_boxes[at->second];
            bounds[i] = std::move(m_outlineBounds[at->second]);
        }
        m_outlines = outlines;
        m_polygon.clear();
        for (const CMyPolygon* outline : outlines) m_polygon.push_back(outline->IsPolygon() ? 1 : 0);
        m_bands = std::move(bands);
        m_made = std::move(made);
        m_boxes = std::move(boxes);
        m_outlineBounds = std::move(bounds);
        m_summaries = std::move(summaries);
    }

    const CMyPolygon& Outline(int position) const { return *m_outlines[static_cast<size_t>(position)]; }

    // The box of the outline's points; none when it has no points or one that is not finite.
    const std::optional<NestingCandidates::Box>& PointBox(int position) {
        const auto p = static_cast<size_t>(position);
        if (!(m_made[p] & kBoxMade)) {
            m_made[p] |= kBoxMade;
            const std::vector<cv::Point2f>& points = m_outlines[p]->m_vecPoints;
            constexpr double kInf = std::numeric_limits<double>::infinity();
            NestingCandidates::Box box{kInf, kInf, -kInf, -kInf};
            bool finite = !points.empty();
            for (const cv::Point2f& q : points) {
                finite = finite && std::isfinite(q.x) && std::isfinite(q.y);
                box = {std::min<double>(box.minX, q.x), std::min<double>(box.minY, q.y),
                       std::max<double>(box.maxX, q.x), std::max<double>(box.maxY, q.y)};
            }
            if (finite) m_boxes[p] = box;
        }
        return m_boxes[p];
    }

    const EdgeBands* Bands(int position) {
        const auto p = static_cast<size_t>(position);
        if (!(m_made[p] & kBandsMade)) {
            m_made[p] |= kBandsMade;
            m_bands[p] = EdgeBands::Of(m_outlines[p]->m_vecPoints);
        }
        return m_bands[p].get();
    }

    // The bounds about an outline's middle, with a few of its points, kept
    // side by side for all outlines: a pair is most often decided from these.
    struct Summary {
        bool valid;
        bool centerInside;
        cv::Point2f center;
        double clear2, outer2;  // squares of the clear and the outer radius
        double ringLow, ringHigh, clear, outer;
        double clearOfCrossings, clearOfCrossings2;  // see OutlineBounds::m_clearOfCrossings
        double onEdgeLow, onEdgeHigh;  // see OutlineBounds::OnEdgeLow
        cv::Point2f samples[8];  // the first points VisitSpread visits, spread over the outline
    };
    // Whether the outline has bounds, from the flags kept beside each other:
    // most pairs of outlines of few points need no more.
    bool HasSummary(int position) {
        const auto p = static_cast<size_t>(position);
        if (!(m_made[p] & kSummaryMade)) SummaryOf(position);
        return (m_made[p] & kSummaryValid) != 0;
    }
    const Summary& SummaryOf(int position) {
        const auto p = static_cast<size_t>(position);
        if (!(m_made[p] & kSummaryMade)) {
            const OutlineBounds* bounds = Bounds(position);
            m_made[p] |= kSummaryMade;
            if (bounds) m_made[p] |= kSummaryValid;
            Summary& s = m_summaries[p];
            s.valid = bounds != nullptr;
            if (bounds) {
                s.centerInside = bounds->CenterInside();
                s.center = bounds->Center();
                s.clear = bounds->Clear();
                s.clearOfCrossings = bounds->ClearOfCrossings();
                s.clearOfCrossings2 = s.clearOfCrossings * s.clearOfCrossings;
                s.outer = bounds->Outer();
                s.clear2 = s.clear * s.clear;
                s.outer2 = s.outer * s.outer;
                s.ringLow = bounds->RingLow();
                s.ringHigh = bounds->RingHigh();
                s.onEdgeLow = bounds->OnEdgeLow();
                s.onEdgeHigh = bounds->OnEdgeHigh();
                const std::vector<cv::Point2f>& points = m_outlines[p]->m_vecPoints;
                size_t taken = 0;
                VisitSpread(points.size(), [&](size_t i) {
                    s.samples[taken++] = points[i];
                    return taken < std::size(s.samples);
                });
            }
        }
        return m_summaries[p];
    }

    // The point test against the outline at `position`.
    // `onEdge` as EdgeBands::Inside gives it; -1 without the bands.
    bool InsideOf(int position, cv::Point2f t, int64_t* onEdge = nullptr) {
        const EdgeBands* bands = Bands(position);
        if (bands) return bands->Inside(t, onEdge);
        if (onEdge) *onEdge = -1;
        return CToolDatabase::PointInPolygon(t.x, t.y, m_outlines[static_cast<size_t>(position)]->m_vecPoints);
    }

    // The outline's bounds; none for a circle or an outline of few points.
    const OutlineBounds* Bounds(int position) {
        const auto p = static_cast<size_t>(position);
        if (!(m_made[p] & kBoundsMade)) {
            m_made[p] |= kBoundsMade;
            const CMyPolygon& outline = *m_outlines[p];
            if (outline.IsPolygon()) {
                // One point test: the edge bands are made when more are needed.
                m_outlineBounds[p] = OutlineBounds::Of(outline.m_vecPoints, [&](cv::Point2f t) {
                    const EdgeBands* bands = (m_made[p] & kBandsMade) ? m_bands[p].get() : nullptr;
                    return bands ? bands->Inside(t) : CToolDatabase::PointInPolygon(t.x, t.y, outline.m_vecPoints);
                });
            }
        }
        return m_outlineBounds[p].get();
    }

private:
    static constexpr char kBandsMade = 1;
    static constexpr char kBoxMade = 2;
    static constexpr char kBoundsMade = 4;
    static constexpr char kSummaryMade = 8;
    static constexpr char kSummaryValid = 16;

    std::vector<CMyPolygon*> m_outlines;
    std::vector<char> m_polygon;
    std::vector<std::unique_ptr<EdgeBands>> m_bands;
    std::vector<std::unique_ptr<OutlineBounds>> m_outlineBounds{m_outlines.size()};
    std::vector<Summary> m_summaries{m_outlines.size()};
    std::vector<char> m_made;
    std::vector<std::optional<NestingCandidates::Box>> m_boxes;
};

std::atomic<uint64_t> nestingTestTotal{0};

thread_local int quietNestingWarnings = 0;

// Which warnings a look at a pair raises: the nesting check every kind, the
// parent search on its own only the one about polygon nodes inside a circle,
// and none when it runs as part of the nesting check, which has looked at
// each of its pairs and raised those already.
struct Looking {
    enum Mode { all, nodesInCircleOnly, none } mode;
    NestingWarnings* warnings;  // null for none
    uint64_t* tested;           // points and edges looked at

    bool AllWarnings() const { return mode == all; }
    // Whether a look at the pair can still raise a warning of this kind.
    bool CanRaise(Warning kind) const { return mode == all && !warnings->Raised(kind); }
    void Raise(Warning kind) const {
        if (mode == all || (mode == nodesInCircleOnly && kind == kNodesInCircle)) warnings->Raise(kind);
    }
    void EndPair() const {
        if (warnings) warnings->EndPair();
    }
};


// The tester encloses the testee when every point of the testee lies inside
// it or on its edge (no point beyond the tester's reach does); when some do
// and some do not, the two cross, and the test ends as soon as it has seen
// one of each, or, once the pair has been found crossing in the other role,
// as soon as it has seen one outside. A box of the testee's points that
// reaches beyond the tester's reach shows a point outside at once. The
// tester's bounds answer for the whole testee, or for single points, where
// they can; the point test answers for the rest.
bool PolygonEnclosesPolygon(const NestingCandidates::Box& reach, Testers& testers,
                            int position, const CMyPolygon& testee, int testeePosition, const Looking& looking) {
    const std::optional<NestingCandidates::Box>& testeeBox = testers.PointBox(testeePosition);
    bool seenInside = false;
    bool seenOutside = testeeBox && !(reach.minX <= testeeBox->minX && testeeBox->maxX <= reach.maxX &&
                                       reach.minY <= testeeBox->minY && testeeBox->maxY <= reach.maxY);
    if (seenOutside && !looking.CanRaise(kPolygons)) return false;
    const std::vector<cv::Point2f>& points = testee.m_vecPoints;
    const auto done = [&] { return seenOutside && (seenInside || !looking.CanRaise(kPolygons)); };
    if (!testers.HasSummary(position)) {
        // A tester of few points: the point test is as quick as any bound.
        VisitSpread(points.size(), [&](size_t i) {
            ++*looking.tested;
            const cv::Point2f& p = points[i];
            (reach.Contains(p.x, p.y) && testers.InsideOf(position, p) ? seenInside : seenOutside) = true;
            return !done();
        });
        if (!seenOutside) return true;
        if (seenInside) looking.Raise(kPolygons);
        return false;
    }
    const Testers::Summary& bounds = testers.SummaryOf(position);
    const Testers::Summary& testeeBounds = testers.SummaryOf(testeePosition);
    // Distances from the tester's middle: nearer than `clear` a point lies in a
    // region clear of every edge's band about the middle, farther than `outer`
    // beyond them all.
    const auto sideOf = [&](cv::Point2f p) {
        const double dx = static_cast<double>(p.x) - bounds.center.x, dy = static_cast<double>(p.y) - bounds.center.y;
        const double d2 = dx * dx + dy * dy;
        if (d2 > bounds.outer2) return OutlineBounds::Side::outside;
        if (d2 < bounds.clear2) return bounds.centerInside ? OutlineBounds::Side::inside : OutlineBounds::Side::outside;
        if (bounds.centerInside && d2 < bounds.clearOfCrossings2) return OutlineBounds::Side::inside;
        return OutlineBounds::Side::unknown;
    };
    if (testeeBounds.valid) {
        ++*looking.tested;
        const double dx = static_cast<double>(testeeBounds.center.x) - bounds.center.x;
        const double dy = static_cast<double>(testeeBounds.center.y) - bounds.center.y;
        // The distance d of the middles is compared by its square (a little
        // more than it): d < limit.
        const double d2 = (dx * dx + dy * dy) * (1 + 1e-11);
        const auto nearer = [d2](double limit) { return limit > 0 && d2 < limit * limit; };
        if (nearer(testeeBounds.ringLow - bounds.outer)) return false;
        if (nearer(bounds.clear - testeeBounds.ringHigh)) return bounds.centerInside;
        if (bounds.centerInside && nearer(bounds.clearOfCrossings - testeeBounds.ringHigh)) return true;
        if (nearer(std::min(testeeBounds.ringLow - bounds.onEdgeLow, bounds.onEdgeHigh - testeeBounds.ringHigh)))
            return true;
        // A crossing shows most often in the few points of the testee kept
        // beside its bounds.
        for (const cv::Point2f& p : testeeBounds.samples) {
            const OutlineBounds::Side side = sideOf(p);
            if (side == OutlineBounds::Side::unknown) continue;
            (side == OutlineBounds::Side::inside ? seenInside : seenOutside) = true;
            if (done()) break;
        }
        if (done()) {
            if (seenInside) looking.Raise(kPolygons);
            return false;
        }
    }
    const OutlineBounds* fine = testers.Bounds(position);
    const std::vector<cv::Point2f>& edges = testers.Outline(position).m_vecPoints;
    // Where the testee runs along the tester's edges (outlines on or beside
    // each other), the next point most often lies on the edge after the one
    // the last was found on, on that one or on the one before: a point on any
    // edge is inside.
    int64_t lastOnEdge = -1;
    const auto onEdgeNearLast = [&](cv::Point2f p) {
        const auto n = static_cast<int64_t>(edges.size());
        for (const int64_t step : {1, 0, -1}) {
            const int64_t g = ((lastOnEdge + step) % n + n) % n;
            if (OnEdge(p, edges[static_cast<size_t>(g)], edges[static_cast<size_t>(g + 1 < n ? g + 1 : 0)])) {
                lastOnEdge = g;
                return true;
            }
        }
        lastOnEdge = -1;
        return false;
    };
    VisitSpread(points.size(), [&](size_t i) {
        ++*looking.tested;
        const cv::Point2f& p = points[i];
        OutlineBounds::Side side = sideOf(p);
        if (side == OutlineBounds::Side::unknown && lastOnEdge >= 0 && onEdgeNearLast(p))
            side = OutlineBounds::Side::inside;
        if (side == OutlineBounds::Side::unknown) side = fine->SideOf(p);
        bool inside = side == OutlineBounds::Side::inside;
        if (side == OutlineBounds::Side::unknown && reach.Contains(p.x, p.y))
            inside = testers.InsideOf(position, p, &lastOnEdge);
        (inside ? seenInside : seenOutside) = true;
        return !done();
    });
    if (!seenOutside) return true;
    if (seenInside) looking.Raise(kPolygons);
    return false;
}

// The warning needs two points of the polygon inside the circle and two outside.
bool CircleEnclosesPolygon(const CMyPolygon& tester, const CMyPolygon& testee, const OutlineBounds* testeeBounds,
                           const Looking& looking) {
    const cv::Point2f center = CenterOf(tester);
    size_t inside = 0;
    size_t outside = 0;
    if (testeeBounds) {
        const OutlineBounds::Counts counts =
            testeeBounds->CountWithin(center, tester.GetRadius(), false, 2, *looking.tested);
        inside = counts.within;
        outside = counts.beyond;
    } else {
        const std::vector<cv::Point2f>& points = testee.m_vecPoints;
        VisitSpread(points.size(), [&](size_t i) {
            ++*looking.tested;
            ++(Distance(center, points[i]) <= tester.GetRadius() ? inside : outside);
            return !(outside > 0 && (!looking.AllWarnings() || (inside > 1 && outside > 1)));
        });
    }
    if (outside == 0) return true;
    if (inside > 1 && outside > 1) looking.Raise(kPolygonCircle);
    return false;
}

bool PolygonEnclosesCircle(const CMyPolygon& tester, Testers& testers, int position, const CMyPolygon& testee,
                           const Looking& looking) {
    const OutlineBounds* bounds = testers.Bounds(position);
    const cv::Point2f center = CenterOf(testee);
    const float radius = testee.GetRadius();
    const std::vector<cv::Point2f>& points = tester.m_vecPoints;
    ++*looking.tested;
    const OutlineBounds::Side side = bounds ? bounds->SideOf(center) : OutlineBounds::Side::unknown;
    if (side == OutlineBounds::Side::outside) return false;
    if (side == OutlineBounds::Side::unknown && !testers.InsideOf(position, center)) return false;

    // The node test does not end the check: the edge test runs after it in
    // any case, so that a polygon with one node inside the circle is still
    // reported by its edges.
    size_t away = 0;
    size_t near = 0;
    if (bounds) {
        const OutlineBounds::Counts counts = bounds->CountWithin(center, radius, true, 2, *looking.tested);
        near = counts.within;
        away = counts.beyond;
    } else {
        VisitSpread(points.size(), [&](size_t i) {
            ++*looking.tested;
            ++(Distance(center, points[i]) >= radius ? away : near);
            return !(near > 1 && away > 1);
        });
    }
    if (near > 1 && away > 1) looking.Raise(kNodesInCircle);
    // Then only the edges' warning is left to find.
    if (near > 0 && !looking.AllWarnings()) return false;
    if (bounds) {
        if (bounds->SomeLineMeets(center, radius, *looking.tested)) {
            looking.Raise(kLineCircle);
            return false;
        }
        return near == 0;
    }
    for (size_t g = 0; g < points.size(); ++g) {
        ++*looking.tested;
        const cv::Point2f& a = points[g];
        const cv::Point2f& b = points[(g + 1) % points.size()];
        if (CToolDatabase::LineIntersectsCircle(a.x, a.y, b.x, b.y, center.x, center.y, radius)) {
            looking.Raise(kLineCircle);
            return false;
        }
    }
    return near == 0;
}

// A circle's centre and radius, kept together so that the many pairs of
// circles that a drawing of thousands gives are looked at without reaching
// into each outline.
struct Round {
    cv::Point2f center;
    float radius;
    static Round Of(const CMyPolygon& circle) { return {CenterOf(circle), circle.GetRadius()}; }
};

// A smaller tester circle is not looked at. Radii and distances are compared
// in whole thousandths, truncated; the truncated values stay floats, since the
// circles of a tool read from a file can lie beyond what an int holds.
// `d` is the distance of the centres, the same in either role.
bool CircleEnclosesCircle(const Round& tester, const Round& testee, float d, const Looking& looking) {
    const float outer = tester.radius;
    const float inner = testee.radius;
    if (outer < inner) return false;
    ++*looking.tested;
    if (std::trunc(1000 * outer) >= std::trunc(1000 * (inner + d))) return true;
    if (outer - inner < d && d <= outer + inner) looking.Raise(kCircles);
    return false;
}

// The largest float b with trunc(b) <= trunc(1000 * radius): a circle of the
// radius encloses one of radius r at distance d when 1000 * (r + d) is at most
// this, the whole thousandths compared without a truncation per pair.
float EnclosingLimit(float radius) {
    const float whole = std::trunc(1000 * radius);
    if (!std::isfinite(whole) || whole < 0 || whole >= 8388608.0f) return whole;
    return std::nextafter(whole + 1, -std::numeric_limits<float>::infinity());
}

// Every pair of circles, each looked at in both roles as CircleEnclosesCircle
// does, in a sweep along x over the spans that their centres and radii give:
// circles whose spans do not overlap lie too far apart to enclose, touch or
// cross. Circles with a coordinate or radius that is no number do none of it.
void NestCircles(const std::vector<Round>& circles, std::vector<int32_t>& enclosing, NestingWarnings& warnings,
                 uint64_t& tested) {
    struct Span {
        double low, high;
        size_t at;
    };
    std::vector<Span> spans;
    for (size_t i = 0; i < circles.size(); ++i) {
        const Round& c = circles[i];
        if (std::isnan(c.center.x) || std::isnan(c.center.y) || std::isnan(c.radius)) continue;
        const double x = c.center.x, r = std::fabs(static_cast<double>(c.radius));
        const double margin = 0.01 + 1e-5 * (std::fabs(x) + std::fabs(static_cast<double>(c.center.y)) + r);
        const double low = x - r - margin, high = x + r + margin;
        if (std::isfinite(low) && std::isfinite(high))
            spans.push_back({low, high, i});
        else
            spans.push_back({-std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity(), i});
    }
    std::stable_sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.low < b.low; });
    const size_t n = spans.size();
    std::vector<float> xs(n), ys(n), radii(n), limits(n);
    std::vector<int32_t> enclosed(n, 0);
    for (size_t k = 0; k < n; ++k) {
        const Round& c = circles[spans[k].at];
        xs[k] = c.center.x;
        ys[k] = c.center.y;
        radii[k] = c.radius;
        limits[k] = EnclosingLimit(c.radius);
    }
    uint64_t crossing = 0;
    for (size_t a = 0; a < n; ++a) {
        size_t end = a + 1;
        while (end < n && spans[end].low <= spans[a].high) ++end;
        tested += end - a - 1;
        const float xa = xs[a], ya = ys[a], ra = radii[a], limitA = limits[a];
        int32_t enclosedA = 0;
        for (size_t b = a + 1; b < end; ++b) {
            const float rb = radii[b];
            const float d = geo::Distance(xa, ya, xs[b], ys[b]);
            const bool aInB = rb >= ra && 1000 * (ra + d) <= limits[b];
            const bool bInA = ra >= rb && 1000 * (rb + d) <= limitA;
            const bool crossed = (rb >= ra && !aInB && rb - ra < d && d <= rb + ra) ||
                                 (ra >= rb && !bInA && ra - rb < d && d <= ra + rb);
            enclosedA += aInB;
            enclosed[b] += bInA;
            crossing += crossed;
        }
        enclosed[a] += enclosedA;
    }
    for (size_t k = 0; k < n; ++k) enclosing[spans[k].at] += enclosed[k];
    warnings.AddPairs(kCircles, crossing);
}

// Whether the tester at `position`, whose reach is given, encloses the testee at `testeePosition`.
bool Encloses(Testers& testers, int position, const NestingCandidates::Box& reach, int testeePosition,
              const Looking& looking) {
    const CMyPolygon& tester = testers.Outline(position);
    const CMyPolygon& testee = testers.Outline(testeePosition);
    if (testers.IsPolygon(testeePosition))
        return testers.IsPolygon(position)
                   ? PolygonEnclosesPolygon(reach, testers, position, testee, testeePosition, looking)
                   : CircleEnclosesPolygon(tester, testee, testers.Bounds(testeePosition), looking);
    return testers.IsPolygon(position) ? PolygonEnclosesCircle(tester, testers, position, testee, looking)
                                       : CircleEnclosesCircle(Round::Of(tester), Round::Of(testee),
                                                              Distance(CenterOf(tester), CenterOf(testee)), looking);
}

// Parents are sought only among the outlines one level up whose reach meets
// the outline's; they are tested in list order as before.
void FindParents(const std::vector<CMyPolygon*>& outlines, Testers& testers, const Looking& looking) {
    for (CMyPolygon* outline : outlines) outline->SetUnderTest(0);
    std::map<int32_t, std::vector<int>> atLevel;  // positions, rising
    std::vector<NestingCandidates::Box> reach;
    for (size_t i = 0; i < outlines.size(); ++i) {
        atLevel[outlines[i]->GetNestingLevel()].push_back(static_cast<int>(i));
        reach.push_back(NestingCandidates::ReachOf(*outlines[i]));
    }
    for (size_t r = 0; r < outlines.size(); ++r) {
        CMyPolygon* outline = outlines[r];
        outline->SetUnderTest(1);
        outline->SetParentIndex(-1);
        const int32_t parentLevel = outline->GetNestingLevel() - 1;
        const auto level = parentLevel >= 0 ? atLevel.find(parentLevel) : atLevel.end();
        static const std::vector<int> kNone;
        for (const int p : level != atLevel.end() ? level->second : kNone) {
            const auto at = static_cast<size_t>(p);
            if (at == r || !reach[r].Meets(reach[at])) continue;
            if (Encloses(testers, p, reach[at], static_cast<int>(r), looking)) outline->SetParentIndex(p);
            looking.EndPair();
        }
        outline->SetUnderTest(0);
    }
}

std::vector<CMyPolygon*> OutlinesInOrder(const CToolDatabase& tool) {
    std::vector<CMyPolygon*> outlines;
    outlines.reserve(static_cast<size_t>(tool.GetPolygonCount()));
    for (auto pos = tool.GetPolygonHeadPosition(); pos;) outlines.push_back(tool.GetNextPolygon(pos));
    return outlines;
}

// ---- Measures -----------------------------------------------------------------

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

int CToolDatabase::BuildPolygons() {
    DeleteAllPolygons();
    ChainOutlines(m_GeoList, m_PolygonList);
    // A tool keeps its closed outlines only; the elements of an open chain
    // stay taken and belong to no outline.
    std::vector<const CMyPolygon*> open;
    for (auto pos = GetPolygonHeadPosition(); pos;) {
        const CMyPolygon* outline = GetNextPolygon(pos);
        if (!outline->IsClosed()) open.push_back(outline);
    }
    for (const CMyPolygon* outline : open) RemovePolygon(outline);
    ComputePolygonStatistics();
    return GetPolygonCount();
}

size_t CToolDatabase::ElementSampleCount() const {
    size_t count = 0;
    for (auto pos = GetGeoHeadPosition(); pos;) {
        const CBasicGeo& geo = *GetNextGeo(pos);
        if (geo.GetGeoType() == CBasicGeo::geoCircle) continue;
        ++count;
        if (geo.GetGeoType() != CBasicGeo::geoArc) continue;
        const float a0 = geo.GetStartAngle();
        const float a1 = geo.GetEndAngle();
        const float sweep = geo.GetDirection() == 1 ? (a0 < a1 ? a1 - a0 : a1 + (360 - a0))
                                                    : (a0 < a1 ? a0 + (360 - a1) : a0 - a1);
        const int pieces =
            CMyPolygon::ArcPieceCount(static_cast<float>(geo.GetRadius() * geo::kTwoPi * (sweep / 360)));
        if (pieces > 1) count += static_cast<size_t>(pieces - 1);
    }
    return count;
}

void CToolDatabase::ComputePolygonStatistics() {
    // Measured afresh: a shape without closed outlines keeps no cutting
    // length of an earlier shape.
    m_fPerimeter = 0;
    for (auto pos = GetPolygonHeadPosition(); pos;) {
        CMyPolygon* outline = GetNextPolygon(pos);
        outline->Rebuild();
        m_fPerimeter += outline->GetPerimeter();
    }
    CheckPolygonNesting();
}

// Only outlines whose reaches meet can enclose, touch or cross each other;
// the others are passed over. Each pair is looked at in both roles at once,
// so that it counts once for the warnings it gives. An outline's level is
// the number of outlines that enclose it, whatever the order they are found in.
void CToolDatabase::CheckPolygonNesting() {
    m_fArea = 0;
    const std::vector<CMyPolygon*> outlines = OutlinesInOrder(*this);
    std::vector<int32_t> enclosing(outlines.size(), 0);
    NestingWarnings warnings;
    uint64_t tested = 0;
    Testers testers(outlines);
    {
        const Looking looking{Looking::all, &warnings, &tested};
        // Vertex outlines first: a pair with one is found from the earlier of
        // the two; pairs of circles are looked at together after them.
        std::vector<size_t> order;
        std::vector<Round> circles;
        std::vector<size_t> circleAt;
        for (size_t i = 0; i < outlines.size(); ++i)
            if (outlines[i]->IsPolygon()) order.push_back(i);
        const size_t polygons = order.size();
        for (size_t i = 0; i < outlines.size(); ++i) {
            if (outlines[i]->IsPolygon()) continue;
            order.push_back(i);
            circles.push_back(Round::Of(*outlines[i]));
            circleAt.push_back(i);
        }
        std::vector<CMyPolygon*> ordered;
        for (const size_t i : order) ordered.push_back(outlines[i]);
        NestingCandidates candidates(ordered);
        for (size_t k = 0; k < polygons; ++k) {
            const size_t q = order[k];
            const int first = static_cast<int>(q);
            for (const int later : candidates.Later(static_cast<int>(k))) {
                const size_t second = order[static_cast<size_t>(later)];
                const int p = static_cast<int>(second);
                if (Encloses(testers, p, candidates.Reach(later), first, looking)) ++enclosing[q];
                if (Encloses(testers, first, candidates.Reach(static_cast<int>(k)), p, looking)) ++enclosing[second];
                looking.EndPair();
            }
        }
        std::vector<int32_t> circleEnclosing(circles.size(), 0);
        NestCircles(circles, circleEnclosing, warnings, tested);
        for (size_t c = 0; c < circles.size(); ++c) enclosing[circleAt[c]] += circleEnclosing[c];
    }
    for (size_t i = 0; i < outlines.size(); ++i) {
        outlines[i]->SetNestingLevel(enclosing[i]);
        outlines[i]->SetUnderTest(0);
    }
    SortPolygonsByNestingLevel();
    const std::vector<CMyPolygon*> sorted = OutlinesInOrder(*this);
    testers.Reorder(sorted);
    FindParents(sorted, testers, Looking{Looking::none, nullptr, &tested});
    ComputeArea();
    nestingTestTotal.fetch_add(tested, std::memory_order_relaxed);
    if (!QuietNestingWarnings::Active()) warnings.Show();
}

// Moves outlines of lower nesting level to the front; outlines of equal
// level keep their order.
void CToolDatabase::SortPolygonsByNestingLevel() {
    m_PolygonList.StableSort(
        [](const CMyPolygon& a, const CMyPolygon& b) { return a.GetNestingLevel() < b.GetNestingLevel(); });
}

void CToolDatabase::FindParentOutlines() {
    NestingWarnings warnings;
    uint64_t tested = 0;
    const std::vector<CMyPolygon*> outlines = OutlinesInOrder(*this);
    Testers testers(outlines);
    FindParents(outlines, testers, Looking{Looking::nodesInCircleOnly, &warnings, &tested});
    nestingTestTotal.fetch_add(tested, std::memory_order_relaxed);
    if (!QuietNestingWarnings::Active()) warnings.Show();
}

QuietNestingWarnings::QuietNestingWarnings() { ++quietNestingWarnings; }
QuietNestingWarnings::~QuietNestingWarnings() { --quietNestingWarnings; }
bool QuietNestingWarnings::Active() { return quietNestingWarnings > 0; }

uint64_t CToolDatabase::NestingTestTotal() { return nestingTestTotal.load(std::memory_order_relaxed); }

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
        if (OnEdge(t, a, b)) return true;
        if (Crosses(t, a, b)) ++crossings;
    }
    return crossings % 2 == 1;
}

bool CToolDatabase::LineIntersectsCircle(float x1, float y1, float x2, float y2, float centerX,
                                         float centerY, float radius) {
    const float dx = x2 - x1;
    const float dy = y2 - y1;
    const float a = dx * dx + dy * dy;
    const float b = 2 * (dx * (x1 - centerX) + dy * (y1 - centerY));
    const float c = centerX * centerX + centerY * centerY + x1 * x1 + y1 * y1 -
                    2 * (centerX * x1 + centerY * y1) - radius * radius;
    return b * b - 4 * a * c > 0;
}

void CToolDatabase::ComputeDiameterMax() {
    if (!m_GeoList.IsEmpty()) {
        m_fDiameterMax = 0;
        for (auto pos = GetGeoHeadPosition(); pos;) {
            const float d = ElementDiameter(*GetNextGeo(pos));
            if (d >= m_fDiameterMax) m_fDiameterMax = d;
        }
    }
    ComputeExtents();
}

void CToolDatabase::ComputeExtents() {
    std::optional<Box> box;
    for (auto pos = GetGeoHeadPosition(); pos;) {
        const std::optional<Box> own = ElementBox(*GetNextGeo(pos), m_fAngle);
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
