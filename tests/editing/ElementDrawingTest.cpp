#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EditingTestSupport.h"
#include "editing/ElementCanvas.h"
#include "editing/ElementShapes.h"
#include "support/QtTestSupport.h"
#include "support/TestSupport.h"

using overlay::CTaldorElement;

namespace {

constexpr uint32_t kFill = 0x00C08040;  // red 0x40, green 0x80, blue 0xC0
constexpr uint32_t kLine = 0x000000FF;  // pure red
const cv::Vec3b kFillPixel(0xC0, 0x80, 0x40);
const cv::Vec3b kLinePixel(0x00, 0x00, 0xFF);
const cv::Vec3b kGround(90, 90, 90);

cv::Mat Ground() { return cv::Mat(100, 100, CV_8UC3, cv::Scalar(90, 90, 90)); }

std::unique_ptr<CTaldorElement> Make(int code, cv::Point p1, cv::Point p2, int lineWidth = 3, int alpha = 100) {
    MainFrameData frame;
    VelmoraDocData doc(frame);
    doc.m_clrBackground = kFill;
    doc.m_clrForeground = kLine;
    doc.m_nPixelSize = lineWidth;
    doc.m_nAlpha = alpha;
    return overlay::CreateElement(code, p1, p2, doc, {0, 0}, 1.0f);
}

cv::Mat Burnt(const CTaldorElement& e) {
    cv::Mat image = Ground();
    e.DrawIntoImage(image, 1.0f, {0, 0});
    return image;
}

// The points whose pixels differ from the ground.
std::vector<cv::Point> Changed(const cv::Mat& image) {
    std::vector<cv::Point> points;
    for (int y = 0; y < image.rows; ++y)
        for (int x = 0; x < image.cols; ++x)
            if (image.at<cv::Vec3b>(y, x) != kGround) points.emplace_back(x, y);
    return points;
}

// Records the figures of a preview.
class RecordingCanvas : public ElementCanvas {
public:
    void SetDashed(bool dashed) override { m_dashed = dashed; }
    void Line(cv::Point a, cv::Point b) override { Add("line", a, b); }
    void Rectangle(cv::Point a, cv::Point b) override { Add("rectangle", a, b); }
    void Ellipse(cv::Point a, cv::Point b) override { Add("ellipse", a, b); }
    void Arc(cv::Point a, cv::Point b, cv::Point s, cv::Point e) override {
        Add("arc", a, b);
        m_figures.back() += " from " + Text(s) + " to " + Text(e);
    }
    std::vector<std::string> m_figures;

private:
    static std::string Text(cv::Point p) { return std::to_string(p.x) + "," + std::to_string(p.y); }
    void Add(const char* figure, cv::Point a, cv::Point b) {
        m_figures.push_back(std::string(m_dashed ? "dashed " : "") + figure + " " + Text(a) + " " + Text(b));
    }
    bool m_dashed = false;
};

std::vector<std::string> Preview(const CTaldorElement& e, float zoom = 1.0f, cv::Point origin = {0, 0}) {
    RecordingCanvas canvas;
    e.DrawOnDC(canvas, zoom, origin, {0, 0});
    return canvas.m_figures;
}

}  // namespace

// The outline lies over the fill in the line colour, whatever order the
// corners were given in.
TEST(ElementBurnIn, SolidRectangleHasTheOutlineOverTheFill) {
    const cv::Mat reference = Burnt(*Make(overlay::kCodeRectangleSolid, {20, 30}, {70, 60}));
    EXPECT_EQ(reference.at<cv::Vec3b>(30, 20), kLinePixel);
    EXPECT_EQ(reference.at<cv::Vec3b>(45, 21), kLinePixel);  // within the thickness of 3
    EXPECT_EQ(reference.at<cv::Vec3b>(60, 45), kLinePixel);
    EXPECT_EQ(reference.at<cv::Vec3b>(45, 45), kFillPixel);
    EXPECT_EQ(reference.at<cv::Vec3b>(45, 23), kFillPixel);
    EXPECT_EQ(reference.at<cv::Vec3b>(10, 10), kGround);
    EXPECT_EQ(reference.at<cv::Vec3b>(45, 73), kGround);
    for (const auto& [p1, p2] : {std::pair{cv::Point(70, 60), cv::Point(20, 30)},
                                 {cv::Point(20, 60), cv::Point(70, 30)},
                                 {cv::Point(70, 30), cv::Point(20, 60)}})
        EXPECT_TRUE(SameImage(Burnt(*Make(overlay::kCodeRectangleSolid, p1, p2)), reference)) << p1 << p2;
    // The outlined one leaves the inside alone.
    const cv::Mat outlined = Burnt(*Make(overlay::kCodeRectangle, {20, 30}, {70, 60}));
    EXPECT_EQ(outlined.at<cv::Vec3b>(30, 20), kLinePixel);
    EXPECT_EQ(outlined.at<cv::Vec3b>(45, 45), kGround);
}

