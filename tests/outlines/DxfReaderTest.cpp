#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>
#include <vector>

#include <opencv2/core.hpp>

#include "outlines/BasicGeo.h"
#include "outlines/MyPolygon.h"
#include "outlines/NestingWork.h"
#include "platform/core/DataFolder.h"
#include "platform/core/NumberText.h"
#include "records/ToolDatabase.h"
#include "support/TestSupport.h"

namespace {

const std::string kVersionMessage =
    "The DXF version is older than AutoCAD version 13, PLease convert to newer version!";
const std::string kIncomplete =
    "The DXF file ends in the middle of an entity: it is incomplete and cannot be read!";

// One element as its type and the fields that matter for that type.
struct Element {
    int type;
    float a, b, c, d;  // line: start, end; circle: centre, radius, 0; arc: centre, radius, 0
    float startAngle = 0, endAngle = 360;
    int direction = 1;
};

std::vector<Element> Elements(const CToolDatabase& tool) {
    std::vector<Element> elements;
    for (auto pos = tool.GetGeoHeadPosition(); pos;) {
        const CBasicGeo& g = *tool.GetNextGeo(pos);
        if (g.GetGeoType() == CBasicGeo::geoLine)
            elements.push_back({1, g.GetStartX(), g.GetStartY(), g.GetEndX(), g.GetEndY()});
        else
            elements.push_back({g.GetGeoType(), g.GetCenterX(), g.GetCenterY(), g.GetRadius(), 0,
                                g.GetStartAngle(), g.GetEndAngle(), g.GetDirection()});
    }
    return elements;
}

const CBasicGeo& First(const CToolDatabase& tool) {
    auto pos = tool.GetGeoHeadPosition();
    return *tool.GetNextGeo(pos);
}

// Angles compared round the circle: 0 and 360 are the same direction.
void ExpectAngle(float actual, float expected) {
    const float difference = std::fmod(std::fabs(actual - expected), 360.0f);
    EXPECT_LT(std::min(difference, 360.0f - difference), 1e-3) << actual << " vs " << expected;
}

void ExpectElements(const CToolDatabase& tool, const std::vector<Element>& expected) {
    const std::vector<Element> actual = Elements(tool);
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE("element " + std::to_string(i));
        EXPECT_EQ(actual[i].type, expected[i].type);
        EXPECT_NEAR(actual[i].a, expected[i].a, 1e-4);
        EXPECT_NEAR(actual[i].b, expected[i].b, 1e-4);
        EXPECT_NEAR(actual[i].c, expected[i].c, 1e-4);
        EXPECT_NEAR(actual[i].d, expected[i].d, 1e-4);
        ExpectAngle(actual[i].startAngle, expected[i].startAngle);
        ExpectAngle(actual[i].endAngle, expected[i].endAngle);
        EXPECT_EQ(actual[i].direction, expected[i].direction);
    }
}

class DxfReaderTest : public ::testing::Test {
protected:
    std::string Fixture(const std::string& name) {
        const std::vector<uint8_t> bytes = ReadFixture("records/" + name);
        const std::string path = (m_folder.Path() / name).string();
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path;
    }

    // A file made of the given lines, after a header of the given version.
    std::string File(const std::vector<std::string>& lines, const std::string& version = "AC1015") {
        const std::string path = (m_folder.Path() / "made.dxf").string();
        std::ofstream out(path, std::ios::binary);
        if (!version.empty()) out << "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\n" << version << "\n0\nENDSEC\n";
        for (const std::string& line : lines) out << line << "\n";
        return path;
    }

    // Reads the file and expects the given messages.
    int Read(const std::string& path, const std::vector<std::string>& messages) {
        ScopedMessageRecorder recorder;
        const int result = m_tool.ReadDxf(path);
        EXPECT_EQ(recorder.Texts(), messages);
        return result;
    }

    static std::vector<std::string> Entities(std::vector<std::string> groups) {
        groups.insert(groups.begin(), {"0", "SECTION", "2", "ENTITIES"});
        groups.insert(groups.end(), {"0", "ENDSEC", "0", "EOF"});
        return groups;
    }

    TempFolder m_folder;
    CToolDatabase m_tool;
};

const std::vector<std::string> kLine = {"0", "LINE", "8", "0", "10", "10.0", "20", "10.0",
                                        "11", "30.0", "21", "20.0"};

}  // namespace

TEST_F(DxfReaderTest, ALineIsCentredAndMeasured) {
    EXPECT_EQ(Read(Fixture("line.dxf"), {" Total Entity = 1"}), 1);
    ExpectElements(m_tool, {{1, -10, -5, 10, 5}});
    EXPECT_FLOAT_EQ(m_tool.GetWidthMax(), 20.0f);
    EXPECT_FLOAT_EQ(m_tool.GetHeightMax(), 10.0f);
}

TEST_F(DxfReaderTest, ACircleEndsAtTheOrigin) {
    EXPECT_EQ(Read(Fixture("circle.dxf"), {" Total Entity = 1"}), 1);
    ExpectElements(m_tool, {{2, 0, 0, 2, 0}});
    EXPECT_FLOAT_EQ(m_tool.GetWidthMax(), 4.0f);
    EXPECT_FLOAT_EQ(m_tool.GetHeightMax(), 4.0f);
}

TEST_F(DxfReaderTest, AnArcIsBoxedByItsEndsAndTheExtremesItPasses) {
    const std::string path = File(Entities({"0", "ARC", "10", "0", "20", "0", "40", "10",
                                            "50", "0", "51", "90"}));
    EXPECT_EQ(Read(path, {" Total Entity = 1"}), 1);
    ExpectElements(m_tool, {{3, -5, -5, 10, 0, 0, 90, 1}});
    const CBasicGeo& arc = First(m_tool);
    EXPECT_NEAR(arc.GetStartX(), 5, 1e-4);
    EXPECT_NEAR(arc.GetStartY(), -5, 1e-4);
    EXPECT_NEAR(arc.GetEndX(), -5, 1e-4);
    EXPECT_NEAR(arc.GetEndY(), 5, 1e-4);
    EXPECT_FLOAT_EQ(m_tool.GetWidthMax(), 10.0f);
    EXPECT_FLOAT_EQ(m_tool.GetHeightMax(), 10.0f);
}

