/*
 * Runs the edge, sharpen, blur and emboss filters of one shared CImageCV on images of a few pixels
 * and compares the results with values worked out by hand. One parameterised test covers masking
 * for a sample of each filter; the rest pass an empty mask, which means the whole image. Many
 * calls hand the same Mat over as source and destination, so working in place is tested along the
 * way. Refusals are checked by counting recorded messages and comparing the untouched image. No
 * test depends on another, so their order is free.
 */
#include <gtest/gtest.h>

#include <opencv2/core.hpp>

#include "ImageCVTestSupport.h"
#include "Tools/ImageCV/ImageCV.h"
#include "support/TestSupport.h"

namespace {

// The object is const and shared by the tests here, so only const methods can be called; results
// live in each test's own Mats.
const CImageCV imageCV;
using M = const cv::Mat;

class FilterMask : public ::testing::TestWithParam<NamedOperation> {};

// The masked run works in place, yet its selected pixels must equal those of the unmasked run. A
// filter that skipped unselected neighbours, or read neighbours it had already overwritten, would
// give other values here.
TEST_P(FilterMask, ChangesOnlySelectedPixelsAndReadsTheWholeNeighbourhood) {
    ExpectOnlyMaskedPixelsChange(MixedImage(), GetParam().operation);
}

INSTANTIATE_TEST_SUITE_P(
    ImageCV, FilterMask,
    ::testing::Values(
        NamedOperation{"Homogen", [](M& s, cv::Mat& d, M& m) { imageCV.ColorEdgeDetectionHomogen(s, d, m); }},
        NamedOperation{"EdgeBoth", [](M& s, cv::Mat& d, M& m) { imageCV.ColorCEdgeDetection3X3(s, d, 3, m); }},
        NamedOperation{"EdgeOne", [](M& s, cv::Mat& d, M& m) { imageCV.ColorCEdgeDetectionHV3X3(s, d, 5, true, m); }},
        NamedOperation{"Sharpen", [](M& s, cv::Mat& d, M& m) { imageCV.ColorCSharpen3X3(s, d, 10, m); }},
        NamedOperation{"SharpenNegative", [](M& s, cv::Mat& d, M& m) { imageCV.ColorCSharpen3X3(s, d, -1, m); }},
        NamedOperation{"Blur", [](M& s, cv::Mat& d, M& m) { imageCV.ColorCBlur3X3Gaussian(s, d, 2, m); }},
        NamedOperation{"Emboss", [](M& s, cv::Mat& d, M& m) { imageCV.ColorEmboss(s, d, 128, 30, 150, m); }}),
    [](const auto& info) { return std::string(info.param.name); });

// Every edge detector, in both directions, one after the other, and alone.
std::vector<NamedOperation> EdgeDetectors() {
    // Yields 19 entries: Homogen once, then for each of six detector numbers one run in both
    // directions and two in a single direction. The names repeat, so they serve for traces but not
    // as test names, which must be unique.
    std::vector<NamedOperation> all;
    all.push_back({"Homogen", [](M& s, cv::Mat& d, M& m) { imageCV.ColorEdgeDetectionHomogen(s, d, m); }});
    for (int detector : {1, 2, 3, 4, 5, 0}) {
        all.push_back({"Both", [detector](M& s, cv::Mat& d, M& m) { imageCV.ColorCEdgeDetection3X3(s, d, detector, m); }});
        for (bool horizontal : {true, false})
            all.push_back({"One", [detector, horizontal](M& s, cv::Mat& d, M& m) {
                               // Both loop variables are captured by value because the stored
                               // function runs long after the loop has ended.
                               imageCV.ColorCEdgeDetectionHV3X3(s, d, detector, horizontal, m);
                           }});
    }
    return all;
}

TEST(ImageCVEdges, FlatImageGivesBlackThroughEveryDetector) {
    for (const NamedOperation& op : EdgeDetectors()) {
        // A new image is needed for each detector, since the call overwrites its own source and
        // would hand a black image to the next one.
        cv::Mat image = Filled(4, 4, Bgr(90, 140, 200));
        op.operation(image, image, cv::Mat());
        SCOPED_TRACE(op.name);
        // The border pixels are checked too: neighbours beyond the edge must be taken from the
        // image itself. If they counted as 0, the flat 90, 140, 200 would show a step along the
        // edge.
        ExpectAllPixels(image, Grey(0));
    }
}

// Horizontal kernel of a detector on a 4 x 4 image, one row of the result.
std::vector<int> HorizontalResponse(int detector, const cv::Mat& image) {
    cv::Mat result;
    imageCV.ColorCEdgeDetectionHV3X3(image, result, detector, true, cv::Mat());
    std::vector<int> row;
    // Row 1 has real rows above and below it, so no border rule affects the vertical neighbours.
    // Channel 0 is enough because the inputs are grey.
    for (int c = 0; c < result.cols; ++c) row.push_back(result.at<cv::Vec3b>(1, c)[0]);
    return row;
}

TEST(ImageCVEdges, SobelAndPrewittHorizontalKernelsSeeOppositeSteps) {
    const cv::Mat darkToBright = GreyImage({{0, 0, 200, 200}, {0, 0, 200, 200}, {0, 0, 200, 200}, {0, 0, 200, 200}});
    const cv::Mat brightToDark = GreyImage({{200, 200, 0, 0}, {200, 200, 0, 0}, {200, 200, 0, 0}, {200, 200, 0, 0}});
    // The step lies between columns 1 and 2, so both of them see it: three rows of 200 already sum
    // to 600, clipped to 255. With the opposite sign the sum is negative and clips to 0, which is
    // why each detector sees just one kind of step.
    const std::vector<int> line{0, 255, 255, 0}, none{0, 0, 0, 0};
    EXPECT_EQ(HorizontalResponse(2, darkToBright), line);
    EXPECT_EQ(HorizontalResponse(1, darkToBright), none);
    EXPECT_EQ(HorizontalResponse(1, brightToDark), line);
    EXPECT_EQ(HorizontalResponse(2, brightToDark), none);
}

TEST(ImageCVEdges, FreiChenWeighsTheMiddleRowByTheRootOfTwo) {
    // A step of 10: Prewitt sums 3 x 10, Frei-Chen 10 + 10 * 1.414 + 10; any
    // detector number other than 1 to 4 is Frei-Chen.
    const cv::Mat step = GreyImage({{0, 0, 10, 10}, {0, 0, 10, 10}, {0, 0, 10, 10}, {0, 0, 10, 10}});
    // The step is kept small so that nothing clips. With a step of 200 both kernels would reach
    // 255 and their weights could not be told apart.
    EXPECT_EQ(HorizontalResponse(2, step), (std::vector<int>{0, 30, 30, 0}));
    for (int detector : {5, 0, 6, -1}) EXPECT_EQ(HorizontalResponse(detector, step), (std::vector<int>{0, 34, 34, 0}));
}

TEST(ImageCVEdges, BothDirectionsApplyTheVerticalKernelToTheClippedHorizontalResult) {
    const cv::Mat image = MixedImage();
    for (int detector : {1, 2, 3, 4, 5}) {
        // Separate results keep the source intact, as the combined call and the two single passes
        // must start from the same image. The intermediate image is 8 bit, so negative responses
        // are already 0 when the vertical pass reads them.
        cv::Mat both, horizontal, thenVertical;
        imageCV.ColorCEdgeDetection3X3(image, both, detector, cv::Mat());
        imageCV.ColorCEdgeDetectionHV3X3(image, horizontal, detector, true, cv::Mat());
        imageCV.ColorCEdgeDetectionHV3X3(horizontal, thenVertical, detector, false, cv::Mat());
        EXPECT_TRUE(SameImage(both, thenVertical)) << detector;
    }
    // Roberts keeps the centre: a lone bright pixel survives both passes.
    cv::Mat spot = GreyImage({{10, 10, 10}, {10, 50, 10}, {10, 10, 10}});
    // The first pass gives 50 - 10 = 40 at the centre and 0 elsewhere, the second 40 - 0 = 40.
    imageCV.ColorCEdgeDetection3X3(spot, spot, 4, cv::Mat());
    EXPECT_EQ(spot.at<cv::Vec3b>(1, 1), Grey(40));
    EXPECT_EQ(spot.at<cv::Vec3b>(2, 2), Grey(0));
}

// Holds as long as the kernel weights sum to 1. For strength 0 that is 1.3 - 8 * 0.0375 = 1, for
// strength 2 it is 2.1 - 8 * 0.1375 = 1; the box mean used for negative strengths sums to 1 as
// well.
TEST(ImageCVSharpen, FlatGreyStaysAsItIs) {
    for (int strength : {0, 1, 25, 50, -1, -2}) {
        cv::Mat image = Filled(4, 4, Grey(97));
        imageCV.ColorCSharpen3X3(image, image, strength, cv::Mat());
        SCOPED_TRACE(strength);
        ExpectAllPixels(image, Grey(97));
    }
}

TEST(ImageCVSharpen, KernelCentreAndSurround) {
    // Strength 0: centre 1.3, others -0.0375; strength 2: centre 2.1, others -0.1375.
    const cv::Mat image = GreyImage({{0, 0, 0}, {0, 100, 0}, {0, 0, 0}});
    const std::pair<int, int> cases[] = {{0, 130}, {2, 210}};
    for (const auto& [strength, centre] : cases) {
        cv::Mat result;
        imageCV.ColorCSharpen3X3(image, result, strength, cv::Mat());
        EXPECT_EQ(result.at<cv::Vec3b>(1, 1), Grey(centre)) << strength;
        // The corner sees the bright centre through a negative weight, so its sum is below 0 and
        // clips to black.
        EXPECT_EQ(result.at<cv::Vec3b>(0, 0), Grey(0)) << strength;
    }
}

TEST(ImageCVSharpen, NegativeStrengthBlursWithABox) {
    // Strength -1 is a 3 x 3 box mean: the centre of a single 90 becomes 10.
    const cv::Mat image = GreyImage({{0, 0, 0}, {0, 90, 0}, {0, 0, 0}});
    cv::Mat result;
    imageCV.ColorCSharpen3X3(image, result, -1, cv::Mat());
    EXPECT_EQ(result.at<cv::Vec3b>(1, 1), Grey(10));
}

TEST(ImageCVSharpen, BoxWiderThanTheReflectedImageIsRefused) {
    const cv::Mat image = MixedImage();
    // Copying a cv::Mat shares its pixels, so without the clone a change to dst would also change
    // image and the comparison below could not fail.
    cv::Mat dst = image.clone();
    // The recorder must exist before the call whose message it is to catch.
    ScopedMessageRecorder messages;
    imageCV.ColorCSharpen3X3(dst, dst, -1000000000, cv::Mat());
    EXPECT_EQ(messages.Texts().size(), 1u);
    EXPECT_TRUE(SameImage(dst, image));
}

TEST(ImageCVBlur, NoPassesLeaveTheImage) {
    // A negative number of passes counts as none instead of being an error.
    for (int passes : {0, -3}) {
        cv::Mat image = MixedImage();
        imageCV.ColorCBlur3X3Gaussian(image, image, passes, cv::Mat());
        EXPECT_TRUE(SameImage(image, MixedImage())) << passes;
    }
}

TEST(ImageCVBlur, PassesRepeatTheSmoothing) {
    const cv::Mat image = MixedImage();
    cv::Mat once, onceMore, twice;
    imageCV.ColorCBlur3X3Gaussian(image, once, 1, cv::Mat());
    imageCV.ColorCBlur3X3Gaussian(once, onceMore, 1, cv::Mat());
    imageCV.ColorCBlur3X3Gaussian(image, twice, 2, cv::Mat());
    // The two inequalities keep the test meaningful: a blur that did nothing, or ignored the
    // number of passes, would otherwise satisfy the equality below.
    EXPECT_FALSE(SameImage(once, image));
    EXPECT_FALSE(SameImage(twice, once));
    EXPECT_TRUE(SameImage(twice, onceMore));
}

// Quick emboss (128, 30, 150): light (-96, 55, 64).
TEST(ImageCVEmboss, FlatImageAndFrameTakeTheBackgroundShade) {
    // On a flat image the slope is zero and the shade is the light's z part, 128 * sin 30 = 64,
    // whatever the colour of the pixel.
    cv::Mat flat = Filled(4, 4, Bgr(10, 200, 90));
    imageCV.ColorEmboss(flat, flat, 128, 30, 150, cv::Mat());
    ExpectAllPixels(flat, Grey(64));

    cv::Mat image = MixedImage();
    imageCV.ColorEmboss(image, image, 128, 30, 150, cv::Mat());
    // The frame is one pixel wide at the top and left but two at the bottom and right. In a 4 x 4
    // image that leaves only (1, 1) as an inner pixel, and it is skipped here.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            if (r == 0 || r >= 2 || c == 0 || c >= 2) {
                EXPECT_EQ(image.at<cv::Vec3b>(r, c), Grey(64)) << r << ", " << c;
            }
}

