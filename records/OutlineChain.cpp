#include "OutlineChain.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

#include "GeoMath.h"
#include "LargeBlocks.h"
#include "platform/core/MessageSink.h"

namespace {

// A forward chain joins an element at its start point across a gap of up to
// kStartJoinGap; every other join and the closing of a chain allow kGap, the
// gap within which the arc of a bulge keeps to its chord and is straight.
constexpr double kStartJoinGap = 0.01;
constexpr double kGap = geo::kStraightSagitta;

constexpr uint32_t kNone = std::numeric_limits<uint32_t>::max();

float Distance(cv::Point2f a, cv::Point2f b) { return geo::Distance(a.x, a.y, b.x, b.y); }

cv::Point2f StartOf(const CBasicGeo& geo) { return {geo.GetStartX(), geo.GetStartY()}; }
cv::Point2f EndOf(const CBasicGeo& geo) { return {geo.GetEndX(), geo.GetEndY()}; }

bool Finite(cv::Point2f p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// Whether the element joins a chain end at `at`: its nearer end (the start
// when both are as near) lies within the gap for that end. `reversed` when it
// joins with its end point, so that the chain runs on from its start point.
// An element joins exactly when its end lies within the end's gap, or its
// start lies within the start's gap and no farther than its end: the trees
// below look for these two apart.
bool Joins(cv::Point2f start, cv::Point2f end, cv::Point2f at, double startGap, double endGap, bool& reversed) {
    const float ds = Distance(at, start);
    const float de = Distance(at, end);
    reversed = !(de >= ds);
    return reversed ? de <= endGap : ds <= startGap;
}

// A box of points, which holds them exactly; distances from it in double.
struct Box {
    float minX, minY, maxX, maxY;
    // The nearest and farthest distance of a point from the box.
    double Nearest(cv::Point2f p) const {
        return Length(std::max({0.0, double{minX} - p.x, double{p.x} - maxX}),
                      std::max({0.0, double{minY} - p.y, double{p.y} - maxY}));
    }
    double Farthest(cv::Point2f p) const {
        return Length(std::max(double{p.x} - minX, double{maxX} - p.x), std::max(double{p.y} - minY, double{maxY} - p.y));
    }
    static double Length(double x, double y) { return std::sqrt(x * x + y * y); }
    static Box Union(const Box& a, const Box& b) {
        return {std::min(a.minX, b.minX), std::min(a.minY, b.minY), std::max(a.maxX, b.maxX), std::max(a.maxY, b.maxY)};
    }
    void Widen(cv::Point2f p) {
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
    }
    static Box Empty() {
        const float inf = std::numeric_limits<float>::infinity();
        return {inf, inf, -inf, -inf};
    }
};

// The elements that may join a chain end, found as the walk from the head of
// the list finds them: of the elements not yet taken that join, the first in
// list order. An element joins at its end (the end within the end's gap), or
// at its start (the start within the start's gap, and no farther than the
// end): two trees of points, one of the elements' ends and one of their
// starts, each node with the box of its points and the first element not yet
// taken below it, give the first of each. A node whose box lies beyond the
// gap, or that holds no element before the first found so far, is passed
// over; a node whose box lies within the gap gives its first element at once.
// For the starts the box of the elements' other ends tells, besides, the
// nodes whose elements all have their ends nearer than their starts.
class EndpointIndex {
public:
    using Points = LargeVector<cv::Point2f>;
    using Flags = LargeVector<uint8_t>;

    EndpointIndex(const OwnedList<CBasicGeo>& elements, NestingWork& work) : m_work(work) {
        const auto count = static_cast<size_t>(elements.GetCount());
        m_elements.reserve(count);
        m_starts.reserve(count);
        m_ends.reserve(count);
        m_live.reserve(count);
        for (auto pos = elements.GetHeadPosition(); pos;) {
            CBasicGeo* geo = elements.GetNext(pos);
            m_elements.push_back(geo);
            m_starts.push_back(StartOf(*geo));
            m_ends.push_back(EndOf(*geo));
            m_live.push_back(!geo->GetUsed());
        }
        if (m_elements.size() <= kFew) return;
        m_work.Add(NestingStep::chainElement, 2 * static_cast<uint64_t>(std::count(m_live.begin(), m_live.end(), 1)));
        m_byEnd.Build(m_ends, m_starts, m_live);
        m_byStart.Build(m_starts, m_ends, m_live);
    }

    size_t Size() const { return m_elements.size(); }
    bool Live(uint32_t index) const { return m_live[index]; }

    // The first element not yet taken that joins a chain end at `at`, kNone for none.
    uint32_t Find(cv::Point2f at, double startGap, double endGap, bool& reversed) {
        if (m_elements.size() <= kFew) {
            for (uint32_t index = 0; index < m_elements.size(); ++index) {
                if (!m_live[index]) continue;
                m_work.Add(NestingStep::chainEnd, 1);
                if (Joins(m_starts[index], m_ends[index], at, startGap, endGap, reversed)) return index;
            }
            return kNone;
        }
        if (!Finite(at)) return kNone;
        // The first element not yet taken is the one that joins, when it
        // does: the next of a chain given in order.
        while (m_firstLive < m_elements.size() && !m_live[m_firstLive]) ++m_firstLive;
        if (m_firstLive == m_elements.size()) return kNone;
        m_work.Add(NestingStep::chainEnd, 1);
        if (Joins(m_starts[m_firstLive], m_ends[m_firstLive], at, startGap, endGap, reversed)) return m_firstLive;
        uint32_t first = kNone;
        m_byEnd.Search(at, startGap, endGap, false, *this, first);
        m_byStart.Search(at, startGap, endGap, true, *this, first);
        if (first != kNone) Joins(m_starts[first], m_ends[first], at, startGap, endGap, reversed);
        return first;
    }

    // Marks the element as taken and returns the vertex that starts its
    // segment when the chain runs through it from its start (or, `backwards`,
    // from its end); none for an element that is neither line nor arc.
    std::unique_ptr<CPointPoly> Take(uint32_t index, bool backwards) {
        CBasicGeo& geo = *m_elements[index];
        geo.SetUsed(1);
        m_live[index] = false;
        if (m_elements.size() > kFew) {
            m_work.Add(NestingStep::chainElement, 1);
            m_byEnd.Taken(index, m_live);
            m_byStart.Taken(index, m_live);
        }
        const cv::Point2f from = backwards ? m_ends[index] : m_starts[index];
        switch (geo.GetGeoType()) {
        case CBasicGeo::geoLine:
            return std::make_unique<CPointPoly>(from.x, from.y, 0.0f);
        case CBasicGeo::geoArc:
            return std::make_unique<CPointPoly>(from.x, from.y, backwards ? -geo.GetBulge() : geo.GetBulge());
        default:
            ShowMessage("Error Geo element code!");
            return nullptr;
        }
    }

    cv::Point2f StartAt(uint32_t index) const { return m_starts[index]; }
    cv::Point2f EndAt(uint32_t index) const { return m_ends[index]; }

private:
    // A few elements, such as a cell of a Voronoi pattern has, are walked
    // through instead: that is quicker than filing them.
    static constexpr size_t kFew = 16;

    // A tree of one end of each element (the elements whose end is finite):
    // the ends in their order along a Z curve, runs of kLeaf of them the
    // leaves of a binary tree, each leaf's elements in list order.
    class PointTree {
    public:
        void Build(const Points& points, const Points& others,
                   const Flags& live) {
            m_placeOf.assign(points.size(), kNone);
            FileAlongZ(points, others, live);
            if (m_filed.empty()) return;
            const size_t leaves = (m_filed.size() + kLeaf - 1) / kLeaf;
            m_base = std::bit_ceil(leaves);
            m_nodes.assign(2 * m_base, Node{});
            for (size_t leaf = 0; leaf < leaves; ++leaf) {
                const auto begin = m_filed.begin() + static_cast<ptrdiff_t>(leaf * kLeaf);
                const auto end = m_filed.begin() + static_cast<ptrdiff_t>(std::min(m_filed.size(), (leaf + 1) * kLeaf));
                std::sort(begin, end, [](const Filed& a, const Filed& b) { return a.element < b.element; });
                Node& node = m_nodes[m_base + leaf];
                for (auto f = begin; f != end; ++f) {
                    m_placeOf[f->element] = static_cast<uint32_t>(f - m_filed.begin());
                    node.box.Widen(f->at);
                    if (Finite(f->other))
                        node.others.Widen(f->other);
                    else
                        node.othersFinite = false;
                    if (node.firstLive == kNone && live[f->element]) node.firstLive = f->element;
                }
            }
            for (size_t i = m_base - 1; i >= 1; --i) {
                const Node& left = m_nodes[2 * i];
                const Node& right = m_nodes[2 * i + 1];
                Node& node = m_nodes[i];
                node.box = Box::Union(left.box, right.box);
                node.others = Box::Union(left.others, right.others);
                node.othersFinite = left.othersFinite && right.othersFinite;
                node.firstLive = std::min(left.firstLive, right.firstLive);
            }
        }

        // Lowers `first` to the first element of this tree's side that joins
        // at `at`: by its end within endGap in the tree of ends, by its start
        // within startGap and no farther than its end in the tree of starts.
        void Search(cv::Point2f at, double startGap, double endGap, bool byStart, EndpointIndex& index,
                    uint32_t& first) const {
            if (m_nodes.empty()) return;
            std::array<size_t, 128> pending;
            size_t waiting = 0;
            pending[waiting++] = 1;
            while (waiting > 0) {
                const size_t i = pending[--waiting];
                const Node& node = m_nodes[i];
                index.m_work.Add(NestingStep::chainNode, 1);
                if (node.firstLive >= first) continue;
                const Verdict verdict = byStart ? StartVerdict(node, at, startGap) : EndVerdict(node, at, endGap);
                if (verdict == Verdict::none) continue;
                if (verdict == Verdict::all) {
                    first = node.firstLive;
                    continue;
                }
                if (i >= m_base) {
                    const size_t begin = (i - m_base) * kLeaf, end = std::min(m_filed.size(), begin + kLeaf);
                    for (size_t k = begin; k < end; ++k) {
                        const Filed& filed = m_filed[k];
                        if (filed.element >= first) break;
                        if (!index.m_live[filed.element]) continue;
                        index.m_work.Add(NestingStep::chainEnd, 1);
                        bool reversed = false;
                        const cv::Point2f start = byStart ? filed.at : filed.other;
                        const cv::Point2f end = byStart ? filed.other : filed.at;
                        if (Joins(start, end, at, startGap, endGap, reversed)) {
                            first = filed.element;
                            break;
                        }
                    }
                    continue;
                }
                // The child with the earlier element is looked into first.
                const bool leftFirst = m_nodes[2 * i].firstLive <= m_nodes[2 * i + 1].firstLive;
                pending[waiting++] = leftFirst ? 2 * i + 1 : 2 * i;
                pending[waiting++] = leftFirst ? 2 * i : 2 * i + 1;
            }
        }

        // The first element not yet taken, of the element's leaf and of the
        // nodes above it, once it is taken.
        void Taken(uint32_t element, const Flags& live) {
            const uint32_t place = m_placeOf[element];
            if (place == kNone) return;
            size_t i = m_base + place / kLeaf;
            const size_t begin = place / kLeaf * kLeaf, end = std::min(m_filed.size(), begin + kLeaf);
            uint32_t firstLive = kNone;
            for (size_t k = begin; k < end && firstLive == kNone; ++k)
                if (live[m_filed[k].element]) firstLive = m_filed[k].element;
            for (; i >= 1; i /= 2) {
                if (i < m_base) firstLive = std::min(m_nodes[2 * i].firstLive, m_nodes[2 * i + 1].firstLive);
                if (m_nodes[i].firstLive == firstLive) return;
                m_nodes[i].firstLive = firstLive;
            }
        }

    private:
        static constexpr size_t kLeaf = 8;

        // An element's end filed here, and its other end.
        struct Filed {
            cv::Point2f at, other;
            uint32_t element;
        };

        struct Node {
            Box box = Box::Empty();     // the points filed below
            Box others = Box::Empty();  // the elements' other ends, when all are finite
            bool othersFinite = true;
            uint32_t firstLive = kNone;  // the first element not yet taken below, kNone for none
        };

        enum class Verdict { none, all, some };

        // By the end: an element joins when its end lies within the gap.
        static Verdict EndVerdict(const Node& node, cv::Point2f at, double gap) {
            if (geo::LeastDistance(node.box.Nearest(at)) > gap) return Verdict::none;
            if (geo::MostDistance(node.box.Farthest(at)) <= gap) return Verdict::all;
            return Verdict::some;
        }

        // By the start: an element joins when its start lies within the gap
        // and no farther than its end (an end that is no number is never as near).
        static Verdict StartVerdict(const Node& node, cv::Point2f at, double gap) {
            const double nearest = geo::LeastDistance(node.box.Nearest(at));
            if (nearest > gap) return Verdict::none;
            if (!node.othersFinite) return Verdict::some;
            if (geo::MostDistance(node.others.Farthest(at)) < nearest) return Verdict::none;
            const double farthest = geo::MostDistance(node.box.Farthest(at));
            if (farthest <= gap && farthest <= geo::LeastDistance(node.others.Nearest(at))) return Verdict::all;
            return Verdict::some;
        }

        // Files the finite ends of the elements not yet taken (the circles
        // are) in their order along a Z curve over the box of all of them, at
        // 32 bits a side: ends that lie together lie together in the order too.
        void FileAlongZ(const Points& points, const Points& others, const Flags& live) {
            Box all = Box::Empty();
            for (uint32_t index = 0; index < points.size(); ++index)
                if (live[index] && Finite(points[index])) all.Widen(points[index]);
            const double scale = 4294967295.0 / std::max({double{all.maxX} - all.minX, double{all.maxY} - all.minY, 1e-30});
            const auto spread = [](uint64_t v) {
                v = (v | v << 16) & 0x0000FFFF0000FFFFULL;
                v = (v | v << 8) & 0x00FF00FF00FF00FFULL;
                v = (v | v << 4) & 0x0F0F0F0F0F0F0F0FULL;
                v = (v | v << 2) & 0x3333333333333333ULL;
                return (v | v << 1) & 0x5555555555555555ULL;
            };
            LargeVector<std::pair<uint64_t, uint32_t>> keys;
            keys.reserve(points.size());
            for (uint32_t index = 0; index < points.size(); ++index) {
                const cv::Point2f p = points[index];
                if (!live[index] || !Finite(p)) continue;
                const auto x = static_cast<uint64_t>(std::clamp((double{p.x} - all.minX) * scale, 0.0, 4294967295.0));
                const auto y = static_cast<uint64_t>(std::clamp((double{p.y} - all.minY) * scale, 0.0, 4294967295.0));
                keys.emplace_back(spread(x) | spread(y) << 1, index);
            }
            std::sort(keys.begin(), keys.end());
            m_filed.reserve(keys.size());
            for (const auto& [key, index] : keys) m_filed.push_back({points[index], others[index], index});
        }

        LargeVector<Filed> m_filed;       // in their order along the curve
        LargeVector<uint32_t> m_placeOf;  // per element, its place in m_filed, kNone when not filed
        size_t m_base = 1;                // leaf k is node m_base + k; node i has children 2 i and 2 i + 1
        LargeVector<Node> m_nodes;
    };

    NestingWork& m_work;
    LargeVector<CBasicGeo*> m_elements;  // in list order
    Points m_starts, m_ends;
    Flags m_live;  // not yet taken
    uint32_t m_firstLive = 0;     // no element before it is
    PointTree m_byEnd, m_byStart;
};

// Chains the elements not yet taken onto the element `first`: forwards from
// its end, and for an open chain also backwards from its start.
std::unique_ptr<CMyPolygon> ChainFrom(EndpointIndex& index, uint32_t first) {
    auto outline = std::make_unique<CMyPolygon>();
    if (auto vertex = index.Take(first, false)) outline->AddPoint(std::move(vertex));
    cv::Point2f chainStart = index.StartAt(first);
    cv::Point2f chainEnd = index.EndAt(first);
    bool reversed = false;
    for (uint32_t j = index.Find(chainEnd, kStartJoinGap, kGap, reversed); j != kNone;
         j = index.Find(chainEnd, kStartJoinGap, kGap, reversed)) {
        if (auto vertex = index.Take(j, reversed)) outline->AddPoint(std::move(vertex));
        chainEnd = reversed ? index.StartAt(j) : index.EndAt(j);
    }
    if (Distance(chainStart, chainEnd) <= kGap) {
        outline->SetClosed(1);
        return outline;
    }
    outline->AddPoint(std::make_unique<CPointPoly>(chainEnd.x, chainEnd.y, 0.0f));
    // Before the start the chain runs towards it: an element that leaves the
    // start from its start point is passed from its end, and the other way round.
    for (uint32_t j = index.Find(chainStart, kGap, kGap, reversed); j != kNone;
         j = index.Find(chainStart, kGap, kGap, reversed)) {
        if (auto vertex = index.Take(j, !reversed)) outline->AddPointHead(std::move(vertex));
        chainStart = reversed ? index.StartAt(j) : index.EndAt(j);
    }
    outline->SetClosed(0);
    return outline;
}

}  // namespace

void ChainOutlines(const OwnedList<CBasicGeo>& elements, OwnedList<CMyPolygon>& outlines, NestingWork& work) {
    for (auto pos = elements.GetHeadPosition(); pos;) elements.GetNext(pos)->SetUsed(0);
    for (auto pos = elements.GetHeadPosition(); pos;) {
        CBasicGeo* geo = elements.GetNext(pos);
        if (geo->GetGeoType() == CBasicGeo::geoCircle) {
            geo->SetUsed(1);
            outlines.AddTail(std::make_unique<CMyPolygon>(geo->GetCenterX(), geo->GetCenterY(), geo->GetRadius(), 0));
        } else {
            geo->ComputeArcEndPoints();
        }
    }
    EndpointIndex index(elements, work);
    for (uint32_t first = 0; first < index.Size(); ++first)
        if (index.Live(first)) outlines.AddTail(ChainFrom(index, first));
}

void ChainOutlines(const OwnedList<CBasicGeo>& elements, OwnedList<CMyPolygon>& outlines) {
    NestingWork work(std::numeric_limits<uint64_t>::max());
    ChainOutlines(elements, outlines, work);
}
