/*
 * Computes the Voronoi edges of a set of points with Fortune's sweep line method and leaves them,
 * clipped to a box, in a linked list. Generate filters, sorts and thins the sites; Sweep then
 * moves upward in y, always taking the lower of the next site and the next queued vertex. The
 * beach line is a doubly linked list of half-edges, entered by x through a hash table, while the
 * queue sorts vertex events into buckets by y. An edge is emitted once both its ends are known, or
 * after the sweep if one stays open. Only the segments outlive Generate; the rest is working
 * memory.
 */
#include "SweepVoronoi.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>
#include <set>
#include <utility>

namespace {

// The bisector of a half-edge that has left the beach line. Hash slots may
// still point at such a half-edge; a lookup empties them.
CSweepBisector g_deletedBisector;

float Distance(const CSweepSite& a, const CSweepSite& b) {
    const float dx = a.m_fX - b.m_fX;
    const float dy = a.m_fY - b.m_fY;
    return std::sqrt(dx * dx + dy * dy);
}

// The bucket of `value` among `count` buckets over `extent` from `origin`;
// sites that all share one coordinate have no extent, and 1 stands in for it.
int Bucket(float value, float origin, float extent, int count) {
    if (extent == 0) extent = 1;
    const float share = (value - origin) / extent * static_cast<float>(count);
    // Negative shares and NaN fall into the first bucket. The upper test comes before the cast, so
    // the largest site, whose share equals count, and anything beyond it land in the last bucket.
    if (!(share >= 0)) return 0;
    if (share >= static_cast<float>(count)) return count - 1;
    return std::min(static_cast<int>(share), count - 1);
}

}  // namespace

CSweepVoronoi::~CSweepVoronoi() {
    ReleaseWorkingMemory();
    ReleaseSegments();
}

// Returns null once the list is used up. ReleaseSegments also sets the cursor to null, so after a
// new Generate it must be put back on the list's head before reading.
const CSweepSegment* CSweepVoronoi::GetNextSegment() {
    const CSweepSegment* segment = m_pSegmentCursor;
    if (segment) m_pSegmentCursor = segment->m_pNextSegment;
    return segment;
}

// Can be called again on the same object, as it first drops the earlier result. It returns false
// only when memory runs out, and then leaves no partial list; a count of zero or less succeeds
// without segments.
bool CSweepVoronoi::Generate(const float* x, const float* y, int count, float minX, float maxX, float minY,
                             float maxY, float minSiteDistance) {
    ReleaseWorkingMemory();
    ReleaseSegments();
    m_fMinSiteDistance = minSiteDistance;
    m_nSites = std::max(count, 0);
    try {
        m_pSiteArray.reserve(m_nSites);
        for (int i = 0; i < m_nSites; ++i) {
            // A site without a place in the plane cannot be swept.
            if (!std::isfinite(x[i]) || !std::isfinite(y[i])) continue;
            if (m_pSiteArray.empty()) {
                m_fXMin = m_fXMax = x[i];
                m_fYMin = m_fYMax = y[i];
            }
            m_fXMin = std::min(m_fXMin, x[i]);
            m_fXMax = std::max(m_fXMax, x[i]);
            m_fYMin = std::min(m_fYMin, y[i]);
            m_fYMax = std::max(m_fYMax, y[i]);
            m_pSiteArray.push_back({x[i], y[i], i});
        }
        // Sweep takes the sites in this order, by y and then by x. The index as last key fixes the
        // order of coincident sites, which std::sort alone would leave open.
        std::sort(m_pSiteArray.begin(), m_pSiteArray.end(), [](const CSweepSite& a, const CSweepSite& b) {
            if (a.m_fY != b.m_fY) return a.m_fY < b.m_fY;
            if (a.m_fX != b.m_fX) return a.m_fX < b.m_fX;
            return a.m_nNumber < b.m_nNumber;
        });
        // Of coincident sites the first in the caller's arrays stays.
        m_pSiteArray.erase(std::unique(m_pSiteArray.begin(), m_pSiteArray.end(),
                                       [](const CSweepSite& a, const CSweepSite& b) {
                                           // The sort has made equal sites neighbours, which
                                           // std::unique needs. A pair left in would give Bisect
                                           // two zero differences to divide.
                                           return a.m_fX == b.m_fX && a.m_fY == b.m_fY;
                                       }),
                           m_pSiteArray.end());
        // Sets the table sizes only: 100 sites give 10, hence 40 queue buckets and 20 hash slots.
        // The 4 keeps the root at 2 or more, so the first and last hash slot are always different.
        m_nSqrtSites = static_cast<int>(std::sqrt(static_cast<float>(m_nSites + 4)));
        m_nVertices = 0;
        m_nBisectors = 0;
        m_fDeltaX = m_fXMax - m_fXMin;
        m_fDeltaY = m_fYMax - m_fYMin;
        m_fBorderXMin = std::min(minX, maxX);
        m_fBorderXMax = std::max(minX, maxX);
        m_fBorderYMin = std::min(minY, maxY);
        m_fBorderYMax = std::max(minY, maxY);
        Sweep();
    } catch (const std::bad_alloc&) {
        ReleaseWorkingMemory();
        ReleaseSegments();
        return false;
    }
    ReleaseWorkingMemory();
    return true;
}

