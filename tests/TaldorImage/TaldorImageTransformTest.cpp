// Geometric transforms of the bitmap catalogue.

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "TaldorImageTestSupport.h"
#include "support/TestSupport.h"

namespace {

// Every pixel distinct: blue the row, green the column.
cv::Mat Numbered(int cols, int rows) {
    cv::Mat image(rows, cols, CV_8UC3);
    // Red is the running index and wraps at 256, so row and column keep the pixels apart, up to
    // 256 of each. In a 5 x 3 image the last pixel is Bgr(2, 4, 14), from 2 * 5 + 4 = 14.
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) image.at<cv::Vec3b>(r, c) = Bgr(r, c, (r * cols + c) % 256);
    return image;
}

// Runs one operation on a new object, so no state passes between calls. With the padding, 10
// columns take a stride of 35 bytes, not 30: an operation that steps by width instead of stride
// picks up the pattern or shifted pixels, and the comparison shows it.
cv::Mat Apply(const cv::Mat& image, const std::function<void(CTaldorImage&, const Bitmap24*)>& operation) {
    const Bitmap24 source = PaddedBitmap(image);
    CTaldorImage taldor;
    operation(taldor, &source);
    return ResultOf(taldor);
}

bool IsWhite(const cv::Vec3b& p) { return p == Grey(255); }
// From 0 for white to 765 for black; computed in int, so nothing wraps at 256.
int Darkness(const cv::Vec3b& p) { return 3 * 255 - p[0] - p[1] - p[2]; }

// Index of the darkest pixel along a row or column of the result.
int DarkestInRow(const cv::Mat& image, int row) {
    // Moves on for a strictly darker pixel, so a tie goes to the leftmost and a row of one colour
    // gives 0.
    int best = 0;
    for (int c = 1; c < image.cols; ++c)
        if (Darkness(image.at<cv::Vec3b>(row, c)) > Darkness(image.at<cv::Vec3b>(row, best))) best = c;
    return best;
}

int DarkestInColumn(const cv::Mat& image, int col) {
    int best = 0;
    for (int r = 1; r < image.rows; ++r)
        if (Darkness(image.at<cv::Vec3b>(r, col)) > Darkness(image.at<cv::Vec3b>(best, col))) best = r;
    return best;
}

TEST(TaldorImageRotate, ThirtyDegreesGivesTheBoundingBoxOnWhite) {
    // 100 x 50 turned by 30 degrees: 111 x 93, the upper-left corner drawn at
    // (0, 49), the upper-right at (85, 0), the lower-left at (25, 92), so the
    // lower-right lands at (110, 43). Points lie on pixel edges: the lowest
    // corner touches row 91 from below, the rightmost column 109.
    const cv::Mat turned = Apply(Filled(50, 100, Grey(0)), [](CTaldorImage& t, const Bitmap24* s) { t.TransformRotate(s, 30); });
    // 100 cos 30 + 50 sin 30 = 111.6 and 100 sin 30 + 50 cos 30 = 93.3, both cut to whole pixels.
    // A wrong size ends the test here, because the reads below use fixed positions up to column
    // 110 and row 92.
    ASSERT_EQ(turned.cols, 111);
    ASSERT_EQ(turned.rows, 93);
    // Each corner is sought as the darkest pixel along the edge it touches, since it may cover its
    // pixel only in part and need not be black there. One pixel of play allows for a point between
    // two pixels.
    EXPECT_NEAR(DarkestInColumn(turned, 0), 49, 1);
    EXPECT_NEAR(DarkestInRow(turned, 0), 85, 1);
    EXPECT_NEAR(DarkestInRow(turned, 91), 25, 1);
    EXPECT_NEAR(DarkestInColumn(turned, 109), 43, 1);
    // The corners of the box lie outside the picture, the centre inside.
    for (const cv::Point corner : {cv::Point(0, 0), cv::Point(110, 0), cv::Point(0, 92), cv::Point(110, 92)})
        EXPECT_TRUE(IsWhite(turned.at<cv::Vec3b>(corner))) << corner;
    // Row 46, column 55: the middle of the box. Here at() takes the row first, while the cv::Point
    // corners above are column, row.
    EXPECT_EQ(turned.at<cv::Vec3b>(46, 55), Grey(0));
}

