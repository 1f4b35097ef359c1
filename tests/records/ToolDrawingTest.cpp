#include <gtest/gtest.h>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#include <cmath>
#include <cstdint>
#include <functional>
#include <numbers>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "outlines/PreviewCanvas.h"
#include "outlines/PreviewRaster.h"
#include "records/ToolDatabase.h"
#include "records/WholeLine.h"
#include "support/TestSupport.h"
#include "tests/records/ToolShapes.h"

namespace {

using Painter = void (CToolDatabase::*)(cv::Mat&, float, float, float, float, float, float, int,
                                        int) const;

const cv::Vec3b kBackground(10, 20, 30);
const cv::Vec3b kToolBgr(50, 100, 200);
constexpr uint32_t kToolColor = 0x003264C8;  // red 200, green 100, blue 50
const cv::Vec3b kBlack(0, 0, 0);
const cv::Vec3b kWhite(255, 255, 255);
const cv::Vec3b kLightGrey(225, 225, 225);

cv::Mat Raster(int width = 20, int height = 20) {
    return cv::Mat(height, width, CV_8UC3,
                   cv::Scalar(kBackground[0], kBackground[1], kBackground[2]));
}

// Prepares the outlines for drawing at `scale` pixels per unit and `angle`.
void Prepare(CToolDatabase& tool, float scale, float angle = 0) {
    tool.SetDrawnAngle(angle);
    tool.ScalePolygons(scale);
    tool.RotatePolygons(angle);
}

// Pixel at column x, row y.
cv::Vec3b At(const cv::Mat& image, int x, int y) { return image.at<cv::Vec3b>(y, x); }

// The smallest rectangle around every pixel that is no longer background.
cv::Rect PaintedArea(const cv::Mat& image) {
    cv::Mat painted;
    cv::inRange(image, cv::Scalar(kBackground[0], kBackground[1], kBackground[2]),
                cv::Scalar(kBackground[0], kBackground[1], kBackground[2]), painted);
    cv::bitwise_not(painted, painted);
    return cv::boundingRect(painted);
}

// A round tool of radius 1, ready to draw at 1 pixel per unit.
std::unique_ptr<CToolDatabase> RoundOfRadius1() {
    auto round = std::make_unique<CToolDatabase>(CToolDatabase::toolRound, 1, "R", kToolColor, 1.0f,
                                                 1.0f, 1.0f, 0.0, 0.0f, 0.0f, 1);
    Prepare(*round, 1);
    return round;
}

// A square of side 12 with a round hole of radius 3, both about the origin.
// Drawn at scale 1 on a 20 x 20 sheet: the square covers columns and rows 4
// to 16, the hole is centred on column 10, row 9.
std::unique_ptr<CToolDatabase> RingTool() {
    auto tool = CustomTool();
    tool->SetToolColor(kToolColor);
    AddSquareSides(*tool, 0, 0, 12);
    tool->AddGeo(Circle(0, 0, 3));
    tool->BuildPolygons();
    Prepare(*tool, 1);
    return tool;
}

// Logs every call as one line: its name and its arguments.
class RecordingCanvas : public PreviewCanvas {
public:
    void SetPen(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha, float width) override {
        Record("pen", +red, +green, +blue, +alpha, width);
    }
    void TranslateTransform(float dx, float dy) override { Record("translate", dx, dy); }
    void RotateTransform(float degrees) override { Record("rotate", degrees); }
    void DrawLine(float x1, float y1, float x2, float y2) override {
        Record("line", x1, y1, x2, y2);
    }
    void DrawEllipse(float x, float y, float width, float height) override {
        Record("ellipse", x, y, width, height);
    }
    void DrawArc(int x, int y, int width, int height, float startAngle, float sweepAngle) override {
        Record("arc", x, y, width, height, startAngle, sweepAngle);
    }

    std::vector<std::string> calls;

private:
    template <class... Args>
    void Record(const char* name, const Args&... args) {
        std::ostringstream text;
        text << name;
        ((text << ' ' << args), ...);
        calls.push_back(text.str());
    }
};

}  // namespace