void CSweepVoronoi::Sweep() {
    m_nQueueSize = 4 * m_nSqrtSites;
    // The buckets are half-edges that serve as list heads and never stand for events, so inserting
    // at the front needs no special case.
    m_pQueue.assign(m_nQueueSize, CSweepHalfEdge{});
    m_nQueueCount = 0;
    m_nQueueMin = 0;
    m_nNextSite = 0;
    // The lowest site has no event of its own: the beach line starts as its parabola.
    m_pBottomSite = NextSite();
    if (!m_pBottomSite) return;
    m_nHashSize = 2 * m_nSqrtSites;
    m_ppHash.assign(m_nHashSize, nullptr);
    // The end markers have no bisector. LeftSite and RightSite answer with the lowest site for
    // them, and Intersect finds no vertex.
    m_pLeftEnd = NewHalfEdge(nullptr, 0);
    m_pRightEnd = NewHalfEdge(nullptr, 0);
    m_pLeftEnd->m_pNext = m_pRightEnd;
    m_pRightEnd->m_pPrev = m_pLeftEnd;
    m_ppHash[0] = m_pLeftEnd;
    m_ppHash[m_nHashSize - 1] = m_pRightEnd;

    CSweepSite* site = NextSite();
    for (;;) {
        const CSweepHalfEdge* next = QueueEmpty() ? nullptr : QueueMinimum();
        // A vertex event is due at the top of the circle through its sites, not at the vertex
        // itself. At equal height the smaller x goes first, and if x is equal too the vertex does.
        if (site && (!next || site->m_fY < next->m_fStarY ||
                     (site->m_fY == next->m_fStarY && site->m_fX < next->m_pVertex->m_fX))) {
            // Site event: the new site splits the arc above which it appears. The bisector with
            // that arc's site enters the beach line twice, as side 0 on the left and side 1 on the
            // right of the new arc.
            CSweepHalfEdge* lbnd = LeftBoundary(site->m_fX, site->m_fY);
            CSweepHalfEdge* rbnd = lbnd->m_pNext;
            CSweepSite* bot = RightSite(lbnd);
            CSweepBisector* e = Bisect(bot, site);
            CSweepHalfEdge* left = NewHalfEdge(e, 0);
            InsertHalfEdge(lbnd, left);
            if (CSweepSite* p = Intersect(lbnd, left)) {
                // A half-edge holds one event at a time. The old one has to leave first, because
                // QueueInsert overwrites the height by which QueueRemove finds its bucket.
                QueueRemove(lbnd);
                QueueInsert(lbnd, p, Distance(*p, *site));
            }
            CSweepHalfEdge* right = NewHalfEdge(e, 1);
            InsertHalfEdge(left, right);
            if (CSweepSite* p = Intersect(right, rbnd)) QueueInsert(right, p, Distance(*p, *site));
            site = NextSite();
        } else if (next) {
            // Vertex event: the arc between lbnd and rbnd shrinks to the point v. Both edges end
            // there, and the sites on either side of the lost arc become neighbours with a new
            // edge that starts at v.
            CSweepHalfEdge* lbnd = QueueTakeMinimum();
            CSweepHalfEdge* llbnd = lbnd->m_pPrev;
            CSweepHalfEdge* rbnd = lbnd->m_pNext;
            CSweepHalfEdge* rrbnd = rbnd->m_pNext;
            CSweepSite* bot = LeftSite(lbnd);
            CSweepSite* top = RightSite(rbnd);
            CSweepSite* v = lbnd->m_pVertex;
            v->m_nNumber = m_nVertices++;
            SetEnd(lbnd->m_pBisector, lbnd->m_nSide, v);
            SetEnd(rbnd->m_pBisector, rbnd->m_nSide, v);
            DeleteHalfEdge(lbnd);
            // The event of lbnd has just been taken from the queue, but rbnd may still have one
            // waiting, which must not fire for an edge that is gone.
            QueueRemove(rbnd);
            DeleteHalfEdge(rbnd);
            uint8_t side = 0;
            // Bisect gets the lower site first, since RightOf and Intersect take the second one as
            // the upper. Side 1 records that the two were exchanged.
            if (bot->m_fY > top->m_fY) {
                std::swap(bot, top);
                side = 1;
            }
            CSweepBisector* e = Bisect(bot, top);
            CSweepHalfEdge* bisector = NewHalfEdge(e, side);
            InsertHalfEdge(llbnd, bisector);
            // The new edge starts at v, so the end opposite to its side is fixed now; the other is
            // set by a later vertex or stays open.
            SetEnd(e, 1 - side, v);
            if (CSweepSite* p = Intersect(llbnd, bisector)) {
                QueueRemove(llbnd);
                // The intersection is equally far from all the sites that meet there, so the
                // distance to either of the two gives the circle's radius.
                QueueInsert(llbnd, p, Distance(*p, *bot));
            }
            if (CSweepSite* p = Intersect(bisector, rrbnd)) QueueInsert(bisector, p, Distance(*p, *bot));
        } else {
            break;
        }
    }

    // The edges still open run out to the box. Both halves of a bisector may
    // still be on the beach line; its segment is emitted once.
    std::set<const CSweepBisector*> emitted;
    for (CSweepHalfEdge* h = m_pLeftEnd->m_pNext; h != m_pRightEnd; h = h->m_pNext)
        if (emitted.insert(h->m_pBisector).second) ClipAndEmit(*h->m_pBisector);
}

