#pragma once
// The Voronoi diagram of a set of sites by Fortune's sweep in its classic
// list form, in single precision: the sites sorted by y then x, the beach
// line as a doubly linked list of half-edges with a hash index over x, and
// the vertex events in a bucketed priority queue keyed by the y of the
// circle's top. The sweep line runs from the smallest y upward.
//
// Every finished edge is clipped to the caller's box and kept as a segment
// with the two sites it separates; sites closer than a minimum distance give
// none. Coincident sites count once. The working nodes come from pools that
// are released as a whole at the end of each run.

#include <cstdint>
#include <deque>
#include <vector>

// An input site or a Voronoi vertex.
struct CSweepSite {
    float m_fX = 0;
    float m_fY = 0;
    int32_t m_nNumber = 0;  // the site's index in the caller's arrays, or the vertex's running number
};

// The line a x + b y = c between two sites, with a = 1 or b = 1.
struct CSweepBisector {
    float m_fA = 0, m_fB = 0, m_fC = 0;
    CSweepSite* m_pEnds[2] = {nullptr, nullptr};      // the vertex at side 0 and at side 1, once known
    CSweepSite* m_pBisected[2] = {nullptr, nullptr};  // the two sites, the lower first
    int32_t m_nNumber = 0;
};

// One side of a bisector on the beach line.
struct CSweepHalfEdge {
    CSweepHalfEdge* m_pPrev = nullptr;
    CSweepHalfEdge* m_pNext = nullptr;
    CSweepBisector* m_pBisector = nullptr;  // none for the two end markers
    uint8_t m_nSide = 0;                    // 0 left, 1 right
    CSweepSite* m_pVertex = nullptr;        // the pending vertex event
    float m_fStarY = 0;                     // event key: vertex y + distance to its site
    CSweepHalfEdge* m_pNextEvent = nullptr; // next in the same queue bucket
};

// One clipped edge with the two sites it separates (the lower first).
struct CSweepSegment {
    CSweepSegment* m_pNextSegment = nullptr;
    float m_fX1 = 0, m_fY1 = 0, m_fX2 = 0, m_fY2 = 0;
    float m_fSiteAX = 0, m_fSiteAY = 0, m_fSiteBX = 0, m_fSiteBY = 0;
};

class CSweepVoronoi {
public:
    CSweepVoronoi() = default;
    ~CSweepVoronoi();
    CSweepVoronoi(const CSweepVoronoi&) = delete;
    CSweepVoronoi& operator=(const CSweepVoronoi&) = delete;

    // Sweeps the `count` sites (x[i], y[i]) and keeps the segments, clipped to
    // the box, until the next call. Each axis of the box may be given in
    // either order. False, with no segments, when memory runs out.
    bool Generate(const float* x, const float* y, int count, float minX, float maxX, float minY, float maxY,
                  float minSiteDistance);

    // Reading the segments, the newest first: reset the cursor, then take
    // segments until none is left.
    void ResetSegmentCursor() { m_pSegmentCursor = m_pSegments; }
    const CSweepSegment* GetNextSegment();

private:
    void Sweep();
    void ReleaseWorkingMemory();
    void ReleaseSegments();

    CSweepSite* NextSite();
    CSweepSite* NewVertex(float x, float y);
    CSweepBisector* Bisect(CSweepSite* s1, CSweepSite* s2);
    CSweepHalfEdge* NewHalfEdge(CSweepBisector* bisector, uint8_t side);
    void InsertHalfEdge(CSweepHalfEdge* after, CSweepHalfEdge* halfEdge);
    void DeleteHalfEdge(CSweepHalfEdge* halfEdge);
    CSweepHalfEdge* HashSlot(int bucket);
    CSweepHalfEdge* LeftBoundary(float x, float y);
    bool RightOf(const CSweepHalfEdge* halfEdge, float x, float y) const;
    CSweepSite* LeftSite(const CSweepHalfEdge* halfEdge) const;
    CSweepSite* RightSite(const CSweepHalfEdge* halfEdge) const;
    CSweepSite* Intersect(const CSweepHalfEdge* h1, const CSweepHalfEdge* h2);
    void SetEnd(CSweepBisector* bisector, int side, CSweepSite* vertex);
    void ClipAndEmit(const CSweepBisector& bisector);

    int QueueBucket(const CSweepHalfEdge* halfEdge);
    void QueueInsert(CSweepHalfEdge* halfEdge, CSweepSite* vertex, float offset);
    void QueueRemove(CSweepHalfEdge* halfEdge);
    bool QueueEmpty() const { return m_nQueueCount == 0; }
    CSweepHalfEdge* QueueMinimum();
    CSweepHalfEdge* QueueTakeMinimum();

    std::vector<CSweepHalfEdge*> m_ppHash;
    std::deque<CSweepHalfEdge> m_freeHalfEdges;  // pool of half-edge nodes
    CSweepHalfEdge* m_pLeftEnd = nullptr;
    CSweepHalfEdge* m_pRightEnd = nullptr;
    int m_nHashSize = 0;
    float m_fXMin = 0, m_fXMax = 0, m_fYMin = 0, m_fYMax = 0;
    float m_fDeltaX = 0, m_fDeltaY = 0;
    std::vector<CSweepSite> m_pSiteArray;  // the sorted input sites
    int m_nSites = 0;
    int m_nNextSite = 0;
    int m_nSqrtSites = 0;
    int m_nVertices = 0;
    std::deque<CSweepSite> m_freeSites;  // pool of vertex nodes
    CSweepSite* m_pBottomSite = nullptr;
    int m_nBisectors = 0;
    std::deque<CSweepBisector> m_freeBisectors;  // pool of bisector nodes
    int m_nQueueSize = 0;
    std::vector<CSweepHalfEdge> m_pQueue;  // an empty head record per bucket
    int m_nQueueCount = 0;
    int m_nQueueMin = 0;
    float m_fBorderXMin = 0, m_fBorderXMax = 0, m_fBorderYMin = 0, m_fBorderYMax = 0;
    CSweepSegment* m_pSegments = nullptr;  // owned, the newest first
    CSweepSegment* m_pSegmentCursor = nullptr;
    float m_fMinSiteDistance = 0;
};
