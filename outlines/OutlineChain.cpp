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

// Every join of a chain, at either end of an element, and the closing of a
// chain allow a gap of up to kGap between the ends they bring together.
constexpr double kGap = 0.01;

constexpr uint32_t kNone = std::numeric_limits<uint32_t>::max();

float Distance(cv::Point2f a, cv::Point2f b) { return geo::Distance(a.x, a.y, b.x, b.y); }

cv::Point2f StartOf(const CBasicGeo& geo) { return {geo.GetStartX(), geo.GetStartY()}; }
cv::Point2f EndOf(const CBasicGeo& geo) { return {geo.GetEndX(), geo.GetEndY()}; }

bool Finite(cv::Point2f p) { return std::isfinite(p.x) && std::isfinite(p.y); }
// The same point, both finite: an end that is no number or infinite meets nothing.
bool Same(cv::Point2f a, cv::Point2f b) { return a == b && Finite(a); }

// An element's end that may join a chain end: the element, which of its ends
// (`reversed` for its end point, so that the chain runs on from its start
// point), whether that end is the chain end's very point, and its distance.
// Of two, the one that meets the chain end exactly comes first, then the
// nearer, then the earlier in list order, then an element's start point
// before its end point: the join does not depend on the order of the
// elements but where two are alike.
struct Join {
    uint32_t element = kNone;
    bool reversed = false;
    bool exact = false;
    float distance = std::numeric_limits<float>::infinity();

    explicit operator bool() const { return element != kNone; }
    bool Before(const Join& other) const {
        if (other.element == kNone) return element != kNone;
        if (exact != other.exact) return exact;
        if (!exact && distance != other.distance) return distance < other.distance;
        if (element != other.element) return element < other.element;
        return !reversed && other.reversed;
    }
};

// The end `at` of element `element` as a join of a chain end at `to`, or
// none when it lies beyond the gap.
Join JoinOf(uint32_t element, bool reversed, cv::Point2f at, cv::Point2f to) {
    if (Same(at, to)) return {element, reversed, true, 0.0f};
    const float distance = Distance(to, at);
    if (!(distance <= kGap) || !Finite(at) || !Finite(to)) return {};
    return {element, reversed, false, distance};
}