// Ends the life of the sites, vertices, bisectors and half-edges together, so the pointers into
// them are cleared as well. Segments are unaffected because they hold copies of the coordinates.
void CSweepVoronoi::ReleaseWorkingMemory() {
    m_ppHash = {};
    m_freeHalfEdges = {};
    m_freeSites = {};
    m_freeBisectors = {};
    m_pSiteArray = {};
    m_pQueue = {};
    m_pLeftEnd = m_pRightEnd = nullptr;
    m_pBottomSite = nullptr;
    m_nQueueCount = 0;
}

// The object owns the segments, so pointers obtained from GetNextSegment are invalid after this.
void CSweepVoronoi::ReleaseSegments() {
    while (m_pSegments) {
        CSweepSegment* next = m_pSegments->m_pNextSegment;
        delete m_pSegments;
        m_pSegments = next;
    }
    m_pSegmentCursor = nullptr;
}

CSweepSite* CSweepVoronoi::NextSite() {
    if (m_nNextSite >= static_cast<int>(m_pSiteArray.size())) return nullptr;
    return &m_pSiteArray[m_nNextSite++];
}

// The address is kept in events and edge ends while more vertices are added, so the container must
// not move its elements when it grows. The same holds for bisectors and half-edges.
CSweepSite* CSweepVoronoi::NewVertex(float x, float y) { return &m_freeSites.emplace_back(CSweepSite{x, y, 0}); }

