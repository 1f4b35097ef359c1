#include "NestingCandidates.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

namespace {

using Box = NestingCandidates::Box;

constexpr int32_t kEverywhere = std::numeric_limits<int32_t>::min();

// Coordinates up to this size keep every product the checks form (squares
// of differences, the crossing abscissa) far from overflow.
constexpr double kLargestCoordinate = 1e15;

// The reach beyond the box: a point farther than 0.02 + 0.05 x (width +
// height) from an edge misses the edge's tolerance of 0.001 on the sum of
// its distances from the edge's ends by several times that tolerance, and
// 1e-5 of the largest coordinate covers the rounding of the crossing
// abscissa and of the circle tests, which grows with the coordinates.
Box Widened(const Box& box) {
    const double largest =
        std::max({std::fabs(box.minX), std::fabs(box.maxX), std::fabs(box.minY), std::fabs(box.maxY)});
    const double margin = 0.02 + 0.05 * ((box.maxX - box.minX) + (box.maxY - box.minY)) + 1e-5 * largest;
    return {box.minX - margin, box.minY - margin, box.maxX + margin, box.maxY + margin};
}

bool Finite(const Box& box) {
    return std::isfinite(box.minX) && std::isfinite(box.minY) && std::isfinite(box.maxX) &&
           std::isfinite(box.maxY) &&
           std::max({std::fabs(box.minX), std::fabs(box.maxX), std::fabs(box.minY), std::fabs(box.maxY)}) <=
               kLargestCoordinate;
}

// The box of the sampled points, or of a circle (a negative radius from a
// damaged file counts by its size); none when a point is not finite or there is none.
bool OwnBox(const CMyPolygon& outline, Box& box) {
    if (!outline.IsPolygon()) {
        const double r = std::fabs(static_cast<double>(outline.GetRadius()));
        box = {outline.GetCenterX() - r, outline.GetCenterY() - r, outline.GetCenterX() + r,
               outline.GetCenterY() + r};
        return Finite(box);
    }
    if (outline.m_vecPoints.empty()) return false;
    const double inf = std::numeric_limits<double>::infinity();
    box = {inf, inf, -inf, -inf};
    for (const cv::Point2f& p : outline.m_vecPoints) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
        box.minX = std::min(box.minX, static_cast<double>(p.x));
        box.minY = std::min(box.minY, static_cast<double>(p.y));
        box.maxX = std::max(box.maxX, static_cast<double>(p.x));
        box.maxY = std::max(box.maxY, static_cast<double>(p.y));
    }
    return Finite(box);
}

// Cell numbers on one axis at a grid of cells 2^level wide; exact, since the
// scaling is by a power of two.
int64_t Cell(double v, int32_t level) { return static_cast<int64_t>(std::floor(std::ldexp(v, -level))); }

}  // namespace

size_t NestingCandidates::CellHash::operator()(const CellKey& k) const {
    const size_t h = std::hash<int64_t>()(k.x) * 0x9E3779B97F4A7C15ULL ^ std::hash<int64_t>()(k.y);
    return h * 31 + static_cast<size_t>(k.level);
}

NestingCandidates::Box NestingCandidates::ReachOf(const CMyPolygon& outline) {
    Box own{};
    if (OwnBox(outline, own)) return Widened(own);
    const double inf = std::numeric_limits<double>::infinity();
    return {-inf, -inf, inf, inf};
}

NestingCandidates::NestingCandidates(const std::vector<CMyPolygon*>& outlines)
    : m_reach(outlines.size()), m_level(outlines.size()), m_seen(outlines.size(), 0) {
    for (size_t i = 0; i < outlines.size(); ++i) {
        const Box reach = ReachOf(*outlines[i]);
        m_reach[i] = reach;
        if (!std::isfinite(reach.minX)) {
            m_level[i] = kEverywhere;
            m_everywhere.push_back(static_cast<int>(i));
            continue;
        }
        // The grid whose cells are at least as wide as the reach: it lies in
        // at most two cells on each axis.
        int exponent = 0;
        std::frexp(std::max(reach.maxX - reach.minX, reach.maxY - reach.minY), &exponent);
        const int32_t level = exponent;
        m_level[i] = level;
        for (int64_t x = Cell(reach.minX, level); x <= Cell(reach.maxX, level); ++x) {
            for (int64_t y = Cell(reach.minY, level); y <= Cell(reach.maxY, level); ++y) {
                const CellKey key{level, x, y};
                std::vector<int>& entries = m_cells[key];
                if (entries.empty()) m_levelCells[level].emplace_back(key, &entries);
                entries.push_back(static_cast<int>(i));
            }
        }
    }
}

const std::vector<int>& NestingCandidates::Later(int index) {
    m_found.clear();
    const Box& reach = m_reach[static_cast<size_t>(index)];
    const auto meets = [&](int j) { return j > index && reach.Meets(m_reach[static_cast<size_t>(j)]); };
    const int count = static_cast<int>(m_reach.size());
    // The cells the reach lies in, in the grid of every size. Where they
    // hold more entries than there are outlines after this one (the reaches
    // of many nested outlines lie in the same cells), each of those is
    // looked at once instead.
    m_visit.clear();
    size_t entries = 0;
    if (m_level[static_cast<size_t>(index)] != kEverywhere) {
        for (const auto& [level, cells] : m_levelCells) {
            const int64_t x0 = Cell(reach.minX, level), x1 = Cell(reach.maxX, level);
            const int64_t y0 = Cell(reach.minY, level), y1 = Cell(reach.maxY, level);
            // A reach far larger than the grid's cells covers more of them
            // than are filled: then the filled ones are looked at.
            const double covered = (static_cast<double>(x1 - x0) + 1) * (static_cast<double>(y1 - y0) + 1);
            if (covered <= static_cast<double>(cells.size())) {
                for (int64_t x = x0; x <= x1; ++x) {
                    for (int64_t y = y0; y <= y1; ++y) {
                        const auto cell = m_cells.find({level, x, y});
                        if (cell != m_cells.end()) m_visit.push_back(&cell->second);
                    }
                }
            } else {
                for (const auto& [key, cell] : cells)
                    if (x0 <= key.x && key.x <= x1 && y0 <= key.y && key.y <= y1) m_visit.push_back(cell);
            }
        }
        for (const std::vector<int>* cell : m_visit) entries += cell->size();
    }
    if (m_level[static_cast<size_t>(index)] == kEverywhere ||
        entries + m_everywhere.size() >= m_reach.size() - static_cast<size_t>(index)) {
        for (int j = index + 1; j < count; ++j)
            if (meets(j)) m_found.push_back(j);
        return m_found;
    }
    ++m_lookups;
    for (const std::vector<int>* cell : m_visit) {
        for (const int j : *cell) {
            int& seen = m_seen[static_cast<size_t>(j)];
            if (seen == m_lookups) continue;
            seen = m_lookups;
            if (meets(j)) m_found.push_back(j);
        }
    }
    for (const int j : m_everywhere)
        if (meets(j)) m_found.push_back(j);
    std::sort(m_found.begin(), m_found.end());
    return m_found;
}