TEST(ToolDrawing, EachViewModePaintsRimInsideAndHoleInItsColours) {
    struct Case {
        const char* mode;
        Painter paint;
        cv::Vec3b rim, ring, holeRim, hole;
    };
    const Case cases[] = {
        {"normal outlined", &CToolDatabase::DrawNormalOutlined, kToolBgr, kBackground, kToolBgr,
         kBackground},
        {"black outlined", &CToolDatabase::DrawBlackOutlined, kBlack, kBackground, kBlack,
         kBackground},
        {"normal solid", &CToolDatabase::DrawNormalSolid, kToolBgr, kToolBgr, kWhite, kWhite},
        {"black solid", &CToolDatabase::DrawBlackSolid, kBlack, kBlack, kWhite, kWhite},
        {"material solid", &CToolDatabase::DrawMaterialSolid, kWhite, kWhite, kLightGrey,
         kLightGrey},
    };
    const auto tool = RingTool();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        cv::Mat image = Raster();
        ((*tool).*c.paint)(image, 20, 20, 1, 1, 0, 0, 0, 0);
        EXPECT_EQ(At(image, 4, 10), c.rim);
        EXPECT_EQ(At(image, 16, 16), c.rim);
        EXPECT_EQ(At(image, 6, 6), c.ring);
        EXPECT_EQ(At(image, 13, 9), c.holeRim);
        EXPECT_EQ(At(image, 10, 9), c.hole);
        EXPECT_EQ(At(image, 2, 2), kBackground);
        EXPECT_EQ(At(image, 17, 10), kBackground);
    }
}

TEST(ToolDrawing, OriginFollowsSheetHitScaleZoomAndOffset) {
    CToolDatabase square(CToolDatabase::toolSquare, 1, "S", kToolColor, 0, 2, 2, 0, 0, 0, 1);
    Prepare(square, 3);  // scale 2 x zoom 1.5 pixels per unit
    cv::Mat image = Raster(30, 30);
    // Origin: column (10 / 2 + 1) * 2 * 1.5 - 5 = 13, row (8 / 2 + 1) * 2 * 1.5 - 2 = 13.
    square.DrawNormalSolid(image, 10, 8, 2, 1.5f, 1, -1, 5, 2);
    EXPECT_EQ(PaintedArea(image), cv::Rect(10, 10, 7, 7));
}

TEST(ToolDrawing, OutlineYUpIsDrawnWithRowsDown) {
    // Triangle of radius 4, apex up: apex at row 10 - 4, base at row 10 + 2.
    CToolDatabase triangle(CToolDatabase::toolTriangle, 1, "T", kToolColor, 4, 1, 1, 0, 0, 0, 1);
    Prepare(triangle, 1);
    cv::Mat image = Raster();
    triangle.DrawNormalSolid(image, 20, 20, 1, 1, 0, 0, 0, 0);
    EXPECT_EQ(At(image, 10, 6), kToolBgr);
    EXPECT_EQ(At(image, 10, 5), kBackground);
    EXPECT_EQ(At(image, 10, 12), kToolBgr);
    EXPECT_EQ(At(image, 10, 13), kBackground);

    // A hit above the sheet centre lands on a row above the middle.
    cv::Mat above = Raster();
    RoundOfRadius1()->DrawNormalSolid(above, 20, 20, 1, 1, 0, 3, 0, 0);
    EXPECT_EQ(PaintedArea(above), cv::Rect(9, 5, 3, 3));
}

TEST(ToolDrawing, CircleCentreRowIsRoundedDownAfterNegating) {
    // With the origin at (10.5, 10.5) the centre column rounds to 11, but the
    // row is trunc(-0.5 + 10.5) = 10, not 11.
    cv::Mat image = Raster();
    RoundOfRadius1()->DrawNormalSolid(image, 21, 21, 1, 1, 0, 0, 0, 0);
    EXPECT_EQ(PaintedArea(image), cv::Rect(10, 9, 3, 3));
}

