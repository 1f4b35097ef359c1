#include "FortuneVoronoi.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <limits>

namespace {

// Relative gap below which two coordinates count as the same: a circle's
// lowest point as lying on the sweep line, an edge's start as its meeting point.
constexpr double kSameHeight = 1e-9;

// The nearest inner node whose right subtree holds the arc (its left
// breakpoint), or none at the left end of the beach line.
CFortuneArc* LeftBreakpoint(CFortuneArc* arc) {
    CFortuneArc* parent = arc->m_pParent;
    CFortuneArc* last = arc;
    while (parent && parent->m_pLeft == last) {
        last = parent;
        parent = parent->m_pParent;
    }
    return parent;
}

CFortuneArc* RightBreakpoint(CFortuneArc* arc) {
    CFortuneArc* parent = arc->m_pParent;
    CFortuneArc* last = arc;
    while (parent && parent->m_pRight == last) {
        last = parent;
        parent = parent->m_pParent;
    }
    return parent;
}

// The rightmost arc of the node's left subtree.
CFortuneArc* ArcLeftOf(const CFortuneArc* node) {
    if (!node) return nullptr;
    CFortuneArc* arc = node->m_pLeft;
    while (!arc->m_bLeaf) arc = arc->m_pRight;
    return arc;
}

// The leftmost arc of the node's right subtree.
CFortuneArc* ArcRightOf(const CFortuneArc* node) {
    if (!node) return nullptr;
    CFortuneArc* arc = node->m_pRight;
    while (!arc->m_bLeaf) arc = arc->m_pLeft;
    return arc;
}

// Whether (x, y) lies behind the edge's start, seen along its direction; an
// axis along which the edge does not move tells nothing. A point at the start
// itself, up to rounding, is not behind it: several sites on one circle make
// edges that start where they meet.
bool LiesBehind(const CFortuneEdge& edge, double x, double y) {
    const CFortunePoint& d = *edge.m_pDirection;
    const CFortunePoint& s = *edge.m_pStart;
    const auto behind = [](double value, double start, double direction) {
        if (direction == 0) return false;
        const double ahead = direction > 0 ? value - start : start - value;
        return ahead < -kSameHeight * (1 + std::fabs(value) + std::fabs(start));
    };
    return behind(x, s.m_dX, d.m_dX) || behind(y, s.m_dY, d.m_dY);
}

// The centre of the circle through three sites, worked out about the first
// of them so that large coordinates lose no digits; none when they lie on a line.
bool Circumcentre(const CFortunePoint& a, const CFortunePoint& b, const CFortunePoint& c, CFortunePoint& centre) {
    const double bx = b.m_dX - a.m_dX, by = b.m_dY - a.m_dY;
    const double cx = c.m_dX - a.m_dX, cy = c.m_dY - a.m_dY;
    const double d = 2 * (bx * cy - by * cx);
    if (d == 0) return false;
    const double b2 = bx * bx + by * by;
    const double c2 = cx * cx + cy * cy;
    centre = {a.m_dX + (cy * b2 - by * c2) / d, a.m_dY + (bx * c2 - cx * b2) / d};
    return std::isfinite(centre.m_dX) && std::isfinite(centre.m_dY);
}

}  // namespace

CFortuneEdge::CFortuneEdge(CFortunePoint* start, const CFortunePoint* left, const CFortunePoint* right)
    : m_pStart(start),
      m_pDirection(std::make_unique<CFortunePoint>(
          CFortunePoint{right->m_dY - left->m_dY, -(right->m_dX - left->m_dX)})),
      m_pLeftSite(left),
      m_pRightSite(right),
      m_dSlope((right->m_dX - left->m_dX) / (left->m_dY - right->m_dY)),
      m_dIntercept(IsVertical() ? 0 : start->m_dY - m_dSlope * start->m_dX) {}

void CFortuneArc::SetLeftChild(CFortuneArc* child) {
    m_pLeft = child;
    child->m_pParent = this;
}

void CFortuneArc::SetRightChild(CFortuneArc* child) {
    m_pRight = child;
    child->m_pParent = this;
}

// The event with the largest y comes out first; at equal y the one further
// left, so that sites of one height are swept from left to right.
bool CFortuneVoronoi::EventOrder::operator()(const CFortuneEvent* a, const CFortuneEvent* b) const {
    if (a->m_dY != b->m_dY) return a->m_dY < b->m_dY;
    if (a->m_pPoint->m_dX != b->m_pPoint->m_dX) return a->m_pPoint->m_dX > b->m_pPoint->m_dX;
    return a->m_nOrder > b->m_nOrder;
}

CFortunePoint* CFortuneVoronoi::NewPoint(double x, double y) { return &m_listPoints.emplace_back(CFortunePoint{x, y}); }

