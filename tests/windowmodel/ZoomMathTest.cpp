#include <gtest/gtest.h>

#include <optional>

#include "platform/core/TruncatedInt.h"
#include "windowmodel/ZoomMath.h"
#include "windowmodel/ResourceTables.h"

namespace {

struct FitCase {
    float w, h;
    int W, H;
    float zoom;
};

class FitOnScreen : public ::testing::TestWithParam<FitCase> {};

}  // namespace

// The content always fits: a tall narrow image in a wide client is sized by
// its height, not stretched to the client's width.
TEST_P(FitOnScreen, TakesTheSmallerRatio) {
    const FitCase& c = GetParam();
    EXPECT_FLOAT_EQ(zoom::FitZoom(c.w, c.h, c.W, c.H), c.zoom);
}

INSTANTIATE_TEST_SUITE_P(Cases, FitOnScreen,
                         ::testing::Values(FitCase{100, 600, 800, 600, 1.0f},   // as high as the client
                                           FitCase{800, 1200, 800, 600, 0.5f},  // as wide, taller
                                           FitCase{200, 100, 800, 600, 4.0f},   // smaller both ways
                                           FitCase{1600, 900, 800, 600, 0.5f},  // larger both ways
                                           FitCase{400, 300, 800, 600, 2.0f},   // equal ratios
                                           FitCase{100, 300, 800, 600, 2.0f}));

// The sheet keeps its outline, one pixel past its right and bottom sides, and
// the margin inside the client area; a small client keeps room for the outline.
TEST(ZoomMath, AFittedSheetKeepsItsOutlineAndMarginInside) {
    const int room = 1000 - 1 - 2 * zoom::kSheetFitMargin;
    EXPECT_FLOAT_EQ(zoom::FitSheetZoom(static_cast<float>(room), 100.0f, 1000, 1000), 1.0f);
    EXPECT_FLOAT_EQ(zoom::FitSheetZoom(50.0f, static_cast<float>(2 * room), 2000, 1000), 0.5f);
    EXPECT_FLOAT_EQ(zoom::FitSheetZoom(90.0f, 90.0f, 10, 10), 0.1f);
    EXPECT_EQ(zoom::CentredSheetOrigin({room, room}, 1000, 1000),
              cv::Point(zoom::kSheetFitMargin, zoom::kSheetFitMargin));
    EXPECT_EQ(zoom::CentredSheetOrigin({9, 9}, 10, 10), cv::Point(0, 0));
}

TEST(ZoomMath, CentredOriginsUseIntegerAndFloatHalves) {
    EXPECT_EQ(zoom::CentredOrigin({101, 51}, 800, 600), cv::Point(350, 275));
    // A content larger than the client goes to a negative origin.
    EXPECT_EQ(zoom::CentredOrigin({1001, 701}, 800, 600), cv::Point(-100, -50));
    EXPECT_EQ(zoom::CentredOriginAt1(461.16f, 461.16f, 800, 600), cv::Point(169, 69));
    EXPECT_EQ(zoom::CentredOriginAt1(1001.0f, 601.0f, 800, 600), cv::Point(-100, 0));
}

// Zooming out stops at the smallest preset and never enlarges a zoom that is
// already below it; zooming in from there works again.
TEST(ZoomMath, ZoomOutStopsAtTheSmallestZoom) {
    const struct {
        float before, after;
    } cases[] = {{1.0f, 0.95f}, {0.07f, 0.05f}, {0.05f, 0.05f}, {0.03f, 0.03f}};
    for (const auto& c : cases) EXPECT_FLOAT_EQ(zoom::ZoomOut(c.before), c.after) << c.before;
    EXPECT_FLOAT_EQ(zoom::ZoomIn(0.05f), 0.1f);
    EXPECT_FLOAT_EQ(zoom::WheelStep(0.05f, {0, 0}, {10, 10}, -120)->zoom, 0.05f);
}

TEST(ZoomMath, PresetsOfTheDropDown) {
    EXPECT_EQ(zoom::Presets().size(), 12u);
    EXPECT_EQ(zoom::Presets().front().id, res::ID_ZOOM_5);
    EXPECT_STREQ(zoom::Presets()[1].text, "12.5%");
    EXPECT_EQ(zoom::PresetFactor(res::ID_ZOOM_5), 0.05f);
    EXPECT_EQ(zoom::PresetFactor(res::ID_ZOOM_200), 2.0f);
    EXPECT_EQ(zoom::PresetFactor(res::ID_ZOOM_1500), 15.0f);
    EXPECT_FALSE(zoom::PresetFactor(res::ID_ZOOM_OPTION).has_value());
}

// The content point under the cursor, (p - origin) / zoom, stays where it
// was to within the truncation of one pixel, turning up or down.
TEST(ZoomMath, WheelKeepsTheContentPointUnderTheCursor) {
    const struct {
        float z0;
        cv::Point origin, cursor;
        int delta;
    } cases[] = {{1.0f, {10, 20}, {300, 200}, 120},
                 {1.0f, {10, 20}, {300, 200}, -120},
                 {2.5f, {-400, -300}, {50, 700}, 120},
                 {0.4f, {200, 100}, {0, 0}, -120}};
    for (const auto& c : cases) {
        const std::optional<zoom::ZoomAndOrigin> step = zoom::WheelStep(c.z0, c.origin, c.cursor, c.delta);
        ASSERT_TRUE(step);
        const zoom::ZoomAndOrigin& r = *step;
        EXPECT_FLOAT_EQ(r.zoom, c.delta > 0 ? c.z0 + 0.025f : c.z0 - 0.025f);
        const cv::Point2f before = cv::Point2f(c.cursor - c.origin) / c.z0;
        const cv::Point2f after = cv::Point2f(c.cursor - r.origin) / r.zoom;
        EXPECT_NEAR(after.x, before.x, 1.0f / r.zoom);
        EXPECT_NEAR(after.y, before.y, 1.0f / r.zoom);
    }
}