// Shapes are written opaque: the opacity takes no part.
TEST(ElementBurnIn, OpacityChangesNothing) {
    for (int code : {4, 6, 7, 10, 12, 14, 16, 20}) {
        const cv::Mat full = Burnt(*Make(code, {40, 45}, {65, 60}, 4, 100));
        EXPECT_TRUE(SameImage(Burnt(*Make(code, {40, 45}, {65, 60}, 4, 50)), full)) << code;
        EXPECT_FALSE(Changed(full).empty()) << code;
    }
}

// Zoom windows, crop frames and selections are never burnt in; only the
// circle class says so.
TEST(ElementBurnIn, FramesAndSelectionsLeaveTheImage) {
    for (int code : {2, 3, 17}) EXPECT_TRUE(Changed(Burnt(*Make(code, {20, 30}, {70, 60}))).empty()) << code;
    ScopedMessageRecorder messages;
    EXPECT_TRUE(Changed(Burnt(*Make(18, {50, 50}, {70, 60}))).empty());
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{"Unrecognize element type Bro!"});
}

// An arc runs from P2 counter-clockwise on the screen to the radial through
// P3: right to up is the upper-right quarter; up to right the other three.
TEST(ElementBurnIn, ArcRunsCounterClockwiseFromItsStart) {
    auto arc = Make(overlay::kCodeArc, {50, 50}, {80, 50}, 1);
    EXPECT_TRUE(Changed(Burnt(*arc)).empty()) << "an arc with two points draws nothing";
    arc->m_ptThird = {50, 10};
    arc->m_nStage = 2;
    arc->SetImageCoords(0, 0, 1.0f);
    const std::vector<cv::Point> quarter = Changed(Burnt(*arc));
    ASSERT_FALSE(quarter.empty());
    for (const cv::Point& p : quarter) EXPECT_TRUE(p.x >= 49 && p.y <= 51) << p;
    EXPECT_NE(Burnt(*arc).at<cv::Vec3b>(29, 71), kGround);  // 45 degrees at radius 30

    auto rest = Make(overlay::kCodeArc, {50, 50}, {50, 20}, 1);
    rest->m_ptThird = {90, 50};
    rest->m_nStage = 2;
    rest->SetImageCoords(0, 0, 1.0f);
    const cv::Mat threeQuarters = Burnt(*rest);
    EXPECT_EQ(threeQuarters.at<cv::Vec3b>(29, 71), kGround);
    EXPECT_NE(threeQuarters.at<cv::Vec3b>(71, 29), kGround);
    EXPECT_NE(threeQuarters.at<cv::Vec3b>(71, 71), kGround);
}