CFortuneArc* CFortuneVoronoi::NewArc(const CFortunePoint* site) { return &m_arcStore.emplace_back(site); }

CFortuneEdge* CFortuneVoronoi::NewEdge(CFortunePoint* start, const CFortunePoint* left, const CFortunePoint* right) {
    return &m_edgeStore.emplace_back(start, left, right);
}

void CFortuneVoronoi::PushEvent(const CFortunePoint* point, bool siteEvent, CFortuneArc* arc) {
    CFortuneEvent& e = m_eventStore.emplace_back();
    e.m_pPoint = point;
    e.m_bSiteEvent = siteEvent;
    e.m_dY = point->m_dY;
    e.m_pArc = arc;
    e.m_nOrder = static_cast<int>(m_eventStore.size());
    if (arc) arc->m_pCircleEvent = &e;
    m_queue.push(&e);
}

void CFortuneVoronoi::CancelCircleEvent(CFortuneArc* arc) {
    if (!arc->m_pCircleEvent) return;
    m_setCancelled.insert(arc->m_pCircleEvent);
    arc->m_pCircleEvent = nullptr;
}

const CFortuneVoronoi::EdgeList& CFortuneVoronoi::BuildEdges(const std::vector<CFortunePoint>& sites, int width,
                                                              int height) {
    m_dWidth = width;
    m_dHeight = height;
    m_pRoot = nullptr;
    if (m_pEdges)
        m_pEdges->clear();
    else
        m_pEdges = std::make_unique<EdgeList>();
    m_listPoints.clear();
    m_edgeStore.clear();
    m_arcStore.clear();
    m_eventStore.clear();
    m_setCancelled.clear();
    m_queue = {};

    // Of coincident sites only the first in the list takes part: a site on
    // top of another has no cell of its own.
    std::vector<const CFortunePoint*> byPlace;
    for (const CFortunePoint& site : sites) byPlace.push_back(&site);
    std::stable_sort(byPlace.begin(), byPlace.end(), [](const CFortunePoint* a, const CFortunePoint* b) {
        return a->m_dX < b->m_dX || (a->m_dX == b->m_dX && a->m_dY < b->m_dY);
    });
    std::set<const CFortunePoint*> repeated;
    for (size_t i = 1; i < byPlace.size(); ++i)
        if (byPlace[i]->m_dX == byPlace[i - 1]->m_dX && byPlace[i]->m_dY == byPlace[i - 1]->m_dY)
            repeated.insert(byPlace[i]);
    for (const CFortunePoint& site : sites)
        if (!repeated.count(&site)) PushEvent(&site, true, nullptr);

    while (!m_queue.empty()) {
        CFortuneEvent* e = m_queue.top();
        m_queue.pop();
        m_dSweepY = e->m_pPoint->m_dY;
        if (m_setCancelled.erase(e)) continue;
        if (e->m_bSiteEvent)
            AddSiteArc(e->m_pPoint);
        else
            RemoveArc(e);
    }
    CloseOpenEdges(m_pRoot);

    for (CFortuneEdge* edge : *m_pEdges) {
        if (edge->m_pNeighbour) {
            edge->m_pStart = edge->m_pNeighbour->m_pEnd;
            edge->m_pNeighbour = nullptr;
        }
        // A vertical edge of the top sites comes from infinity straight above.
        if (!std::isfinite(edge->m_pStart->m_dY))
            edge->m_pStart = NewPoint(edge->m_pStart->m_dX, std::max(m_dHeight, edge->m_pEnd->m_dY + 10));
    }
    return *m_pEdges;
}

void CFortuneVoronoi::AddSiteArc(const CFortunePoint* p) {
    if (!m_pRoot) {
        m_pRoot = NewArc(p);
        return;
    }
    CFortuneArc* q = m_pRoot->m_bLeaf ? m_pRoot : ArcAtX(p->m_dX);
    CancelCircleEvent(q);
    // An arc whose site lies on the sweep line as well is a vertical ray:
    // the two sites' bisector is vertical and comes down from infinity.
    if (q->m_pSite->m_dY == p->m_dY) {
        SplitLevelArc(q, p);
        return;
    }

    CFortunePoint* s = NewPoint(p->m_dX, ArcY(q->m_pSite, p->m_dX));
    CFortuneEdge* el = NewEdge(s, q->m_pSite, p);
    CFortuneEdge* er = NewEdge(s, p, q->m_pSite);
    el->m_pNeighbour = er;
    m_pEdges->push_back(el);

    const CFortunePoint* site = q->m_pSite;
    q->m_bLeaf = false;
    q->m_pSite = nullptr;
    q->m_pEdge = er;
    CFortuneArc* p0 = NewArc(site);
    CFortuneArc* p1 = NewArc(p);
    CFortuneArc* p2 = NewArc(site);
    CFortuneArc* inner = &m_arcStore.emplace_back();
    inner->m_pEdge = el;
    inner->SetLeftChild(p0);
    inner->SetRightChild(p1);
    q->SetRightChild(p2);
    q->SetLeftChild(inner);
    ScheduleCircleEvent(p0);
    ScheduleCircleEvent(p2);
}

