/*
 * Checks mirroring, rotation, trimming, scaling and skewing by following individual pixels from
 * source to result. The sources have distinct pixels, so a wrong axis, direction or offset shows
 * up as a wrong colour. Calls a transform refuses, because of an empty source or an unusable size,
 * amount or angle, must report exactly one message and leave the destination as it was. Many calls
 * use one Mat as source and destination, including those that change its size.
 */
#include <gtest/gtest.h>

#include <functional>

#include <opencv2/core.hpp>

#include "ImageCVTestSupport.h"
#include "Tools/ImageCV/ImageCV.h"
#include "support/TestSupport.h"

namespace {

const CImageCV imageCV;

// A 3 x 4 image (3 columns, 4 rows) whose every pixel is distinct.
cv::Mat Numbered(int cols = 3, int rows = 4) {
    // Blue holds the row and green the column, so a wrong pixel in a failure tells where it came
    // from. Pixels stay distinct up to 256 rows and columns; the red index may wrap.
    cv::Mat image(rows, cols, CV_8UC3);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) image.at<cv::Vec3b>(r, c) = Bgr(r, c, (r * cols + c) % 256);
    return image;
}

cv::Vec3b At(const cv::Mat& image, int r, int c) { return image.at<cv::Vec3b>(r, c); }

TEST(ImageCVTransforms, RoundTripsGiveTheSourceBack) {
    const cv::Mat source = Numbered();
    // The trips work in place, and the quarter turns pass through a 4 x 3 image on the way. The
    // last entry's 3 and 4 are width and height and must match the default size of Numbered.
    const std::pair<const char*, std::function<void(cv::Mat&)>> trips[] = {
        {"mirror upside down", [](cv::Mat& m) { imageCV.TransformMirror(m, m, true); imageCV.TransformMirror(m, m, true); }},
        {"mirror sideways", [](cv::Mat& m) { imageCV.TransformMirror(m, m, false); imageCV.TransformMirror(m, m, false); }},
        {"90 there and back",
         [](cv::Mat& m) { imageCV.Transform90Rotate(m, m, true); imageCV.Transform90Rotate(m, m, false); }},
        {"180 twice", [](cv::Mat& m) { imageCV.Transform180Rotate(m, m); imageCV.Transform180Rotate(m, m); }},
        {"rotate by 0", [](cv::Mat& m) { imageCV.TransformRotate(m, m, 0); }},
        {"skew by 0", [](cv::Mat& m) { imageCV.TransformSkew(m, m, 0); }},
        {"scale to the same size", [](cv::Mat& m) { imageCV.TransformScale(m, m, 3, 4); }},
    };
    for (const auto& [name, trip] : trips) {
        // A plain copy would share pixels with source, and the comparison would then hold whatever
        // the trip did.
        cv::Mat image = source.clone();
        trip(image);
        EXPECT_TRUE(SameImage(image, source)) << name;
    }
}

TEST(ImageCVTransforms, MirrorFlagChoosesTheAxis) {
    const cv::Mat source = Numbered();
    cv::Mat upsideDown, sideways;
    imageCV.TransformMirror(source, upsideDown, true);
    imageCV.TransformMirror(source, sideways, false);
    // Two columns are checked so that a half turn, which would also bring row 3 to the top, cannot
    // pass for a mirror.
    EXPECT_EQ(At(upsideDown, 0, 0), At(source, 3, 0));
    EXPECT_EQ(At(upsideDown, 0, 2), At(source, 3, 2));
    EXPECT_EQ(At(sideways, 0, 0), At(source, 0, 2));
    EXPECT_EQ(At(sideways, 3, 0), At(source, 3, 2));
}

TEST(ImageCVTransforms, QuarterTurnsExchangeWidthAndHeight) {
    // The constructor takes rows before columns, so this image is 300 wide and 200 high.
    const cv::Mat wide(200, 300, CV_8UC3, cv::Scalar(1, 2, 3));
    cv::Mat turned;
    imageCV.Transform90Rotate(wide, turned, true);
    EXPECT_EQ(turned.cols, 200);
    EXPECT_EQ(turned.rows, 300);

    const cv::Mat source = Numbered();  // 3 wide, 4 high
    cv::Mat ccw, cw, half;
    imageCV.Transform90Rotate(source, ccw, true);
    imageCV.Transform90Rotate(source, cw, false);
    imageCV.Transform180Rotate(source, half);
    // cv::Size is width first. The check is an ASSERT because the pixel reads below would run
    // outside an image of the wrong size.
    ASSERT_EQ(ccw.size(), cv::Size(4, 3));
    EXPECT_EQ(At(ccw, 0, 0), At(source, 0, 2));  // top-right corner comes to the top left
    EXPECT_EQ(At(ccw, 2, 3), At(source, 3, 0));
    EXPECT_EQ(At(cw, 0, 0), At(source, 3, 0));  // bottom-left corner comes to the top left
    EXPECT_EQ(At(cw, 2, 3), At(source, 0, 2));
    EXPECT_EQ(At(half, 0, 0), At(source, 3, 2));
    // A half turn reverses both coordinates: row 3 - 1 = 2, column 2 - 2 = 0.
    EXPECT_EQ(At(half, 1, 2), At(source, 2, 0));
}