TEST(ToolDrawing, RotatedOutlinesAreDrawnAtTheirDrawnAngle) {
    CToolDatabase rectangle(CToolDatabase::toolRectangle, 1, "R", kToolColor, 0, 8, 2, 0, 0, 0, 1);
    Prepare(rectangle, 1, 90);
    cv::Mat image = Raster();
    // The origin at (10.5, 10.5) keeps rounding noise of the turn off pixel borders.
    rectangle.DrawBlackOutlined(image, 21, 21, 1, 1, 0, 0, 0, 0);
    EXPECT_EQ(PaintedArea(image), cv::Rect(9, 6, 3, 9));
    EXPECT_FLOAT_EQ(rectangle.GetDrawnAngle(), 90);

    // Rotation is absolute: 30 then 45 is the same as 45 at once.
    CToolDatabase other(CToolDatabase::toolRectangle, 1, "R", kToolColor, 0, 8, 2, 0, 0, 0, 1);
    Prepare(other, 1, 45);
    rectangle.RotatePolygons(30);
    rectangle.RotatePolygons(45);
    EXPECT_EQ(Outlines(rectangle).front()->m_vecRotated, Outlines(other).front()->m_vecRotated);
}

// A turn taken (TurnedPoints) and set back after turns to other angles
// leaves every outline as turning it to that angle does, bit for bit, the
// drawn angle with it: random tools of squares, circles and round outlines
// of arcs, at random scales and angles.
TEST(ToolDrawing, ATurnSetBackIsTheTurnItself) {
    std::mt19937 random(98);
    std::uniform_real_distribution<float> unit(0, 1);
    for (int trial = 0; trial < 40; ++trial) {
        auto tool = CustomTool();
        const int shapes = 1 + static_cast<int>(unit(random) * 12);
        for (int i = 0; i < shapes; ++i) {
            const float x = unit(random) * 20 - 10, y = unit(random) * 20 - 10, size = 0.2f + unit(random) * 4;
            const float kind = unit(random);
            if (kind < 0.4f)
                tool->AddGeo(Circle(x, y, size / 2));
            else if (kind < 0.7f)
                AddSquareOutline(*tool, x, y, size);
            else
                AddRoundOutline(*tool, x, y, size / 2, 90 * unit(random));
        }
        {
            // (Shapes may cross one another: the import warns.)
            ScopedMessageRecorder crossing;
            tool->CenterGeometry();
            tool->BuildPolygons();
        }
        const float angle = 360 * unit(random), other = 360 * unit(random);
        SCOPED_TRACE("trial " + std::to_string(trial) + ", angle " + std::to_string(angle));
        Prepare(*tool, 0.1f + unit(random) * 50, angle);
        const std::vector<cv::Point2f> points = tool->TurnedPoints();
        std::vector<std::vector<cv::Point2f>> turned;
        std::vector<cv::Point2f> centres;
        for (const CMyPolygon* outline : Outlines(*tool)) {
            turned.push_back(outline->m_vecRotated);
            centres.emplace_back(outline->GetRotatedCenterX(), outline->GetRotatedCenterY());
        }
        tool->SetDrawnAngle(other);
        tool->RotatePolygons(other);
        tool->SetTurnedPoints(angle, points);
        EXPECT_EQ(tool->GetDrawnAngle(), angle);
        const std::vector<CMyPolygon*> outlines = Outlines(*tool);
        ASSERT_EQ(outlines.size(), turned.size());
        for (size_t i = 0; i < outlines.size(); ++i) {
            EXPECT_EQ(outlines[i]->m_vecRotated, turned[i]) << i;
            if (!outlines[i]->IsPolygon()) {
                EXPECT_EQ(outlines[i]->GetRotatedCenterX(), centres[i].x) << i;
                EXPECT_EQ(outlines[i]->GetRotatedCenterY(), centres[i].y) << i;
            }
        }
    }
}

TEST(ToolDrawing, ToolsAtTheRasterEdgeAreClipped) {
    const auto tool = RingTool();
    for (Painter paint : {&CToolDatabase::DrawNormalOutlined, &CToolDatabase::DrawBlackSolid}) {
        cv::Mat image = Raster();
        // Origin on the top left corner pixel: only the lower right quarter shows.
        ((*tool).*paint)(image, 20, 20, 1, 1, -10, 10, 0, 0);
        EXPECT_EQ(PaintedArea(image), cv::Rect(0, 0, 7, 7));
        cv::Mat far = Raster();
        ((*tool).*paint)(far, 20, 20, 1, 1, 500, -500, 0, 0);
        EXPECT_EQ(PaintedArea(far), cv::Rect());
    }
}

