#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <memory>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "outlines/BasicGeo.h"
#include "pattern/OnceOutlines.h"
#include "pattern/OnceRaster.h"
#include "support/TestSupport.h"
#include "tests/pattern/CustomToolShapes.h"

namespace {

// The outlines painted each pixel once come out as the view mode's painter
// paints them one over another, pixel for pixel: circles of every size
// from a dot, polygons, stars whose edges cross rows many times, rings
// within rings and holes, plates of round holes one after another in one
// colour (apart and overlapping), turned, at places within a pixel, and
// cut off at the image's edges; and painted at an angle from the scaled outlines as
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
        {"plate of holes", PlateOfHoles(1, 4, 0.15f)},
        {"plate of overlapping holes", [] {
             // (The import warns of the holes crossing one another.)
             ScopedMessageRecorder crossing;
             return PlateOfHoles(1, 5, 0.3f);
         }()},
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

struct NamedTool {
    const char* what;
    std::unique_ptr<CToolDatabase> tool;
};

// A key, a star, rings, a plate of holes and a zigzag: lines, circles,
// polygons crossing rows many times, outlines one within another.
std::vector<NamedTool> ToolsOfEveryKind() {
    std::vector<NamedTool> tools;
    tools.push_back({"key", KeyTool(1)});
    tools.push_back({"star", StarTool(300, 0.3f, 0.5f)});
    tools.push_back({"rings", ConcentricCircles(30, 0.5f)});
    tools.push_back({"plate of holes", PlateOfHoles(1, 6, 0.1f)});
    tools.push_back({"zigzag", ZigzagTool(200, 1)});
    return tools;
}

// Each tool, coloured, scaled by 20, 150, 900 and 7000 in turn (from smaller
// than the image to far larger) and turned `trials` times at random there
// (upright first), its origin about the image or, every third trial, as far
// off as the tool reaches: `check(tool, lines, origin, trial)`, `lines` its
// lines indexed by place.
template <class Check>
void EachToolScaledTurnedAndPlaced(std::span<const NamedTool> tools, int trials, std::mt19937& random,
                                   const Check& check) {
    std::uniform_real_distribution<float> unit(0, 1);
    for (const NamedTool& c : tools) {
        c.tool->SetToolColor(0x003264C8);
        for (const float scale : {20.0f, 150.0f, 900.0f, 7000.0f}) {
            c.tool->ScalePolygons(scale);
            for (int trial = 0; trial < trials; ++trial) {
                const float angle = trial == 0 ? 0 : 360 * unit(random);
                c.tool->RotatePolygons(angle);
                const EdgeLines lines(*c.tool);
                const float reach = trial % 3 == 2 ? scale : 100;
                const float x = (unit(random) * 2 - 0.5f) * reach, y = (unit(random) * 2 - 0.5f) * reach;
                SCOPED_TRACE(std::string(c.what) + ", scale " + std::to_string(scale) + ", angle " +
                             std::to_string(angle) + ", origin " + std::to_string(x) + ", " + std::to_string(y));
                check(*c.tool, lines, cv::Point2f(x, y), trial);
                if (::testing::Test::HasFatalFailure()) return;
            }
        }
    }
}

// The lines by the image's edges looked up by place (EdgeLines) are drawn
// as looking at every line draws them, pixel for pixel: tools of lines and
// circles, outlined in both colours, scaled from smaller than the image to
// far larger, turned, their origin within the image, beyond it and far off,
// onto rasters with pixels written already here and there (those the
// picture stamped writes), for bands of one to three pixels.
TEST(OnceOutlinesTest, EdgeLinesLookedUpByPlaceDrawWhatEveryLineDraws) {
    std::vector<NamedTool> tools = ToolsOfEveryKind();
    tools.push_back({"round polyline", RoundPolylineTool(500, 1)});
    std::mt19937 random(108);
    EachToolScaledTurnedAndPlaced(tools, 8, random, [&](const CToolDatabase& tool, const EdgeLines& lines,
                                                        const cv::Point2f& origin, int trial) {
        const int band = 1 + trial % 3;
        const int mode = 1 + trial % 2;
        SCOPED_TRACE("band " + std::to_string(band));
        std::mt19937 written(static_cast<unsigned>(random()));
        const uint32_t seed = written();
        cv::Mat painted[2];
        for (int looked = 0; looked < 2; ++looked) {
            painted[looked] = cv::Mat(70, 110, CV_8UC4, cv::Scalar(245, 245, 245, 0));
            OnceRaster raster(painted[looked]);
            // The same pixels written first on both.
            std::mt19937 spans(seed);
            raster.SetColor(cv::Scalar(1, 2, 3, 0));
            for (int k = 0; k < 60; ++k) {
                const int row = static_cast<int>(spans() % 70), from = static_cast<int>(spans() % 110);
                raster.Span(row, from, from + static_cast<int>(spans() % 40));
            }
            PaintOutlinesNearEdges(tool, tool.ViewModeStyle(mode), origin, raster, band, looked ? &lines : nullptr);
        }
        ASSERT_EQ(cv::norm(painted[0], painted[1], cv::NORM_INF), 0);
    });
}

// Filled, the pixels by the image's edges are the painter's there, pixel
// for pixel, and no others are written, looked up by place or not: the
// spans of a row of the bands and the pixels of a column (from the edges
// crossing it), the lines of the edges cut at the image's edges, disks;
// tools of polygons crossing rows many times, rings and plates of holes in
// two colours one over another, scaled from smaller than the image to far
// larger, turned, their origin within the image, beyond it and far off,
// for bands of one to three pixels, in each filled view mode.
TEST(OnceOutlinesTest, FilledBandsByTheEdgesArePaintedAsThePaintersPaintThem) {
    const std::vector<NamedTool> tools = ToolsOfEveryKind();
    using Painter = void (CToolDatabase::*)(cv::Mat&, float, float, float, float, float, float, int, int) const;
    const Painter painters[] = {&CToolDatabase::DrawNormalSolid, &CToolDatabase::DrawBlackSolid,
                                &CToolDatabase::DrawMaterialSolid};
    const cv::Scalar background(245, 245, 245, 0);
    std::mt19937 random(98);
    EachToolScaledTurnedAndPlaced(tools, 9, random, [&](const CToolDatabase& tool, const EdgeLines& lines,
                                                        const cv::Point2f& origin, int trial) {
        const int band = 1 + trial % 3, mode = 3 + trial % 3;
        SCOPED_TRACE("band " + std::to_string(band) + ", mode " + std::to_string(mode));
        cv::Mat painted(70, 110, CV_8UC4, background);
        (tool.*painters[mode - 3])(painted, 0, 0, 1, 1, origin.x, -origin.y, 0, 0);
        cv::Mat expected(painted.size(), painted.type(), background);
        const cv::Rect within(band, band, painted.cols - 2 * band, painted.rows - 2 * band);
        painted.copyTo(expected);
        expected(within).setTo(background);
        for (const bool looked : {false, true}) {
            cv::Mat bands(painted.size(), painted.type(), background);
            OnceRaster raster(bands);
            PaintOutlinesNearEdges(tool, tool.ViewModeStyle(mode), origin, raster, band, looked ? &lines : nullptr);
            ASSERT_EQ(cv::norm(bands, expected, cv::NORM_INF), 0) << looked;
        }
    });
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

// The turn's polar offset worked out by series gives the library's very
// floats, bit for bit: at millions of angles over the circle and lengths
// from a hundredth of a pixel to a sheet's, at the axes and the floats
// next to them, at the eighths, and at lengths of 0, below 0 and beyond
// any number, and angles beyond the circle.
TEST(OnceOutlinesTest, SettledPolarOffsetIsThePolarOffset) {
    const auto same = [](float angle, float distance) {
        const cv::Point2f settled = SettledPolarOffset(angle, distance), offset = CBasicGeo::PolarOffset(angle, distance);
        const bool equal = std::bit_cast<uint32_t>(settled.x) == std::bit_cast<uint32_t>(offset.x) &&
                           std::bit_cast<uint32_t>(settled.y) == std::bit_cast<uint32_t>(offset.y);
        return equal || (std::isnan(settled.x) && std::isnan(offset.x) && std::isnan(settled.y) && std::isnan(offset.y));
    };
    std::mt19937 random(80);
    std::uniform_real_distribution<float> circle(0, 360), exponent(-2, 5);
    for (int i = 0; i < 3000000; ++i) {
        const float angle = circle(random), distance = std::pow(10.0f, exponent(random));
        ASSERT_TRUE(same(angle, distance)) << angle << " " << distance;
    }
    for (int eighth = 0; eighth <= 8; ++eighth) {
        float below = 45.0f * static_cast<float>(eighth), above = below;
        for (int step = 0; step < 2000; ++step) {
            below = std::nextafter(below, -1000.0f), above = std::nextafter(above, 1000.0f);
            for (const float distance : {0.37f, 6.5f, 1234.5f}) {
                ASSERT_TRUE(same(below, distance)) << below << " " << distance;
                ASSERT_TRUE(same(above, distance)) << above << " " << distance;
            }
        }
    }
    for (const float angle : {0.0f, 12.5f, 90.0f, 137.0f, 180.0f, 270.0f, 300.0f, 360.0f, -5.0f, 400.0f, NAN}) {
        for (const float distance : {0.0f, -0.0f, -3.5f, 1e-30f, 3e38f, INFINITY, NAN}) {
            EXPECT_TRUE(same(angle, distance)) << angle << " " << distance;
        }
    }
}

// A picture's row copied onto rasters of three and four channels writes
// its pixels whose bits are set, each as it is (a fourth channel taking 0),
// where not written yet, and leaves every other pixel as it was: runs of
// every length, across words, at places left of, within and beyond the
// image, over pixels written here and there.
TEST(OnceRasterTest, CopiesAPicturesRowOnlyWhereNotWrittenYet) {
    std::mt19937 random(98);
    for (const int channels : {3, 4}) {
        for (int trial = 0; trial < 200; ++trial) {
            const int width = 1 + static_cast<int>(random() % 300), count = 1 + static_cast<int>(random() % 300);
            const int column = static_cast<int>(random() % 400) - 150;
            std::vector<cv::Vec4b> pixels(static_cast<size_t>(count));
            std::vector<uint64_t> bits(static_cast<size_t>(count + 63) / 64, 0);
            const unsigned runs = 1 + random() % 4;  // longer runs of set bits in some trials
            for (int k = 0; k < count; ++k) {
                pixels[static_cast<size_t>(k)] = cv::Vec4b(static_cast<uint8_t>(random()), static_cast<uint8_t>(random()),
                                                           static_cast<uint8_t>(random()), 200);
                if (random() % (runs + 1) != 0) bits[static_cast<size_t>(k) / 64] |= uint64_t{1} << (k % 64);
            }
            cv::Mat image(2, width, CV_8UC(channels), cv::Scalar(7, 8, 9, 10));
            OnceRaster raster(image);
            raster.SetColor(cv::Scalar(1, 2, 3));
            std::vector<bool> written(static_cast<size_t>(width));
            for (int x = 0; x < width; ++x) {
                written[static_cast<size_t>(x)] = random() % 3 == 0;
                if (written[static_cast<size_t>(x)]) raster.Dot(1, x);
            }
            const cv::Mat before = image.clone();
            raster.Copy(1, column, pixels.data(), bits.data(), count);
            SCOPED_TRACE("channels " + std::to_string(channels) + ", trial " + std::to_string(trial));
            ASSERT_EQ(cv::norm(image.row(0), before.row(0), cv::NORM_INF), 0);
            for (int x = 0; x < width; ++x) {
                const int at = x - column;
                const bool copied = !written[static_cast<size_t>(x)] && at >= 0 && at < count &&
                                    ((bits[static_cast<size_t>(at) / 64] >> (at % 64)) & 1);
                const uint8_t* pixel = image.ptr<uint8_t>(1) + x * channels;
                const uint8_t* was = before.ptr<uint8_t>(1) + x * channels;
                for (int k = 0; k < channels; ++k) {
                    const uint8_t want = !copied ? was[k] : k < 3 ? pixels[static_cast<size_t>(at)][k] : 0;
                    ASSERT_EQ(pixel[k], want) << "column " << x << ", channel " << k;
                }
                EXPECT_TRUE(raster.Written(x, 1) == (copied || written[static_cast<size_t>(x)])) << x;
            }
        }
    }
}

}  // namespace
