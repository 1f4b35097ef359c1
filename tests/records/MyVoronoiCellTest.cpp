/*
 * Tests how a CMyVoronoiCell turns loose lines, arcs and circles into outlines, and what it
 * derives from them. A test adds elements with AddGeo, calls BuildPolygons to chain them, and then
 * reads outlines and vertices back through the helpers; ComputeCentroid comes after BuildPolygons
 * because it works on the first outline. The rest covers deletion, copying and a round trip
 * through an archive. Expected vertices are listed in chain order, so a different starting element
 * would fail as well as a wrong point.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "records/MyVoronoiCell.h"
#include "records/RecordClasses.h"
#include "support/TestSupport.h"
#include "tests/records/ToolShapes.h"

namespace {

struct Vertex {
    float x, y, bulge;
};

std::vector<Vertex> Vertices(const CMyPolygon& outline) {
    std::vector<Vertex> vertices;
    // GetNextPoint returns the vertex at pos and moves pos on; the loop ends when pos runs out.
    for (auto pos = outline.GetPointHeadPosition(); pos;) {
        const CPointPoly* v = outline.GetNextPoint(pos);
        vertices.push_back({v->GetX(), v->GetY(), v->GetBulge()});
    }
    return vertices;
}

std::vector<const CMyPolygon*> Outlines(const CMyVoronoiCell& cell) {
    std::vector<const CMyPolygon*> outlines;
    for (auto pos = cell.GetPolygonHeadPosition(); pos;) outlines.push_back(cell.GetNextPolygon(pos));
    return outlines;
}

void ExpectVertices(const CMyPolygon& outline, const std::vector<Vertex>& expected) {
    const std::vector<Vertex> actual = Vertices(outline);
    // ASSERT_EQ leaves only this helper, not the calling test; it keeps the loop from indexing
    // past a shorter list.
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE("vertex " + std::to_string(i));
        EXPECT_NEAR(actual[i].x, expected[i].x, 1e-5);
        EXPECT_NEAR(actual[i].y, expected[i].y, 1e-5);
        EXPECT_NEAR(actual[i].bulge, expected[i].bulge, 1e-5);
    }
}

// tan(90 degrees / 4): the bulge of a quarter circle.
const float kQuarterBulge = static_cast<float>(std::tan(3.14159265 / 8));

TEST(MyVoronoiCell, ShuffledAndReversedLinesMakeOneClosedOutline) {
    CMyVoronoiCell cell;
    cell.AddGeo(Line(2, 0, 2, 2));
    cell.AddGeo(Line(0, 0, 0, 2));  // runs against the chain
    cell.AddGeo(Line(2, 2, 0, 2));
    cell.AddGeo(Line(2, 0, 0, 0));  // runs against the chain
    // (2, 0)-(2, 2) starts the chain and (2, 2)-(0, 2) follows; the other two join turned round,
    // by way of (0, 0), and the end of the last one meets the start, so it adds no fifth vertex.
    cell.BuildPolygons();
    ASSERT_EQ(cell.GetPolygonCount(), 1);
    const CMyPolygon& outline = *Outlines(cell).front();
    EXPECT_EQ(outline.IsClosed(), 1);
    ExpectVertices(outline, {{2, 0, 0}, {2, 2, 0}, {0, 2, 0}, {0, 0, 0}});
}

TEST(MyVoronoiCell, CirclesComeFirstAndAnOpenChainGrowsAtBothEnds) {
    CMyVoronoiCell cell;
    cell.AddGeo(Line(1, 0, 2, 0));   // starts the chain
    cell.AddGeo(Line(-1, 1, 0, 1));  // runs into the chain's start
    cell.AddGeo(Circle(5, 5, 1));
    cell.AddGeo(Arc(0, 0, 1, 0, 90));  // counter-clockwise from (1, 0) to (0, 1): leaves the start
    cell.AddGeo(Line(2, 0, 2, 1));
    cell.AddGeo(Circle(-5, 5, 2));
    cell.BuildPolygons();

    // The circles were added third and sixth, yet come out first, in their order of adding.
    const std::vector<const CMyPolygon*> outlines = Outlines(cell);
    ASSERT_EQ(outlines.size(), 3u);
    EXPECT_EQ(outlines[0]->IsPolygon(), 0);
    EXPECT_EQ(outlines[0]->GetCenterX(), 5);
    EXPECT_EQ(outlines[1]->IsPolygon(), 0);
    EXPECT_EQ(outlines[1]->GetRadius(), 2);
    EXPECT_EQ(outlines[2]->IsClosed(), 0);
    // The arc is passed from its end to its start, so its vertex carries the negated bulge.
    ExpectVertices(*outlines[2], {{-1, 1, 0}, {0, 1, -kQuarterBulge}, {1, 0, 0}, {2, 0, 0}, {2, 1, 0}});
}

// A gap of up to 0.01 joins at either end of the next element; a wider one does not.
TEST(MyVoronoiCell, AGapWithinTheChainingGapJoinsAtEitherEnd) {
    for (const auto& [next, outlines] : {std::pair{Line(1.005f, 0, 1, 1), 1}, std::pair{Line(1, 1, 1.005f, 0), 1},
                                          std::pair{Line(1, 1, 1.011f, 0), 2}}) {
        CMyVoronoiCell cell;
        cell.AddGeo(Line(0, 0, 1, 0));
        // The entries of a braced list are const, so the unique_ptr cannot be moved out of its
        // pair; the cell gets a copy of the element.
        cell.AddGeo(std::make_unique<CBasicGeo>(*next));
        cell.BuildPolygons();
        EXPECT_EQ(cell.GetPolygonCount(), outlines);
    }
}

TEST(MyVoronoiCell, WithoutElementsThereAreNoOutlines) {
    CMyVoronoiCell cell;
    cell.AddGeo(Line(0, 0, 1, 0));
    cell.BuildPolygons();
    ASSERT_EQ(cell.GetPolygonCount(), 1);
    // The build above gave one outline, so the final 0 cannot be a state that was there from the
    // start.
    cell.DeleteAllGeos();
    cell.BuildPolygons();
    EXPECT_EQ(cell.GetPolygonCount(), 0);
}

TEST(MyVoronoiCell, CentroidOfTheFirstOutlineOrTheSite) {
    struct Case {
        const char* name;
        // A vector of unique_ptr cannot be filled from a braced list, so a case holds a function
        // that makes its elements when the case runs.
        std::vector<std::unique_ptr<CBasicGeo>> (*elements)();
        double x, y;
    };
    const Case cases[] = {
        {"square of side 2",
         [] {
             std::vector<std::unique_ptr<CBasicGeo>> e;
             e.push_back(Line(0, 0, 2, 0));
             e.push_back(Line(2, 0, 2, 2));
             e.push_back(Line(2, 2, 0, 2));
             e.push_back(Line(0, 2, 0, 0));
             return e;
         },
         1, 1},
        {"triangle, clockwise", [] {
             // The corners average to (3/3, 3/3) = (1, 1); running clockwise turns the signed area
             // negative, which must not flip the result.
             std::vector<std::unique_ptr<CBasicGeo>> e;
             e.push_back(Line(0, 0, 0, 3));
             e.push_back(Line(0, 3, 3, 0));
             e.push_back(Line(3, 0, 0, 0));
             return e;
         },
         1, 1},
        {"circle gives the site", [] {
             std::vector<std::unique_ptr<CBasicGeo>> e;
             e.push_back(Circle(4, 4, 1));
             return e;
         },
         7, -3},
        {"two vertices give the site", [] {
             std::vector<std::unique_ptr<CBasicGeo>> e;
             e.push_back(Line(0, 0, 1, 0));
             e.push_back(Line(1, 0, 0, 0));
             return e;
         },
         7, -3},
        {"a closed outline without area gives the site", [] {
             // Three vertices on one line enclose an area of 0, which leaves an area-weighted
             // centroid nothing to divide by.
             std::vector<std::unique_ptr<CBasicGeo>> e;
             e.push_back(Line(0, 0, 1, 0));
             e.push_back(Line(1, 0, 2, 0));
             e.push_back(Line(2, 0, 0, 0));
             return e;
         },
         7, -3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CMyVoronoiCell cell;
        // The site lies away from all the shapes, so falling back to it cannot be mistaken for a
        // computed centroid.
        cell.SetSite(7, -3);
        for (auto& element : c.elements()) cell.AddGeo(std::move(element));
        cell.BuildPolygons();
        cell.ComputeCentroid();
        EXPECT_NEAR(cell.GetCentroidX(), c.x, 1e-9);
        EXPECT_NEAR(cell.GetCentroidY(), c.y, 1e-9);
    }

    CMyVoronoiCell empty;
    empty.SetSite(7, -3);
    empty.ComputeCentroid();  // no outline: nothing changes
    EXPECT_EQ(empty.GetCentroidX(), 0);
    EXPECT_EQ(empty.GetCentroidY(), 0);
}

TEST(MyVoronoiCell, CopyRebuildsTheOutlinesAndACopyOntoItselfChangesNothing) {
    CMyVoronoiCell cell;
    cell.SetSite(3, 4);
    cell.AddGeo(Line(0, 0, 2, 0));
    cell.AddGeo(Line(2, 0, 2, 2));
    cell.AddGeo(Line(2, 2, 0, 2));
    cell.AddGeo(Line(0, 2, 0, 0));
    cell.BuildPolygons();
    cell.ComputeCentroid();

    const CMyVoronoiCell copy(cell);
    EXPECT_EQ(copy.GetSiteX(), 3);
    EXPECT_EQ(copy.GetSiteY(), 4);
    EXPECT_EQ(copy.GetCentroidX(), cell.GetCentroidX());
    EXPECT_EQ(copy.GetGeoCount(), 4);
    ASSERT_EQ(copy.GetPolygonCount(), 1);
    // Different addresses show that the copy has outlines of its own.
    EXPECT_NE(Outlines(copy).front(), Outlines(cell).front());

    // A copy that emptied its lists before reading the source would lose all four elements here.
    cell.CopyFrom(cell);
    EXPECT_EQ(cell.GetGeoCount(), 4);
    EXPECT_EQ(cell.GetPolygonCount(), 1);
    EXPECT_EQ(cell.GetSiteX(), 3);
}

TEST(MyVoronoiCell, AnArchiveThatNamesTheClassGivesADefaultCell) {
    RegisterRecordClasses();
    CMyVoronoiCell cell;
    cell.SetSite(3, 4);
    cell.AddGeo(Line(0, 0, 1, 0));
    cell.BuildPolygons();
    CArchive out;
    out.WriteObject(&cell);

    CArchive in(out.TakeBuffer());
    const std::unique_ptr<CMyVoronoiCell> read = in.ReadObjectAs<CMyVoronoiCell>();
    ASSERT_TRUE(read);
    // Nothing left over means that reading took in just what writing put out, though the cell's
    // data does not come back.
    EXPECT_EQ(in.GetRemaining(), 0u);
    EXPECT_EQ(read->GetSiteX(), 0);
    EXPECT_EQ(read->GetSiteY(), 0);
    EXPECT_EQ(read->GetGeoCount(), 0);
    EXPECT_EQ(read->GetPolygonCount(), 0);
}

}  // namespace