// The pixels of a line on an image are those of the whole line, cut or not:
// each pixel cv::LineIterator steps through from end to end (without an
// image) that lies on the image, in its order, and no other; for lines
// within the image, ending on its edges, crossing it or a corner of it,
// lying along an edge row or column, beside it, of one pixel, steep and
// shallow, either way, with ends thousands of pixels off, at random too.
TEST(WholeLine, APixelOfALineOnTheImageIsOneOfTheWholeLine) {
    const cv::Size size(23, 17);
    std::vector<std::pair<cv::Point, cv::Point>> lines = {
        {{3, 4}, {19, 11}},    {{0, 0}, {22, 16}},    {{-5, 3}, {30, 9}},       {{-40, -30}, {60, 45}},
        {{11, -500}, {12, 900}}, {{-900, 8}, {700, 9}}, {{0, -7}, {0, 40}},     {{22, 30}, {22, -3}},
        {{-3, 16}, {40, 16}},  {{-1, 5}, {-1, 9}},    {{23, 0}, {23, 16}},      {{5, -1}, {9, -1}},
        {{7, 7}, {7, 7}},      {{-2, -2}, {-2, -2}},  {{-10, 25}, {30, -15}},   {{-6000, -4000}, {6000, 4100}},
        {{21, -3}, {26, 2}},   {{-3, 14}, {2, 19}},   {{4000, 3}, {-4000, 12}}, {{20, 16}, {-30, -9000}},
    };
    std::mt19937 random(98);
    std::uniform_int_distribution<int> near(-40, 60), far(-5000, 5000);
    for (int i = 0; i < 400; ++i) {
        auto& place = i % 2 == 0 ? near : far;
        lines.push_back({{place(random), place(random)}, {near(random), near(random)}});
    }
    for (const auto& [a, b] : lines) {
        for (const bool reversed : {false, true}) {
            const cv::Point from = reversed ? b : a, to = reversed ? a : b;
            SCOPED_TRACE(::testing::Message() << from << " to " << to);
            std::vector<cv::Point> whole;
            cv::LineIterator steps(from, to, 8, true);
            for (int k = 0; k < steps.count; ++k, ++steps) {
                if (cv::Rect(cv::Point(), size).contains(steps.pos())) whole.push_back(steps.pos());
            }
            std::vector<cv::Point> drawn;
            WholeLinePixels(from, to, size.width, size.height,
                            [&drawn](int y, int x) { drawn.emplace_back(x, y); });
            ASSERT_EQ(drawn, whole);
            // Within the image, cv::line's pixels.
            if (cv::Rect(cv::Point(), size).contains(from) && cv::Rect(cv::Point(), size).contains(to)) {
                cv::Mat line(size, CV_8U, cv::Scalar(0)), pixels(size, CV_8U, cv::Scalar(0));
                cv::line(line, from, to, 255, 1, cv::LINE_8);
                for (const cv::Point& p : drawn) pixels.at<uint8_t>(p) = 255;
                EXPECT_EQ(cv::norm(line, pixels, cv::NORM_INF), 0);
            }
        }
    }
}