TEST_F(DxfReaderTest, LinesAndArcsFormingAClosedShape) {
    // Obround from x -5 to 15 and y 0 to 10, moved by (-5, -5).
    EXPECT_EQ(Read(Fixture("lines_and_arcs.dxf"), {" Total Entity = 4"}), 1);
    ExpectElements(m_tool, {{1, -5, -5, 5, -5},
                            {3, 5, 0, 5, 0, 270, 90, 1},
                            {1, 5, 5, -5, 5},
                            {3, -5, 0, 5, 0, 90, 270, 1}});
    EXPECT_FLOAT_EQ(m_tool.GetWidthMax(), 20.0f);
    EXPECT_FLOAT_EQ(m_tool.GetHeightMax(), 10.0f);
}

TEST_F(DxfReaderTest, PolylineBulgesBecomeArcsAndTheClosingSegmentIsAdded) {
    // Obround from x -5 to 25 and y 0 to 10, moved by (-10, -5).
    EXPECT_EQ(Read(Fixture("lwpolyline_bulges.dxf"), {" Total Entity = 4"}), 1);
    ExpectElements(m_tool, {{1, -10, -5, 10, -5},
                            {3, 10, 0, 5, 0, 270, 90, 1},
                            {1, 10, 5, -10, 5},
                            {3, -10, 0, 5, 0, 90, 270, 1}});
    EXPECT_FLOAT_EQ(m_tool.GetWidthMax(), 30.0f);
    EXPECT_FLOAT_EQ(m_tool.GetHeightMax(), 10.0f);
}

TEST_F(DxfReaderTest, PolylineVertexRules) {
    const std::vector<std::string> square = {"10", "0", "20", "0", "10", "10", "20", "0",
                                             "10", "10", "20", "10", "10", "0", "20", "10"};
    auto polyline = [&](const std::string& closed, std::vector<std::string> vertices) {
        int count = 0;
        for (size_t i = 0; i < vertices.size(); i += 2) count += vertices[i] == "10";
        std::vector<std::string> groups = {"0", "LWPOLYLINE", "90", std::to_string(count),
                                           "70", closed};
        groups.insert(groups.end(), vertices.begin(), vertices.end());
        return File(Entities(groups));
    };
    EXPECT_EQ(Read(polyline("1", square), {" Total Entity = 4"}), 1);
    ExpectElements(m_tool, {{1, -5, -5, 5, -5}, {1, 5, -5, 5, 5}, {1, 5, 5, -5, 5}, {1, -5, 5, -5, -5}});
    EXPECT_EQ(Read(polyline("0", square), {" Total Entity = 3"}), 1);
    // 129: closed, with line type generation.
    EXPECT_EQ(Read(polyline("129", square), {" Total Entity = 4"}), 1);

    // Bulge 1 on the first of two vertices: a half circle between them.
    EXPECT_EQ(Read(polyline("0", {"10", "0", "20", "0", "42", "1", "10", "2", "20", "0"}),
                   {" Total Entity = 1"}), 1);
    ExpectElements(m_tool, {{3, 0, 0.5f, 1, 0, 180, 0, 1}});

    // Every group up to the next vertex is the vertex's, in whatever order:
    // widths (40, 41) or its number (91) before its bulge, its bulge before its y.
    for (const std::vector<std::string>& vertex :
         {std::vector<std::string>{"10", "0", "20", "0", "40", "1", "41", "1", "42", "1"},
          {"10", "0", "91", "7", "20", "0", "42", "1", "40", "0.5"},
          {"10", "0", "42", "1", "20", "0"}}) {
        std::vector<std::string> groups = vertex;
        groups.insert(groups.end(), {"10", "2", "40", "1", "20", "0"});
        EXPECT_EQ(Read(polyline("0", groups), {" Total Entity = 1"}), 1);
        ExpectElements(m_tool, {{3, 0, 0.5f, 1, 0, 180, 0, 1}});
    }
}

// The straight sides of a rounded rectangle 50 x 36 (corners of radius 5)
// as CAD programs write them, with a bulge of rounding left on them: each is
// a line when its sagitta is at most a millionth of the drawing's extent,
// where floats cannot tell its arc from its chord. A bulge of 1e-4 over the
// side of 40 is an arc of radius 100000, whose centre floats cannot hold
// finely enough: it is made of straight pieces within 0.0001 of it that meet
// end to end. Either way the rectangle is one outline of area 1778.54.
TEST_F(DxfReaderTest, SlightBulgesMakeStraightSidesOrPiecesThatMeet) {
    const double corner = std::tan(3.141592653589793 / 8);
    for (const double bulge : {6.123233995736766e-17, -1e-12, 1e-9, -1e-6, 1e-4, -1e-4}) {
        SCOPED_TRACE(bulge);
        const std::tuple<int, int, double> sides[8] = {{-20, -18, bulge}, {20, -18, corner}, {25, -13, bulge},
                                                       {25, 13, corner},  {20, 18, bulge},    {-20, 18, corner},
                                                       {-25, 13, bulge},  {-25, -13, corner}};
        std::vector<std::string> groups = {"0", "LWPOLYLINE", "90", "8", "70", "1"};
        for (const auto& [x, y, b] : sides) {
            std::array<char, 40> text{};
            char* end = std::to_chars(text.data(), text.data() + text.size(), b).ptr;
            groups.insert(groups.end(), {"10", std::to_string(x), "20", std::to_string(y), "42",
                                         std::string(text.data(), end)});
        }
        ScopedMessageRecorder messages;
        ASSERT_EQ(m_tool.ReadDxf(File(Entities(groups))), 1);
        const bool straight = std::fabs(bulge) < 1e-5;
        if (straight) {
            EXPECT_EQ(m_tool.GetGeoCount(), 8);
        }
        cv::Point2f end(0, 0);
        bool first = true;
        for (auto pos = m_tool.GetGeoHeadPosition(); pos;) {
            const CBasicGeo& g = *m_tool.GetNextGeo(pos);
            const cv::Point2f start(g.GetStartX(), g.GetStartY());
            if (!first) {
                EXPECT_LT(cv::norm(start - end), 2e-4) << start << " after " << end;
            }
            first = false;
            end = {g.GetEndX(), g.GetEndY()};
            if (g.GetGeoType() == CBasicGeo::geoArc) {
                EXPECT_LT(g.GetRadius(), 100) << "an arc of a slight bulge";
                continue;
            }
            // A straight piece of a side: its ends on the side's arc, of sagitta 20 |bulge|.
            if (std::fabs(start.y) == 18 || std::fabs(end.y) == 18 || std::fabs(start.x) == 25 || std::fabs(end.x) == 25) {
                const bool across = std::fabs(start.y - end.y) < std::fabs(start.x - end.x);
                const float offset = across ? std::fabs(start.y) - 18 : std::fabs(start.x) - 25;
                EXPECT_LT(std::fabs(offset), 20 * std::fabs(bulge) + 1e-4);
            }
        }
        m_tool.BuildPolygons();
        ASSERT_EQ(m_tool.GetPolygonCount(), 1);
        EXPECT_NEAR(m_tool.GetArea(), 1778.54, 0.5);
        EXPECT_NEAR(m_tool.GetPerimeter(), 163.416, 0.01);
    }
}