TEST(TaldorImageRotate, WholeQuarterTurnsAreExact) {
    const cv::Mat source = Numbered(5, 3);
    const auto rotated = [&](float angle) {
        return Apply(source, [angle](CTaldorImage& t, const Bitmap24* s) { t.TransformRotate(s, angle); });
    };
    const cv::Mat counterClockwise =
        Apply(source, [](CTaldorImage& t, const Bitmap24* s) { t.Transform90Rotate(s, true); });
    const cv::Mat clockwise = Apply(source, [](CTaldorImage& t, const Bitmap24* s) { t.Transform90Rotate(s, false); });
    const cv::Mat half = Apply(source, [](CTaldorImage& t, const Bitmap24* s) { t.Transform180Rotate(s); });
    // Counter-clockwise: the top row becomes the left column, read upwards.
    ASSERT_EQ(counterClockwise.size(), cv::Size(3, 5));
    // Ties the fixed turns to the source first; otherwise the general rotation could agree with
    // them while both went the wrong way. Counter-clockwise takes (r, c) to (4 - c, r), so (0, 0)
    // lands at (4, 0).
    EXPECT_EQ(counterClockwise.at<cv::Vec3b>(4, 0), source.at<cv::Vec3b>(0, 0));
    EXPECT_EQ(counterClockwise.at<cv::Vec3b>(0, 0), source.at<cv::Vec3b>(0, 4));
    // Clockwise takes (r, c) to (c, 2 - r), the half turn to (2 - r, 4 - c).
    EXPECT_EQ(clockwise.at<cv::Vec3b>(0, 0), source.at<cv::Vec3b>(2, 0));
    EXPECT_EQ(half.at<cv::Vec3b>(0, 0), source.at<cv::Vec3b>(2, 4));
    // Angles count modulo a full turn: 450 - 360 = 90 and -270 + 360 = 90. The match is exact, so
    // a quarter turn may neither blend neighbouring pixels nor add a white border.
    for (float angle : {90.0f, 450.0f, -270.0f}) EXPECT_TRUE(SameImage(rotated(angle), counterClockwise)) << angle;
    EXPECT_TRUE(SameImage(rotated(180), half));
    EXPECT_TRUE(SameImage(rotated(270), clockwise));
    EXPECT_TRUE(SameImage(rotated(-90), clockwise));
    for (float angle : {360.0f, 720.0f}) EXPECT_TRUE(SameImage(rotated(angle), source)) << angle;
}

TEST(TaldorImageRotate, CornerDirectionsOfExactlyNinetyDegreesKeepTheirExtent) {
    // -315 is brought to 45 without the nudge that 45 itself gets; on a
    // square the upper-right corner then points straight up (90 degrees).
    // Top half black, bottom half grey: turned counter-clockwise, the top
    // half lies above the diagonal from the lower-left to the upper-right.
    cv::Mat square = Filled(100, 100, Grey(128));
    square(cv::Rect(0, 0, 100, 50)).setTo(cv::Scalar::all(0));
    for (float angle : {-315.0f, 45.0f}) {  // 45 turns by 45.01 degrees
        const cv::Mat turned = Apply(square, [angle](CTaldorImage& t, const Bitmap24* s) { t.TransformRotate(s, angle); });
        // 100 cos 45 + 100 sin 45 = 141.4, cut to 141, with or without the extra 0.01 degree. If
        // the upper-right corner's extent were lost at 90 degrees, the height would come out too
        // small.
        ASSERT_EQ(turned.size(), cv::Size(141, 141)) << angle;
        EXPECT_TRUE(IsWhite(turned.at<cv::Vec3b>(0, 0))) << angle;
        EXPECT_TRUE(IsWhite(turned.at<cv::Vec3b>(140, 140))) << angle;
        // Black and grey meet on the diagonal where row + column = 140. (50, 50) sums to 100 and
        // lies above it, in the former top half; (90, 90) sums to 180 and lies below.
        EXPECT_EQ(turned.at<cv::Vec3b>(50, 50), Grey(0)) << angle;
        EXPECT_EQ(turned.at<cv::Vec3b>(90, 90), Grey(128)) << angle;
    }
}