// A box of points, which holds them exactly; distances from it in double.
struct Box {
    float minX, minY, maxX, maxY;
    // The nearest distance of a point from the box.
    double Nearest(cv::Point2f p) const {
        return Length(std::max({0.0, double{minX} - p.x, double{p.x} - maxX}),
                      std::max({0.0, double{minY} - p.y, double{p.y} - maxY}));
    }
    bool Holds(cv::Point2f p) const { return minX <= p.x && p.x <= maxX && minY <= p.y && p.y <= maxY; }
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

// The join of a chain end among the elements not yet taken (Join::Before
// orders them), found without looking at every element: two trees of
// points, one of the elements' start points and one of their end points,
// each node with the box of its points and the first element not yet taken
// below it. A node is passed over when no point of it can come before the
// best join found so far: its box lies beyond the gap or farther than that
// join, or does not hold the chain end when that join meets it exactly, or
// all its elements come later in the list than an equal one.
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
        m_byStart.Build(m_starts, m_live);
        m_byEnd.Build(m_ends, m_live);
    }

    size_t Size() const { return m_elements.size(); }
    bool Live(uint32_t index) const { return m_live[index]; }

    // The first join of a chain end at `at` among the elements not yet
    // taken (Join::Before), none when no end lies within the gap.
    Join Find(cv::Point2f at) {
        Join best;
        if (!Finite(at)) return best;
        if (m_elements.size() <= kFew) {
            for (uint32_t index = 0; index < m_elements.size(); ++index) {
                if (!m_live[index]) continue;
                m_work.Add(NestingStep::chainEnd, 1);
                for (const Join& join : {JoinOf(index, false, m_starts[index], at), JoinOf(index, true, m_ends[index], at)})
                    if (join.Before(best)) best = join;
            }
            return best;
        }
        // The first element not yet taken comes first when it meets the
        // chain end exactly: the next of a chain given in order.
        while (m_firstLive < m_elements.size() && !m_live[m_firstLive]) ++m_firstLive;
        if (m_firstLive == m_elements.size()) return best;
        m_work.Add(NestingStep::chainEnd, 1);
        if (Same(m_starts[m_firstLive], at)) return {m_firstLive, false, true, 0.0f};
        if (Same(m_ends[m_firstLive], at)) return {m_firstLive, true, true, 0.0f};
        m_byStart.Search(at, false, *this, best);
        m_byEnd.Search(at, true, *this, best);
        return best;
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
            m_byStart.Taken(index, m_live);
            m_byEnd.Taken(index, m_live);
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
        void Build(const Points& points, const Flags& live) {
            m_placeOf.assign(points.size(), kNone);
            FileAlongZ(points, live);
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
                    if (node.firstLive == kNone && live[f->element]) node.firstLive = f->element;
                }
            }
            for (size_t i = m_base - 1; i >= 1; --i) {
                const Node& left = m_nodes[2 * i];
                const Node& right = m_nodes[2 * i + 1];
                Node& node = m_nodes[i];
                node.box = Box::Union(left.box, right.box);
                node.firstLive = std::min(left.firstLive, right.firstLive);
            }
        }

        // Replaces `best` by a join of this tree's ends that comes before it
        // (its elements' end points when `reversed`, start points otherwise).
        void Search(cv::Point2f at, bool reversed, EndpointIndex& index, Join& best) const {
            if (m_nodes.empty()) return;
            std::array<size_t, 128> pending;
            size_t waiting = 0;
            pending[waiting++] = 1;
            while (waiting > 0) {
                const size_t i = pending[--waiting];
                index.m_work.Add(NestingStep::chainNode, 1);
                if (!MayComeBefore(m_nodes[i], at, reversed, best)) continue;
                if (i >= m_base) {
                    const size_t begin = (i - m_base) * kLeaf, end = std::min(m_filed.size(), begin + kLeaf);
                    for (size_t k = begin; k < end; ++k) {
                        const Filed& filed = m_filed[k];
                        if (!index.m_live[filed.element]) continue;
                        index.m_work.Add(NestingStep::chainEnd, 1);
                        const Join join = JoinOf(filed.element, reversed, filed.at, at);
                        if (join.Before(best)) best = join;
                    }
                    continue;
                }
                // The child that holds the chain end, or else the nearer, is
                // looked into first: what it finds passes over more of the other.
                const Node& left = m_nodes[2 * i];
                const Node& right = m_nodes[2 * i + 1];
                const bool leftHolds = left.box.Holds(at), rightHolds = right.box.Holds(at);
                const bool leftFirst =
                    leftHolds != rightHolds ? leftHolds : left.box.Nearest(at) <= right.box.Nearest(at);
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

        // An element's end filed here.
        struct Filed {
            cv::Point2f at;
            uint32_t element;
        };

        struct Node {
            Box box = Box::Empty();      // the points filed below
            uint32_t firstLive = kNone;  // the first element not yet taken below, kNone for none
        };

        // Whether a point of the node's elements not yet taken may come
        // before `best`: the join that the best of them could be, a point at
        // the box's nearest distance (or at the chain end itself, when the
        // box holds it) of the node's first element, is weighed against it.
        // The float distance of a point is at least LeastDistance of its
        // distance worked out in double.
        static bool MayComeBefore(const Node& node, cv::Point2f at, bool reversed, const Join& best) {
            if (node.firstLive == kNone) return false;
            const bool holds = node.box.Holds(at);
            const double nearest = holds ? 0.0 : geo::LeastDistance(node.box.Nearest(at));
            if (nearest > kGap) return false;
            if (!best) return true;
            if (holds != best.exact) return holds;
            if (!holds && nearest != best.distance) return nearest < best.distance;
            if (node.firstLive != best.element) return node.firstLive < best.element;
            return !reversed && best.reversed;
        }

        // Files the finite ends of the elements not yet taken (the circles
        // are) in their order along a Z curve over the box of all of them, at
        // 32 bits a side: ends that lie together lie together in the order too.
        void FileAlongZ(const Points& points, const Flags& live) {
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
            for (const auto& [key, index] : keys) m_filed.push_back({points[index], index});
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
    PointTree m_byStart, m_byEnd;
};

// Chains the elements not yet taken onto the element `first`, forwards from
// its end: each time the first join (Join::Before) of the chain end, until
// the chain closes or nothing joins. The chain's own start closes it when it
// lies within the gap and no element's end comes before it: an element that
// meets the chain end exactly does (a vertex repeated, or a segment of no
// length, where an outline closes), and otherwise the start when it is as
// near as the nearest. A chain of one element closes only on itself, where
// its ends meet exactly. An open chain grows backwards from its start as well.
std::unique_ptr<CMyPolygon> ChainFrom(EndpointIndex& index, uint32_t first) {
    auto outline = std::make_unique<CMyPolygon>();
    if (auto vertex = index.Take(first, false)) outline->AddPoint(std::move(vertex));
    cv::Point2f chainStart = index.StartAt(first);
    cv::Point2f chainEnd = index.EndAt(first);
    for (size_t taken = 1;; ++taken) {
        const Join join = index.Find(chainEnd);
        if (!join.exact) {
            const bool meets = Same(chainStart, chainEnd);
            const float distance = Distance(chainStart, chainEnd);
            if (meets || (taken > 1 && distance <= kGap && (!join || distance <= join.distance))) {
                outline->SetClosed(1);
                return outline;
            }
            if (!join) break;
        }
        if (auto vertex = index.Take(join.element, join.reversed)) outline->AddPoint(std::move(vertex));
        chainEnd = join.reversed ? index.StartAt(join.element) : index.EndAt(join.element);
    }
    outline->AddPoint(std::make_unique<CPointPoly>(chainEnd.x, chainEnd.y, 0.0f));
    // Before the start the chain runs towards it: an element that leaves the
    // start from its start point is passed from its end, and the other way round.
    for (Join join = index.Find(chainStart); join; join = index.Find(chainStart)) {
        if (auto vertex = index.Take(join.element, !join.reversed)) outline->AddPointHead(std::move(vertex));
        chainStart = join.reversed ? index.StartAt(join.element) : index.EndAt(join.element);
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
            work.Add(NestingStep::chainElement, 1);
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