// Read in double precision and centred before they become floats, a line
// and an arc far from the origin of their file meet as they do there: their
// ends, which floats there would hold to 0.06 only, lie within 1e-4.
TEST_F(DxfReaderTest, ADrawingFarFromTheOriginKeepsItsPrecision) {
    // A quarter circle of radius 4.7 and the two lines from its ends to its centre.
    const std::string x = "987654.321", y = "-123456.789", ex = "987659.021", ny = "-123452.089";
    const std::string path = File(Entities({"0", "ARC", "10", x, "20", y, "40", "4.7", "50", "0", "51", "90",
                                            "0", "LINE", "10", ex, "20", y, "11", x, "21", y,
                                            "0", "LINE", "10", x, "20", y, "11", x, "21", ny}));
    EXPECT_EQ(Read(path, {" Total Entity = 3"}), 1);
    const std::vector<CBasicGeo*> elements = [&] {
        std::vector<CBasicGeo*> list;
        for (auto pos = m_tool.GetGeoHeadPosition(); pos;) list.push_back(m_tool.GetNextGeo(pos));
        return list;
    }();
    ASSERT_EQ(elements.size(), 3u);
    const CBasicGeo& arc = *elements[0];
    EXPECT_LT(std::hypot(arc.GetStartX() - elements[1]->GetStartX(), arc.GetStartY() - elements[1]->GetStartY()), 1e-4);
    EXPECT_LT(std::hypot(arc.GetEndX() - elements[2]->GetEndX(), arc.GetEndY() - elements[2]->GetEndY()), 1e-4);
    EXPECT_FLOAT_EQ(m_tool.GetWidthMax(), 4.7f);
    m_tool.BuildPolygons();
    ASSERT_EQ(m_tool.GetPolygonCount(), 1);
    EXPECT_NEAR(m_tool.GetArea(), 3.14159265 * 4.7 * 4.7 / 4, 0.01);
}

// The entities of the section that give no element, by name and number; the
// vertices and end of a POLYLINE and the attributes of an INSERT count with it.
TEST_F(DxfReaderTest, EntitiesThatAreNotReadAreCountedByName) {
    std::vector<std::string> groups = {"0", "POLYLINE", "66", "1", "70", "1", "0", "VERTEX", "10", "0", "20", "0",
                                       "0", "VERTEX", "10", "5", "20", "0", "0", "VERTEX", "10", "5", "20", "5",
                                       "0", "SEQEND", "0", "SPLINE", "10", "1", "20", "1", "0", "text", "10", "2",
                                       "20", "2", "0", "INSERT", "2", "A", "0", "ATTRIB", "0", "SEQEND", "0", "TEXT"};
    groups.insert(groups.end(), kLine.begin(), kLine.end());
    groups.insert(groups.end(), {"0", "ELLIPSE", "10", "0", "20", "0"});
    EXPECT_EQ(Read(File(Entities(groups)), {" Total Entity = 1"}), 1);
    EXPECT_EQ(m_tool.SkippedEntities(),
              (std::vector<std::pair<std::string, int>>{{"POLYLINE", 1}, {"SPLINE", 1}, {"TEXT", 2}, {"INSERT", 1}, {"ELLIPSE", 1}}));
    ExpectElements(m_tool, {{1, -10, -5, 10, 5}});
    EXPECT_EQ(Read(Fixture("line.dxf"), {" Total Entity = 1"}), 1);
    EXPECT_TRUE(m_tool.SkippedEntities().empty());

    // Thousands of names, each met twice, in a file of many blocks of reading,
    // with CRLF line ends and no line feed after its last line: the first
    // 1024 are kept.
    std::string text = "0\r\nSECTION\r\n2\r\nHEADER\r\n9\r\n$ACADVER\r\n1\r\nAC1015\r\n0\r\nENDSEC\r\n"
                       "0\r\nSECTION\r\n2\r\nENTITIES\r\n";
    std::vector<std::pair<std::string, int>> names;
    for (int i = 0; i < 3000; ++i) names.emplace_back("UNKNOWN_ENTITY_" + std::to_string(i), 2);
    for (int round = 0; round < 2; ++round)
        for (const auto& [name, count] : names) text += "0\r\n" + name + "\r\n";
    text += "0\r\nENDSEC\r\n0\r\nEOF";
    const std::string path = (m_folder.Path() / "names.dxf").string();
    std::ofstream(path, std::ios::binary) << text;
    EXPECT_EQ(Read(path, {" Total Entity = 0"}), 1);
    names.resize(1024);
    EXPECT_EQ(m_tool.SkippedEntities(), names);
}