TEST(TaldorImageTransforms, MirrorFlagTrueExchangesLeftAndRight) {
    const cv::Mat source = Numbered(4, 3);
    const cv::Mat leftRight = Apply(source, [](CTaldorImage& t, const Bitmap24* s) { t.TransformMirror(s, true); });
    const cv::Mat upsideDown = Apply(source, [](CTaldorImage& t, const Bitmap24* s) { t.TransformMirror(s, false); });
    // Column c comes from column 3 - c; the row stays.
    EXPECT_EQ(leftRight.at<cv::Vec3b>(0, 0), source.at<cv::Vec3b>(0, 3));
    EXPECT_EQ(leftRight.at<cv::Vec3b>(2, 1), source.at<cv::Vec3b>(2, 2));
    // Row r comes from row 2 - r, so the middle one of the three rows maps onto itself.
    EXPECT_EQ(upsideDown.at<cv::Vec3b>(0, 0), source.at<cv::Vec3b>(2, 0));
    EXPECT_EQ(upsideDown.at<cv::Vec3b>(1, 3), source.at<cv::Vec3b>(1, 3));
}

TEST(TaldorImageTransforms, RefusedSizesShowTheirMessageAndLeaveTheSource) {
    const cv::Mat source = Numbered(10, 8);
    // 10 columns x 0.199 = 1.99, cut to 1. Right and bottom edges are exclusive, so a crop from 3
    // to 4 is one column wide. 2 x 268435456 = 536870912 pixels still fits an int, but INT_MAX -
    // INT_MIN = 4294967295 does not, so a crop's width and height have to be worked out in a wider
    // type before they are judged.
    const struct {
        const char* name;
        std::function<void(CTaldorImage&, const Bitmap24*)> operation;
        const char* message;
    } cases[] = {
        {"factor below 2 pixels", [](CTaldorImage& t, const Bitmap24* s) { t.TransformScaleByFactor(s, 0.199f, 1); },
         "The New Image size is smaller than 2x2 pixels"},
        {"height below 2", [](CTaldorImage& t, const Bitmap24* s) { t.TransformScale(s, 5, 1); },
         "The New Image size is smaller than 2x2 pixels"},
        {"side 0", [](CTaldorImage& t, const Bitmap24* s) { t.TransformTrimming(s, 0, 1); }, "Unspecified trimming side"},
        {"side 5", [](CTaldorImage& t, const Bitmap24* s) { t.TransformTrimming(s, 5, 1); }, "Unspecified trimming side"},
        {"trim the whole height", [](CTaldorImage& t, const Bitmap24* s) { t.TransformTrimming(s, 1, 8); },
         "The number of pixels to trim must be at least 0 and less than the side's length."},
        {"trim a negative amount", [](CTaldorImage& t, const Bitmap24* s) { t.TransformTrimming(s, 3, -1); },
         "The number of pixels to trim must be at least 0 and less than the side's length."},
        {"crop one column", [](CTaldorImage& t, const Bitmap24* s) { t.TransformCropping(s, 3, 0, 4, 5); },
         "Cropped Image is smaller than 2X2 pixels"},
        {"crop one row", [](CTaldorImage& t, const Bitmap24* s) { t.TransformCropping(s, 0, 6, 10, 7); },
         "Cropped Image is smaller than 2X2 pixels"},
        {"crop of no width", [](CTaldorImage& t, const Bitmap24* s) { t.TransformCropping(s, 3, 0, 3, 5); },
         "Cropped Image is smaller than 2X2 pixels"},
        {"crop turned over", [](CTaldorImage& t, const Bitmap24* s) { t.TransformCropping(s, 0, 7, 10, 2); },
         "Cropped Image is smaller than 2X2 pixels"},
        {"crop from the smallest to the largest int, turned over",
         [](CTaldorImage& t, const Bitmap24* s) { t.TransformCropping(s, INT_MAX, 0, INT_MIN, 5); },
         "Cropped Image is smaller than 2X2 pixels"},
        // Rectangles of more pixels than a bitmap can hold, whatever lies on
        // the source.
        {"crop far left", [](CTaldorImage& t, const Bitmap24* s) { t.TransformCropping(s, -600000000, 0, 1, 3); },
         "Error: Insufficient memory!"},
        {"crop over one column's edge", [](CTaldorImage& t, const Bitmap24* s) { t.TransformCropping(s, 9, -7, 2000000000, 3); },
         "Error: Insufficient memory!"},
        {"crop one pixel over the cap", [](CTaldorImage& t, const Bitmap24* s) { t.TransformCropping(s, 0, 0, 2, 268435456); },
         "Error: Insufficient memory!"},
        {"crop over every int", [](CTaldorImage& t, const Bitmap24* s) { t.TransformCropping(s, INT_MIN, INT_MIN, INT_MAX, INT_MAX); },
         "Error: Insufficient memory!"},
        {"skew of 90 degrees", [](CTaldorImage& t, const Bitmap24* s) { t.TransformSkew(s, -90); },
         "The skew angle must lie between -90 and 90 degrees."},
    };
    for (const auto& c : cases) {
        ScopedMessageRecorder messages;
        // Apply returns what the object holds afterwards, so a refusal has to leave the source's
        // pixels there rather than no bitmap.
        EXPECT_TRUE(SameImage(Apply(source, c.operation), source)) << c.name;
        EXPECT_EQ(messages.Texts(), std::vector<std::string>{c.message}) << c.name;
    }
}