void CFortuneVoronoi::SplitLevelArc(CFortuneArc* q, const CFortunePoint* p) {
    const CFortunePoint* f = q->m_pSite;
    const CFortunePoint* left = f->m_dX < p->m_dX ? f : p;
    const CFortunePoint* right = f->m_dX < p->m_dX ? p : f;
    q->m_bLeaf = false;
    q->m_pSite = nullptr;
    q->SetLeftChild(NewArc(left));
    q->SetRightChild(NewArc(right));
    CFortunePoint* s = NewPoint((p->m_dX + f->m_dX) / 2, std::numeric_limits<double>::infinity());
    q->m_pEdge = NewEdge(s, left, right);
    m_pEdges->push_back(q->m_pEdge);
    ScheduleCircleEvent(q->m_pLeft);
    ScheduleCircleEvent(q->m_pRight);
}

void CFortuneVoronoi::RemoveArc(CFortuneEvent* e) {
    CFortuneArc* p1 = e->m_pArc;
    CFortuneArc* xl = LeftBreakpoint(p1);
    CFortuneArc* xr = RightBreakpoint(p1);
    CFortuneArc* p0 = ArcLeftOf(xl);
    CFortuneArc* p2 = ArcRightOf(xr);
    if (p0 == p2) std::cout << "chyba - pravá a levá parabola má stejné ohnisko!\n";
    CancelCircleEvent(p0);
    CancelCircleEvent(p2);

    CFortunePoint* p = NewPoint(e->m_pPoint->m_dX, e->m_dCentreY);
    xl->m_pEdge->m_pEnd = p;
    xr->m_pEdge->m_pEnd = p;

    // Of the two breakpoints the one met last on the way up is the higher.
    CFortuneArc* higher = nullptr;
    for (CFortuneArc* node = p1; node != m_pRoot;) {
        node = node->m_pParent;
        if (node == xl) higher = xl;
        if (node == xr) higher = xr;
    }
    higher->m_pEdge = NewEdge(p, p0->m_pSite, p2->m_pSite);
    m_pEdges->push_back(higher->m_pEdge);

    CFortuneArc* parent = p1->m_pParent;
    CFortuneArc* grandparent = parent->m_pParent;
    CFortuneArc* sibling = parent->m_pLeft == p1 ? parent->m_pRight : parent->m_pLeft;
    if (grandparent->m_pLeft == parent)
        grandparent->SetLeftChild(sibling);
    else
        grandparent->SetRightChild(sibling);

    ScheduleCircleEvent(p0);
    ScheduleCircleEvent(p2);
}

void CFortuneVoronoi::CloseOpenEdges(CFortuneArc* root) {
    // The tree need not be balanced: walk it without recursion.
    std::vector<CFortuneArc*> pending;
    if (root) pending.push_back(root);
    while (!pending.empty()) {
        CFortuneArc* n = pending.back();
        pending.pop_back();
        if (n->m_bLeaf) continue;
        CFortuneEdge& edge = *n->m_pEdge;
        const CFortunePoint& start = *edge.m_pStart;
        if (edge.IsVertical()) {
            const double y = edge.m_pDirection->m_dY < 0 ? std::min(0.0, start.m_dY - 10)
                                                         : std::max(m_dHeight, start.m_dY + 10);
            edge.m_pEnd = NewPoint(start.m_dX, y);
        } else {
            const double x = edge.m_pDirection->m_dX > 0 ? std::max(m_dWidth, start.m_dX + 10)
                                                         : std::min(0.0, start.m_dX - 10);
            edge.m_pEnd = NewPoint(x, x * edge.m_dSlope + edge.m_dIntercept);
        }
        pending.push_back(n->m_pRight);
        pending.push_back(n->m_pLeft);
    }
}

