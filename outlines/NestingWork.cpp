/*
 * Keeps process-wide sums of analysis work: each NestingWork adds its own counts when destroyed,
 * so a running analysis is not yet in them.
 */
#include "NestingWork.h"

namespace {

std::atomic<uint64_t> total{0};
std::array<std::atomic<uint64_t>, NestingWork::kKinds> totalCounts{};

}  // namespace

NestingWork::~NestingWork() {
    // Relaxed order keeps each sum exact, but a concurrent reader may see the units before their
    // step counts.
    total.fetch_add(m_done, std::memory_order_relaxed);
    for (size_t kind = 0; kind < kKinds; ++kind) totalCounts[kind].fetch_add(m_counts[kind], std::memory_order_relaxed);
}

uint64_t NestingWork::Total() { return total.load(std::memory_order_relaxed); }

uint64_t NestingWork::TotalCount(NestingStep step) {
    return totalCounts[static_cast<size_t>(step)].load(std::memory_order_relaxed);
}

uint64_t NestingWork::ChainingTotal() {
    uint64_t units = 0;
    // Weighs the raw counts again: 2 chainEnd and 1 chainNode give 2 * 9 + 5 = 23 units.
    for (const NestingStep step : {NestingStep::chainNode, NestingStep::chainEnd, NestingStep::chainElement,
                                   NestingStep::repeatTest, NestingStep::endPoint, NestingStep::closingWay,
                                   NestingStep::sideNear})
        units += kWeights[static_cast<size_t>(step)] * TotalCount(step);
    return units;
}