TEST(TaldorImageTransforms, SizesOfScalingTrimmingCroppingAndSkew) {
    const cv::Mat source = Numbered(10, 8);
    // Sizes are width, height. Scaled sides are cut, not rounded: 10 x 1.55 = 15.5 gives 15 and 8
    // x 0.6 = 4.8 gives 4. Side 2 takes 3 of 8 rows, side 3 takes 4 of 10 columns.
    const struct {
        const char* name;
        std::function<void(CTaldorImage&, const Bitmap24*)> operation;
        cv::Size size;
    } cases[] = {
        {"factor to exactly 2 pixels", [](CTaldorImage& t, const Bitmap24* s) { t.TransformScaleByFactor(s, 0.2f, 0.25f); }, {2, 2}},
        {"factors truncate", [](CTaldorImage& t, const Bitmap24* s) { t.TransformScaleByFactor(s, 1.55f, 0.6f); }, {15, 4}},
        {"scale", [](CTaldorImage& t, const Bitmap24* s) { t.TransformScale(s, 31, 2); }, {31, 2}},
        {"trim bottom", [](CTaldorImage& t, const Bitmap24* s) { t.TransformTrimming(s, 2, 3); }, {10, 5}},
        {"trim left", [](CTaldorImage& t, const Bitmap24* s) { t.TransformTrimming(s, 3, 4); }, {6, 8}},
        {"crop", [](CTaldorImage& t, const Bitmap24* s) { t.TransformCropping(s, 1, 2, 7, 4); }, {6, 2}},
        {"skew 0", [](CTaldorImage& t, const Bitmap24* s) { t.TransformSkew(s, 0); }, {10, 8}},
    };
    for (const auto& c : cases) EXPECT_EQ(Apply(source, c.operation).size(), c.size) << c.name;
}