// What the outlined painters paint of a tool does not move when the view
// scrolls: a tool of random outlines, painted on views of 40 x 30 at every
// place about it (the view cutting its lines at each edge, at corners, or
// not at all), gives each view the pixels of painting it on an image
// holding it whole, which are cv::polylines' of its corners. (cv::polylines
// itself steps a line cut by the image from the cut, so that its pixels
// move with the view.) Filled, the painters keep cv::fillPoly's pixels.
TEST(ToolDrawing, OutlinedToolsKeepTheirPixelsWhereTheViewCutsThem) {
    std::mt19937 random(98);
    std::uniform_int_distribution<int> outer(20, 60), inner(3, 8), corners(3, 9);
    for (int trial = 0; trial < 12; ++trial) {
        SCOPED_TRACE(trial);
        // A star-shaped outline of whole pixels about the origin (its
        // corners in order of angle), and one within it.
        auto tool = CustomTool();
        tool->SetToolColor(kToolColor);
        const auto addOutline = [&](std::uniform_int_distribution<int>& radius) {
            const int n = corners(random);
            std::vector<cv::Point2f> points;
            for (int k = 0; k < n; ++k) {
                const double angle = 2 * std::numbers::pi * (k + 0.5) / n, r = radius(random);
                points.emplace_back(static_cast<float>(std::round(r * std::cos(angle))),
                                    static_cast<float>(std::round(r * std::sin(angle))));
            }
            for (int k = 0; k < n; ++k) {
                const cv::Point2f& a = points[static_cast<size_t>(k)];
                const cv::Point2f& b = points[static_cast<size_t>((k + 1) % n)];
                tool->AddGeo(Line(a.x, a.y, b.x, b.y));
            }
        };
        addOutline(outer);
        addOutline(inner);
        {
            ScopedMessageRecorder warned;
            tool->BuildPolygons();
        }
        Prepare(*tool, 1);
        const std::pair<Painter, cv::Vec3b> painters[] = {{&CToolDatabase::DrawNormalOutlined, kToolBgr},
                                                          {&CToolDatabase::DrawBlackOutlined, kBlack}};
        for (const auto& [paint, colour] : painters) {
            // The whole tool, its origin at (150, 150).
            cv::Mat whole = Raster(300, 300);
            ((*tool).*paint)(whole, 0, 0, 1, 1, 150, -150, 0, 0);
            cv::Mat corners = Raster(300, 300);
            for (auto pos = tool->GetPolygonHeadPosition(); pos;) {
                const CMyPolygon* outline = tool->GetNextPolygon(pos);
                cv::polylines(corners, outline->m_vecDrawPoints, true, cv::Scalar(colour[0], colour[1], colour[2]), 1, cv::LINE_8, 0);
            }
            ASSERT_EQ(cv::norm(whole, corners, cv::NORM_INF), 0);
            for (int left = 10; left <= 260; left += 7) {
                for (int top = 20; top <= 270; top += 9) {
                    cv::Mat view = Raster(40, 30);
                    ((*tool).*paint)(view, 0, 0, 1, 1, 150, -150, left, top);
                    ASSERT_EQ(cv::norm(view, whole(cv::Rect(left, top, 40, 30)), cv::NORM_INF), 0)
                        << "view at " << left << ", " << top;
                }
            }
        }
    }
}

// A tool from a file can reach beyond the pixel range: a wedge from its base
// at the origin to a point a trillion units to the right still fills the
// raster to the right of its base, and a circle that far away draws nothing.
TEST(ToolDrawing, OutlinesBeyondThePixelRangeKeepTheirDirection) {
    auto wedge = CustomTool();
    wedge->SetToolColor(kToolColor);
    wedge->AddGeo(Line(0, -5, 1.0e12f, 0));
    wedge->AddGeo(Line(1.0e12f, 0, 0, 5));
    wedge->AddGeo(Line(0, 5, 0, -5));
    wedge->AddGeo(Circle(-1.0e12f, 0, 1));
    {
        // Far beyond the largest tool: drawn, but not nested.
        ScopedMessageRecorder refused;
        wedge->BuildPolygons();
        EXPECT_EQ(refused.Texts(), std::vector<std::string>{wedge->NestingRefusal()});
        EXPECT_TRUE(wedge->NestingRefusal().starts_with("The drawing is too large for a tool: it reaches 1e+12 "));
    }
    Prepare(*wedge, 1);
    for (Painter paint : {&CToolDatabase::DrawNormalSolid, &CToolDatabase::DrawNormalOutlined}) {
        cv::Mat image = Raster();
        ((*wedge).*paint)(image, 20, 20, 1, 1, 0, 0, 0, 0);
        EXPECT_EQ(PaintedArea(image), cv::Rect(10, 5, 10, 11));
    }
}

