/*
 * Checks two Voronoi builders, one in double precision and one in single precision with clipping
 * to a box, by the geometry of their results instead of by stored output. Shared helpers make the
 * sites and test whether a point is equally far from its two sites with no other site nearer. Each
 * half turns the sites into its builder's input, runs it, and puts both ends and the midpoint of
 * every resulting edge through that test. Random sites stand for the general case; rows, grids and
 * coincident sites bring in the ties a sweep has to resolve.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "pattern/FortuneVoronoi.h"
#include "pattern/SweepVoronoi.h"

namespace {

struct Site {
    double x, y;
};

// Sites spread over [0, extent) x [0, extent); with a fixed seed the same in every run.
std::vector<Site> RandomSites(uint32_t seed, int count, double extent) {
    std::mt19937 generator(seed);
    std::vector<Site> sites;
    for (int i = 0; i < count; ++i) {
        // The generator yields 32-bit values, so dividing by 2^32 gives a number from 0 up to but
        // not including 1. The value 2147483648 with extent 1000 becomes 500. The standard fixes
        // the sequence of mt19937 but not the results of its distributions, so scaling by hand
        // gives the same sites with any library.
        const double x = generator() / 4294967296.0 * extent;
        const double y = generator() / 4294967296.0 * extent;
        sites.push_back({x, y});
    }
    return sites;
}

// Sites on the whole numbers of a small square: many share a row, a column
// or a circle, and some coincide.
std::vector<Site> CrowdedSites(uint32_t seed, int count, int side) {
    std::mt19937 generator(seed);
    std::vector<Site> sites;
    for (int i = 0; i < count; ++i) {
        // The remainder lies in 0 to side - 1, so side must be above 0. With 300 sites on the 400
        // places of a 20 by 20 square, shared places are to be expected.
        const int x = static_cast<int>(generator() % side);
        const int y = static_cast<int>(generator() % side);
        sites.push_back({static_cast<double>(x), static_cast<double>(y)});
    }
    return sites;
}

double Distance(double x1, double y1, double x2, double y2) { return std::hypot(x1 - x2, y1 - y2); }

// A point of a Voronoi edge between sites a and b: as far from a as from b,
// and no site nearer. Tolerances grow with the distance, so that the far
// ends of the cut-off edges are held to the same relative precision.
void ExpectOnEdge(double x, double y, const Site& a, const Site& b, const std::vector<Site>& sites,
                  double tolerance) {
    // Leaves only this helper, not the calling test, so the caller goes on to its next point.
    ASSERT_TRUE(std::isfinite(x) && std::isfinite(y)) << x << ", " << y;
    const double da = Distance(x, y, a.x, a.y);
    const double db = Distance(x, y, b.x, b.y);
    // At distance 1000 a tolerance of 1e-6 allows 1e-3. The floor of 1 keeps the slack from
    // shrinking to nothing for points close to their sites.
    const double slack = tolerance * std::max(1.0, da);
    EXPECT_NEAR(da, db, slack) << "at " << x << ", " << y;
    // The loop includes a and b and any site that coincides with them; the slack lets these pass,
    // as their distances equal da up to rounding.
    for (const Site& s : sites) EXPECT_GE(Distance(x, y, s.x, s.y), da - slack) << "site " << s.x << ", " << s.y;
}

// ---- Fortune's sweep in double precision -----------------------------------

std::vector<CFortunePoint> FortuneSites(const std::vector<Site>& sites) {
    std::vector<CFortunePoint> points;
    for (const Site& s : sites) points.push_back({s.x, s.y});
    return points;
}

// The pointer must not be null; the coordinates are copied out.
Site SiteOf(const CFortunePoint* p) { return {p->m_dX, p->m_dY}; }

// Every edge's two ends and midpoint lie on the edge of its two sites.
void ExpectFortuneEdgesSound(const CFortuneVoronoi::EdgeList& edges, const std::vector<Site>& sites,
                             double tolerance) {
    for (const CFortuneEdge* edge : edges) {
        // Edges that run to infinity in theory must have been closed with two ends as well. The
        // check is fatal because the lines below dereference both.
        ASSERT_TRUE(edge->m_pStart && edge->m_pEnd);
        const Site a = SiteOf(edge->m_pLeftSite), b = SiteOf(edge->m_pRightSite);
        const CFortunePoint& s = *edge->m_pStart;
        const CFortunePoint& e = *edge->m_pEnd;
        ExpectOnEdge(s.m_dX, s.m_dY, a, b, sites, tolerance);
        ExpectOnEdge(e.m_dX, e.m_dY, a, b, sites, tolerance);
        ExpectOnEdge((s.m_dX + e.m_dX) / 2, (s.m_dY + e.m_dY) / 2, a, b, sites, tolerance);
        // Only NaN is refused; an infinite value passes.
        EXPECT_FALSE(std::isnan(edge->m_dSlope) || std::isnan(edge->m_dIntercept));
    }
}

TEST(FortuneVoronoi, EdgesOfRandomSitesLieBetweenTheirSitesAndNoOtherIsNearer) {
    for (uint32_t seed : {1u, 2u, 3u, 4u, 5u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const std::vector<Site> sites = RandomSites(seed, 200, 1000);
        const std::vector<CFortunePoint> points = FortuneSites(sites);
        CFortuneVoronoi builder;
        const CFortuneVoronoi::EdgeList& edges = builder.BuildEdges(points, 1000, 1000);
        // A planar diagram of n sites in general position has 3n - 6 edges
        // less one per site on the hull beyond the third.
        EXPECT_GT(edges.size(), 2 * sites.size());
        // For 200 sites this allows 401 to 594 edges. The lower bound holds as long as fewer than
        // 197 of them lie on the hull.
        EXPECT_LE(edges.size(), 3 * sites.size() - 6);
        ExpectFortuneEdgesSound(edges, sites, 1e-6);
    }
}

TEST(FortuneVoronoi, TwoSitesGiveTheirBisectorAndThreeMeetAtTheCircumcentre) {
    // The midpoint is (50, 50) and the bisector has slope 20 / 40 = 0.5, so y is 25 at x = 0 and
    // 75 at x = 100.
    const std::vector<Site> two = {{40, 70}, {60, 30}};
    const std::vector<CFortunePoint> twoPoints = FortuneSites(two);
    CFortuneVoronoi builder;
    // The list comes back by reference and the same builder runs again below, so this result is
    // checked completely before that.
    const CFortuneVoronoi::EdgeList& bisector = builder.BuildEdges(twoPoints, 100, 100);
    ASSERT_EQ(bisector.size(), 1u);
    ExpectFortuneEdgesSound(bisector, two, 1e-9);
    // Both ends were set by the closing rule: one beyond each side of the box.
    const double x1 = bisector.front()->m_pStart->m_dX, x2 = bisector.front()->m_pEnd->m_dX;
    // Either end may be the start, so the smaller and the larger x are compared.
    EXPECT_EQ(std::min(x1, x2), 0);
    EXPECT_EQ(std::max(x1, x2), 100);

    const std::vector<Site> three = {{0, 0}, {40, 60}, {100, 10}};
    const std::vector<CFortunePoint> threePoints = FortuneSites(three);
    const CFortuneVoronoi::EdgeList& edges = builder.BuildEdges(threePoints, 100, 100);
    ASSERT_EQ(edges.size(), 3u);  // only the new run's edges
    ExpectFortuneEdgesSound(edges, three, 1e-9);
    // The circumcentre of the three sites.
    const double d = 2 * (0 * (60 - 10) + 40 * (10 - 0) + 100 * (0 - 60));
    // The first site is the origin, so its squared length is 0 and its terms drop out. With d =
    // -11200 the centre lies near (49.46, 10.36). d is not 0 because the three sites are not on
    // one line.
    const double cx = ((40.0 * 40 + 60 * 60) * (10 - 0) + (100.0 * 100 + 10 * 10) * (0 - 60)) / d;
    const double cy = ((40.0 * 40 + 60 * 60) * (0 - 100) + (100.0 * 100 + 10 * 10) * (40 - 0)) / d;
    for (const CFortuneEdge* edge : edges) {
        // The three bisectors cross in this one point, so each edge must have an end there, no
        // matter which.
        const bool atStart = Distance(edge->m_pStart->m_dX, edge->m_pStart->m_dY, cx, cy) < 1e-9;
        const bool atEnd = Distance(edge->m_pEnd->m_dX, edge->m_pEnd->m_dY, cx, cy) < 1e-9;
        EXPECT_TRUE(atStart || atEnd);
    }
}

TEST(FortuneVoronoi, DegenerateInputsGiveSoundEdgesWithoutNaN) {
    struct Case {
        const char* name;
        std::vector<Site> sites;
        // 0 leaves the number of edges unchecked.
        size_t edges;
    };
    // Five sites in a row have four pairs of neighbours and so four parallel edges. A repeated
    // site counts once: the coincident case has three distinct sites and three edges. The four
    // sites of the circle case all lie at distance sqrt(5) from (3, 2), so more than three edges
    // can meet there.
    const Case cases[] = {
        {"no site", {}, 0},
        {"one site", {{5, 5}}, 0},
        {"all y equal", {{30, 50}, {10, 50}, {70, 50}, {50, 50}, {90, 50}}, 4},
        {"all x equal", {{50, 30}, {50, 10}, {50, 70}, {50, 50}, {50, 90}}, 4},
        {"a row on top of a grid", {{10, 90}, {50, 90}, {90, 90}, {10, 50}, {50, 50}, {90, 50}, {30, 10}}, 0},
        {"coincident sites", {{20, 20}, {80, 40}, {20, 20}, {50, 90}}, 3},
        {"the two highest sites less than a unit apart in height", {{0, 10}, {100, 9.5}, {50, 0}}, 3},
        {"four sites on one circle, two of them on the lowest row", {{5, 3}, {2, 0}, {4, 0}, {4, 4}}, 0},
        {"sites crowded on a small grid", CrowdedSites(3, 300, 20), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<CFortunePoint> points = FortuneSites(c.sites);
        CFortuneVoronoi builder;
        const CFortuneVoronoi::EdgeList& edges = builder.BuildEdges(points, 100, 100);
        if (c.edges) {
            EXPECT_EQ(edges.size(), c.edges);
        }
        ExpectFortuneEdgesSound(edges, c.sites, 1e-9);
    }
}

// ---- Fortune's sweep in single precision, clipped -------------------------

struct Segment {
    // Holds copies of the values, so the segments stay usable after the sweep object that made
    // them is gone.
    double x1, y1, x2, y2;
    Site a, b;
};

std::vector<Segment> SweepSegments(const std::vector<Site>& sites, float minX, float maxX, float minY, float maxY,
                                   float minDistance = 0) {
    std::vector<float> x, y;
    for (const Site& s : sites) {
        x.push_back(static_cast<float>(s.x));
        y.push_back(static_cast<float>(s.y));
    }
    CSweepVoronoi sweep;
    // A non-fatal check, because the fatal kind can only be used in functions that return void. An
    // empty set of sites has to succeed too, with a count of 0 and no segments.
    EXPECT_TRUE(sweep.Generate(x.data(), y.data(), static_cast<int>(sites.size()), minX, maxX, minY, maxY,
                               minDistance));
    std::vector<Segment> segments;
    // Reading starts from the first segment and ends when the cursor returns null.
    sweep.ResetSegmentCursor();
    while (const CSweepSegment* s = sweep.GetNextSegment())
        segments.push_back({s->m_fX1, s->m_fY1, s->m_fX2, s->m_fY2, {s->m_fSiteAX, s->m_fSiteAY},
                            {s->m_fSiteBX, s->m_fSiteBY}});
    return segments;
}

// Rounds the sites to the values the sweep really receives, so that the check measures the error
// of the sweep and not that of the conversion. Small whole numbers are exact as floats, so the
// other tests can do without it.
std::vector<Site> AsFloats(std::vector<Site> sites) {
    for (Site& s : sites) s = {static_cast<float>(s.x), static_cast<float>(s.y)};
    return sites;
}

// The box limits are checked without slack: a clipped end may lie on the border but not beyond it.
// Only the distances to the sites get a tolerance.
void ExpectSegmentsSound(const std::vector<Segment>& segments, const std::vector<Site>& sites, double tolerance,
                         float minX, float maxX, float minY, float maxY) {
    for (const Segment& s : segments) {
        for (const double x : {s.x1, s.x2}) {
            EXPECT_GE(x, minX);
            EXPECT_LE(x, maxX);
        }
        for (const double y : {s.y1, s.y2}) {
            EXPECT_GE(y, minY);
            EXPECT_LE(y, maxY);
        }
        ExpectOnEdge(s.x1, s.y1, s.a, s.b, sites, tolerance);
        ExpectOnEdge(s.x2, s.y2, s.a, s.b, sites, tolerance);
        ExpectOnEdge((s.x1 + s.x2) / 2, (s.y1 + s.y2) / 2, s.a, s.b, sites, tolerance);
    }
}

TEST(SweepVoronoi, SegmentsOfRandomSitesLieBetweenTheirSitesAndNoOtherIsNearer) {
    for (uint32_t seed : {1u, 2u, 3u, 4u, 5u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const std::vector<Site> sites = AsFloats(RandomSites(seed, 200, 1));
        // A box that cuts through the diagram, and one around all of it.
        for (const float inset : {0.0f, 0.2f}) {
            // Inset 0 gives a box from -0.1 to 1.1, and inset 0.2 one from 0.1 to 0.9, which
            // leaves some of the sites outside.
            const float lo = -0.1f + inset, hi = 1.1f - inset;
            const std::vector<Segment> segments = SweepSegments(sites, lo, hi, lo, hi);
            // More than 400 segments are expected in the large box, but only more than 200 in the
            // small one, since edges wholly outside are dropped.
            EXPECT_GT(segments.size(), inset == 0 ? 2 * sites.size() : sites.size());
            ExpectSegmentsSound(segments, sites, 1e-6, lo, hi, lo, hi);
        }
    }
}

TEST(SweepVoronoi, FewSitesTheBoxAndTheMinimumDistance) {
    // The bisector passes through (4, 4) with slope -2, so in the box from 0 to 10 it runs between
    // (1, 10) and (6, 0).
    const std::vector<Site> two = {{2, 3}, {6, 5}};
    EXPECT_TRUE(SweepSegments({}, 0, 10, 0, 10).empty());
    EXPECT_TRUE(SweepSegments({{2, 3}}, 0, 10, 0, 10).empty());

    const std::vector<Segment> bisector = SweepSegments(two, 0, 10, 0, 10);
    ASSERT_EQ(bisector.size(), 1u);
    ExpectSegmentsSound(bisector, two, 1e-6, 0, 10, 0, 10);
    EXPECT_EQ(bisector[0].a.y, 3);  // the lower site first
    EXPECT_EQ(bisector[0].b.y, 5);

    // Limits given in reverse order must produce the same segment, down to the exact coordinates.
    const std::vector<Segment> swapped = SweepSegments(two, 10, 0, 10, 0);
    ASSERT_EQ(swapped.size(), 1u);
    EXPECT_EQ(swapped[0].x1, bisector[0].x1);
    EXPECT_EQ(swapped[0].y2, bisector[0].y2);

    // The minimum distance applies to the two sites and not to the segment, which is about 11.18
    // long and still vanishes at 4.5. At 4.4 it stays.
    EXPECT_TRUE(SweepSegments(two, 0, 10, 0, 10, 4.5f).empty());   // the sites are 4.47 apart
    EXPECT_EQ(SweepSegments(two, 0, 10, 0, 10, 4.4f).size(), 1u);
    EXPECT_TRUE(SweepSegments(two, 20, 30, 0, 10).empty());         // the bisector passes left of the box
}

TEST(SweepVoronoi, DegenerateInputsGiveSoundSegmentsWithoutNaN) {
    struct Case {
        const char* name;
        std::vector<Site> sites;
        size_t segments;
        // Used by the rows that name no tolerance of their own.
        double tolerance = 1e-6;
    };
    // In the grid every square of four neighbours shares a circle, for example the one around (30,
    // 30), so four cells meet in one point.
    const Case cases[] = {
        {"all y equal", {{30, 50}, {10, 50}, {70, 50}, {50, 50}, {90, 50}}, 4},
        {"all x equal", {{50, 30}, {50, 10}, {50, 70}, {50, 50}, {50, 90}}, 4},
        {"two sites one above the other", {{50, 30}, {50, 70}}, 1},
        {"a grid", {{10, 10}, {50, 10}, {90, 10}, {10, 50}, {50, 50}, {90, 50}, {10, 90}, {50, 90}, {90, 90}}, 0},
        {"coincident sites", {{20, 20}, {80, 40}, {20, 20}, {50, 90}}, 3},
        // Single precision holds the vertices of sites up to 20 to about 1e-6.
        {"sites crowded on a small grid", CrowdedSites(3, 300, 20), 0, 1e-5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<Segment> segments = SweepSegments(c.sites, 0, 100, 0, 100);
        // A count of 0 skips this comparison; the soundness check below still runs on whatever
        // segments there are.
        if (c.segments) {
            EXPECT_EQ(segments.size(), c.segments);
        }
        ExpectSegmentsSound(segments, c.sites, c.tolerance, 0, 100, 0, 100);
    }
}

}  // namespace