double CFortuneVoronoi::BreakpointX(const CFortuneArc* n, double sweepY) const {
    const CFortunePoint& p = *ArcLeftOf(n)->m_pSite;
    const CFortunePoint& r = *ArcRightOf(n)->m_pSite;
    // Parabolas of equal height meet halfway; a site on the sweep line is a
    // vertical ray that meets every other parabola above itself.
    if (p.m_dY == r.m_dY) return (p.m_dX + r.m_dX) / 2;
    if (p.m_dY == sweepY) return p.m_dX;
    if (r.m_dY == sweepY) return r.m_dX;
    // The two parabolas y = (x - s.x)^2 / (2 (s.y - L)) + (s.y + L) / 2 meet
    // where a u^2 + b u + c = 0, u = x - p.x: the difference of their
    // equations, taken about p so that large coordinates lose no digits.
    const double dp = 2 * (p.m_dY - sweepY);
    const double dr = 2 * (r.m_dY - sweepY);
    const double offset = r.m_dX - p.m_dX;
    const double a = 1 / dp - 1 / dr;
    const double b = 2 * offset / dr;
    const double c = -offset * offset / dr + (p.m_dY - r.m_dY) / 2;
    // The roots in the form that does not cancel.
    const double root = std::sqrt(std::max(0.0, b * b - 4 * a * c));
    const double q = -0.5 * (b + (b < 0 ? -root : root));
    const double u1 = q / a;
    const double u2 = q != 0 ? c / q : u1;
    return p.m_dX + (p.m_dY < r.m_dY ? std::max(u1, u2) : std::min(u1, u2));
}

CFortuneArc* CFortuneVoronoi::ArcAtX(double x) const {
    CFortuneArc* n = m_pRoot;
    while (!n->m_bLeaf) n = x < BreakpointX(n, m_dSweepY) ? n->m_pLeft : n->m_pRight;
    return n;
}

double CFortuneVoronoi::ArcY(const CFortunePoint* s, double x) const {
    const double d = 2 * (s->m_dY - m_dSweepY);
    return (x - s->m_dX) * (x - s->m_dX) / d + (s->m_dY + m_dSweepY) / 2;
}

void CFortuneVoronoi::ScheduleCircleEvent(CFortuneArc* b) {
    CFortuneArc* lp = LeftBreakpoint(b);
    CFortuneArc* rp = RightBreakpoint(b);
    const CFortuneArc* a = ArcLeftOf(lp);
    const CFortuneArc* c = ArcRightOf(rp);
    if (!a || !c || a->m_pSite == c->m_pSite) return;
    // The arc shrinks only while its neighbours' sites turn clockwise about
    // its own; otherwise its breakpoints part (a new arc of a site that met a
    // breakpoint head-on starts at the very point where its edges meet).
    const CFortunePoint& pa = *a->m_pSite;
    const CFortunePoint& pb = *b->m_pSite;
    const CFortunePoint& pc = *c->m_pSite;
    if ((pb.m_dX - pa.m_dX) * (pc.m_dY - pa.m_dY) - (pc.m_dX - pa.m_dX) * (pb.m_dY - pa.m_dY) >= 0) return;
    if (!EdgeIntersection(lp->m_pEdge, rp->m_pEdge)) return;
    // The edges meet at the centre of the circle through the three sites,
    // which the sites give to more digits than the edges' lines do.
    CFortunePoint centre;
    if (!Circumcentre(pa, pb, pc, centre)) return;
    const double d = std::hypot(pa.m_dX - centre.m_dX, pa.m_dY - centre.m_dY);
    // Four or more sites on one circle meet at one vertex: once the first of
    // their circle events is handled, the next one lies on the sweep line
    // itself (up to rounding), and it still has to come.
    const double bottom = centre.m_dY - d;
    if (bottom > m_dSweepY + kSameHeight * (1 + std::fabs(centre.m_dY) + d)) return;
    PushEvent(NewPoint(centre.m_dX, std::min(bottom, m_dSweepY)), false, b);
    b->m_pCircleEvent->m_dCentreY = centre.m_dY;
}

CFortunePoint* CFortuneVoronoi::EdgeIntersection(const CFortuneEdge* a, const CFortuneEdge* b) {
    double x, y;
    if (a->IsVertical() && b->IsVertical()) return nullptr;
    if (a->IsVertical()) {
        x = a->m_pStart->m_dX;
        y = b->m_dSlope * x + b->m_dIntercept;
    } else if (b->IsVertical()) {
        x = b->m_pStart->m_dX;
        y = a->m_dSlope * x + a->m_dIntercept;
    } else {
        if (a->m_dSlope == b->m_dSlope) return nullptr;  // parallel
        x = (b->m_dIntercept - a->m_dIntercept) / (a->m_dSlope - b->m_dSlope);
        y = a->m_dSlope * x + a->m_dIntercept;
    }
    if (!std::isfinite(x) || !std::isfinite(y)) return nullptr;
    if (LiesBehind(*a, x, y) || LiesBehind(*b, x, y)) return nullptr;
    return NewPoint(x, y);
}