TEST(ToolDrawing, NothingToPaintAndOutlinesWithoutPoints) {
    cv::Mat image = Raster();
    CToolDatabase().DrawBlackSolid(image, 20, 20, 1, 1, 0, 0, 0, 0);
    EXPECT_EQ(PaintedArea(image), cv::Rect());

    // An outline that was never sampled has no rotated points and is skipped.
    CToolDatabase square(CToolDatabase::toolSquare, 1, "S", kToolColor, 0, 4, 4, 0, 0, 0, 1);
    square.AddPolygon(std::make_unique<CMyPolygon>());
    Prepare(square, 1);
    square.DrawBlackSolid(image, 20, 20, 1, 1, 0, 0, 0, 0);
    EXPECT_EQ(PaintedArea(image), cv::Rect(8, 8, 5, 5));
}

// A circle without a size has no pixels; a circle element of a negative
// radius is the outline of its absolute radius (an outline has no negative
// length).
TEST(ToolDrawing, CircleOfNegativeRadiusPaintsItsAbsoluteOneAndOfUndefinedRadiusNothing) {
    const auto painted = [](float radius) {
        CToolDatabase round(CToolDatabase::toolRound, 1, "R", kToolColor, radius, 1, 1, 0, 0, 0, 1);
        Prepare(round, 1);
        cv::Mat image = Raster();
        EXPECT_NO_THROW(round.DrawNormalSolid(image, 20, 20, 1, 1, 0, 0, 0, 0));
        EXPECT_NO_THROW(round.DrawNormalOutlined(image, 20, 20, 1, 1, 0, 0, 0, 0));
        return PaintedArea(image);
    };
    EXPECT_EQ(painted(-2.0f), painted(2.0f));
    EXPECT_NE(painted(2.0f), cv::Rect());
    // A circle of no number reaches no known distance: it is not nested.
    ScopedMessageRecorder refused;
    EXPECT_EQ(painted(NAN), cv::Rect());
    EXPECT_EQ(refused.Texts().size(), 1u);
}

TEST(ToolDrawing, FourChannelRasterGetsTheColourAndAZeroFourthChannel) {
    CToolDatabase square(CToolDatabase::toolSquare, 1, "S", kToolColor, 0, 4, 4, 0, 0, 0, 1);
    Prepare(square, 1);
    cv::Mat image(20, 20, CV_8UC4, cv::Scalar(1, 2, 3, 4));
    square.DrawNormalSolid(image, 20, 20, 1, 1, 0, 0, 0, 0);
    EXPECT_EQ(image.at<cv::Vec4b>(10, 10), cv::Vec4b(50, 100, 200, 0));
}

TEST(ToolDrawing, PreviewOfARoundToolFillsTheShorterSide) {
    CToolDatabase round(CToolDatabase::toolRound, 1, "R", 0x000AC80A, 5, 1, 1, 0, 30, 0, 1);
    RecordingCanvas canvas;
    round.DrawPreview(canvas, 100, 60);
    // Scale (60 - 5) / 10 = 5.5: a circle of 55 pixels about the centre.
    EXPECT_EQ(canvas.calls, (std::vector<std::string>{"pen 10 200 10 250 2", "translate 50 30",
                                                      "rotate 30", "ellipse -27.5 -27.5 55 55",
                                                      "rotate -30", "translate -50 -30"}));
}

TEST(ToolDrawing, PreviewOfLinesAndArcs) {
    // Obround 10 x 4: largest diameter 10, scale (100 - 5) / 10 = 9.5. The
    // arcs' rectangles are truncated toward zero; their angles run clockwise.
    CToolDatabase obround(CToolDatabase::toolObroundHorizontal, 1, "O", 0x00FF0000, 0, 10, 4, 0,
                          0, 0, 1);
    RecordingCanvas canvas;
    obround.DrawPreview(canvas, 100, 120);
    std::vector<std::string> drawn;
    for (const std::string& call : canvas.calls)
        if (call.rfind("line", 0) == 0 || call.rfind("arc", 0) == 0) drawn.push_back(call);
    EXPECT_EQ(drawn, (std::vector<std::string>{
                         "line -28.5 -19 28.5 -19", "arc 9 -19 38 38 -270 -180",
                         "line 28.5 19 -28.5 19", "arc -47 -19 38 38 -90 -180"}));
    EXPECT_EQ(canvas.calls.front(), "pen 0 0 255 250 2");
}