// Stores the line a x + b y = c halfway between the sites, divided by the larger difference so
// that one coefficient is 1 and the other at most 1 in size. Sites (0, 0) and (4, 2) give c = 10
// before the division, then a = 1, b = 0.5, c = 2.5; the midpoint (2, 1) satisfies it.
CSweepBisector* CSweepVoronoi::Bisect(CSweepSite* s1, CSweepSite* s2) {
    CSweepBisector& e = m_freeBisectors.emplace_back();
    e.m_pBisected[0] = s1;
    e.m_pBisected[1] = s2;
    const float dx = s2->m_fX - s1->m_fX;
    const float dy = s2->m_fY - s1->m_fY;
    e.m_fC = s1->m_fX * dx + s1->m_fY * dy + (dx * dx + dy * dy) / 2;
    if (std::fabs(dx) > std::fabs(dy)) {
        e.m_fA = 1;
        e.m_fB = dy / dx;
        e.m_fC /= dx;
    } else {
        e.m_fB = 1;
        e.m_fA = dx / dy;
        e.m_fC /= dy;
    }
    e.m_nNumber = m_nBisectors++;
    return &e;
}

CSweepHalfEdge* CSweepVoronoi::NewHalfEdge(CSweepBisector* bisector, uint8_t side) {
    CSweepHalfEdge& h = m_freeHalfEdges.emplace_back();
    h.m_pBisector = bisector;
    h.m_nSide = side;
    return &h;
}

void CSweepVoronoi::InsertHalfEdge(CSweepHalfEdge* after, CSweepHalfEdge* halfEdge) {
    halfEdge->m_pPrev = after;
    halfEdge->m_pNext = after->m_pNext;
    // Must come before the next line, which overwrites the only link to the old successor.
    after->m_pNext->m_pPrev = halfEdge;
    after->m_pNext = halfEdge;
}

// Only unlinks the node and marks it. Its storage lasts until the sweep is over, so a stale hash
// slot can still read the mark.
void CSweepVoronoi::DeleteHalfEdge(CSweepHalfEdge* halfEdge) {
    halfEdge->m_pPrev->m_pNext = halfEdge->m_pNext;
    halfEdge->m_pNext->m_pPrev = halfEdge->m_pPrev;
    halfEdge->m_pBisector = &g_deletedBisector;
}

CSweepHalfEdge* CSweepVoronoi::HashSlot(int bucket) {
    // Null for a bucket out of range lets LeftBoundary search outward on both sides without
    // testing the limits.
    if (bucket < 0 || bucket >= m_nHashSize) return nullptr;
    CSweepHalfEdge* h = m_ppHash[bucket];
    if (!h || h->m_pBisector != &g_deletedBisector) return h;
    m_ppHash[bucket] = nullptr;
    return nullptr;
}

// Finds the last half-edge that has the point on its right. The hash gives only a starting place
// near x; the walk along the list decides.
CSweepHalfEdge* CSweepVoronoi::LeftBoundary(float x, float y) {
    const int bucket = Bucket(x, m_fXMin, m_fDeltaX, m_nHashSize);
    // The end markers hold the first and the last slot for good, so the search ends.
    CSweepHalfEdge* h = HashSlot(bucket);
    for (int i = 1; !h; ++i) {
        h = HashSlot(bucket - i);
        if (!h) h = HashSlot(bucket + i);
    }
    // The end markers are compared first because RightOf reads the bisector, which they lack.
    if (h == m_pLeftEnd || (h != m_pRightEnd && RightOf(h, x, y))) {
        do {
            h = h->m_pNext;
        } while (h != m_pRightEnd && RightOf(h, x, y));
        h = h->m_pPrev;
    } else {
        do {
            h = h->m_pPrev;
        } while (h != m_pLeftEnd && !RightOf(h, x, y));
    }
    // Keeps the result as a starting place for later lookups, but not in the outer slots, which
    // belong to the end markers.
    if (bucket > 0 && bucket < m_nHashSize - 1) m_ppHash[bucket] = h;
    return h;
}

