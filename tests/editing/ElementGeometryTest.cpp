#include <gtest/gtest.h>

#include <cmath>
#include <typeinfo>

#include "EditingTestSupport.h"
#include "editing/ElementShapes.h"
#include "support/TestSupport.h"

using overlay::CTaldorElement;

namespace {

struct DirectionCase {
    float x2, y2, degrees;
};

// From (0, 0), counter-clockwise on the screen with y growing downward.
const DirectionCase kDirections[] = {
    {1, 0, 0}, {0, -1, 90}, {-1, 0, 180}, {0, 1, 270}, {1, -1, 45}, {1, 1, 315}, {-1, -1, 135}, {-1, 1, 225},
    {0, 0, 270},  // the same point
};

// Image points of a shape made at origin (0, 0) and zoom 1.
std::unique_ptr<CTaldorElement> Shape(int code, cv::Point p1, cv::Point p2, int lineWidth = 5) {
    MainFrameData frame;
    VelmoraDocData doc(frame);
    doc.m_nPixelSize = lineWidth;
    return overlay::CreateElement(code, p1, p2, doc, {0, 0}, 1.0f);
}

// Truncated rotations of points that land on whole numbers may fall on
// either side of them.
void ExpectNear(cv::Point actual, cv::Point expected) {
    EXPECT_LE(std::abs(actual.x - expected.x), 1) << actual << " vs " << expected;
    EXPECT_LE(std::abs(actual.y - expected.y), 1) << actual << " vs " << expected;
}

struct Box {
    float left, right, top, bottom;
};

Box BoxOf(const CTaldorElement& e) {
    const auto& q = e.m_fQuad;
    EXPECT_TRUE(q[0] == q[2] && q[1] == q[3] && q[4] == q[5] && q[6] == q[7]) << "the box is a rectangle";
    return {q[0], q[1], q[4], q[6]};
}

}  // namespace

TEST(ElementGeometry, DirectionAngle) {
    for (const DirectionCase& c : kDirections)
        EXPECT_FLOAT_EQ(CTaldorElement::DirectionAngle(0, 0, c.x2, c.y2), c.degrees) << c.x2 << "," << c.y2;
}

TEST(ElementGeometry, RotatePointTurnsCounterClockwiseAndTruncates) {
    EXPECT_EQ(CTaldorElement::RotatePoint(0, 0, 10, 0, 90), cv::Point(0, -10));
    EXPECT_EQ(CTaldorElement::RotatePoint(0, 0, 10, 0, 180), cv::Point(-10, 0));
    EXPECT_EQ(CTaldorElement::RotatePoint(0, 0, 10, 0, 360), cv::Point(10, 0));
    // 45 degrees from the right: 7.07 truncated on both axes, up is negative.
    EXPECT_EQ(CTaldorElement::RotatePoint(0, 0, 10, 0, 45), cv::Point(7, -7));
    // Direction 270 plus 180 passes 360 once: 90, straight up.
    EXPECT_EQ(CTaldorElement::RotatePoint(5, 5, 5, 15, 180), cv::Point(5, -5));
    EXPECT_EQ(CTaldorElement::PointTowards(0, 0, 3, -3, 10), cv::Point(7, -7));
}

// Boxes carry a margin of half the line width + 1; a rectangle's box does not
// depend on the order of its corners, a circle's is its radius around P1.
TEST(ElementGeometry, BoundingBoxes) {
    for (const auto& [p1, p2] :
         {std::pair{cv::Point(10, 10), cv::Point(20, 30)}, {cv::Point(20, 30), cv::Point(10, 10)}}) {
        const Box box = BoxOf(*Shape(overlay::kCodeRectangle, p1, p2));
        EXPECT_FLOAT_EQ(box.left, 7);
        EXPECT_FLOAT_EQ(box.right, 23);
        EXPECT_FLOAT_EQ(box.top, 7);
        EXPECT_FLOAT_EQ(box.bottom, 33);
    }
    const auto circle = Shape(overlay::kCodeCircle, {10, 10}, {20, 30});
    const float r = std::sqrt(500.0f);
    EXPECT_FLOAT_EQ(circle->m_fRadius, r);
    const Box box = BoxOf(*circle);
    EXPECT_FLOAT_EQ(box.left, 10 - r - 3);
    EXPECT_FLOAT_EQ(box.right, 10 + r + 3);
    EXPECT_FLOAT_EQ(box.top, 10 - r - 3);
    EXPECT_FLOAT_EQ(box.bottom, 10 + r + 3);
    // Width 1 gives a margin of 1, width 10 of 6.
    EXPECT_FLOAT_EQ(BoxOf(*Shape(overlay::kCodeLine, {10, 10}, {20, 30}, 1)).left, 9);
    EXPECT_FLOAT_EQ(BoxOf(*Shape(overlay::kCodeLine, {10, 10}, {20, 30}, 10)).left, 4);
}

