#include "OutlineChain.h"

#include <atomic>
#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "GeoMath.h"
#include "platform/core/MessageSink.h"

namespace {

// A forward chain joins an element at its start point across a gap of up to
// kStartJoinGap; every other join and the closing of a chain allow kGap.
constexpr double kStartJoinGap = 0.01;
constexpr double kGap = 0.001;

float Distance(cv::Point2f a, cv::Point2f b) { return geo::Distance(a.x, a.y, b.x, b.y); }

cv::Point2f StartOf(const CBasicGeo& geo) { return {geo.GetStartX(), geo.GetStartY()}; }
cv::Point2f EndOf(const CBasicGeo& geo) { return {geo.GetEndX(), geo.GetEndY()}; }

// An element that joins a chain end; `reversed` when it joins with its end
// point, so that the chain runs on from its start point.
struct Join {
    CBasicGeo* geo = nullptr;
    bool reversed = false;
    cv::Point2f FarEnd() const { return reversed ? StartOf(*geo) : EndOf(*geo); }
};

bool Joins(const CBasicGeo& geo, cv::Point2f at, double startGap, double endGap, bool& reversed) {
    const float ds = Distance(at, StartOf(geo));
    const float de = Distance(at, EndOf(geo));
    reversed = !(de >= ds);
    return reversed ? de <= endGap : ds <= startGap;
}

// The start and end points of the elements not yet taken, bucketed in square
// cells, so that a chain end finds the elements that may join it without a
// walk over the whole list. A lookup looks at every cell within kReach of the
// chain end and takes, of the elements there that join, the first in list
// order: the element the walk from the head of the list would find. A cell
// keeps its ends in list order and passes over the taken ones once, so that
// a lookup meets, in each cell, only ends not yet taken up to the first that joins.
class EndpointIndex {
public:
    explicit EndpointIndex(const OwnedList<CBasicGeo>& elements) {
        for (auto pos = elements.GetHeadPosition(); pos;) m_elements.push_back(elements.GetNext(pos));
        if (m_elements.size() <= kFew) return;
        for (size_t index = 0; index < m_elements.size(); ++index) {
            CBasicGeo* geo = m_elements[index];
            if (geo->GetUsed()) continue;
            Insert(StartOf(*geo), static_cast<uint32_t>(index));
            if (EndOf(*geo) != StartOf(*geo)) Insert(EndOf(*geo), static_cast<uint32_t>(index));
        }
    }

    // The first element not yet taken whose nearer end lies within the gap for that end.
    Join Find(cv::Point2f at, double startGap, double endGap) {
        if (m_elements.size() <= kFew) {
            for (CBasicGeo* geo : m_elements) {
                bool reversed = false;
                if (geo->GetUsed()) continue;
                ++m_looked;
                if (Joins(*geo, at, startGap, endGap, reversed)) return {geo, reversed};
            }
            return {};
        }
        if (!std::isfinite(at.x) || !std::isfinite(at.y)) return {};
        const auto [x0, x1] = Keys(at.x);
        const auto [y0, y1] = Keys(at.y);
        Join found;
        size_t foundIndex = m_elements.size();
        for (int64_t kx = x0; kx <= x1; ++kx) {
            for (int64_t ky = y0; ky <= y1; ++ky) {
                const auto cell = m_cells.find({kx, ky});
                if (cell == m_cells.end()) continue;
                Cell& ends = cell->second;
                const PassedKey passedKey{kx, ky, std::bit_cast<uint32_t>(at.x), std::bit_cast<uint32_t>(at.y),
                                          startGap == kStartJoinGap};
                const auto passed = m_passed.find(passedKey);
                size_t k = ends.FirstLive(m_elements, passed == m_passed.end() ? 0 : passed->second);
                bool passing = false;
                for (; k < ends.index.size(); k = ends.FirstLive(m_elements, k + 1)) {
                    const size_t index = ends.index[k];
                    if (index >= foundIndex) break;  // the rest come later in the list
                    ++m_looked;
                    bool reversed = false;
                    if (Joins(*m_elements[index], at, startGap, endGap, reversed)) {
                        foundIndex = index;
                        found = {m_elements[index], reversed};
                        break;
                    }
                    passing = true;
                }
                if (passing) m_passed[passedKey] = static_cast<uint32_t>(k);
            }
        }
        return found;
    }

    // The ends looked at by the lookups so far.
    uint64_t Looked() const { return m_looked; }

private:
    // A few elements, such as a cell of a Voronoi pattern has, are walked
    // through instead: that is quicker than filing them.
    static constexpr size_t kFew = 16;

    // Cells twice as wide as the larger gap, so that a lookup spans at most
    // two cells on each axis. kReach exceeds that gap by the rounding of the
    // float distance, so that no element that joins lies beyond it.
    static constexpr double kCell = 2 * kStartJoinGap;
    static constexpr double kReach = 1.01 * kStartJoinGap;
    // From 2^20 on, neighbouring floats lie more than kReach apart (and every
    // float below it lies that far from every float above it): there a point
    // joins only a point of the same coordinate, and the coordinate's bits
    // are its cell.
    static constexpr float kFar = 1048576.0f;

    struct CellKey {
        int64_t x, y;
        bool operator==(const CellKey&) const = default;
    };
    struct CellHash {
        size_t operator()(const CellKey& k) const {
            return std::hash<int64_t>()(k.x * 0x9E3779B97F4A7C15LL ^ k.y);
        }
    };