TEST(TaldorImageTransforms, TrimmingCopiesPixels) {
    const cv::Mat source = Numbered(10, 8);
    // Side 1 is the top: result row r is source row r + 3.
    const cv::Mat top = Apply(source, [](CTaldorImage& t, const Bitmap24* s) { t.TransformTrimming(s, 1, 3); });
    EXPECT_TRUE(SameImage(top, source(cv::Rect(0, 3, 10, 5))));
    const cv::Mat right = Apply(source, [](CTaldorImage& t, const Bitmap24* s) { t.TransformTrimming(s, 4, 3); });
    EXPECT_TRUE(SameImage(right, source(cv::Rect(0, 0, 7, 8))));
}

// The result has the rectangle's size; what lies on the 10 x 8 source is
// copied pixel for pixel, the rest is white.
TEST(TaldorImageTransforms, CroppingGivesTheRectanglesSizeWithWhiteOutsideTheSource) {
    const cv::Mat source = Numbered(10, 8);
    // For example, the crop past the left and bottom covers columns -2 to 2 and rows 5 to 9. The
    // source shares columns 0 to 2 and rows 5 to 7 with it, 3 x 3 pixels, which start at column 2,
    // row 0 of the result. Empty braces mean that nothing is shared.
    const struct {
        const char* name;
        cv::Rect rect;    // left, top, width, height
        cv::Rect onSource;  // the part of the source the result holds
        cv::Point at;     // where that part lies in the result
    } crops[] = {
        {"inside", {2, 1, 6, 4}, {2, 1, 6, 4}, {0, 0}},
        {"the whole source", {0, 0, 10, 8}, {0, 0, 10, 8}, {0, 0}},
        {"past the left and bottom", {-2, 5, 5, 5}, {0, 5, 3, 3}, {2, 0}},
        {"past the top", {4, -3, 3, 5}, {4, 0, 3, 2}, {0, 3}},
        {"past the right", {8, 2, 4, 3}, {8, 2, 2, 3}, {0, 0}},
        {"round the source", {-5, -5, 20, 20}, {0, 0, 10, 8}, {5, 5}},
        {"one pixel on the source", {9, 7, 3, 2}, {9, 7, 1, 1}, {0, 0}},
        {"outside, left", {-4, 0, 3, 3}, {}, {}},
        {"outside, touching the right", {10, 0, 2, 8}, {}, {}},
        {"outside, far below", {0, 1000000, 5, 4}, {}, {}},
        {"outside, far up and left", {-2000000000, -2000000000, 7, 2}, {}, {}},
    };
    for (const auto& c : crops) {
        ScopedMessageRecorder messages;
        const cv::Mat cropped = Apply(source, [&](CTaldorImage& t, const Bitmap24* s) {
            t.TransformCropping(s, c.rect.x, c.rect.y, c.rect.x + c.rect.width, c.rect.y + c.rect.height);
        });
        cv::Mat expected = Filled(c.rect.height, c.rect.width, Grey(255));
        // The sub-rectangle is a view of the same size and type, so copyTo writes through into
        // expected. With nothing shared, expected stays white.
        if (!c.onSource.empty()) source(c.onSource).copyTo(expected(cv::Rect(c.at, c.onSource.size())));
        EXPECT_TRUE(SameImage(cropped, expected)) << c.name;
        // A rectangle wholly outside the source is no error: it gives white without a message.
        EXPECT_TRUE(messages.Texts().empty()) << c.name;
    }
}