TEST(ElementGeometry, OutlineVertices) {
    // A triangle and a hexagon have a corner at P2.
    for (int code : {overlay::kCodeTriangle, overlay::kCodeHexagonSolid}) {
        const auto e = Shape(code, {50, 50}, {73, 41});
        EXPECT_EQ(e->m_ptOutline[0], cv::Point(73, 41)) << code;
    }
    // Pointing right, the triangle's other corners lie left of P1, below and above.
    const auto triangle = Shape(overlay::kCodeTriangle, {50, 50}, {70, 50});
    EXPECT_EQ(triangle->m_ptOutline[1], cv::Point(40, 67));
    EXPECT_EQ(triangle->m_ptOutline[2], cv::Point(40, 32));
    // A star's vertex 0 lies 90 degrees counter-clockwise from P2: up for P2 on the right.
    const auto star = Shape(overlay::kCodeStar, {50, 50}, {70, 50});
    EXPECT_EQ(star->m_ptOutline[0], cv::Point(50, 30));
    EXPECT_EQ(star->m_ptOutline[3], cv::Point(50, 70));
    // A rotatable rectangle 2r by r, its long axis towards P2 (up here):
    // the middle of the short side 1-2 is P2.
    const auto rect = Shape(overlay::kCodeRotateRect, {50, 50}, {50, 40});
    ExpectNear(rect->m_ptOutline[0], {45, 60});
    ExpectNear(rect->m_ptOutline[1], {45, 40});
    ExpectNear(rect->m_ptOutline[2], {55, 40});
    ExpectNear(rect->m_ptOutline[3], {55, 60});
}

// The same point for P1 and P2: radius 0, direction 270, every vertex on P1
// and a box of the margin around it.
TEST(ElementGeometry, DegenerateShape) {
    const auto hexagon = Shape(overlay::kCodeHexagon, {30, 40}, {30, 40});
    EXPECT_FLOAT_EQ(hexagon->m_fRadius, 0);
    for (const cv::Point& p : hexagon->m_ptOutline) EXPECT_EQ(p, cv::Point(30, 40));
    const Box box = BoxOf(*hexagon);
    EXPECT_FLOAT_EQ(box.left, 27);
    EXPECT_FLOAT_EQ(box.bottom, 43);
}

TEST(ElementGeometry, ZoomWindowAndCropComputeNoGeometry) {
    for (int code : {overlay::kCodeZoomWindow, overlay::kCodeCrop}) {
        const auto e = Shape(code, {10, 10}, {40, 30});
        EXPECT_FLOAT_EQ(e->m_fRadius, 0);
        for (float q : e->m_fQuad) EXPECT_FLOAT_EQ(q, 0);
        EXPECT_FLOAT_EQ(e->m_fX[1], 40);
    }
}

// A corner strictly inside counts; corners on the border or a box around the
// whole image do not.
TEST(ElementGeometry, IsInImageArea) {
    // Width 5, margin 3: the corner (6, 6) lies inside.
    EXPECT_TRUE(Shape(overlay::kCodeRectangle, {-20, -20}, {3, 3})->IsInImageArea(100, 100));
    EXPECT_FALSE(Shape(overlay::kCodeRectangle, {-30, -30}, {130, 130})->IsInImageArea(100, 100));
    // Width 1, margin 1: corners exactly on x = 0, x = cols and y = rows.
    EXPECT_FALSE(Shape(overlay::kCodeRectangle, {-20, 20}, {-1, 30}, 1)->IsInImageArea(100, 100));
    EXPECT_FALSE(Shape(overlay::kCodeRectangle, {101, 20}, {120, 30}, 1)->IsInImageArea(100, 100));
    EXPECT_FALSE(Shape(overlay::kCodeRectangle, {20, 101}, {30, 120}, 1)->IsInImageArea(100, 100));
    EXPECT_TRUE(Shape(overlay::kCodeRectangle, {100, 20}, {120, 30}, 1)->IsInImageArea(100, 100));
}