    // A lookup in a cell at one chain end, with the gaps of one direction:
    // the ends that it passed without a join stay so for the next lookup
    // there (ends are only ever taken), which goes on after them. A chain
    // that keeps coming back to one point (lines of length 0) would
    // otherwise pass the same ends at every join.
    struct PassedKey {
        int64_t x, y;
        uint32_t atX, atY;
        bool forwards;
        bool operator==(const PassedKey&) const = default;
    };
    struct PassedHash {
        size_t operator()(const PassedKey& k) const {
            const uint64_t at = (uint64_t{k.atX} << 32 | k.atY) * 0x9E3779B97F4A7C15ULL;
            return std::hash<uint64_t>()(at ^ static_cast<uint64_t>(k.x * 31 + k.y) ^ k.forwards);
        }
    };

    // The ends in a cell: the indices of their elements in list order, and
    // for each a later position to go on from once it is known to be taken
    // (its own position while it is not).
    struct Cell {
        std::vector<uint32_t> index;
        std::vector<uint32_t> skip;

        // The first position from `k` on whose element is not yet taken, or
        // the number of ends. The taken ones passed over are skipped from then on.
        size_t FirstLive(const std::vector<CBasicGeo*>& elements, size_t k) {
            size_t live = k;
            while (live < index.size()) {
                if (skip[live] != live) {
                    live = skip[live];
                } else if (elements[index[live]]->GetUsed()) {
                    skip[live] = static_cast<uint32_t>(live + 1);
                    ++live;
                } else {
                    break;
                }
            }
            for (size_t j = k; j < live;) {
                const size_t next = skip[j];
                skip[j] = static_cast<uint32_t>(live);
                j = next;
            }
            return live;
        }
    };

    static int64_t Key(double v) {
        if (std::fabs(v) < kFar) return static_cast<int64_t>(std::floor(v / kCell));
        const int64_t far = (int64_t{1} << 40) + std::bit_cast<uint32_t>(static_cast<float>(std::fabs(v)));
        return v < 0 ? -far : far;
    }
    // The first and last cell on one axis that a lookup at `v` looks at.
    static std::pair<int64_t, int64_t> Keys(float v) {
        if (std::fabs(v) >= kFar) return {Key(v), Key(v)};
        return {Key(static_cast<double>(v) - kReach), Key(static_cast<double>(v) + kReach)};
    }

    // A point with a coordinate that is no number, or infinite, is at no
    // distance within a gap from anything. Ends are filed in list order.
    void Insert(cv::Point2f p, uint32_t index) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
        Cell& cell = m_cells[{Key(p.x), Key(p.y)}];
        cell.skip.push_back(static_cast<uint32_t>(cell.index.size()));
        cell.index.push_back(index);
    }

    std::vector<CBasicGeo*> m_elements;  // in list order
    std::unordered_map<CellKey, Cell, CellHash> m_cells;
    // Per lookup that passed ends without a join: the position to go on from.
    std::unordered_map<PassedKey, uint32_t, PassedHash> m_passed;
    uint64_t m_looked = 0;
};

std::atomic<uint64_t> chainEndLookTotal{0};

// Marks the element as taken and returns the vertex that starts its segment
// when the chain runs through it from its start (or, `backwards`, from its
// end); none for an element that is neither line nor arc.
std::unique_ptr<CPointPoly> TakeElement(CBasicGeo& geo, bool backwards) {
    geo.SetUsed(1);
    const cv::Point2f from = backwards ? EndOf(geo) : StartOf(geo);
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

// Chains the elements not yet taken onto `first`: forwards from its end, and
// for an open chain also backwards from its start.
std::unique_ptr<CMyPolygon> ChainFrom(EndpointIndex& index, CBasicGeo& first) {
    auto outline = std::make_unique<CMyPolygon>();
    if (auto vertex = TakeElement(first, false)) outline->AddPoint(std::move(vertex));
    cv::Point2f chainStart = StartOf(first);
    cv::Point2f chainEnd = EndOf(first);
    for (Join j = index.Find(chainEnd, kStartJoinGap, kGap); j.geo; j = index.Find(chainEnd, kStartJoinGap, kGap)) {
        if (auto vertex = TakeElement(*j.geo, j.reversed)) outline->AddPoint(std::move(vertex));
        chainEnd = j.FarEnd();
    }
    if (Distance(chainStart, chainEnd) <= kGap) {
        outline->SetClosed(1);
        return outline;
    }
    outline->AddPoint(std::make_unique<CPointPoly>(chainEnd.x, chainEnd.y, 0.0f));
    // Before the start the chain runs towards it: an element that leaves the
    // start from its start point is passed from its end, and the other way round.
    for (Join j = index.Find(chainStart, kGap, kGap); j.geo; j = index.Find(chainStart, kGap, kGap)) {
        if (auto vertex = TakeElement(*j.geo, !j.reversed)) outline->AddPointHead(std::move(vertex));
        chainStart = j.FarEnd();
    }
    outline->SetClosed(0);
    return outline;
}

}  // namespace

void ChainOutlines(const OwnedList<CBasicGeo>& elements, OwnedList<CMyPolygon>& outlines) {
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
    EndpointIndex index(elements);
    for (auto pos = elements.GetHeadPosition(); pos;) {
        CBasicGeo* geo = elements.GetNext(pos);
        if (!geo->GetUsed()) outlines.AddTail(ChainFrom(index, *geo));
    }
    chainEndLookTotal.fetch_add(index.Looked(), std::memory_order_relaxed);
}

uint64_t ChainEndLookTotal() { return chainEndLookTotal.load(std::memory_order_relaxed); }