TEST(TaldorImageTransforms, SkewWidensOnWhite) {
    // tan(45) x 50 with pi as 3.14159265 lies just below 50: 49 more columns.
    const cv::Mat dark = Filled(50, 100, Grey(0));
    const cv::Mat right = Apply(dark, [](CTaldorImage& t, const Bitmap24* s) { t.TransformSkew(s, 45); });
    ASSERT_EQ(right.size(), cv::Size(149, 50));
    // Positive: the top edge moves right, so the top-left and bottom-right
    // corners are uncovered; negative: the bottom edge moves right.
    EXPECT_TRUE(IsWhite(right.at<cv::Vec3b>(0, 0)));
    EXPECT_TRUE(IsWhite(right.at<cv::Vec3b>(49, 148)));
    // Row 0 has moved right by about 49 columns and is dark from there to the right edge; row 49
    // is dark from column 0 to about 99. Both points lie well inside, away from blended edges.
    EXPECT_EQ(right.at<cv::Vec3b>(0, 120), Grey(0));
    EXPECT_EQ(right.at<cv::Vec3b>(49, 20), Grey(0));
    const cv::Mat left = Apply(dark, [](CTaldorImage& t, const Bitmap24* s) { t.TransformSkew(s, -45); });
    ASSERT_EQ(left.size(), cv::Size(149, 50));
    // Now the bottom edge has moved, which uncovers the bottom-left and top-right corners instead.
    EXPECT_TRUE(IsWhite(left.at<cv::Vec3b>(49, 0)));
    EXPECT_TRUE(IsWhite(left.at<cv::Vec3b>(0, 148)));
    EXPECT_EQ(left.at<cv::Vec3b>(0, 20), Grey(0));
}

TEST(TaldorImageResample, SameSizeLeavesTheCallersBitmap) {
    auto bitmap = std::make_unique<Bitmap24>(PaddedBitmap(Numbered(6, 4)));
    const Bitmap24* before = bitmap.get();
    CTaldorImage taldor;
    // The owning pointer is passed by reference, so the call can put another bitmap in its place.
    // For an equal size it must keep the very same one, hence the comparison of addresses.
    taldor.TransformResample(bitmap, 6, 4);
    EXPECT_EQ(bitmap.get(), before);
    EXPECT_TRUE(SameImage(bitmap->ToMat(), Numbered(6, 4)));
}

TEST(TaldorImageResample, NearestNeighbourWeighsMost) {
    // Doubling a row 0, 200: sample points 0, 0.5, 1, 1.5 of the original.
    auto bitmap = std::make_unique<Bitmap24>(PaddedBitmap(GreyImage({{0, 200}})));
    CTaldorImage taldor;
    taldor.TransformResample(bitmap, 4, 2);
    ASSERT_EQ(bitmap->Width(), 4);
    ASSERT_EQ(bitmap->Height(), 2);
    const cv::Mat resized = bitmap->ToMat();
    // The source has one row, so the sample at row 0.5 meets that row again below it and both
    // result rows are equal. Column 1 samples halfway between 0 and 200: 100.
    for (int r = 0; r < 2; ++r) {
        EXPECT_EQ(resized.at<cv::Vec3b>(r, 0), Grey(0));
        EXPECT_EQ(resized.at<cv::Vec3b>(r, 1), Grey(100));
        EXPECT_EQ(resized.at<cv::Vec3b>(r, 2), Grey(200));
        EXPECT_EQ(resized.at<cv::Vec3b>(r, 3), Grey(200));  // the right neighbour is the last column again
    }
    // The object keeps the copy of the original.
    EXPECT_TRUE(SameImage(ResultOf(taldor), GreyImage({{0, 200}})));
}

TEST(TaldorImageResample, SizeBelowOneIsRefused) {
    auto bitmap = std::make_unique<Bitmap24>(PaddedBitmap(Numbered(6, 4)));
    ScopedMessageRecorder messages;
    CTaldorImage taldor;
    // One side below 1 is enough for a refusal; TransformScale, by contrast, already refuses a
    // side of 1.
    taldor.TransformResample(bitmap, 0, 3);
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{"The new image size must be at least 1 x 1 pixels."});
    EXPECT_TRUE(SameImage(bitmap->ToMat(), Numbered(6, 4)));
}

}  // namespace