// Tells whether the point lies right of where the half-edge meets the beach line when the sweep is
// at height y. Side 0 lies to the left of the upper site and side 1 to the right, which settles
// the two early returns.
bool CSweepVoronoi::RightOf(const CSweepHalfEdge* halfEdge, float x, float y) const {
    const CSweepBisector& e = *halfEdge->m_pBisector;
    const CSweepSite& top = *e.m_pBisected[1];
    const bool right = x > top.m_fX;
    if (right && halfEdge->m_nSide == 0) return true;
    if (!right && halfEdge->m_nSide == 1) return false;
    bool above;
    if (e.m_fA == 1.0f) {
        const float dyp = y - top.m_fY;
        const float dxp = x - top.m_fX;
        bool settled = false;
        // These linear comparisons settle many cases; only the rest need the quadratic one below.
        if ((!right && e.m_fB < 0.0f) || (right && e.m_fB >= 0.0f)) {
            above = dyp >= e.m_fB * dxp;
            settled = above;
        } else {
            above = x + y * e.m_fB > e.m_fC;
            if (e.m_fB < 0.0f) above = !above;
            settled = !above;
        }
        if (!settled) {
            const float dxs = top.m_fX - e.m_pBisected[0]->m_fX;
            above = e.m_fB * (dxp * dxp - dyp * dyp) < dxs * dyp * (1.0f + 2.0f * dxp / dxs + e.m_fB * e.m_fB);
            if (e.m_fB < 0.0f) above = !above;
        }
    } else {
        // Compares the sweep height with the top of the circle about (x, yl) through the upper
        // site. For sites (0, 0) and (0, 2), yl is 1; at x = 3 the squared radius is 10, so y = 5
        // is above (16 > 10) and y = 4 is not (9 < 10).
        const float yl = e.m_fC - e.m_fA * x;
        const float t1 = y - yl;
        const float t2 = x - top.m_fX;
        const float t3 = yl - top.m_fY;
        above = t1 * t1 > t2 * t2 + t3 * t3;
    }
    return halfEdge->m_nSide == 0 ? above : !above;
}

CSweepSite* CSweepVoronoi::LeftSite(const CSweepHalfEdge* halfEdge) const {
    if (!halfEdge->m_pBisector) return m_pBottomSite;
    return halfEdge->m_pBisector->m_pBisected[halfEdge->m_nSide == 0 ? 0 : 1];
}

CSweepSite* CSweepVoronoi::RightSite(const CSweepHalfEdge* halfEdge) const {
    if (!halfEdge->m_pBisector) return m_pBottomSite;
    return halfEdge->m_pBisector->m_pBisected[halfEdge->m_nSide == 0 ? 1 : 0];
}

// Solves the two line equations by Cramer's rule and returns null if the lines are nearly
// parallel, share the upper site, or cross outside the halves at hand.
CSweepSite* CSweepVoronoi::Intersect(const CSweepHalfEdge* h1, const CSweepHalfEdge* h2) {
    const CSweepBisector* e1 = h1->m_pBisector;
    const CSweepBisector* e2 = h2->m_pBisector;
    if (!e1 || !e2) return nullptr;
    if (e1->m_pBisected[1] == e2->m_pBisected[1]) return nullptr;
    const float d = e1->m_fA * e2->m_fB - e1->m_fB * e2->m_fA;
    if (-1.0e-10 < d && d < 1.0e-10) return nullptr;
    const float x = (e1->m_fC * e2->m_fB - e2->m_fC * e1->m_fB) / d;
    const float y = (e2->m_fC * e1->m_fA - e1->m_fC * e2->m_fA) / d;
    const CSweepSite& s1 = *e1->m_pBisected[1];
    const CSweepSite& s2 = *e2->m_pBisected[1];
    const bool firstIsLower = s1.m_fY < s2.m_fY || (s1.m_fY == s2.m_fY && s1.m_fX < s2.m_fX);
    // The half-edge with the lower upper site decides: the crossing counts only if it lies on that
    // half's side of the site.
    const CSweepHalfEdge* h = firstIsLower ? h1 : h2;
    const bool rightOfSite = x >= h->m_pBisector->m_pBisected[1]->m_fX;
    if ((rightOfSite && h->m_nSide == 0) || (!rightOfSite && h->m_nSide == 1)) return nullptr;
    return NewVertex(x, y);
}