TEST(ToolDrawing, PreviewShowsNearBlackToolsLight) {
    CToolDatabase square(CToolDatabase::toolSquare, 1, "S", 0x000A0A0A, 0, 2, 2, 0, 0, 0, 1);
    RecordingCanvas canvas;
    square.DrawPreview(canvas, 50, 50);
    EXPECT_EQ(canvas.calls.front(), "pen 245 245 245 250 2");
}

TEST(ToolDrawing, PreviewOfAToolWithoutSizeDrawsNothing) {
    CToolDatabase round(CToolDatabase::toolRound, 1, "R", kToolColor, 0, 1, 1, 0, 0, 0, 1);
    RecordingCanvas canvas;
    round.DrawPreview(canvas, 100, 100);
    EXPECT_TRUE(canvas.calls.empty());
}

namespace {

// `count` lines up and down a band 4 wide and 200 tall turned by `turn`
// degrees, each end at a place across the band and within 10 of the band's
// end drawn at random.
void AddZigzagInABand(CToolDatabase& tool, int count, double turn) {
    const double c = std::cos(turn * 3.141592653589793 / 180), s = std::sin(turn * 3.141592653589793 / 180);
    uint32_t seed = 7;
    const auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<double>(seed >> 8) / (1 << 24);
    };
    std::vector<cv::Point2f> ends;
    for (int i = 0; i <= count; ++i) {
        const double x = 4 * next(), y = (i % 2 == 0 ? 1 : -1) * (100 - 10 * next());
        ends.emplace_back(static_cast<float>(c * x - s * y), static_cast<float>(s * x + c * y));
    }
    for (int i = 0; i < count; ++i) tool.AddGeo(Line(ends[i].x, ends[i].y, ends[i + 1].x, ends[i + 1].y));
}

// A preview raster that counts the elements drawn on it.
class CountingRaster : public PreviewRaster {
public:
    using PreviewRaster::PreviewRaster;
    void DrawLine(float x1, float y1, float x2, float y2) override {
        ++drawn;
        PreviewRaster::DrawLine(x1, y1, x2, y2);
    }
    void DrawEllipse(float x, float y, float width, float height) override {
        ++drawn;
        PreviewRaster::DrawEllipse(x, y, width, height);
    }
    void DrawArc(int x, int y, int width, int height, float startAngle, float sweepAngle) override {
        ++drawn;
        PreviewRaster::DrawArc(x, y, width, height, startAngle, sweepAngle);
    }
    uint64_t drawn = 0;
};

}  // namespace