TEST(ImageCVTransforms, FreeRotationKeepsTheSizeAndFillsBlack) {
    cv::Mat image = Filled(2, 6, Grey(200));
    // The turned strip is 2 wide and 6 high, but the image stays 6 x 2: its ends are cut off, and
    // what lies left and right of it has no source and becomes black.
    imageCV.TransformRotate(image, image, 90);
    ASSERT_EQ(image.size(), cv::Size(6, 2));
    EXPECT_EQ(At(image, 0, 0), Grey(0));
    EXPECT_EQ(At(image, 1, 5), Grey(0));
    EXPECT_EQ(At(image, 0, 3)[0], 200);

    // Positive angles turn counter-clockwise about (2, 2): the pixel right of
    // the centre comes above it.
    cv::Mat square = GreyImage({{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 90}, {0, 0, 0, 0}});
    imageCV.TransformRotate(square, square, 90);
    EXPECT_EQ(At(square, 1, 2), Grey(90));
    EXPECT_EQ(At(square, 2, 3), Grey(0));
}

struct TrimCase {
    // Side 1 is the top, 2 the bottom, 3 the left and 4 the right; another number such as 9 acts
    // as the right.
    int side, pixels;
    // Given as x, y, width, height: two pixels off the left of a 3 x 4 image leave {2, 0, 1, 4}.
    cv::Rect kept;  // of a 3 x 4 source
};

TEST(ImageCVTrimming, KeepsTheRestAsAnIndependentCopy) {
    const TrimCase cases[] = {
        {1, 1, {0, 1, 3, 3}}, {2, 1, {0, 0, 3, 3}}, {3, 2, {2, 0, 1, 4}}, {4, 2, {0, 0, 1, 4}},
        {9, 1, {0, 0, 2, 4}}, {1, 0, {0, 0, 3, 4}}, {2, 3, {0, 0, 3, 1}},
    };
    for (const TrimCase& c : cases) {
        cv::Mat source = Numbered();
        // The rectangle alone is a view into source, so it is cloned to survive the overwriting
        // below.
        const cv::Mat expected = source(c.kept).clone();
        cv::Mat trimmed;
        imageCV.TransformTrimming(source, trimmed, c.side, c.pixels);
        EXPECT_TRUE(SameImage(trimmed, expected)) << c.side << " / " << c.pixels;
        // Painting the source white would show through if the result were still a view of it, also
        // when 0 pixels are trimmed.
        source.setTo(cv::Scalar(255, 255, 255));
        EXPECT_TRUE(SameImage(trimmed, expected)) << "shares pixels with the source";
    }
    // Trimming the top in place shifts the remaining nine rows up over their own source, so each
    // must be read before it is overwritten.
    cv::Mat tenRows = Numbered(3, 10);
    imageCV.TransformTrimming(tenRows, tenRows, 1, 1);
    EXPECT_TRUE(SameImage(tenRows, Numbered(3, 10)(cv::Rect(0, 1, 3, 9))));
}

TEST(ImageCVTrimming, RefusesToTrimTheWholeImageOrANegativeAmount) {
    // At least one row or column must remain. With 4 rows and 3 columns, 4 is the first refused
    // amount at the top and 3 the first at the left.
    const std::pair<int, int> refused[] = {{1, 4}, {2, 5}, {3, 3}, {4, 100}, {1, -1}, {3, -2}};
    for (const auto& [side, pixels] : refused) {
        cv::Mat image = Numbered();
        // A recorder for each case starts the count at zero.
        ScopedMessageRecorder messages;
        imageCV.TransformTrimming(image, image, side, pixels);
        EXPECT_EQ(messages.Texts().size(), 1u) << side << " / " << pixels;
        EXPECT_TRUE(SameImage(image, Numbered())) << side << " / " << pixels;
    }
    cv::Mat image = Numbered();
    ScopedMessageRecorder messages;
    imageCV.TransformTrimming(image, image, 1, 4);
    EXPECT_EQ(messages.Texts().at(0),
              "Cannot trim 4 pixels at the top: the image is 4 pixels high, so at most 3 can be trimmed.");
}

TEST(ImageCVScale, GivesExactlyTheSizeAsked) {
    const std::pair<int, int> sizes[] = {{6, 8}, {1, 1}, {7, 2}};
    for (const auto& [w, h] : sizes) {
        cv::Mat image = Numbered();
        imageCV.TransformScale(image, image, w, h);
        EXPECT_EQ(image.size(), cv::Size(w, h));
    }
    // Interpolating between equal pixels must give the same colour, at the edges too; black mixed
    // in from outside would darken them.
    cv::Mat flat = Filled(3, 3, Bgr(10, 100, 200));
    imageCV.TransformScale(flat, flat, 5, 4);
    ExpectAllPixels(flat, Bgr(10, 100, 200));
}

