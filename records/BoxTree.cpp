#include "BoxTree.h"

#include <algorithm>
#include <cmath>

namespace {

using Box = BoxTree::Box;

Box Union(const Box& a, const Box& b) {
    return {std::min(a.minX, b.minX), std::min(a.minY, b.minY), std::max(a.maxX, b.maxX), std::max(a.maxY, b.maxY)};
}

// The place of (x, y), each below 2^16, along a Hilbert curve over the square.
uint32_t HilbertIndex(uint32_t x, uint32_t y) {
    uint32_t index = 0;
    for (uint32_t side = 1u << 15; side > 0; side /= 2) {
        const uint32_t rx = (x & side) ? 1 : 0, ry = (y & side) ? 1 : 0;
        index += side * side * ((3 * rx) ^ ry);
        if (ry == 0) {
            if (rx == 1) {
                x = side - 1 - (x & (side - 1)) + (x & ~(2 * side - 1));
                y = side - 1 - (y & (side - 1)) + (y & ~(2 * side - 1));
            }
            std::swap(x, y);
        }
    }
    return index;
}

// Orders the entries along a Hilbert curve through the middles of their
// boxes, so that runs of neighbours make compact boxes, on every level. The
// place on the curve is kept in `count` meanwhile; ties keep their order.
void SortAlongCurve(BoxTree::Entries& entries) {
    const auto middleX = [](const BoxTree::Entry& e) { return (double{e.box.minX} + e.box.maxX) / 2; };
    const auto middleY = [](const BoxTree::Entry& e) { return (double{e.box.minY} + e.box.maxY) / 2; };
    double minX = middleX(entries[0]), minY = middleY(entries[0]), maxX = minX, maxY = minY;
    for (const BoxTree::Entry& e : entries) {
        minX = std::min(minX, middleX(e));
        minY = std::min(minY, middleY(e));
        maxX = std::max(maxX, middleX(e));
        maxY = std::max(maxY, middleY(e));
    }
    const double scale = 65535 / std::max({maxX - minX, maxY - minY, 1e-30});
    for (BoxTree::Entry& e : entries) {
        const auto x = static_cast<uint32_t>(std::clamp((middleX(e) - minX) * scale, 0.0, 65535.0));
        const auto y = static_cast<uint32_t>(std::clamp((middleY(e) - minY) * scale, 0.0, 65535.0));
        e.count = HilbertIndex(x, y);
    }
    std::sort(entries.begin(), entries.end(), [](const BoxTree::Entry& a, const BoxTree::Entry& b) {
        return a.count != b.count ? a.count < b.count : a.first < b.first;
    });
    for (BoxTree::Entry& e : entries) e.count = 0;
}

}  // namespace

BoxTree::BoxTree(Entries entries) : m_nodes(std::move(entries)) {
    if (m_nodes.empty()) return;
    SortAlongCurve(m_nodes);
    m_nodes.reserve(Capacity(m_nodes.size()));
    // Each level above groups runs of the one below, in the same order along
    // the curve. The root's level has one node.
    size_t start = 0, size = m_nodes.size();
    for (;;) {
        m_starts.push_back(static_cast<uint32_t>(start));
        m_levels.push_back(static_cast<uint32_t>(size));
        if (size == 1) break;
        const size_t above = m_nodes.size();
        for (size_t first = 0; first < size; first += kFanout) {
            const size_t count = std::min<size_t>(kFanout, size - first);
            Box box = m_nodes[start + first].box;
            for (size_t i = first + 1; i < first + count; ++i) box = Union(box, m_nodes[start + i].box);
            m_nodes.push_back({box, static_cast<uint32_t>(first), static_cast<uint32_t>(count)});
        }
        start = above;
        size = m_nodes.size() - above;
    }
}

LargeVector<uint32_t> BoxTree::NumberByPlace() {
    LargeVector<uint32_t> numbers(Size());
    for (uint32_t place = 0; place < numbers.size(); ++place) {
        numbers[place] = m_nodes[place].first;
        m_nodes[place].first = place;
    }
    return numbers;
}