TEST(ElementGeometry, NormalizeAndClamp) {
    auto e = Shape(overlay::kCodeRectSelection, {10, 20}, {5, 30});
    e->NormalizeTopLeft();
    EXPECT_EQ(e->m_ptStart, cv::Point(5, 20));
    EXPECT_EQ(e->m_ptEnd, cv::Point(10, 30));
    auto f = Shape(overlay::kCodeRectSelection, {10, 20}, {5, 30});
    f->NormalizeBottomLeft();
    EXPECT_EQ(f->m_ptStart, cv::Point(5, 30));
    EXPECT_EQ(f->m_ptEnd, cv::Point(10, 20));
    // The geometry stays as it was.
    EXPECT_FLOAT_EQ(f->m_fX[0], 10);
    EXPECT_FLOAT_EQ(CTaldorElement::Clamp(5, 0, 3), 3);
    EXPECT_FLOAT_EQ(CTaldorElement::Clamp(-1, 0, 3), 0);
    EXPECT_FLOAT_EQ(CTaldorElement::Clamp(2, 0, 3), 2);
}

// The text box is centred vertically on the anchor and placed after, around
// or before it by the alignment; the angle turns it about the anchor.
TEST(ElementGeometry, TextBox) {
    FixedMetricsText metrics;
    MainFrameData frame;
    VelmoraDocData doc(frame);
    doc.m_strText = "abcdefghij";  // 60 x 12
    const struct {
        int align, angle;
        cv::Point corner0, corner2;
    } cases[] = {
        {1, 0, {100, 44}, {160, 56}},
        {2, 0, {70, 44}, {130, 56}},
        {3, 0, {40, 44}, {100, 56}},
        {7, 0, {40, 44}, {100, 56}},  // any other alignment ends at the anchor
        {1, 90, {94, 50}, {106, -10}},
    };
    for (const auto& c : cases) {
        doc.m_nTextAlign = c.align;
        doc.m_fTextAngle = static_cast<float>(c.angle);
        const auto text = overlay::CreateElement(overlay::kCodeText, {100, 50}, {0, 0}, doc, {0, 0}, 1.0f);
        EXPECT_FLOAT_EQ(text->m_fExtra[2], 60);
        EXPECT_FLOAT_EQ(text->m_fExtra[3], 12);
        ExpectNear(text->m_ptOutline[0], c.corner0);
        ExpectNear(text->m_ptOutline[2], c.corner2);
        // The box spans the anchor and the second point, with the font size's margin.
        const Box box = BoxOf(*text);
        EXPECT_FLOAT_EQ(box.left, -6);
        EXPECT_FLOAT_EQ(box.bottom, 56);
    }
}

TEST(ElementFactory, ClassesAndSettingsByCode) {
    FixedMetricsText metrics;
    MainFrameData frame;
    VelmoraDocData doc(frame);
    const std::pair<int, const std::type_info&> classes[] = {
        {2, typeid(overlay::CRectangle)},  {3, typeid(overlay::CRectangle)},  {4, typeid(overlay::CRectangle)},
        {5, typeid(overlay::CArc)},        {6, typeid(overlay::CRotateRect)}, {7, typeid(overlay::CRotateRect)},
        {8, typeid(overlay::CText)},       {9, typeid(overlay::CRectangle)},  {10, typeid(overlay::CRectangle)},
        {11, typeid(overlay::CCircle)},    {12, typeid(overlay::CCircle)},    {13, typeid(overlay::CPolygon)},
        {14, typeid(overlay::CPolygon)},   {15, typeid(overlay::CPolygon)},   {16, typeid(overlay::CPolygon)},
        {17, typeid(overlay::CRectangle)}, {18, typeid(overlay::CCircle)},    {19, typeid(overlay::CStar)},
        {20, typeid(overlay::CStar)},
    };
    for (const auto& [code, type] : classes) {
        const auto e = overlay::CreateElement(code, {1, 2}, {30, 40}, doc, {0, 0}, 1.0f);
        ASSERT_NE(e, nullptr) << code;
        EXPECT_EQ(typeid(*e), type) << code;
        EXPECT_EQ(e->m_nCode, code);
        EXPECT_EQ(e->m_nStage, code == 5 || code == 8 ? 1 : 0) << code;
        EXPECT_EQ(overlay::IsElementCode(code), code != 8) << code;
    }
    for (int code : {0, 1, 8, 21, -1}) EXPECT_FALSE(overlay::IsElementCode(code)) << code;

    // A new document's drawing settings.
    const auto circle = overlay::CreateElement(12, {1, 2}, {30, 40}, doc, {0, 0}, 1.0f);
    EXPECT_EQ(circle->m_clrFill, 0xFAFAFAu);
    EXPECT_EQ(circle->m_clrLine, 0u);
    EXPECT_EQ(circle->m_nLineWidth, 5);
    EXPECT_EQ(circle->m_nAlpha, 100);

    doc.m_fTextAngle = 45.9f;
    doc.m_clrText = 0x123456;
    doc.m_nLineWidth = 24;
    doc.m_nFontStyle = 3;
    const auto text = overlay::CreateElement(8, {1, 2}, {0, 0}, doc, {0, 0}, 1.0f);
    EXPECT_EQ(text->m_nTextAngle, 45);
    EXPECT_EQ(text->m_clrLine, 0x123456u);
    EXPECT_EQ(text->m_nLineWidth, 24);
    EXPECT_EQ(text->m_nAlpha, 3);
    EXPECT_EQ(text->m_strText, "Input Text in here");
    EXPECT_EQ(text->m_strFontName, "Arial");
}