// A repeated vertex makes a segment of length 0 that is kept and counted; with
// a bulge it has no arc and is made straight.
TEST_F(DxfReaderTest, ZeroLengthPolylineSegmentsAreKeptStraight) {
    struct Case {
        const char* fixture;
        std::string count;
        std::vector<Element> elements;
    };
    const Case cases[] = {
        // The square from (0, 0) to (10, 10), closed back to the repeated first vertex.
        {"closed_polyline_repeating_first_vertex.dxf", " Total Entity = 5",
         {{1, -5, -5, 5, -5}, {1, 5, -5, 5, 5}, {1, 5, 5, -5, 5}, {1, -5, 5, -5, -5}, {1, -5, -5, -5, -5}}},
        // Bulge 1 on (0, 0) repeated, then the half circle below (0, 0) to (10, 0);
        // the box from (0, -5) to (10, 0) moves by (-5, 2.5).
        {"polyline_bulge_on_repeated_vertex.dxf", " Total Entity = 2",
         {{1, -5, 2.5f, -5, 2.5f}, {3, 0, 2.5f, 5, 0, 180, 0, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixture);
        EXPECT_EQ(Read(Fixture(c.fixture), {c.count}), 1);
        ExpectElements(m_tool, c.elements);
    }
    // The repeated vertex does not open the square's outline.
    ASSERT_EQ(Read(Fixture(cases[0].fixture), {cases[0].count}), 1);
    m_tool.BuildPolygons();
    ASSERT_EQ(m_tool.GetPolygonCount(), 1);
    EXPECT_FLOAT_EQ(m_tool.GetArea(), 100.0f);
    EXPECT_FLOAT_EQ(m_tool.GetPerimeter(), 40.0f);
}

// CAD libraries write arcs from -90 degrees: read as 270, the arc starts
// where the file says and closes the outline with the line.
TEST_F(DxfReaderTest, ArcAnglesAreBroughtIntoOneTurn) {
    EXPECT_EQ(Read(Fixture("arc_negative_start_angle.dxf"), {" Total Entity = 2"}), 1);
    // The right half of the circle of radius 10 about (0, 0), moved by (-5, 0).
    ExpectElements(m_tool, {{3, -5, 0, 10, 0, 270, 90, 1}, {1, -5, 10, -5, -10}});
    const CBasicGeo& arc = First(m_tool);
    EXPECT_EQ(arc.GetStartAngle(), 270.0f);
    EXPECT_NEAR(arc.GetStartX(), -5, 1e-4);
    EXPECT_NEAR(arc.GetStartY(), -10, 1e-4);
    EXPECT_FLOAT_EQ(m_tool.GetWidthMax(), 10.0f);
    EXPECT_FLOAT_EQ(m_tool.GetHeightMax(), 20.0f);
    m_tool.BuildPolygons();
    ASSERT_EQ(m_tool.GetPolygonCount(), 1);
    EXPECT_NEAR(m_tool.GetArea(), 3.14159265 * 100 / 2, 0.1);
}

// An ARC whose angles make a whole turn (0 and 360, equal angles, angles
// equal modulo 360 whatever their values) is the circle it draws, as a hole
// of a plate of four lines or on its own; sizes of millimetres and of inches.
TEST_F(DxfReaderTest, AnArcOfAWholeTurnIsACircle) {
    const std::pair<const char*, const char*> turns[] = {{"0", "360"},   {"90", "450"},  {"30", "30"}, {"-90", "270"},
                                                         {"720", "0"},   {"360", "0"},   {"450", "-270"}};
    for (const double side : {40.0, 1.5}) {
        const double radius = side / 8;
        for (const auto& [from, to] : turns) {
            SCOPED_TRACE(std::string(from) + " to " + to + ", side " + std::to_string(side));
            const std::string r = std::to_string(radius);
            const std::string s = std::to_string(side);
            const std::vector<std::string> arc = {"0", "ARC", "10", "0", "20", "0", "40", r, "50", from, "51", to};
            std::vector<std::string> plate = arc;
            const std::string corners[5][2] = {{"-" + s, "-" + s}, {s, "-" + s}, {s, s}, {"-" + s, s}, {"-" + s, "-" + s}};
            for (int i = 0; i < 4; ++i)
                plate.insert(plate.end(), {"0", "LINE", "10", corners[i][0], "20", corners[i][1], "11",
                                           corners[i + 1][0], "21", corners[i + 1][1]});
            const double disc = 3.14159265 * radius * radius;
            for (const auto& [groups, outlines, area] :
                 {std::tuple{arc, 1, disc}, std::tuple{plate, 2, 4 * side * side - disc}}) {
                ScopedMessageRecorder messages;
                CToolDatabase tool;
                tool.SetToolType(CToolDatabase::toolCustom);
                ASSERT_EQ(tool.ReadDxf(File(Entities(groups))), 1);
                EXPECT_EQ(First(tool).GetGeoType(), CBasicGeo::geoCircle);
                tool.BuildPolygons();
                EXPECT_EQ(tool.GetPolygonCount(), outlines);
                EXPECT_EQ(tool.EmptyOutlineCount(), 0);
                EXPECT_NEAR(tool.GetArea(), area, area * 2e-3);
            }
        }
    }
}

// A CIRCLE or ARC of a negative radius draws the circle or arc of its
// absolute radius, each point across the centre: an outline of positive
// length and area.
TEST_F(DxfReaderTest, ANegativeRadiusDrawsTheCircleOrArcOfItsAbsoluteRadius) {
    EXPECT_EQ(Read(File(Entities({"0", "CIRCLE", "10", "0", "20", "0", "40", "-6", "0", "ARC", "10", "0", "20", "0",
                                  "40", "-5", "50", "0", "51", "90"})),
                   {" Total Entity = 2"}),
              1);
    // The arc's points about (0, 0) across it: from 180 to 270 degrees.
    ExpectElements(m_tool, {{2, 0, 0, 6, 0, 0, 360, 1}, {3, 0, 0, 5, 0, 180, 270, 1}});
    const std::vector<const CBasicGeo*> elements = [&] {
        std::vector<const CBasicGeo*> all;
        for (auto pos = m_tool.GetGeoHeadPosition(); pos;) all.push_back(m_tool.GetNextGeo(pos));
        return all;
    }();
    EXPECT_NEAR(elements[1]->GetStartX(), -5, 1e-4);
    EXPECT_NEAR(elements[1]->GetEndY(), -5, 1e-4);
    m_tool.SetToolType(CToolDatabase::toolCustom);
    m_tool.BuildPolygons();
    ASSERT_EQ(m_tool.GetPolygonCount(), 1);
    EXPECT_NEAR(m_tool.GetPerimeter(), 2 * 3.14159265 * 6, 1e-3);
    EXPECT_NEAR(m_tool.GetArea(), 3.14159265 * 36, 1e-3);
}

// The segments of a polyline whose closed flag is set, or whose last vertex
// lies within 0.01 of its first and within a hundredth of how far it reaches
// from its first, are marked as one closed polyline, each its own; an open
// one, a short piece of a curve whose ends lie 0.008 apart among them, and
// lines, are not. The straight pieces of an arc that floats cannot hold
// carry the part of the arc each stands for.
TEST_F(DxfReaderTest, ClosedPolylinesAndArcPiecesAreMarked) {
    const std::vector<std::string> square = {"10", "0", "20", "0", "10", "10", "20", "0", "10", "10", "20", "10", "10", "0", "20", "10"};
    std::vector<std::string> groups = {"0", "LWPOLYLINE", "90", "4", "70", "1"};
    groups.insert(groups.end(), square.begin(), square.end());
    groups.insert(groups.end(), {"0", "LWPOLYLINE", "90", "5", "70", "0"});
    groups.insert(groups.end(), square.begin(), square.end());
    groups.insert(groups.end(), {"10", "0.005", "20", "0"});
    groups.insert(groups.end(), {"0", "LWPOLYLINE", "90", "4", "70", "0"});
    groups.insert(groups.end(), square.begin(), square.end());
    groups.insert(groups.end(), {"0", "LINE", "10", "0", "20", "0", "11", "5", "21", "5"});
    groups.insert(groups.end(), {"0", "LWPOLYLINE", "90", "3", "70", "0", "10", "0", "20", "0", "10", "0.004", "20",
                                 "0.003", "10", "0.008", "20", "0"});
    // A side of radius 12800 over 41.7, of 14 pieces within 0.0001 of it.
    groups.insert(groups.end(), {"0", "ARC", "10", "-12780", "20", "0", "40", "12800", "50", "-0.09333", "51", "0.09333"});
    ASSERT_EQ(Read(File(Entities(groups)), {" Total Entity = " + std::to_string(4 + 4 + 3 + 1 + 2 + 14)}), 1);
    std::vector<uint32_t> polylines;
    std::vector<float> pieces;
    for (auto pos = m_tool.GetGeoHeadPosition(); pos;) {
        const CBasicGeo& geo = *m_tool.GetNextGeo(pos);
        polylines.push_back(geo.GetClosedPolyline());
        pieces.push_back(geo.GetArcPieceSweep());
    }
    EXPECT_EQ(std::vector<uint32_t>(polylines.begin(), polylines.begin() + 14),
              (std::vector<uint32_t>{1, 1, 1, 1, 2, 2, 2, 2, 0, 0, 0, 0, 0, 0}));
    for (size_t k = 14; k < pieces.size(); ++k) {
        EXPECT_EQ(polylines[k], 0u);
        EXPECT_NEAR(pieces[k], 0.18666 / 14, 1e-5);
    }
    EXPECT_EQ(std::count(pieces.begin(), pieces.begin() + 14, 0.0f), 14);
}

// The straight pieces that an arc floats cannot hold is made of count in the
// import's budget as they are made, and so does every element with its
// centring, measures and trace; the chaining and the sampling of the outline
// (its points, and the points of the pieces sampled as the arc) go on
// counting in the same budget. A budget that the pieces pass refuses the
// drawing before they are made, one that the elements pass before they are
// centred and traced: nothing is kept.
TEST_F(DxfReaderTest, TheStraightPiecesOfAnArcAndTheElementsCountInTheImportsBudget) {
    // A side of radius 12800 over 41.7, of 14 pieces, closed by three lines.
    const double turn = 0.09333 * 3.141592653589793 / 180;
    const std::string x = std::to_string(-12780 + 12800 * std::cos(turn)), y = std::to_string(12800 * std::sin(turn));
    const std::string path = File(Entities({"0", "ARC", "10", "-12780", "20", "0", "40", "12800", "50", "-0.09333", "51",
                                            "0.09333", "0", "LINE", "10", x, "20", y, "11", "-20", "21", y, "0", "LINE",
                                            "10", "-20", "20", y, "11", "-20", "21", "-" + y, "0", "LINE", "10", "-20",
                                            "20", "-" + y, "11", x, "21", "-" + y}));
    NestingWork counted(UINT64_MAX);
    {
        ScopedMessageRecorder messages;
        ASSERT_EQ(m_tool.ReadDxf(path, counted), 1);
        EXPECT_EQ(m_tool.GetGeoCount(), 14 + 3);
        EXPECT_EQ(counted.Count(NestingStep::arcPiece), 14u);
        EXPECT_EQ(counted.Count(NestingStep::element), 17u);
        EXPECT_EQ(counted.Done(), 14 * NestingWork::kWeights[static_cast<size_t>(NestingStep::arcPiece)] +
                                      17 * NestingWork::kWeights[static_cast<size_t>(NestingStep::element)]);
        ASSERT_EQ(m_tool.BuildPolygons({}, counted), 1);
    }
    auto pos = m_tool.GetPolygonHeadPosition();
    const CMyPolygon& outline = *m_tool.GetNextPolygon(pos);
    ASSERT_TRUE(outline.HasArcPieces());
    EXPECT_EQ(counted.Count(NestingStep::samplePoint), outline.m_vecPoints.size() + outline.AnalysisPoints().size());
    EXPECT_GT(outline.AnalysisPoints().size(), outline.m_vecPoints.size() + 400);
    EXPECT_GE(counted.Count(NestingStep::chainElement), 17u);
    NestingWork again(UINT64_MAX);
    {
        ScopedMessageRecorder messages;
        ASSERT_EQ(m_tool.ReadDxf(path, again), 1);
    }
    const uint64_t pieces = again.Done() - 17 * NestingWork::kWeights[static_cast<size_t>(NestingStep::element)];
    const struct {
        uint64_t budget;
        std::string refusal;
    } refused[] = {
        {pieces - 1, CToolDatabase::TooComplexMessage("making the straight pieces of its arcs")},
        {again.Done() - 1, CToolDatabase::TooComplexMessage("reading its 17 elements")},
    };
    for (const auto& [budget, refusal] : refused) {
        SCOPED_TRACE(budget);
        NestingWork work(budget);
        ScopedMessageRecorder messages;
        EXPECT_EQ(m_tool.ReadDxf(path, work), 0);
        EXPECT_EQ(messages.Texts(), std::vector<std::string>{refusal});
        EXPECT_EQ(m_tool.GetGeoCount(), 0);
    }
}

// A CIRCLE, ARC or LWPOLYLINE drawn along -z (the extrusion direction 210,
// 220, 230, of any length) reads as the entity whose x is mirrored, an ARC
// running from the mirror of its end to the mirror of its start, a bulge
// turning the other way; a LINE reads as it is whatever its direction. One
// whose direction is not along z, within a millionth, is left out, and so is
// every entity of the paper space (67 not 0), read or not, its parts with
// it; each is counted. Each drawing, about a circle of radius 10 that fixes
// the box, reads as the one written without them.
TEST_F(DxfReaderTest, EntitiesAlongMinusZAreMirroredAndThoseAcrossTheDrawingOrInPaperSpaceLeftOut) {
    const std::vector<std::string> down = {"210", "0", "220", "0", "230", "-1"};
    const auto with = [](std::vector<std::string> groups, const std::vector<std::string>& more) {
        groups.insert(groups.end(), more.begin(), more.end());
        return groups;
    };
    const std::vector<std::string> arc = {"0", "ARC", "10", "5", "20", "1", "40", "2", "50", "10", "51", "100"};
    const std::vector<std::string> bulged = {"0", "LWPOLYLINE", "90", "3", "70", "0", "10", "1", "20", "0", "42", "0.4",
                                             "10", "3", "20", "1", "10", "4", "20", "-2", "42", "-1"};
    struct Case {
        const char* name;
        std::vector<std::string> groups, plain;
        int paper, across;
    };
    const std::vector<Case> cases = {
        {"arc", with(arc, down), {"0", "ARC", "10", "-5", "20", "1", "40", "2", "50", "80", "51", "170"}, 0, 0},
        {"arc of a negative radius, its direction 2.5 long",
         {"0", "ARC", "10", "5", "20", "1", "40", "-2", "50", "10", "51", "100", "210", "0", "220", "0", "230", "-2.5"},
         {"0", "ARC", "10", "-5", "20", "1", "40", "2", "50", "260", "51", "350"}, 0, 0},
        {"circle, and a line along -z", with(with({"0", "CIRCLE", "10", "3", "20", "-2", "40", "1"}, down), with(kLine, down)),
         with({"0", "CIRCLE", "10", "-3", "20", "-2", "40", "1"}, kLine), 0, 0},
        {"polyline, its direction before its vertices",
         with({"0", "LWPOLYLINE", "210", "0", "220", "0", "230", "-1"},
              std::vector<std::string>(bulged.begin() + 2, bulged.end())),
         {"0", "LWPOLYLINE", "90", "3", "70", "0", "10", "-1", "20", "0", "42", "-0.4", "10", "-3", "20", "1", "10", "-4",
          "20", "-2", "42", "1"},
         0, 0},
        {"arc a ten-millionth off z", with(arc, {"210", "1e-7", "220", "0", "230", "1"}), arc, 0, 0},
        {"arc, circle and polyline across the drawing",
         with(with(with(arc, {"210", "0", "220", "1", "230", "0"}), {"0", "CIRCLE", "10", "0", "20", "0", "40", "3", "210", "1",
                                                                     "220", "0", "230", "1e-3"}),
              with(bulged, {"210", "0", "220", "0", "230", "0"})),
         {}, 0, 3},
        {"paper space",
         {"0", "TEXT", "67", "1", "10", "0", "20", "0", "0", "POLYLINE", "67", "1", "0", "VERTEX", "67", "1", "10", "0",
          "20", "0", "0", "SEQEND", "67", "1", "0", "LINE", "67", "1", "10", "0", "20", "0", "11", "5", "21", "5", "0",
          "CIRCLE", "67", "1", "10", "0", "20", "0", "40", "30", "210", "0", "220", "1", "230", "0"},
         {}, 4, 0},
    };
    const std::vector<std::string> box = {"0", "CIRCLE", "10", "0", "20", "0", "40", "10"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CToolDatabase plain;
        {
            ScopedMessageRecorder recorder;
            ASSERT_EQ(plain.ReadDxf(File(Entities(with(box, c.plain)))), 1);
        }
        ScopedMessageRecorder recorder;
        ASSERT_EQ(m_tool.ReadDxf(File(Entities(with(box, c.groups)))), 1);
        std::vector<Element> expected = Elements(plain);
        ExpectElements(m_tool, expected);
        EXPECT_EQ(m_tool.PaperSpaceEntityCount(), c.paper);
        EXPECT_EQ(m_tool.OffPlaneEntityCount(), c.across);
        EXPECT_TRUE(m_tool.SkippedEntities().empty());
    }
}

TEST_F(DxfReaderTest, UnsupportedEntitiesAreSkippedWithoutTouchingTheOthers) {
    // TEXT, INSERT, MTEXT, HATCH and POINT carry 10/20 groups of their own.
    EXPECT_EQ(Read(Fixture("unsupported_entities.dxf"), {" Total Entity = 4"}), 1);
    ExpectElements(m_tool, {{1, -5, -5, 5, -5},
                            {3, 0, -5, 5, 0, 0, 180, 1},
                            {1, -5, -5, 5, 5},
                            {2, 0, 0, 1, 0}});
    EXPECT_FLOAT_EQ(m_tool.GetWidthMax(), 10.0f);
    EXPECT_FLOAT_EQ(m_tool.GetHeightMax(), 10.0f);
}

TEST_F(DxfReaderTest, NamesAndCodesReadTheSameInAnyCaseAndWithBlanks) {
    const std::string path = File({"  0 ", "section", "\t2", " Entities ", "0", " line\r",
                                   " 10", "10.0", "20 ", "10", " 11", "30", "21", " 20.0 ",
                                   "0", "EndSec", "0", "eof"},
                                  "ac1018");
    EXPECT_EQ(Read(path, {" Total Entity = 1"}), 1);
    ExpectElements(m_tool, {{1, -10, -5, 10, 5}});
}

TEST_F(DxfReaderTest, AValueThatReadsLikeAGroupCodeIsAValue) {
    const std::string path = File(Entities({"0", "CIRCLE", "62", "10", "10", "5", "20", "10",
                                            "40", "20", "0", "LWPOLYLINE", "90", "2", "70", "10",
                                            "10", "0", "20", "10", "10", "20", "20", "0"}));
    EXPECT_EQ(Read(path, {" Total Entity = 2"}), 1);
    // Box from (-15, -10) to (25, 30), moved by (-5, -10).
    ExpectElements(m_tool, {{2, 0, 0, 20, 0}, {1, -5, 0, 15, -10}});
}

// A VIEWPORT is an entity of the paper space, whatever its group 67 says,
// and the walk goes on after it: the entities of the model before and after
// a viewport are read, those of the paper space after it counted. Only the
// end of the section ends the walk.
TEST_F(DxfReaderTest, AViewportIsAnEntityOfThePaperSpaceAndTheWalkGoesOnAfterIt) {
    const std::vector<std::string> viewport = {"0", "VIEWPORT", "8", "0", "67", "1", "10", "148.5", "20", "105",
                                               "40", "297", "41", "210", "68", "1", "69", "1"};
    const std::vector<std::string> bare = {"0", "VIEWPORT", "10", "0", "20", "0", "40", "100", "41", "80", "69", "2"};
    const std::vector<std::string> circle = {"0", "CIRCLE", "10", "0", "20", "0", "40", "1"};
    const std::vector<std::string> paperLine = {"0", "LINE", "67", "1", "10", "0", "20", "0", "11", "5", "21", "5"};
    std::vector<std::string> groups = viewport;
    for (const auto* more : {&kLine, &bare, &circle, &viewport, &paperLine})
        groups.insert(groups.end(), more->begin(), more->end());
    EXPECT_EQ(Read(File(Entities(groups)), {" Total Entity = 2"}), 1);
    EXPECT_EQ(Elements(m_tool).size(), 2u);
    EXPECT_EQ(m_tool.PaperSpaceEntityCount(), 4);
    EXPECT_TRUE(m_tool.SkippedEntities().empty());
    groups = Entities(kLine);
    groups.insert(groups.end(), circle.begin(), circle.end());
    EXPECT_EQ(Read(File(groups), {" Total Entity = 1"}), 1);
    // Entities outside an ENTITIES section are not read.
    const std::string noSection = File(kLine);
    EXPECT_EQ(Read(noSection, {" Total Entity = 0"}), 1);
    EXPECT_EQ(m_tool.GetGeoCount(), 0);
}

// Entities of the model space on a layer that the LAYER table of the TABLES
// section turns off (a colour below 0) or freezes (bit 1 of its flags) are
// left out and counted, read or not, with their vertices: by the layer of
// the entity itself, its name in any case, its entry's groups in any order.
// A layer locked (4), frozen in new viewports only (2), or not in the
// table is drawn; an entity of the paper space counts there, whatever its
// layer. Without a TABLES section, no layer is hidden.
TEST_F(DxfReaderTest, EntitiesOnLayersTurnedOffOrFrozenAreLeftOutAndCounted) {
    const auto layer = [](const std::string& name, const std::string& flags, const std::string& colour) {
        return std::vector<std::string>{"0", "LAYER", "5", "10", "100", "AcDbSymbolTableRecord", "100",
                                        "AcDbLayerTableRecord", "62", colour, "2", name, "70", flags, "6", "CONTINUOUS"};
    };
    std::vector<std::string> tables = {"0", "SECTION", "2", "TABLES", "0", "TABLE", "2", "LAYER", "70", "6"};
    for (const auto& entry : {layer("Frozen", "1", "7"), layer("OFF", "0", "-7"), layer("ALL", "65", "-1"),
                              layer("LOCKED", "4", "1"), layer("NEW VIEWPORTS", "2", "3"), layer("0", "0", "7")})
        tables.insert(tables.end(), entry.begin(), entry.end());
    tables.insert(tables.end(), {"0", "ENDTAB", "0", "ENDSEC"});
    const auto on = [](const std::string& layerName, std::vector<std::string> entity) {
        entity.insert(entity.begin() + 2, {"8", layerName});
        return entity;
    };
    const std::vector<std::string> line = {"0", "LINE", "10", "0", "20", "0", "11", "10", "21", "0"};
    const std::vector<std::string> circle = {"0", "CIRCLE", "10", "0", "20", "0", "40", "3"};
    const std::vector<std::string> polyline = {"0", "LWPOLYLINE", "90", "2", "70", "0", "10", "0", "20", "0", "10", "5", "20", "5"};
    const std::vector<std::string> text = {"0", "TEXT", "10", "0", "20", "0", "1", "80"};
    const std::vector<std::string> heavy = {"0", "POLYLINE", "8", "0", "66", "1", "0", "VERTEX", "8", "FROZEN", "10", "0",
                                            "20", "0", "0", "SEQEND", "8", "FROZEN"};
    std::vector<std::string> entities;
    for (const auto& entity : {on("FROZEN", line), on("off", circle), on("All", polyline), on("frozen", text),
                               on("FROZEN", {"0", "INSERT", "2", "BLOCK", "0", "ATTRIB", "8", "0", "1", "X"}),
                               on("LOCKED", line), on("NEW VIEWPORTS", circle), on("ELSEWHERE", polyline), line,
                               on("OFF", {"0", "ARC", "67", "1", "10", "0", "20", "0", "40", "2", "50", "0", "51", "90"}),
                               heavy})
        entities.insert(entities.end(), entity.begin(), entity.end());
    std::vector<std::string> file = tables;
    for (const std::string& group : Entities(entities)) file.push_back(group);
    EXPECT_EQ(Read(File(file), {" Total Entity = 4"}), 1);
    // Box (-3, -3) to (10, 5), moved by (-3.5, -1).
    ExpectElements(m_tool, {{1, -3.5, -1, 6.5, -1}, {2, -3.5, -1, 3, 0}, {1, -3.5, -1, 1.5, 4}, {1, -3.5, -1, 6.5, -1}});
    EXPECT_EQ(m_tool.HiddenLayerEntityCount(), 5);
    EXPECT_EQ(m_tool.PaperSpaceEntityCount(), 1);
    EXPECT_EQ(m_tool.SkippedEntities(), (std::vector<std::pair<std::string, int>>{{"POLYLINE", 1}}));
    // The same entities, no layer hidden.
    EXPECT_EQ(Read(File(Entities(entities)), {" Total Entity = 7"}), 1);
    EXPECT_EQ(m_tool.HiddenLayerEntityCount(), 0);
}

TEST_F(DxfReaderTest, VersionsOlderThanRelease13AreRefused) {
    EXPECT_EQ(Read(Fixture("old_version.dxf"), {kVersionMessage}), 0);
    EXPECT_EQ(m_tool.GetGeoCount(), 0);
    for (const char* version : {"AC1012", "AC1015", "ac1018", "AC1032", "AC 1015"}) {
        EXPECT_EQ(Read(File(Entities(kLine), version), {" Total Entity = 1"}), 1) << version;
    }
    // An empty version makes a file without a "$ACADVER" entry.
    for (const char* version : {"AC1009", "AC1006", "", "R14", "AC"}) {
        EXPECT_EQ(Read(File(Entities(kLine), version), {kVersionMessage}), 0) << version;
    }
}

TEST_F(DxfReaderTest, UnusableFilesAreRefusedAndLeaveNoElements) {
    // Cut inside a group, and cut after a whole group (a circle without its
    // radius): either way the section has no end.
    for (const char* fixture : {"truncated.dxf", "truncated_after_group.dxf"}) {
        SCOPED_TRACE(fixture);
        m_tool.AddGeo(std::make_unique<CBasicGeo>());
        EXPECT_EQ(Read(Fixture(fixture), {kIncomplete}), 0);
        EXPECT_EQ(m_tool.GetGeoCount(), 0);
    }

    std::vector<std::string> endsInVertex = Entities({});
    endsInVertex.resize(4);
    endsInVertex.insert(endsInVertex.end(), {"0", "LWPOLYLINE", "90", "3", "10", "0", "20", "0"});
    EXPECT_EQ(Read(File(endsInVertex), {kIncomplete}), 0);

    // A long line is quoted by its first 80 characters: a line of 64,000
    // digits, a number followed by 32,000 combining acute accents.
    std::string accents;
    for (int i = 0; i < 32000; ++i) accents += "\u0301";
    std::string quotedAccents = "1E999";
    for (int i = 0; i < 75; ++i) quotedAccents += "\u0301";
    for (const auto& [number, shown] : std::vector<std::pair<std::string, std::string>>{
             {"1E999", "1E999"},
             {"nan", "NAN"},
             {"-inf", "-INF"},
             {"1e39", "1E39"},
             {std::string(64000, '1'), std::string(80, '1') + "\u2026"},
             {"1e999" + accents, quotedAccents + "\u2026"}}) {
        std::vector<std::string> groups = kLine;
        groups[5] = number;
        EXPECT_EQ(Read(File(Entities(groups)),
                       {"The DXF file holds the number " + shown +
                        " that is out of range: it cannot be read!"}),
                  0);
        EXPECT_EQ(m_tool.GetGeoCount(), 0);
    }

    // Five half circles of radius 10000: their outline would need more points
    // than the largest tool.
    EXPECT_EQ(Read(Fixture("arcs_beyond_a_tool.dxf"),
                   {"The DXF file holds a shape too large for a tool: it cannot be read!"}),
              0);
    EXPECT_EQ(m_tool.GetGeoCount(), 0);

    const std::string missing = (m_folder.Path() / "gone.dxf").string();
    EXPECT_EQ(Read(missing, {"The gone.dxf cannot be found !"}), 0);
    // A name is quoted by its first 80 characters.
    const std::string longName = std::string(100, 'n') + ".dxf";
    EXPECT_EQ(Read((m_folder.Path() / longName).string(), {"The " + longName.substr(0, 80) + "\u2026 cannot be found !"}), 0);
    EXPECT_EQ(Read(m_folder.Path().string(), {"Error in Reading the DXF File when counting the lines !"}), 0);
}

// A file larger than any drawing that a tool may hold is refused before it
// is read, and a drawing of more elements than a tool may hold (each at
// least a point of its outline) as soon as it has them: nothing after them
// is read, here a number out of range.
TEST_F(DxfReaderTest, FilesAndDrawingsBeyondAnyToolAreRefusedBeforeTheyAreRead) {
    const std::string huge = (m_folder.Path() / "huge.dxf").string();
    std::ofstream(huge, std::ios::binary) << "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n";
    std::filesystem::resize_file(huge, 400000000);  // sparse: no disk space taken
    EXPECT_EQ(Read(huge, {"The DXF file is larger than any drawing of a tool (400.0 MB, beyond the bound of 321.7 MB): "
                          "it cannot be read!"}),
              0);
    EXPECT_EQ(m_tool.GetGeoCount(), 0);

    const std::string many = (m_folder.Path() / "many.dxf").string();
    {
        std::ofstream out(many, std::ios::binary);
        out << "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n";
        for (size_t i = 0; i < CMyPolygon::kMaxToolPoints + 2; ++i) out << "0\nLINE\n";
        out << "0\nLINE\n10\n1e999\n0\nENDSEC\n0\nEOF\n";
    }
    EXPECT_EQ(Read(many, {"The DXF file holds a shape too large for a tool: it cannot be read!"}), 0);
    EXPECT_EQ(m_tool.GetGeoCount(), 0);
}

TEST_F(DxfReaderTest, ValuesThatAreNoNumberReadAsZero) {
    std::vector<std::string> groups = kLine;
    groups[5] = "abc";   // start x
    groups[9] = "+30.0";  // end x
    EXPECT_EQ(Read(File(Entities(groups)), {" Total Entity = 1"}), 1);
    ExpectElements(m_tool, {{1, -15, -5, 15, 5}});
}

TEST_F(DxfReaderTest, TheTraceListsEveryElement) {
    // Symmetric about the origin, so centring moves nothing; the polyline arc
    // runs clockwise from (-1, 0) over (0, 1) to (1, 0).
    const std::string path = File(Entities({"0", "LINE", "10", "-1", "20", "-1", "11", "1", "21", "-1",
                                            "0", "CIRCLE", "10", "0", "20", "0", "40", "0.5",
                                            "0", "ARC", "10", "0", "20", "0", "40", "1", "50", "0", "51", "180",
                                            "0", "LWPOLYLINE", "90", "2", "10", "-1", "20", "0",
                                            "42", "-1", "10", "1", "20", "0"}));
    EXPECT_EQ(Read(path, {" Total Entity = 4"}), 1);
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(ReadFileBytes(data_folder::File("MyGeoTrack.txt"), bytes));
    auto pos = m_tool.GetGeoHeadPosition();
    for (int i = 0; i < 3; ++i) m_tool.GetNextGeo(pos);
    const CBasicGeo& clockwise = *m_tool.GetNextGeo(pos);
    ASSERT_EQ(clockwise.GetDirection(), 0);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()),
              "GeoType = LINE *****\r\n\tX1= -1.000000, Y1= -1.000000, X2= 1.000000, Y2= -1.000000\r\n\r\n"
              "GeoType = CIRCLE *****\r\n\tI= 0.000000, J= 0.000000, Radius= 0.500000\r\n\r\n"
              "GeoType = ARC *****\r\n\tI= 0.000000, J= 0.000000, Radius= 1.000000\r\n"
              "\tAngle1= 0.000000, Angle2= 180.000000, IsCCW = TRUE\r\n\r\n"
              "GeoType = ARC *****\r\n\tI= 0.000000, J= 0.000000, Radius= 1.000000\r\n"
              "\tAngle1= " + FormatFixed(clockwise.GetStartAngle()) + ", Angle2= " +
                  FormatFixed(clockwise.GetEndAngle()) + ", IsCCW = FALSE\r\n\r\n");
}

TEST_F(DxfReaderTest, AnEmptyShapeKeepsTheSizeAndEmptiesTheTrace) {
    ASSERT_TRUE(WriteTraceFile("MyGeoTrack.txt", "old\n"));
    EXPECT_EQ(Read(File(Entities({"0", "TEXT", "10", "1", "20", "1"})), {" Total Entity = 0"}), 1);
    EXPECT_EQ(m_tool.GetWidthMax(), 0.0f);
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(ReadFileBytes(data_folder::File("MyGeoTrack.txt"), bytes));
    EXPECT_TRUE(bytes.empty());
}

TEST_F(DxfReaderTest, ATraceThatCannotBeWrittenIsReportedButTheReadSucceeds) {
    const std::filesystem::path dataFolder = data_folder::Path();
    const std::filesystem::path missing = m_folder.Path() / "no such folder";
    data_folder::SetPath(missing);
    const int result = Read(Fixture("line.dxf"),
                            {" Total Entity = 1",
                             "Can't open file " + (missing / "MyGeoTrack.txt").string() + " , error : 2"});
    data_folder::SetPath(dataFolder);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(m_tool.GetGeoCount(), 1);
}