TEST(ImageCVScale, RefusesSizesBelowOne) {
    // Either side being below 1 is enough for a refusal, even if the other is valid.
    const std::pair<int, int> refused[] = {{0, 4}, {3, 0}, {-2, 5}};
    for (const auto& [w, h] : refused) {
        cv::Mat image = Numbered();
        ScopedMessageRecorder messages;
        imageCV.TransformScale(image, image, w, h);
        EXPECT_EQ(messages.Texts().size(), 1u);
        EXPECT_TRUE(SameImage(image, Numbered()));
    }
}

TEST(ImageCVSkew, WidensByTheTruncatedShift) {
    // pi as 3.14159265: 45 degrees over 100 rows give 99, not 100.
    const std::pair<int, int> cases[] = {{45, 99}, {30, 57}, {60, 173}, {-45, 99}, {-60, 173}, {0, 0}};
    for (const auto& [degrees, off] : cases) {
        cv::Mat image(100, 5, CV_8UC3, cv::Scalar(1, 2, 3));
        imageCV.TransformSkew(image, image, degrees);
        EXPECT_EQ(image.cols, 5 + off) << degrees;
        EXPECT_EQ(image.rows, 100) << degrees;
    }
}

TEST(ImageCVSkew, PositiveAnglesMoveTheTopRowNegativeTheBottomRow) {
    cv::Mat source(100, 5, CV_8UC3);
    // No source pixel is black, so black in the result can only be filling.
    for (int r = 0; r < 100; ++r)
        for (int c = 0; c < 5; ++c) source.at<cv::Vec3b>(r, c) = Bgr(r + 50, c * 40 + 10, 77);
    cv::Mat positive, negative;
    imageCV.TransformSkew(source, positive, 45);
    imageCV.TransformSkew(source, negative, -45);
    // At 45 degrees the shift is 99 at the top and 0 at the bottom, so the five pixels of row 0
    // land in columns 99 to 103 of 104. For -45 the rows swap roles.
    EXPECT_EQ(At(positive, 0, 99), At(source, 0, 0));
    EXPECT_EQ(At(positive, 0, 103), At(source, 0, 4));
    EXPECT_EQ(At(positive, 99, 0), At(source, 99, 0));
    EXPECT_EQ(At(positive, 0, 0), Grey(0));
    EXPECT_EQ(At(positive, 99, 60), Grey(0));
    EXPECT_EQ(At(negative, 0, 0), At(source, 0, 0));
    EXPECT_EQ(At(negative, 99, 99), At(source, 99, 0));
    EXPECT_EQ(At(negative, 99, 0), Grey(0));
    EXPECT_EQ(At(negative, 0, 60), Grey(0));
}

TEST(ImageCVSkew, RefusesAnglesWithoutAUsableWidth) {
    // 90 degrees shifts beyond any width; 135 degrees shifts back past the left edge.
    for (int degrees : {90, 135, -135}) {
        cv::Mat image = Numbered();
        ScopedMessageRecorder messages;
        imageCV.TransformSkew(image, image, degrees);
        EXPECT_EQ(messages.Texts().size(), 1u) << degrees;
        // The call had the image as its destination too, so a refusal must come before anything is
        // written.
        EXPECT_TRUE(SameImage(image, Numbered())) << degrees;
    }
}

TEST(ImageCVTransforms, EmptySourceIsRefused) {
    // The other arguments are valid for a normal image, even the trim of 0 pixels, so the empty
    // source is the only reason to refuse.
    const std::function<void(const cv::Mat&, cv::Mat&)> transforms[] = {
        [](const cv::Mat& s, cv::Mat& d) { imageCV.TransformMirror(s, d, true); },
        [](const cv::Mat& s, cv::Mat& d) { imageCV.Transform180Rotate(s, d); },
        [](const cv::Mat& s, cv::Mat& d) { imageCV.Transform90Rotate(s, d, false); },
        [](const cv::Mat& s, cv::Mat& d) { imageCV.TransformRotate(s, d, 30); },
        [](const cv::Mat& s, cv::Mat& d) { imageCV.TransformTrimming(s, d, 1, 0); },
        [](const cv::Mat& s, cv::Mat& d) { imageCV.TransformScale(s, d, 4, 4); },
        [](const cv::Mat& s, cv::Mat& d) { imageCV.TransformSkew(s, d, 10); },
    };
    for (const auto& transform : transforms) {
        // The destination starts with content, since an empty one could not show whether it had
        // been cleared or replaced.
        cv::Mat dst = Numbered();
        ScopedMessageRecorder messages;
        transform(cv::Mat(), dst);
        EXPECT_EQ(messages.Texts().size(), 1u);
        EXPECT_TRUE(SameImage(dst, Numbered()));
    }
}

}  // namespace
