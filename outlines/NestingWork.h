#pragma once
// The work of one analysis of a tool's drawing: at its import, the elements
// the drawing is made of (the straight pieces of arcs that floats cannot
// hold among them), then the chaining of its elements into outlines, their
// sampling into points and the nesting of the outlines, under one budget. Each
// kind of step counts with a weight that follows what the step costs, about
// one unit a nanosecond here, so that a unit takes about the same time
// whatever the steps are, and the budget bounds the time of any drawing
// alike (bench/nesting_work_bench fits the time of a step of each kind to
// the times of its drawings, beside its weight). Past its budget, Add throws
// NestingTooComplex. The count depends on the drawing alone.

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>

enum class NestingStep : uint8_t {
    treeBox,        // a box compared in a search of a tree of boxes
    runBox,         // a node of an outline's runs compared with a box
    circleBox,      // a node of an outline's runs measured against a circle
    candidate,      // an outline, circle or indexed edge that a search found, looked at
    boxTest,        // an edge's zone or a point compared with a box or a point
    rayTest,        // an edge of an outline's runs tested for crossing a ray
    onEdge,         // the test of a point on an edge (three square roots)
    crossing,       // an edge's change of the crossings (two crossing tests)
    nearCircle,     // a point's distance from a circle, an edge's line against a circle
    outline,        // an outline or circle filed in the tree of outlines or of circles, and measured, levelled and sorted
    buildPoint,     // a point of a vertex outline measured for the nesting
    indexPoint,     // an edge filed in the index of all edges
    runPoint,       // a point filed in the runs of an outline, with its edge's zone
    circlePair,     // a pair of circles compared
    crossingPair,   // a pair of crossing outlines, kept until the end of a pass
    enclosure,      // an outline found inside another, kept while they are few
    chainNode,      // a node of the chaining's trees of ends or points looked at
    chainEnd,       // an element's end tested against a chain end or a point
    chainElement,   // an element chained with its vertex (or filed in, or taken from, the chaining's trees); a circle made an outline
    repeatTest,     // an element's or an outline's place looked up among the others', or an element compared with another
    endPoint,       // an end sorted into the points of the drawing, or looked at where it is pruned or walked
    closingWay,     // a branch between the points where more than two ends meet, weighed in a way of closing
    element,        // an element of an imported drawing centred, measured and written to the element trace
    arcPiece,       // a straight piece made of an arc that floats cannot hold
    samplePoint,    // a point an outline is sampled into, or a point the analysis takes an outline of arcs by
    sideNear,       // a node of the tree of the drawing's points climbed or looked into, or a point of it compared with a box, about a side that may be drawn again
    kinds
};

struct NestingTooComplex {};

class NestingWork {
public:
    static constexpr size_t kKinds = static_cast<size_t>(NestingStep::kinds);
    // The units of each kind of step.
    static constexpr std::array<uint64_t, kKinds> kWeights = {
        3,    // treeBox
        15,   // runBox
        4,    // circleBox
        12,   // candidate
        3,    // boxTest
        4,    // rayTest
        6,    // onEdge
        5,    // crossing
        7,    // nearCircle
        400,  // outline: with the sorting of the trees, its sampling's setting up, its level and parent
        4,    // buildPoint
        100,  // indexPoint: with the sorting of the index, in memory new to the process
        45,   // runPoint: with its zone, and the sorting of the runs' zones
        2,    // circlePair
        10,   // crossingPair
        2,    // enclosure
        5,    // chainNode
        9,    // chainEnd
        150,  // chainElement: with the vertex it adds to its outline
        8,    // repeatTest
        10,   // endPoint: with the sorting of the ends
        7,    // closingWay
        700,  // element: with its copies, its turns and its lines of text
        60,   // arcPiece: with its point on the arc
        8,    // samplePoint: with its part of the area and of the reach
        4,    // sideNear
    };

    explicit NestingWork(uint64_t budget) : m_budget(budget) {}
    // Adds the work done to the process's totals.
    ~NestingWork();
    NestingWork(const NestingWork&) = delete;
    NestingWork& operator=(const NestingWork&) = delete;

    void Add(NestingStep step, uint64_t count) {
        const auto kind = static_cast<size_t>(step);
        m_counts[kind] += count;
        m_done += kWeights[kind] * count;
        if (m_done > m_budget) throw NestingTooComplex{};
    }
    // The units done so far, and the steps of one kind.
    uint64_t Done() const { return m_done; }
    uint64_t Count(NestingStep step) const { return m_counts[static_cast<size_t>(step)]; }

    // The units, the steps of one kind, and the units of the chaining's
    // steps, of every analysis of this process so far: tests and benchmarks
    // measure the work of analyses with them.
    static uint64_t Total();
    static uint64_t TotalCount(NestingStep step);
    static uint64_t ChainingTotal();

private:
    uint64_t m_budget;
    uint64_t m_done = 0;
    std::array<uint64_t, kKinds> m_counts{};
};
