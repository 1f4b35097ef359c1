#include <gtest/gtest.h>

#include <random>
#include <string>

#include "pattern/OnceOutlines.h"
#include "tests/pattern/CustomToolShapes.h"

namespace {

// The outlines painted each pixel once come out as the view mode's painter
// paints them one over another, pixel for pixel: circles of every size
// from a dot, polygons, stars whose edges cross rows many times, rings
// within rings and holes, turned, at places within a pixel, and cut off at
// the image's edges; and painted at an angle from the scaled outlines as
// the outlines turned to it are painted.
TEST(OnceOutlinesTest, PaintsWhatThePaintersPaint) {
    const struct {
        const char* what;
        std::unique_ptr<CToolDatabase> tool;
    } cases[] = {
        {"one circle", OneCircleTool(1)},
        {"key", KeyTool(1)},
        {"star", StarTool(40, 0.3f, 0.5f)},
        {"rings", ConcentricCircles(30, 0.5f)},
    };
    using Painter = void (CToolDatabase::*)(cv::Mat&, float, float, float, float, float, float, int, int) const;
    const Painter painters[] = {&CToolDatabase::DrawNormalOutlined, &CToolDatabase::DrawBlackOutlined,
                                &CToolDatabase::DrawNormalSolid, &CToolDatabase::DrawBlackSolid,
                                &CToolDatabase::DrawMaterialSolid};
    std::mt19937 random(72);
    std::uniform_real_distribution<float> unit(0, 1);
    for (const auto& c : cases) {
        c.tool->SetToolColor(0x003264C8);
        for (const float scale : {0.4f, 1.7f, 9.0f, 61.0f, 400.0f}) {
            c.tool->ScalePolygons(scale);
            for (int trial = 0; trial < 12; ++trial) {
                const float angle = trial == 0 ? 0 : 360 * unit(random);
                c.tool->RotatePolygons(angle);
                // The origin anywhere within the image and a tool's size about it.
                const float x = (unit(random) * 1.4f - 0.2f) * 120, y = (unit(random) * 1.4f - 0.2f) * 90;
                for (int mode = 1; mode <= 5; ++mode) {
                    SCOPED_TRACE(std::string(c.what) + ", scale " + std::to_string(scale) + ", angle " +
                                 std::to_string(angle) + ", mode " + std::to_string(mode));
                    cv::Mat painted(90, 120, CV_8UC4, cv::Scalar(245, 245, 245, 0));
                    (c.tool.get()->*painters[mode - 1])(painted, 0, 0, 1, 1, x, -y, 0, 0);
                    // The outlines turned, or turned as they are painted from the scaled ones.
                    for (const bool turnedAsPainted : {false, true}) {
                        c.tool->SetDrawnAngle(turnedAsPainted ? angle + 1 : angle);
                        cv::Mat once(90, 120, CV_8UC4, cv::Scalar(245, 245, 245, 0));
                        OnceRaster raster(once);
                        PaintOutlinesOnce(*c.tool, c.tool->ViewModeStyle(mode), cv::Point2f(x, y), raster, 0, angle);
                        ASSERT_EQ(cv::norm(once, painted, cv::NORM_INF), 0) << turnedAsPainted;
                    }
                }
            }
        }
    }
}

// Painted at an angle, each point is turned as the tool's own turn turns
// it: a key 1000 pixels long at 342.979675 degrees, where a corner turned
// otherwise (in double) lies across a pixel's edge from the painter's.
TEST(OnceOutlinesTest, PointsTurnedAsTheToolTurnsThem) {
    auto key = KeyTool(10);
    key->ScalePolygons(100);
    const float angle = 342.979675f;
    key->RotatePolygons(angle);
    key->SetDrawnAngle(angle + 1);
    const cv::Point2f origin(93.8328857f, 79.1009521f);
    cv::Mat painted(90, 120, CV_8UC4, cv::Scalar(245, 245, 245, 0));
    key->DrawBlackSolid(painted, 0, 0, 1, 1, origin.x, -origin.y, 0, 0);
    cv::Mat once(90, 120, CV_8UC4, cv::Scalar(245, 245, 245, 0));
    OnceRaster raster(once);
    PaintOutlinesOnce(*key, key->ViewModeStyle(4), origin, raster, 0, angle);
    EXPECT_EQ(cv::norm(once, painted, cv::NORM_INF), 0);
}

}  // namespace