// Crafted drawings of many thousand elements on one another, beside one
// another or below a pixel each are previewed with the work their pixels
// give: an element that looks as one drawn before (to a quarter of a pixel,
// or within the same pixel for one of less than a pixel) is not drawn
// again, and drawing passes over the parts of the picture already full.
// The work of drawing (pixels looked at, blocks, rows and columns checked)
// is held to a few times the picture's pixels, and where thousands of
// different lines cross the whole picture, to what the checks of each line's
// blocks add. Thousands of long lines or arcs inside a band 3 pixels wide,
// which fill no block, are passed over a line of pixels at a time once the
// band is done, and a line running along a row, a column or a diagonal of
// pixels at once.
TEST(ToolDrawing, CraftedShapesPreviewWithWorkInProportionToTheirPixels) {
    constexpr int kSide = 150;
    constexpr uint64_t kPixels = kSide * kSide;
    struct Case {
        const char* name;
        std::function<void(CToolDatabase&)> build;
        uint64_t drawnAtMost;
        uint64_t workPerPixel;  // at most, with
        uint64_t workPerDrawn;  // for each element drawn
    };
    const Case cases[] = {
        {"3850 lines on one another",
         [](CToolDatabase& t) {
             for (int i = 0; i < 3850; ++i) t.AddGeo(Line(-50, -50, 50, 50));
         },
         1, 1, 0},
        {"20000 lines of length 0 at one point",
         [](CToolDatabase& t) {
             t.AddGeo(Line(-50, -50, 50, 50));
             for (int i = 0; i < 20000; ++i) t.AddGeo(Line(0, 0, 0, 0));
         },
         2, 1, 0},
        {"a zigzag of 20000 tall edges, each 0.18 beside the one before",
         [](CToolDatabase& t) {
             for (int i = 0; i < 20000; ++i)
                 t.AddGeo(Line(0.18f * static_cast<float>(i), i % 2 == 0 ? -1800.0f : 1800.0f,
                               0.18f * static_cast<float>(i + 1), i % 2 == 0 ? 1800.0f : -1800.0f));
         },
         1200, 20, 0},
        {"a polyline of 20000 pieces round a circle",
         [](CToolDatabase& t) {
             const auto at = [](int i) {
                 const double angle = 6.283185307179586 * i / 20000;
                 return cv::Point2f(static_cast<float>(100 * std::cos(angle)), static_cast<float>(100 * std::sin(angle)));
             };
             for (int i = 0; i < 20000; ++i) t.AddGeo(Line(at(i).x, at(i).y, at(i + 1).x, at(i + 1).y));
         },
         1000, 2, 0},
        {"20000 circles of less than a pixel on a lattice",
         [](CToolDatabase& t) {
             for (int i = 0; i < 20000; ++i)
                 t.AddGeo(Circle(static_cast<float>(i % 150) - 75, static_cast<float>(i / 150) - 67, 0.3f));
         },
         kPixels, 20, 0},
        {"5000 circles about one centre, each 0.001 wider than the one before",
         [](CToolDatabase& t) {
             for (int i = 0; i < 5000; ++i) t.AddGeo(Circle(0, 0, 50 + 0.001f * static_cast<float>(i)));
         },
         60, 8, 0},
        {"5000 arcs about one centre, each 0.001 wider than the one before",
         [](CToolDatabase& t) {
             for (int i = 0; i < 5000; ++i) t.AddGeo(Arc(0, 0, 50 + 0.001f * static_cast<float>(i), 0, 270, 1));
         },
         20, 3, 0},
        {"a zigzag of 20000 long lines up and down a band 4 wide and 200 tall",
         [](CToolDatabase& t) { AddZigzagInABand(t, 20000, 0); },
         20000, 8, 0},
        {"the same band turned by 45 degrees",
         [](CToolDatabase& t) { AddZigzagInABand(t, 20000, 45); },
         20000, 20, 0},
        {"the same band turned by 22.5 degrees",
         [](CToolDatabase& t) { AddZigzagInABand(t, 20000, 22.5); },
         20000, 150, 0},
        {"20000 long arcs inside a ring 4 wide",
         [](CToolDatabase& t) {
             for (int i = 0; i < 20000; ++i)
                 t.AddGeo(Arc(0, 0, 100 + 4 * std::fmod(static_cast<float>(i) * 0.618f, 1.0f),
                              std::fmod(static_cast<float>(i) * 7.3f, 360.0f),
                              std::fmod(static_cast<float>(i) * 13.1f, 360.0f), 1));
         },
         20000, 200, 0},
        {"20000 lines across the whole drawing, none like another",
         [](CToolDatabase& t) {
             uint32_t seed = 1;
             const auto next = [&seed] {
                 seed = seed * 1664525u + 1013904223u;
                 return static_cast<float>(seed >> 8) / static_cast<float>(1 << 24) * 100 - 50;
             };
             for (int i = 0; i < 20000; ++i) {
                 const float x1 = next(), y1 = next(), x2 = next(), y2 = next();
                 t.AddGeo(Line(x1, y1, x2, y2));
             }
         },
         20000, 10, 70},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto tool = CustomTool();
        c.build(*tool);
        CountingRaster raster(kSide, kSide);
        tool->DrawPreview(raster, kSide, kSide);
        EXPECT_LE(raster.drawn, c.drawnAtMost);
        EXPECT_LE(raster.Work(), c.workPerPixel * kPixels + c.workPerDrawn * raster.drawn);
    }
}