TEST(ImageCVEmboss, InnerPixelsFollowTheSlopeAgainstTheLight) {
    // Bump rising 30 per column: Nx = -180, Ny = 0, shade (17280 + 32640) / 540.8 = 92.
    // Bump rising 30 per row: Nx = 0, Ny = 180, shade (9900 + 32640) / 540.8 = 78.
    const cv::Mat columns = GreyImage(
        {{0, 30, 60, 90, 120}, {0, 30, 60, 90, 120}, {0, 30, 60, 90, 120}, {0, 30, 60, 90, 120}, {0, 30, 60, 90, 120}});
    const cv::Mat rows = GreyImage({{0, 0, 0, 0, 0}, {30, 30, 30, 30, 30}, {60, 60, 60, 60, 60}, {90, 90, 90, 90, 90},
                                    {120, 120, 120, 120, 120}});
    // The slope of 180 is the difference of 60 across two columns or rows, summed over three
    // pixels. The row case comes to 78.66 and expects 78, so the shade is truncated, not rounded.
    const std::pair<const cv::Mat*, int> cases[] = {{&columns, 92}, {&rows, 78}};
    for (const auto& [image, shade] : cases) {
        cv::Mat result;
        imageCV.ColorEmboss(*image, result, 128, 30, 150, cv::Mat());
        // In a 5 x 5 image the inner pixels are rows and columns 1 and 2; the rest is frame.
        for (int r = 1; r <= 2; ++r)
            for (int c = 1; c <= 2; ++c) EXPECT_EQ(result.at<cv::Vec3b>(r, c), Grey(shade)) << r << ", " << c;
        EXPECT_EQ(result.at<cv::Vec3b>(0, 1), Grey(64));
    }
}

TEST(ImageCVEmboss, LightFacingAwayGivesBlack) {
    // Azimuth 0 and elevation 0 give the light (100, 0, 0); a bump rising with
    // the column has Nx = -600 there, so the product with the light is negative.
    const cv::Mat image = GreyImage(
        {{0, 100, 200, 200, 200}, {0, 100, 200, 200, 200}, {0, 100, 200, 200, 200}, {0, 100, 200, 200, 200},
         {0, 100, 200, 200, 200}});
    cv::Mat result;
    // With elevation 0 the light has no z part, so the slope alone decides: -600 * 100 is below 0
    // and the shade is held at 0.
    imageCV.ColorEmboss(image, result, 100, 0, 0, cv::Mat());
    EXPECT_EQ(result.at<cv::Vec3b>(1, 1), Grey(0));
}

}  // namespace