// Client points become image points (c - origin) / zoom; a rectangle-class
// element made in pattern mode divides by 1 whatever the image zoom.
TEST(ElementFactory, ImageCoordinatesFromTheOriginAndZoom) {
    MainFrameData frame;
    VelmoraDocData doc(frame);
    const auto circle = overlay::CreateElement(11, {30, 50}, {70, 50}, doc, {10, 20}, 2.0f);
    EXPECT_FLOAT_EQ(circle->m_fX[0], 10);
    EXPECT_FLOAT_EQ(circle->m_fY[0], 15);
    EXPECT_FLOAT_EQ(circle->m_fRadius, 20);
    doc.m_bPatternMode = 1;
    const auto zoomWindow = overlay::CreateElement(2, {30, 50}, {70, 50}, doc, {10, 20}, 2.0f);
    EXPECT_FLOAT_EQ(zoomWindow->m_fX[0], 20);
    EXPECT_FLOAT_EQ(zoomWindow->m_fY[1], 30);
    const auto patternCircle = overlay::CreateElement(11, {30, 50}, {70, 50}, doc, {10, 20}, 2.0f);
    EXPECT_FLOAT_EQ(patternCircle->m_fX[0], 10);
}

TEST(ElementFactory, UnknownCodeIsRefused) {
    MainFrameData frame;
    VelmoraDocData doc(frame);
    for (int code : {0, 1, 21, -3}) {
        ScopedMessageRecorder messages;
        EXPECT_EQ(overlay::CreateElement(code, {1, 2}, {3, 4}, doc, {0, 0}, 1.0f), nullptr);
        EXPECT_EQ(messages.Texts(), std::vector<std::string>{"Bad Element code"});
    }
}

// A copy of an arc carries its third point; a copy of another element leaves
// the third point at 0.
TEST(ElementFactory, CopiesCarryTheThirdPointOfArcsOnly) {
    MainFrameData frame;
    VelmoraDocData doc(frame);
    for (int code : {overlay::kCodeArc, overlay::kCodeCircle}) {
        auto e = overlay::CreateElement(code, {50, 50}, {80, 50}, doc, {0, 0}, 1.0f);
        e->m_ptThird = {50, 20};
        e->m_nStage = 2;
        e->SetImageCoords(0, 0, 1.0f);
        const auto copy = e->Clone();
        EXPECT_EQ(typeid(*copy), typeid(*e));
        EXPECT_EQ(copy->m_ptEnd, cv::Point(80, 50));
        EXPECT_EQ(copy->m_ptThird, code == overlay::kCodeArc ? cv::Point(50, 20) : cv::Point(0, 0)) << code;
        EXPECT_FLOAT_EQ(copy->m_fY[2], code == overlay::kCodeArc ? 20.0f : 0.0f) << code;
        EXPECT_FLOAT_EQ(copy->m_fRadius, 30);
    }
}