TEST(ZoomMath, ZoomWindowPutsTheRectangleCornerAtTheClientCorner) {
    // 200 x 100 in 800 x 600: the width ratio 4 is the smaller.
    const auto r = zoom::ZoomWindow(1.0f, {50, 40}, cv::Rect(150, 140, 200, 100), 800, 600, true);
    ASSERT_TRUE(r);
    EXPECT_FLOAT_EQ(r->zoom, 4.0f);
    EXPECT_EQ(r->origin, cv::Point(-400, -400));
    // The content corner that was at (150, 140) is now at the client's corner.
    EXPECT_EQ(r->origin + cv::Point(static_cast<int>((150 - 50) * 4.0f), static_cast<int>((140 - 40) * 4.0f)),
              cv::Point(0, 0));
}

TEST(ZoomMath, ZoomWindowIsDroppedWithoutAreaOrPastTheImageLimit) {
    EXPECT_FALSE(zoom::ZoomWindow(1.0f, {0, 0}, cv::Rect(10, 10, 0, 50), 800, 600, false));
    EXPECT_FALSE(zoom::ZoomWindow(1.0f, {0, 0}, cv::Rect(10, 10, 50, 0), 800, 600, false));
    // 800 / 10 = 80 times: past 50 in image mode, allowed for the sheet.
    EXPECT_FALSE(zoom::ZoomWindow(1.0f, {0, 0}, cv::Rect(0, 0, 10, 10), 800, 800, true));
    EXPECT_TRUE(zoom::ZoomWindow(1.0f, {0, 0}, cv::Rect(0, 0, 10, 10), 800, 800, false));
    EXPECT_FALSE(zoom::ZoomWindow(50.0f, {0, 0}, cv::Rect(0, 0, 800, 800), 800, 800, true));
    EXPECT_TRUE(zoom::ZoomWindow(1.0f, {0, 0}, cv::Rect(0, 0, 16, 16), 800, 800, true));  // exactly 50
}

TEST(ZoomMath, ClampedRectIsOrderedAndInsideTheContent) {
    const cv::Rect area(100, 50, 400, 300);
    EXPECT_EQ(zoom::ClampedRect({600, 20}, {200, 120}, area), cv::Rect(200, 50, 300, 70));
    EXPECT_EQ(zoom::ClampedRect({0, 0}, {50, 40}, area), cv::Rect(100, 50, 0, 0));
}

TEST(ZoomMath, PatternRasterSizeIsSheetTimesScaleTimesZoom) {
    const float dpi = static_cast<float>((96.0 + 96.0) / 508);
    EXPECT_EQ(zoom::PatternRasterSize(1220.0f, 1220.0f, dpi, 1.0f), cv::Size(461, 461));
    EXPECT_EQ(zoom::PatternRasterSize(1250.0f, 2500.0f, dpi, 4.0f), cv::Size(1889, 3779));
}

// A zoom change whose shown size or origin would leave the pixel range is
// refused; up to the range it is made.
TEST(ZoomMath, ZoomChangesStopAtThePixelRange) {
    const float limit = static_cast<float>(kLargestPixelCoordinate);
    const struct {
        float w, h, z;
        bool fits;
    } sizes[] = {{461.0f, 461.0f, 1.0f, true},          {461.0f, 461.0f, 2.6e7f, false},
                 {1.0f, 1.0f, limit, true},             {1.0f, 2.0f, limit, false},
                 {limit, 1.0f, 1.0f, true},             {300.0f, 200.0f, limit / 299.0f, false}};
    for (const auto& c : sizes) EXPECT_EQ(zoom::FitsAtZoom(c.w, c.h, c.z), c.fits) << c.w << " x " << c.h << " at " << c.z;

    // A 40-pixel window in an 800 x 600 client zooms 15 times; far inside a
    // large sheet the new origin would leave the range.
    EXPECT_TRUE(zoom::ZoomWindow(1.0f, {0, 0}, cv::Rect(30, 30, 40, 40), 800, 600, false));
    EXPECT_FALSE(zoom::ZoomWindow(1.0e6f, {-(1 << 26), 0}, cv::Rect(0, 0, 40, 40), 800, 600, false));
    // A wheel notch far from the content moves the origin out of range.
    EXPECT_TRUE(zoom::WheelStep(1.0f, {0, 0}, {100, 100}, 120));
    EXPECT_FALSE(zoom::WheelStep(0.05f, {-(1 << 29), 0}, {800, 0}, 120));
    // Sizes and origins are held within the range instead of wrapping.
    EXPECT_EQ(zoom::PatternRasterSize(1220.0f, 1220.0f, 0.378f, 2.6e7f),
              cv::Size(kLargestPixelCoordinate, kLargestPixelCoordinate));
    EXPECT_EQ(zoom::Scaled(300.0f, 200.0f, 1.0e9f), cv::Size(kLargestPixelCoordinate, kLargestPixelCoordinate));
}
