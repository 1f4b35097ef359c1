#pragma once
// The edges of the Voronoi diagram of a set of sites, by Fortune's sweep in
// double precision: a beach line of parabolic arcs held in a binary tree
// (not balanced), site and circle events in a priority queue, and the circle
// events that were cancelled before they came up kept in a set. The sweep
// line runs from the largest y downward. Unbounded edges are cut off near the
// box the caller gives: an edge that reaches infinity at the side ends at
// x = max(width, x + 10) or min(0, x - 10), one that reaches it straight up
// or down at y = max(height, y + 10) or min(0, y - 10).
//
// Coincident sites count once. Sites that share the largest y make vertical
// edges that come straight down from above the box.

#include <deque>
#include <list>
#include <memory>
#include <queue>
#include <set>
#include <vector>

struct CFortunePoint {
    double m_dX = 0;
    double m_dY = 0;
};

// A piece of the bisector of two sites, from its start vertex to its end vertex.
class CFortuneEdge {
public:
    // An edge from `start` between the site on its left and the one on its right.
    CFortuneEdge(CFortunePoint* start, const CFortunePoint* left, const CFortunePoint* right);

    // The two sites at the same height: the edge lies on the line x = start x,
    // and its slope is infinite.
    bool IsVertical() const { return m_pLeftSite->m_dY == m_pRightSite->m_dY; }

    CFortunePoint* m_pStart;
    CFortunePoint* m_pEnd = nullptr;  // none until the edge is finished
    // (right.y - left.y, -(right.x - left.x)): the sites lie to its left and right.
    std::unique_ptr<CFortunePoint> m_pDirection;
    const CFortunePoint* m_pLeftSite;
    const CFortunePoint* m_pRightSite;
    double m_dSlope;      // f of the edge's line y = f x + g
    double m_dIntercept;  // g; 0 for a vertical edge, whose line has none
    // The twin that grows the other way from the same start; the builder
    // joins the two before it returns the edges.
    CFortuneEdge* m_pNeighbour = nullptr;
};

class CFortuneArc;

struct CFortuneEvent {
    const CFortunePoint* m_pPoint = nullptr;  // the site, or the lowest point of the circle
    bool m_bSiteEvent = true;
    double m_dY = 0;                  // the point's y: events come out from the largest
    double m_dCentreY = 0;            // a circle event's centre, the vertex, lies above the point
    CFortuneArc* m_pArc = nullptr;    // the arc that a circle event removes
    int m_nOrder = 0;                 // order of creation, the last tie-break
};

// A node of the beach line: a leaf is an arc of one site's parabola, an
// inner node the breakpoint between two arcs with the edge it traces.
class CFortuneArc {
public:
    CFortuneArc() = default;
    explicit CFortuneArc(const CFortunePoint* site) : m_bLeaf(true), m_pSite(site) {}

    void SetLeftChild(CFortuneArc* child);
    void SetRightChild(CFortuneArc* child);

    bool m_bLeaf = false;
    const CFortunePoint* m_pSite = nullptr;
    CFortuneEdge* m_pEdge = nullptr;
    CFortuneEvent* m_pCircleEvent = nullptr;
    CFortuneArc* m_pParent = nullptr;
    CFortuneArc* m_pLeft = nullptr;
    CFortuneArc* m_pRight = nullptr;
};

class CFortuneVoronoi {
public:
    using EdgeList = std::list<CFortuneEdge*>;

    CFortuneVoronoi() = default;
    CFortuneVoronoi(const CFortuneVoronoi&) = delete;
    CFortuneVoronoi& operator=(const CFortuneVoronoi&) = delete;

    // The finished edges of the sites' diagram, each between two of the
    // caller's sites (which must outlive the edges). The edges and their
    // points stay the builder's until its next run.
    const EdgeList& BuildEdges(const std::vector<CFortunePoint>& sites, int width, int height);

private:
    struct EventOrder {
        bool operator()(const CFortuneEvent* a, const CFortuneEvent* b) const;
    };

    void AddSiteArc(const CFortunePoint* p);
    void SplitLevelArc(CFortuneArc* q, const CFortunePoint* p);
    void RemoveArc(CFortuneEvent* e);
    void CloseOpenEdges(CFortuneArc* n);
    double BreakpointX(const CFortuneArc* n, double sweepY) const;
    CFortuneArc* ArcAtX(double x) const;
    double ArcY(const CFortunePoint* s, double x) const;
    void ScheduleCircleEvent(CFortuneArc* b);
    CFortunePoint* EdgeIntersection(const CFortuneEdge* a, const CFortuneEdge* b);

    CFortunePoint* NewPoint(double x, double y);
    CFortuneArc* NewArc(const CFortunePoint* site);
    CFortuneEdge* NewEdge(CFortunePoint* start, const CFortunePoint* left, const CFortunePoint* right);
    void PushEvent(const CFortunePoint* point, bool siteEvent, CFortuneArc* arc);
    void CancelCircleEvent(CFortuneArc* arc);

    std::unique_ptr<EdgeList> m_pEdges;  // made by the first run
    double m_dWidth = 0;
    double m_dHeight = 0;
    CFortuneArc* m_pRoot = nullptr;
    double m_dSweepY = 0;
    std::set<const CFortuneEvent*> m_setCancelled;
    // Storage of one run; the builder releases it all at the next run.
    std::deque<CFortunePoint> m_listPoints;
    std::deque<CFortuneEdge> m_edgeStore;
    std::deque<CFortuneArc> m_arcStore;
    std::deque<CFortuneEvent> m_eventStore;
    std::priority_queue<CFortuneEvent*, std::vector<CFortuneEvent*>, EventOrder> m_queue;
};
