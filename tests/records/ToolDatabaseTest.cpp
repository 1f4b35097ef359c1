#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "outlines/NestingWork.h"
#include "outlines/SampleBudget.h"
#include "records/RecordClasses.h"
#include "records/ToolDatabase.h"
#include "records/VersionTag.h"
#include "support/TestSupport.h"
#include "tests/records/RecordFixtures.h"
#include "tests/records/ToolShapes.h"

namespace {

constexpr float kTol = 1e-4f;

// The scrambled version tag with its one-byte length.
std::vector<uint8_t> Tag(const std::string& text) {
    const std::string tag = MakeVersionTag(text, RecordKeyPhrase());
    return Join({Bytes({static_cast<int>(tag.size())}), Ascii(tag)});
}

const std::vector<uint8_t> kToolClass = Join({Bytes({0xFF, 0xFF, 0x01, 0x00, 0x0D, 0x00}), Ascii("CToolDatabase")});

// Rows 2 to 15 of a tool: custom shape at station 5 named "P5", red, W 2, H 3,
// R 1, O 0.5, the given measures (area, perimeter, diameter, both spares), 7 hits.
std::vector<uint8_t> FieldsOfVersion1(const std::vector<uint8_t>& measures) {
    return Join({
        Bytes({0x13, 0, 0, 0, 0x05, 0, 0, 0, 0x02}), Ascii("P5"),
        Bytes({0xFF, 0, 0, 0,                               // colour 0x000000FF
               0, 0, 0, 0x40, 0, 0, 0x40, 0x40,             // W 2, H 3
               0, 0, 0x80, 0x3F, 0, 0, 0, 0x3F}),           // R 1, O 0.5
        measures,
        Bytes({0x07, 0, 0, 0}),
    });
}
// Measures 4, 8, 2, 0.25, 0.5.
const std::vector<uint8_t> kMeasures = Bytes({0, 0, 0x80, 0x40, 0, 0, 0, 0x41, 0, 0, 0, 0x40,
                                              0, 0, 0x80, 0x3E, 0, 0, 0, 0x3F});
const std::vector<uint8_t> kNoMeasures(20, 0);
const std::vector<uint8_t> kColorIndex = Bytes({0x0C, 0, 0, 0});  // row 16: 12
// Rows 17 to 19: angle 45, cluster centre radius 0.25, inches.
const std::vector<uint8_t> kVersion3Fields = Bytes({0, 0, 0x34, 0x42, 0, 0, 0x80, 0x3E, 0, 0, 0, 0});

// Rows 20 to 23: one line element (taken mark set) and the square outline.
const std::vector<uint8_t> kOutlineLists = Join({
    Bytes({0x01, 0, 0, 0, 0xFF, 0xFF, 0x01, 0x00, 0x09, 0x00}), Ascii("CBasicGeo"),
    Bytes({0x01, 0, 0, 0,                         // line
           0, 0, 0, 0, 0, 0, 0, 0,                // start (0, 0)
           0, 0, 0, 0x40, 0, 0, 0, 0,             // end (2, 0)
           0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,    // centre, radius
           0, 0, 0, 0, 0, 0, 0xB4, 0x43,          // angles 0 and 360
           0, 0, 0, 0, 0x01, 0, 0, 0, 0x01, 0, 0, 0,  // spare, used, direction
           0x01, 0, 0, 0}),                       // one outline
    // Classes and objects so far: tool class 1, tool 2, element class 3,
    // element 4, outline class 5, outline 6; the vertex class is 7.
    SquareOutlineBytes(Bytes({0, 0, 0, 0x41}), Bytes({0, 0, 0x80, 0x40}), 7),
});

std::vector<uint8_t> ToolOfVersion4(const std::vector<uint8_t>& measures) {
    return Join({kToolClass, Tag("Velmora Database version 4"), FieldsOfVersion1(measures),
                 kColorIndex, kVersion3Fields, kOutlineLists});
}

std::vector<cv::Point2f> StartPoints(const CToolDatabase& tool) {
    std::vector<cv::Point2f> points;
    for (auto pos = tool.GetGeoHeadPosition(); pos;) {
        const CBasicGeo* geo = tool.GetNextGeo(pos);
        points.emplace_back(geo->GetStartX(), geo->GetStartY());
    }
    return points;
}

// `count` circles of radius 0.4 on a lattice, as elements, outlines or both.
void AddCircles(CToolDatabase& tool, int count, bool elements, bool outlines) {
    for (int i = 0; i < count; ++i) {
        const auto x = static_cast<float>(i % 200), y = static_cast<float>(i / 200);
        if (elements) tool.AddGeo(Circle(x, y, 0.4f));
        if (outlines) tool.AddPolygon(std::make_unique<CMyPolygon>(x, y, 0.4f, 0));
    }
}

// `count` short lines apart from each other.
void AddLines(CToolDatabase& tool, int count) {
    for (int i = 0; i < count; ++i) {
        const auto x = static_cast<float>(i % 1000), y = static_cast<float>(i / 1000);
        tool.AddGeo(Line(x, y, x + 0.5f, y));
    }
}

class ToolDatabase : public ::testing::Test {
protected:
    static void SetUpTestSuite() { RegisterRecordClasses(); }
};

}  // namespace