void CSweepVoronoi::SetEnd(CSweepBisector* bisector, int side, CSweepSite* vertex) {
    bisector->m_pEnds[side] = vertex;
    if (bisector->m_pEnds[1 - side]) ClipAndEmit(*bisector);
}

void CSweepVoronoi::ClipAndEmit(const CSweepBisector& e) {
    const CSweepSite& a = *e.m_pBisected[0];
    const CSweepSite& b = *e.m_pBisected[1];
    // Edges between sites closer than the minimum are left out; a minimum of 0 keeps them all.
    if (Distance(a, b) < m_fMinSiteDistance) return;
    const float xmin = m_fBorderXMin, xmax = m_fBorderXMax, ymin = m_fBorderYMin, ymax = m_fBorderYMax;
    const CSweepSite* s1 = e.m_pEnds[0];
    const CSweepSite* s2 = e.m_pEnds[1];
    // End 0 is the left one. With a = 1 and b >= 0 the line leans left as it rises, so its left
    // end is the upper one and the two are exchanged.
    if (e.m_fA == 1.0f && e.m_fB >= 0.0f) std::swap(s1, s2);
    float x1, y1, x2, y2;
    // s1 is the end of lower y (b = 1: of lower x). An edge that ends before
    // the box or starts beyond it has nothing inside; clamping its ends would
    // make a point on the border that is no part of the diagram.
    if (e.m_fA == 1.0f) {
        if ((s1 && s1->m_fY > ymax) || (s2 && s2->m_fY < ymin)) return;
        y1 = ymin;
        if (s1 && s1->m_fY > ymin) y1 = s1->m_fY;
        if (y1 > ymax) y1 = ymax;
        x1 = e.m_fC - e.m_fB * y1;
        y2 = ymax;
        if (s2 && s2->m_fY < ymax) y2 = s2->m_fY;
        if (y2 < ymin) y2 = ymin;
        x2 = e.m_fC - e.m_fB * y2;
        // Also protects the divisions below: with b = 0 both x are equal, so a line outside the
        // box returns here. The other branch does the same for a = 0.
        if ((x1 > xmax && x2 > xmax) || (x1 < xmin && x2 < xmin)) return;
        if (x1 > xmax) { x1 = xmax; y1 = (e.m_fC - x1) / e.m_fB; }
        if (x1 < xmin) { x1 = xmin; y1 = (e.m_fC - x1) / e.m_fB; }
        if (x2 > xmax) { x2 = xmax; y2 = (e.m_fC - x2) / e.m_fB; }
        // With a = 1, b = 0.5, c = 2.5 and a box from 0 to 10, an open edge first runs from (2.5,
        // 0) to (-2.5, 10) and is cut here to end at (0, 5).
        if (x2 < xmin) { x2 = xmin; y2 = (e.m_fC - x2) / e.m_fB; }
    } else {
        if ((s1 && s1->m_fX > xmax) || (s2 && s2->m_fX < xmin)) return;
        x1 = xmin;
        if (s1 && s1->m_fX > xmin) x1 = s1->m_fX;
        if (x1 > xmax) x1 = xmax;
        y1 = e.m_fC - e.m_fA * x1;
        x2 = xmax;
        if (s2 && s2->m_fX < xmax) x2 = s2->m_fX;
        if (x2 < xmin) x2 = xmin;
        y2 = e.m_fC - e.m_fA * x2;
        if ((y1 > ymax && y2 > ymax) || (y1 < ymin && y2 < ymin)) return;
        if (y1 > ymax) { y1 = ymax; x1 = (e.m_fC - y1) / e.m_fA; }
        if (y1 < ymin) { y1 = ymin; x1 = (e.m_fC - y1) / e.m_fA; }
        if (y2 > ymax) { y2 = ymax; x2 = (e.m_fC - y2) / e.m_fA; }
        if (y2 < ymin) { y2 = ymin; x2 = (e.m_fC - y2) / e.m_fA; }
    }
    auto segment = std::make_unique<CSweepSegment>();
    segment->m_fX1 = x1;
    segment->m_fY1 = y1;
    segment->m_fX2 = x2;
    segment->m_fY2 = y2;
    segment->m_fSiteAX = a.m_fX;
    segment->m_fSiteAY = a.m_fY;
    segment->m_fSiteBX = b.m_fX;
    segment->m_fSiteBY = b.m_fY;
    // New segments go to the front, so the list runs from the last one emitted to the first.
    segment->m_pNextSegment = m_pSegments;
    m_pSegments = segment.release();
}