// Text goes through the window's renderer: every pixel it touches takes the
// full text colour, and nothing else changes.
TEST(ElementBurnIn, TextChangesPixelsToTheTextColourOnly) {
    TestApplication();
    MainFrameData frame;
    VelmoraDocData doc(frame);
    doc.m_nLineWidth = 20;
    doc.m_strText = "Velmora";
    const struct {
        uint32_t colour;
        cv::Vec3b pixel;
    } colours[] = {{0x000000FF, {0, 0, 255}}, {0x00FFFFFF, {255, 255, 255}}, {0x00FFFFFE, {255, 255, 254}}};
    for (const auto& c : colours) {
        doc.m_clrText = c.colour;
        const auto text = overlay::CreateElement(overlay::kCodeText, {10, 50}, {0, 0}, doc, {0, 0}, 1.0f);
        const std::vector<cv::Point> changed = Changed(Burnt(*text));
        const cv::Mat image = Burnt(*text);
        EXPECT_GT(changed.size(), 50u) << std::hex << c.colour;
        for (const cv::Point& p : changed) {
            EXPECT_EQ(image.at<cv::Vec3b>(p), c.pixel) << p;
            // Beside the anchor, within the text's height.
            EXPECT_TRUE(p.x >= 9 && p.y > 30 && p.y < 70) << p;
        }
    }
    doc.m_strText.clear();
    const auto empty = overlay::CreateElement(overlay::kCodeText, {10, 50}, {0, 0}, doc, {0, 0}, 1.0f);
    EXPECT_TRUE(Changed(Burnt(*empty)).empty());
}

// Outlined and solid codes look alike on the screen; only the zoom window is dashed.
TEST(ElementPreview, FiguresByCode) {
    for (const auto& [outlined, solid] : {std::pair{9, 10}, {11, 12}, {13, 14}, {15, 16}, {6, 7}, {19, 20}})
        EXPECT_EQ(Preview(*Make(outlined, {40, 45}, {65, 60})), Preview(*Make(solid, {40, 45}, {65, 60})));
    EXPECT_EQ(Preview(*Make(2, {10, 20}, {30, 40})), std::vector<std::string>{"dashed rectangle 10,20 30,40"});
    EXPECT_EQ(Preview(*Make(3, {10, 20}, {30, 40})), std::vector<std::string>{"rectangle 10,20 30,40"});
    EXPECT_EQ(Preview(*Make(17, {10, 20}, {30, 40})), std::vector<std::string>{"rectangle 10,20 30,40"});
    EXPECT_EQ(Preview(*Make(4, {10, 20}, {30, 40})), std::vector<std::string>{"line 10,20 30,40"});
    EXPECT_EQ(Preview(*Make(18, {50, 50}, {50, 40})), std::vector<std::string>{"ellipse 40,40 60,60"});
    EXPECT_EQ(Preview(*Make(15, {40, 45}, {65, 60})).size(), 3u);
    EXPECT_EQ(Preview(*Make(13, {40, 45}, {65, 60})).size(), 6u);
    EXPECT_EQ(Preview(*Make(19, {40, 45}, {65, 60})).size(), 6u);

    auto arc = Make(overlay::kCodeArc, {50, 50}, {80, 50});
    EXPECT_EQ(Preview(*arc), std::vector<std::string>{"line 50,50 80,50"});
    arc->m_ptThird = {50, 10};
    arc->m_nStage = 2;
    arc->SetImageCoords(0, 0, 1.0f);
    EXPECT_EQ(Preview(*arc), (std::vector<std::string>{"line 50,50 80,50", "line 50,50 50,20",
                                                       "arc 20,20 80,80 from 80,50 to 50,10"}));
}

// Screen points are origin + p x zoom truncated; the rectangle class
// truncates p x zoom before it adds the origin.
TEST(ElementPreview, MappingToTheScreen) {
    MainFrameData frame;
    VelmoraDocData doc(frame);
    // Image point (-3.5, 2) from client (3, 24) at origin (10, 20) and zoom 2.
    const auto line = overlay::CreateElement(4, {3, 24}, {30, 40}, doc, {10, 20}, 2.0f);
    const auto circle = overlay::CreateElement(11, {3, 24}, {3, 24}, doc, {10, 20}, 2.0f);
    // -3.5 x 1.5 = -5.25: truncated first gives -5 + 10; added first 4.75.
    EXPECT_EQ(Preview(*line, 1.5f, {10, 20}), std::vector<std::string>{"line 5,23 25,35"});
    EXPECT_EQ(Preview(*circle, 1.5f, {10, 20}), std::vector<std::string>{"ellipse 4,23 4,23"});
}