TEST_F(ToolDatabase, WritesVersion4ByteExact) {
    CToolDatabase tool;
    tool.SetToolType(CToolDatabase::toolCustom);
    tool.SetStation(5);
    tool.SetToolName("P5");
    tool.SetToolColor(0x000000FF);
    tool.SetWidth(2);
    tool.SetHeight(3);
    tool.SetRadius(1);
    tool.SetOffset(0.5f);
    tool.SetHitCount(7);
    tool.SetColorIndex(12);
    tool.SetAngle(45);
    tool.SetClusterCenterRadius(0.25f);
    tool.SetMetric(0);
    tool.SetDrawnAngle(30);  // per-run values are not stored
    tool.SetTaken(1);
    auto line = std::make_unique<CBasicGeo>(CBasicGeo::geoLine, 0, 0, 2, 0, 0, 0, 0, 0, 360, 1);
    line->SetUsed(1);
    tool.AddGeo(std::move(line));
    tool.AddPolygon(Outline({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}}, true));
    EXPECT_EQ(HexDump(Stored(tool)), HexDump(ToolOfVersion4(kNoMeasures)));
}

TEST_F(ToolDatabase, ReadsVersion4AndWritesItBackUnchanged) {
    const std::vector<uint8_t> bytes = ToolOfVersion4(kMeasures);
    const auto tool = Loaded<CToolDatabase>(bytes);
    EXPECT_EQ(tool->GetToolType(), 19);
    EXPECT_EQ(tool->GetStation(), 5);
    EXPECT_EQ(tool->GetToolName(), "P5");
    EXPECT_EQ(tool->GetToolColor(), 0x000000FFu);
    EXPECT_EQ(tool->GetWidth(), 2);
    EXPECT_EQ(tool->GetHeight(), 3);
    EXPECT_EQ(tool->GetRadius(), 1);
    EXPECT_EQ(tool->GetOffset(), 0.5f);
    EXPECT_EQ(tool->GetArea(), 4);
    EXPECT_EQ(tool->GetPerimeter(), 8);
    EXPECT_EQ(tool->GetDiameterMax(), 2);
    EXPECT_EQ(tool->GetSpare1(), 0.25f);
    EXPECT_EQ(tool->GetSpare2(), 0.5f);
    EXPECT_EQ(tool->GetHitCount(), 7);
    EXPECT_EQ(tool->GetColorIndex(), 12);
    EXPECT_EQ(tool->GetAngle(), 45);
    EXPECT_EQ(tool->GetClusterCenterRadius(), 0.25f);
    EXPECT_EQ(tool->GetMetric(), 0);
    ASSERT_EQ(tool->GetGeoCount(), 1);
    auto geoPos = tool->GetGeoHeadPosition();
    EXPECT_EQ(tool->GetNextGeo(geoPos)->GetUsed(), 1);
    ASSERT_EQ(tool->GetPolygonCount(), 1);
    auto polygonPos = tool->GetPolygonHeadPosition();
    EXPECT_EQ(tool->GetNextPolygon(polygonPos)->m_vecPoints.size(), 4u);  // sampled on load
    // Not stored: they keep their defaults.
    EXPECT_EQ(tool->GetDrawnAngle(), 0);
    EXPECT_EQ(tool->GetWidthMax(), 0);
    EXPECT_EQ(tool->GetHeightMax(), 0);
    EXPECT_EQ(tool->GetTaken(), 0);

    EXPECT_EQ(HexDump(Stored(*tool)), HexDump(bytes));
}