// Also lowers the mark from which QueueMinimum searches, so an event below it is not passed over.
// Events above the highest site share the last bucket.
int CSweepVoronoi::QueueBucket(const CSweepHalfEdge* halfEdge) {
    const int bucket = Bucket(halfEdge->m_fStarY, m_fYMin, m_fDeltaY, m_nQueueSize);
    if (bucket < m_nQueueMin) m_nQueueMin = bucket;
    return bucket;
}

// Keeps each bucket sorted by height and then by x, the same tie rule that Sweep applies between
// sites and vertices.
void CSweepVoronoi::QueueInsert(CSweepHalfEdge* halfEdge, CSweepSite* vertex, float offset) {
    halfEdge->m_pVertex = vertex;
    halfEdge->m_fStarY = vertex->m_fY + offset;
    CSweepHalfEdge* last = &m_pQueue[QueueBucket(halfEdge)];
    for (CSweepHalfEdge* next = last->m_pNextEvent;
         next && (halfEdge->m_fStarY > next->m_fStarY ||
                  (halfEdge->m_fStarY == next->m_fStarY && vertex->m_fX > next->m_pVertex->m_fX));
         next = last->m_pNextEvent)
        last = next;
    halfEdge->m_pNextEvent = last->m_pNextEvent;
    last->m_pNextEvent = halfEdge;
    ++m_nQueueCount;
}

void CSweepVoronoi::QueueRemove(CSweepHalfEdge* halfEdge) {
    // A null vertex means that no event is waiting, so callers need not check first.
    if (!halfEdge->m_pVertex) return;
    CSweepHalfEdge* last = &m_pQueue[QueueBucket(halfEdge)];
    while (last->m_pNextEvent && last->m_pNextEvent != halfEdge) last = last->m_pNextEvent;
    if (last->m_pNextEvent) {
        last->m_pNextEvent = halfEdge->m_pNextEvent;
        --m_nQueueCount;
    }
    halfEdge->m_pVertex = nullptr;
}

// Needs a queue that is not empty, or the search would run past the last bucket; Sweep asks
// QueueEmpty beforehand.
CSweepHalfEdge* CSweepVoronoi::QueueMinimum() {
    while (!m_pQueue[m_nQueueMin].m_pNextEvent) ++m_nQueueMin;
    return m_pQueue[m_nQueueMin].m_pNextEvent;
}

// Leaves the vertex pointer set, since Sweep reads the event's vertex from the half-edge it gets
// back.
CSweepHalfEdge* CSweepVoronoi::QueueTakeMinimum() {
    CSweepHalfEdge* h = QueueMinimum();
    m_pQueue[m_nQueueMin].m_pNextEvent = h->m_pNextEvent;
    --m_nQueueCount;
    return h;
}