TEST_F(ToolDatabase, OlderVersionsLeaveTheDefaultsOfWhatTheyLack) {
    struct Case {
        const char* version;
        std::vector<uint8_t> extra;
        int32_t colorIndex;
        float angle, clusterCenterRadius;
        int32_t metric;
    };
    const Case cases[] = {
        {"Velmora Database version 1", {}, 0, 0, 0.75f, 1},
        {"Velmora Database version 2", kColorIndex, 12, 0, 0.75f, 1},
        {"Velmora Database version 3", Join({kColorIndex, kVersion3Fields}), 12, 45, 0.25f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        const auto tool = Loaded<CToolDatabase>(Join({kToolClass, Tag(c.version), FieldsOfVersion1(kMeasures), c.extra}));
        EXPECT_EQ(tool->GetToolName(), "P5");
        EXPECT_EQ(tool->GetHitCount(), 7);
        EXPECT_EQ(tool->GetSpare2(), 0.5f);
        EXPECT_EQ(tool->GetColorIndex(), c.colorIndex);
        EXPECT_EQ(tool->GetAngle(), c.angle);
        EXPECT_EQ(tool->GetClusterCenterRadius(), c.clusterCenterRadius);
        EXPECT_EQ(tool->GetMetric(), c.metric);
        EXPECT_EQ(tool->GetGeoCount(), 0);
        EXPECT_EQ(tool->GetPolygonCount(), 0);
    }
}

TEST_F(ToolDatabase, UnknownVersionIsReportedAndFailsTheRead) {
    const char* const tags[] = {
        "velmora Database version 4",  // letter case
        "Velmora Database version 4 ",  // trailing blank
        "Velmora Database version 5",
        "Velmora Template Database version 5",
    };
    for (const char* text : tags) {
        SCOPED_TRACE(text);
        ScopedMessageRecorder messages;
        CArchive ar(Join({kToolClass, Tag(text), FieldsOfVersion1(kMeasures), kColorIndex, kVersion3Fields,
                          kOutlineLists}));
        try {
            ar.ReadObjectAs<CToolDatabase>();
            ADD_FAILURE() << "the tool was read";
        } catch (const CArchiveException& e) {
            EXPECT_EQ(e.GetCause(), CArchiveException::badVersion);
        }
        EXPECT_EQ(messages.Texts(),
                  (std::vector<std::string>{
                      "Invalid tool database file version !",
                      "Please remove *** ToolDatabase.dat *** file from the application folder"}));
    }
}

TEST_F(ToolDatabase, DamagedRecordFailsAsAWhole) {
    const std::vector<uint8_t> bytes = ToolOfVersion4(kMeasures);
    // A cut anywhere, in the elements and outlines too, fails the whole read
    // and shows nothing: no tool comes back with part of its outline.
    for (size_t size = 0; size < bytes.size(); ++size) {
        SCOPED_TRACE(size);
        CArchive ar(std::vector<uint8_t>(bytes.begin(), bytes.begin() + size));
        EXPECT_THROW(ar.ReadObjectAs<CToolDatabase>(), CArchiveException);
    }

    struct Case { const char* what; std::vector<uint8_t> lists; };
    const Case cases[] = {
        {"an outline where an element belongs",
         Join({Bytes({0x01, 0, 0, 0}), SquareOutlineBytes(Bytes({0, 0, 0, 0x41}), Bytes({0, 0, 0x80, 0x40}), 5),
               Bytes({0, 0, 0, 0})})},
        {"a null element", Bytes({0x01, 0, 0, 0, 0, 0, 0, 0, 0, 0})},
        {"a negative count", Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CArchive ar(Join({kToolClass, Tag("Velmora Database version 4"), FieldsOfVersion1(kMeasures),
                          kColorIndex, kVersion3Fields, c.lists}));
        EXPECT_THROW(ar.ReadObjectAs<CToolDatabase>(), CArchiveException);
    }

    // A shape type without an outline (0, 20) marks a damaged record.
    for (int type : {0, 20}) {
        std::vector<uint8_t> fields = FieldsOfVersion1(kMeasures);
        fields[0] = static_cast<uint8_t>(type);
        CArchive ar(Join({kToolClass, Tag("Velmora Database version 1"), fields}));
        EXPECT_THROW(ar.ReadObjectAs<CToolDatabase>(), CArchiveException) << type;
    }
}

// A tool file can hold bulges and arcs of any size; sampled, they would take
// gigabytes. Beyond what the largest tool (10000 across) can need, the record
// is refused as damaged before anything is sampled.
TEST_F(ToolDatabase, OutlinesBeyondTheLargestToolAreRefusedUnsampled) {
    struct Case {
        const char* what;
        void (*fill)(CToolDatabase&);
    };
    const Case cases[] = {
        {"one outline of twenty half circles 10000 wide",
         [](CToolDatabase& t) { t.AddPolygon(HalfCircles(20, 10000)); }},
        {"five outlines of the largest circle",
         [](CToolDatabase& t) {
             for (int i = 0; i < 5; ++i) t.AddPolygon(LargestCircle());
         }},
        {"ten elements of the largest half circle",
         [](CToolDatabase& t) {
             for (int i = 0; i < 10; ++i)
                 t.AddGeo(std::make_unique<CBasicGeo>(CBasicGeo::geoArc, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                                                      0.0f, 5000.0f, 0.0f, 180.0f, 1));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CToolDatabase tool;
        tool.SetToolType(CToolDatabase::toolCustom);
        c.fill(tool);
        CArchive ar(Stored(tool));
        try {
            ar.ReadObjectAs<CToolDatabase>();
            FAIL() << "read";
        } catch (const CArchiveException& e) {
            EXPECT_EQ(e.GetCause(), CArchiveException::badValue);
        }
    }

    // The largest tools themselves read: an obround of 10000 (a circle of two
    // half circles) and three circles of that size as outlines.
    CToolDatabase obround(CToolDatabase::toolObroundHorizontal, 1, "O", 0, 1.0f, 10000.0f, 10000.0f, 1.0, 0.0f,
                          0.75f, 1);
    ASSERT_EQ(obround.GetPolygonCount(), 1);
    const size_t points = Outlines(obround).front()->m_vecPoints.size();
    EXPECT_GT(points, 300000u);
    EXPECT_EQ(Outlines(obround).front()->SampleCount(), points);
    CToolDatabase three;
    three.SetToolType(CToolDatabase::toolCustom);
    for (int i = 0; i < 3; ++i) three.AddPolygon(LargestCircle());
    for (const CToolDatabase* tool : {&obround, &three}) {
        const auto loaded = Loaded<CToolDatabase>(Stored(*tool));
        ASSERT_TRUE(loaded);
        EXPECT_EQ(loaded->GetPolygonCount(), tool->GetPolygonCount());
    }
}

// Read from one archive, a file's tools share one budget of points: a file of
// many tools, each within the bound of one tool, is refused as damaged at the
// tool that passes kMaxFilePoints, before the outline that would pass it is
// sampled. Each archive has a budget of its own.
TEST_F(ToolDatabase, ToolsOfOneFileAreHeldToTheFilesBudgetOfPoints) {
    for (bool withElements : {false, true}) {
        SCOPED_TRACE(withElements ? "outlines and elements" : "outlines");
        // Elements count as well: they are sampled when the outlines are chained again.
        const size_t toolsThatFit = CMyPolygon::kMaxFilePoints / ((withElements ? 2 : 1) * CMyPolygon::kMaxToolPoints);
        ASSERT_EQ(toolsThatFit, withElements ? 3u : 6u);
        const auto tool = ToolAtTheBound(withElements);
        CArchive file;
        for (int i = 0; i < 10; ++i) file.WriteObject(tool.get());
        const uint64_t sampledBefore = CMyPolygon::SampledPointTotal();
        CArchive ar(file.TakeBuffer());
        size_t read = 0;
        try {
            for (; read < 10; ++read) ar.ReadObjectAs<CToolDatabase>();
        } catch (const CArchiveException& e) {
            EXPECT_EQ(e.GetCause(), CArchiveException::badValue);
        }
        EXPECT_EQ(read, toolsThatFit);
        EXPECT_LE(CMyPolygon::SampledPointTotal() - sampledBefore, CMyPolygon::kMaxFilePoints);
        EXPECT_NE(Loaded<CToolDatabase>(Stored(*tool)), nullptr);
    }
}

// The writers' check and the reader agree on every bound: a tool, or a list
// of tools in one file, passes ChargeReadBounds exactly when reading takes
// its stored bytes back, and tells it of outlines chained from the elements
// before they are sampled.
TEST_F(ToolDatabase, WritersCheckTheBoundsThatReadingEnforces) {
    struct Case {
        const char* what;
        std::function<void(CToolDatabase&)> fill;
        bool fits;
    };
    const Case cases[] = {
        {"a half disc", [](CToolDatabase& t) { t.AddPolygon(HalfCircles(1, 2)); }, true},
        {"four of the largest half circles: one point beyond the bound of an outline",
         [](CToolDatabase& t) { t.AddPolygon(HalfCircles(4, 10000)); }, false},
        {"one outline of twenty half circles 10000 wide", [](CToolDatabase& t) { t.AddPolygon(HalfCircles(20, 10000)); }, false},
        {"four of the largest circles", [](CToolDatabase& t) { for (int i = 0; i < 4; ++i) t.AddPolygon(LargestCircle()); }, true},
        {"five of the largest circles", [](CToolDatabase& t) { for (int i = 0; i < 5; ++i) t.AddPolygon(LargestCircle()); }, false},
        {"ten elements of the largest half circle",
         [](CToolDatabase& t) {
             for (int i = 0; i < 10; ++i)
                 t.AddGeo(std::make_unique<CBasicGeo>(CBasicGeo::geoArc, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                                                      0.0f, 5000.0f, 0.0f, 180.0f, 1));
         }, false},
        // An arc of a whole turn is chained as its circle, and counts as one.
        {"39270 arcs of a whole turn as elements",
         [](CToolDatabase& t) {
             for (int i = 0; i < 39270; ++i) t.AddGeo(Arc(0.0f, 0.0f, 5000.0f, 90.0f, 90.0f));
         }, true},
        {"shape type 0", [](CToolDatabase& t) { t.SetToolType(0); }, false},
        {"shape type 20", [](CToolDatabase& t) { t.SetToolType(20); }, false},
        // A circle counts 32 points: 39,270 of them are the bound of one tool.
        {"39270 circles as elements", [](CToolDatabase& t) { AddCircles(t, 39270, true, false); }, true},
        {"39271 circles as elements", [](CToolDatabase& t) { AddCircles(t, 39271, true, false); }, false},
        {"39270 circles as outlines", [](CToolDatabase& t) { AddCircles(t, 39270, false, true); }, true},
        {"39271 circles as outlines", [](CToolDatabase& t) { AddCircles(t, 39271, false, true); }, false},
        // Each record counts toward the file's total: 570,000 lines (and
        // their points) are within it, 620,000 beyond.
        {"570000 lines", [](CToolDatabase& t) { AddLines(t, 570000); }, true},
        {"620000 lines", [](CToolDatabase& t) { AddLines(t, 620000); }, false},
        // And a name, one point for every 4 of its bytes.
        {"a name of 31 MB", [](CToolDatabase& t) { t.SetToolName(std::string(31000000, 'N')); }, true},
        {"a name of 33 MB", [](CToolDatabase& t) { t.SetToolName(std::string(33000000, 'N')); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CToolDatabase tool;
        tool.SetToolType(CToolDatabase::toolCustom);
        c.fill(tool);
        SampleBudget budget;
        const bool fits = tool.ChargeReadBounds(budget);
        EXPECT_EQ(fits, c.fits);
        CArchive ar(Stored(tool));
        bool read = true;
        try {
            ar.ReadObjectAs<CToolDatabase>();
        } catch (const CArchiveException&) {
            read = false;
        }
        EXPECT_EQ(fits, read);
    }

    // Half circles over a square 10000 across, bulging out (the last side in
    // two; bulging in, they would cross at the middle), chained into one outline: each
    // arc is within the bound of an arc, the elements within the bound of a
    // tool, the outline a few points beyond the bound of an outline.
    const auto square = CustomTool();
    AddHalfCircleChain(*square, {{-5000, -5000}, {-5000, 5000}, {5000, 5000}, {5000, -5000}, {1, -5000}}, -1.0f);
    SampleBudget elements;
    EXPECT_TRUE(elements.ChargeElements(square->ElementSampleCount()));
    SampleBudget chained;
    bool fits = true;
    const uint64_t sampledBefore = CMyPolygon::SampledPointTotal();
    EXPECT_EQ(square->BuildPolygons([&](const CToolDatabase& t) { return fits = t.ChargeReadBounds(chained); }), 0);
    EXPECT_FALSE(fits);
    EXPECT_EQ(CMyPolygon::SampledPointTotal(), sampledBefore);

    // A list: as many tools at the bound of one tool as fit in a file, then one more.
    OwnedList<CToolDatabase> list;
    for (size_t i = 0; i < CMyPolygon::kMaxFilePoints / CMyPolygon::kMaxToolPoints; ++i)
        list.AddTail(ToolAtTheBound(false));
    EXPECT_TRUE(ToolsFitOneFile(list));
    list.AddTail(ToolAtTheBound(false));
    EXPECT_FALSE(ToolsFitOneFile(list));
    std::vector<const CToolDatabase*> pointers;
    for (const auto& tool : list) pointers.push_back(tool.get());
    EXPECT_FALSE(ToolsFitOneFile(pointers));
    pointers.pop_back();
    EXPECT_TRUE(ToolsFitOneFile(pointers));
}

TEST_F(ToolDatabase, ValueConstructorTakesRadiusBeforeWidthAndBuildsTheOutline) {
    const CToolDatabase tool(CToolDatabase::toolRectangle, 4, "R4x2", 0x00FF00, 0.5f, 4, 2, 0.1, 30,
                             0.3f, 0);
    EXPECT_EQ(tool.GetRadius(), 0.5f);
    EXPECT_EQ(tool.GetWidth(), 4);
    EXPECT_EQ(tool.GetHeight(), 2);
    EXPECT_EQ(tool.GetOffset(), 0.1f);
    EXPECT_EQ(tool.GetAngle(), 30);
    EXPECT_EQ(tool.GetDrawnAngle(), 30);
    EXPECT_EQ(tool.GetClusterCenterRadius(), 0.3f);
    EXPECT_EQ(tool.GetMetric(), 0);
    EXPECT_EQ(tool.GetGeoCount(), 4);
    EXPECT_EQ(tool.GetPolygonCount(), 1);
    EXPECT_NEAR(tool.GetPerimeter(), 12, kTol);
    EXPECT_EQ(tool.GetHitCount(), 0);
    EXPECT_EQ(tool.GetWidthMax(), 0);
}

TEST_F(ToolDatabase, CopyWithoutRegenerationKeepsOutlinesButNotExtents) {
    auto source = Loaded<CToolDatabase>(ToolOfVersion4(kMeasures));
    source->ComputeDiameterMax();
    ASSERT_GT(source->GetWidthMax(), 0);
    source->SetDrawnAngle(30);
    source->SetTaken(1);
    auto pos = source->GetPolygonHeadPosition();
    source->GetNextPolygon(pos)->SetNestingLevel(2);
    // Elements are copied from their values; the chaining mark is working
    // state of one chaining and does not travel.
    auto geoPos = source->GetGeoHeadPosition();
    source->GetNextGeo(geoPos)->SetUsed(0);

    const CToolDatabase copy(*source, false);
    EXPECT_EQ(HexDump(Stored(copy)), HexDump(Stored(*source)));
    EXPECT_EQ(copy.GetDrawnAngle(), 30);
    EXPECT_EQ(copy.GetTaken(), 1);
    EXPECT_EQ(copy.GetWidthMax(), 0);
    EXPECT_EQ(copy.GetHeightMax(), 0);
    auto copyPos = copy.GetPolygonHeadPosition();
    const CMyPolygon* outline = copy.GetNextPolygon(copyPos);
    EXPECT_EQ(outline->GetNestingLevel(), 2);
    EXPECT_EQ(outline->m_vecPoints.size(), 4u);
}

TEST_F(ToolDatabase, CopiedArcsGetEndPointsFromTheirAngles) {
    CToolDatabase source;
    source.SetToolType(CToolDatabase::toolCustom);
    auto arc = std::make_unique<CBasicGeo>(CBasicGeo::geoArc, 0, 0, 0, 0, 1, 1, 2, 0, 90, 1);
    arc->SetStartX(99);  // a stale point, as a setter leaves it
    source.AddGeo(std::move(arc));
    for (bool regenerate : {false, true}) {
        SCOPED_TRACE(regenerate);
        const CToolDatabase copy(source, regenerate);
        EXPECT_EQ(StartPoints(copy), std::vector<cv::Point2f>{cv::Point2f(3, 1)});
    }
}

TEST_F(ToolDatabase, RegeneratingCopyKeepsCustomElementsAndRebuildsOthers) {
    auto custom = Loaded<CToolDatabase>(ToolOfVersion4(kMeasures));
    custom->AddGeo(std::make_unique<CBasicGeo>(CBasicGeo::geoCircle, 0, 0, 0, 0, 5, 5, 1, 0, 360, 1));
    const CToolDatabase customCopy(*custom, true);
    EXPECT_EQ(StartPoints(customCopy), StartPoints(*custom));
    EXPECT_EQ(customCopy.GetPolygonCount(), 1);  // the circle; the lone line closes nothing

    CToolDatabase round;
    round.SetRadius(2);
    round.AddGeo(std::make_unique<CBasicGeo>());  // replaced by the shape's own outline
    const CToolDatabase roundCopy(round, true);
    ASSERT_EQ(roundCopy.GetGeoCount(), 1);
    auto pos = roundCopy.GetGeoHeadPosition();
    const CBasicGeo* circle = roundCopy.GetNextGeo(pos);
    EXPECT_EQ(circle->GetGeoType(), CBasicGeo::geoCircle);
    EXPECT_EQ(circle->GetRadius(), 2);
    EXPECT_NEAR(roundCopy.GetPerimeter(), 4 * 3.14159265f, kTol);
}

TEST_F(ToolDatabase, UnitConversionActsOnlyFromTheFlaggedUnitAndKeepsTheFlag) {
    struct Case { int32_t metric; bool toInch; float factor; };
    const Case cases[] = {
        {1, true, 1 / 25.4f}, {0, true, 1}, {0, false, 25.4f}, {1, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "metric " << c.metric << (c.toInch ? " to inch" : " to mm"));
        CToolDatabase tool(CToolDatabase::toolRound, 1, "D", 0, 25.4f, 50.8f, 12.7f, 6.35, 0, 2.54f, c.metric);
        c.toInch ? tool.ConvertToInch() : tool.ConvertToMetric();
        EXPECT_EQ(tool.GetMetric(), c.metric);
        EXPECT_NEAR(tool.GetRadius(), 25.4f * c.factor, 1e-3f * c.factor);
        EXPECT_NEAR(tool.GetWidth(), 50.8f * c.factor, 1e-3f * c.factor);
        EXPECT_NEAR(tool.GetHeight(), 12.7f * c.factor, 1e-3f * c.factor);
        EXPECT_NEAR(tool.GetOffset(), 6.35f * c.factor, 1e-3f * c.factor);
        EXPECT_NEAR(tool.GetClusterCenterRadius(), 2.54f * c.factor, 1e-3f * c.factor);
        auto pos = tool.GetGeoHeadPosition();
        EXPECT_NEAR(tool.GetNextGeo(pos)->GetRadius(), 25.4f * c.factor, 1e-3f * c.factor);
        EXPECT_NEAR(tool.GetPerimeter(), 2 * 3.14159265f * 25.4f * c.factor, 1e-2f * c.factor);
    }
    // The flag stays, so a second conversion divides again.
    CToolDatabase tool(CToolDatabase::toolRound, 1, "D", 0, 25.4f, 1, 1, 1, 0, 0.75f, 1);
    tool.ConvertToInch();
    tool.ConvertToInch();
    EXPECT_NEAR(tool.GetRadius(), 1 / 25.4f, kTol);
}

TEST_F(ToolDatabase, CustomShapeConversionScalesLengthsNotAngles) {
    CToolDatabase tool;
    tool.SetToolType(CToolDatabase::toolCustom);
    tool.AddGeo(std::make_unique<CBasicGeo>(CBasicGeo::geoArc, 0, 0, 0, 0, 25.4f, 50.8f, 25.4f, 30, 120, 0));
    tool.AddGeo(std::make_unique<CBasicGeo>(CBasicGeo::geoLine, 0, 25.4f, 76.2f, 0, 0, 0, 0, 0, 360, 1));
    tool.ConvertToInch();
    auto pos = tool.GetGeoHeadPosition();
    const CBasicGeo* arc = tool.GetNextGeo(pos);
    EXPECT_NEAR(arc->GetCenterX(), 1, kTol);
    EXPECT_NEAR(arc->GetCenterY(), 2, kTol);
    EXPECT_NEAR(arc->GetRadius(), 1, kTol);
    EXPECT_EQ(arc->GetStartAngle(), 30);
    EXPECT_EQ(arc->GetEndAngle(), 120);
    EXPECT_EQ(arc->GetDirection(), 0);
    EXPECT_NEAR(arc->GetStartX(), 1 + std::cos(30 * 3.14159265 / 180), kTol);
    const CBasicGeo* line = tool.GetNextGeo(pos);
    EXPECT_NEAR(line->GetStartY(), 1, kTol);
    EXPECT_NEAR(line->GetEndX(), 3, kTol);
}

namespace {

// The work of chaining and nesting analyses in this process so far.
uint64_t AnalysisWork() { return NestingWork::Total(); }

struct Nesting {
    int outlines;
    std::vector<int32_t> levels;
    float area, perimeter;
};

Nesting NestingOf(const CToolDatabase& tool) {
    Nesting nesting{tool.GetPolygonCount(), {}, tool.GetArea(), tool.GetPerimeter()};
    for (const CMyPolygon* outline : Outlines(tool)) nesting.levels.push_back(outline->GetNestingLevel());
    return nesting;
}

// A square of `side` about the origin with a round hole of radius `hole`,
// and a square of side `side` / 4 inside it whose second side starts `gap`
// past the end of the first.
std::unique_ptr<CToolDatabase> PlateWithGap(float side, float hole, float gap, int32_t metric) {
    auto tool = CustomTool();
    tool->SetMetric(metric);
    AddSquareSides(*tool, 0, 0, side);
    tool->AddGeo(Circle(side / 4, 0, hole));
    const float a = -side / 4, b = -side / 8;
    tool->AddGeo(Line(a, a, b, a));
    tool->AddGeo(Line(b, a + gap, b, b));
    tool->AddGeo(Line(b, b, a, b));
    tool->AddGeo(Line(a, b, a, a));
    return tool;
}

}  // namespace

// A custom shape's copies with a rebuild take the outlines, measures and
// nesting that the source holds (its analysis, made by BuildPolygons or read
// with the elements) instead of chaining and nesting them again; a source
// whose elements changed since, or that never had its outlines built, is
// analysed.
TEST_F(ToolDatabase, CopiesOfACustomShapeCarryItsAnalysis) {
    const auto plate = PlateWithGap(40, 3, 0, 1);
    EXPECT_FALSE(plate->HoldsAnalysis());
    uint64_t before = AnalysisWork();
    plate->BuildPolygons();
    EXPECT_GT(AnalysisWork(), before);
    ASSERT_TRUE(plate->HoldsAnalysis());
    const Nesting built = NestingOf(*plate);
    ASSERT_EQ(built.levels, (std::vector<int32_t>{0, 1, 1}));

    before = AnalysisWork();
    const CToolDatabase copy(*plate, true);
    CToolDatabase copyOfCopy;
    copyOfCopy.CopyFrom(copy, true);
    const auto read = Loaded<CToolDatabase>(Stored(copyOfCopy));
    const CToolDatabase copyOfRead(*read, true);
    const CToolDatabase plainCopy(copyOfRead, false);
    const CToolDatabase copyOfPlain(plainCopy, true);
    EXPECT_EQ(AnalysisWork(), before);
    for (const CToolDatabase* tool :
         std::vector<const CToolDatabase*>{&copy, &copyOfCopy, read.get(), &copyOfRead, &plainCopy, &copyOfPlain}) {
        EXPECT_TRUE(tool->HoldsAnalysis());
        const Nesting carried = NestingOf(*tool);
        EXPECT_EQ(carried.levels, built.levels);
        EXPECT_EQ(carried.area, built.area);
        EXPECT_EQ(carried.perimeter, built.perimeter);
    }

    plate->AddGeo(Circle(-10, 10, 2));
    EXPECT_FALSE(plate->HoldsAnalysis());
    const CToolDatabase changed(*plate, true);
    EXPECT_GT(AnalysisWork(), before);
    EXPECT_EQ(changed.GetPolygonCount(), 4);
    EXPECT_FALSE(CToolDatabase(CToolDatabase::toolRound, 1, "R", 0, 2, 1, 1, 0, 0, 0.75f, 1).HoldsAnalysis());
}

// A custom shape converted into the other unit keeps the outlines and
// nesting of its own unit, sampled again and measured in the new one: a
// gap that chaining bridges in inches (0.005) is no gap of millimetres
// (0.127), and one that it leaves in millimetres (0.1) would be bridged in
// inches (0.0039); neither conversion joins or parts an outline.
TEST_F(ToolDatabase, ConversionKeepsTheOutlinesOfTheToolsOwnUnit) {
    struct Case {
        int32_t metric;
        float side, hole, gap;
        std::vector<int32_t> levels;
    };
    const Case cases[] = {
        {1, 40, 3, 0.1f, {0, 1}},
        {0, 1.6f, 0.12f, 0.005f, {0, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.metric == 1 ? "millimetres to inches" : "inches to millimetres");
        const auto tool = PlateWithGap(c.side, c.hole, c.gap, c.metric);
        tool->BuildPolygons();
        const Nesting own = NestingOf(*tool);
        ASSERT_EQ(own.levels, c.levels);
        const float factor = c.metric == 1 ? 1 / 25.4f : 25.4f;
        const uint64_t before = AnalysisWork();
        CToolDatabase converted(*tool, true);
        c.metric == 1 ? converted.ConvertToInch() : converted.ConvertToMetric();
        EXPECT_EQ(AnalysisWork(), before);
        const Nesting carried = NestingOf(converted);
        EXPECT_EQ(carried.levels, c.levels);
        EXPECT_NEAR(carried.perimeter, own.perimeter * factor, 1e-3 * own.perimeter * factor);
        EXPECT_NEAR(carried.area, own.area * factor * factor, 1e-3 * own.area * factor * factor);
        for (const CMyPolygon* outline : Outlines(converted)) {
            if (!outline->IsPolygon()) {
                EXPECT_NEAR(outline->GetRadius(), c.hole * factor, 1e-5);
            }
        }
        EXPECT_EQ(NestingOf(CToolDatabase(converted, true)).levels, c.levels);
    }
}

// Long half circles sample into 25.4 times the points in millimetres: five
// rounds of radius 150 to 190 inches, a twentieth of the points that one
// tool may have, are more than it may have once converted. The conversion
// refuses them with the message of a shape too large before it samples or
// checks anything, whether the outlines were built or not; copies carry the
// refusal.
TEST_F(ToolDatabase, AConversionBeyondTheBoundOfOneToolIsRefusedUnsampled) {
    for (const bool built : {true, false}) {
        SCOPED_TRACE(built ? "outlines built" : "elements only");
        auto tool = CustomTool();
        tool->SetMetric(0);
        for (int k = 0; k < 5; ++k) AddRoundOutline(*tool, 0, 0, 150 + 10 * k);
        if (built) {
            tool->BuildPolygons();
            ASSERT_EQ(tool->GetPolygonCount(), 5);
            ASSERT_EQ(tool->NestingRefusal(), "");
        }
        const uint64_t sampled = CMyPolygon::SampledPointTotal();
        const uint64_t work = AnalysisWork();
        ScopedMessageRecorder messages;
        tool->ConvertToMetric();
        EXPECT_EQ(CMyPolygon::SampledPointTotal(), sampled);
        EXPECT_EQ(AnalysisWork(), work);
        EXPECT_EQ(tool->NestingRefusal(), CToolDatabase::kShapeTooLargeMessage);
        EXPECT_EQ(messages.Texts(), std::vector<std::string>{CToolDatabase::kShapeTooLargeMessage});
        EXPECT_EQ(tool->GetPolygonCount(), 0);
        EXPECT_EQ(tool->GetArea(), 0);
        EXPECT_EQ(CToolDatabase(*tool, true).NestingRefusal(), CToolDatabase::kShapeTooLargeMessage);
    }
}

// A stored tool's numbers may reach 5000 in inches as in millimetres; once
// converted beyond the largest tool, its drawing is refused where it is
// converted, whether it held its analysis or not, and nothing is sampled.
TEST_F(ToolDatabase, AConversionBeyondTheLargestToolIsRefused) {
    for (const bool built : {true, false}) {
        SCOPED_TRACE(built ? "outlines built" : "elements only");
        auto tool = CustomTool();
        tool->SetMetric(0);
        AddRoundOutline(*tool, 0, 0, 200);
        if (built) {
            tool->BuildPolygons();
            ASSERT_EQ(tool->NestingRefusal(), "");
        }
        ASSERT_TRUE(tool->WithinStoredExtent());
        const uint64_t sampled = CMyPolygon::SampledPointTotal();
        ScopedMessageRecorder messages;
        tool->ConvertToMetric();
        const std::string refusal = CToolDatabase::ExtentMessage(200 * 25.4, CToolDatabase::kMaxOutlineExtent);
        EXPECT_EQ(tool->NestingRefusal(), refusal);
        EXPECT_EQ(messages.Texts(), std::vector<std::string>{refusal});
        EXPECT_EQ(CMyPolygon::SampledPointTotal(), sampled);
        EXPECT_EQ(tool->GetPolygonCount(), 0);
    }
}

TEST_F(ToolDatabase, ElementListOwnsAndRemovesByIdentity) {
    CToolDatabase tool;
    auto first = std::make_unique<CBasicGeo>(CBasicGeo::geoLine, 1, 0, 0, 0, 0, 0, 0, 0, 360, 1);
    auto second = std::make_unique<CBasicGeo>(CBasicGeo::geoLine, 2, 0, 0, 0, 0, 0, 0, 0, 360, 1);
    const CBasicGeo* firstPtr = first.get();
    tool.AddGeo(std::move(first));
    tool.AddGeo(std::move(second));
    const CBasicGeo stranger;
    tool.RemoveGeo(nullptr);
    tool.RemoveGeo(&stranger);
    EXPECT_EQ(tool.GetGeoCount(), 2);
    tool.RemoveGeo(firstPtr);
    EXPECT_EQ(StartPoints(tool), std::vector<cv::Point2f>{cv::Point2f(2, 0)});
    tool.DeleteAllGeo();
    EXPECT_EQ(tool.GetGeoCount(), 0);
}

TEST(RecordClasses, ArchiveFindsEveryRecordClassByName) {
    RegisterRecordClasses();
    for (const char* name : {"CBasicGeo", "CMyPolygon", "CPointPoly", "CToolDatabase"}) {
        const CRuntimeClass* cls = ClassRegistry::Find(name);
        ASSERT_NE(cls, nullptr) << name;
        EXPECT_EQ(cls->m_wSchema, 1);
        EXPECT_EQ(cls->m_pfnCreateObject()->GetRuntimeClass(), cls);
    }
}
