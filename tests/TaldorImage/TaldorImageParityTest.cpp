// The bitmap catalogue beside CImageCV: the operations of the same arithmetic
// give bit-identical images; those of the same name and another meaning are
// pinned one by one.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "TaldorImageTestSupport.h"
#include "Tools/ImageCV/ImageCV.h"
#include "platform/core/CrtRandom.h"
#include "support/TestSupport.h"

namespace {

// One object shared by all tests below. Being at namespace scope it can be used by lambdas that
// capture nothing, and being const it restricts them to const member functions.
const CImageCV imageCV;
using M = const cv::Mat;

// Holds the same operation twice, once for each class. The two calls have to carry equal
// parameters; a difference there would look like a difference in arithmetic.
struct TwinCase {
    const char* name;
    // The lambdas fill in false and a null mask themselves, since these comparisons cover the
    // whole image only.
    std::function<void(CTaldorImage&, const Bitmap24*)> taldor;
    // Receives the source and the image to be written; an empty cv::Mat as mask stands for the
    // whole image.
    std::function<void(const cv::Mat&, cv::Mat&)> imageCv;
};

// Lets googletest print the case name in a failure instead of the bytes of two std::function
// objects.
void PrintTo(const TwinCase& c, std::ostream* os) { *os << c.name; }

// Copies the image into a bitmap with padded rows, runs the operation on a new object and returns
// the result as a cv::Mat, so that both classes can be compared in one format.
cv::Mat RunTaldor(const cv::Mat& image, const std::function<void(CTaldorImage&, const Bitmap24*)>& operation) {
    const Bitmap24 source = PaddedBitmap(image);
    CTaldorImage taldor;
    // The same seed as in RunImageCV, set right before the operation. The noise twins can only
    // match if both sides start from the same point of the sequence and then draw in the same
    // order.
    crt::srand(5);
    operation(taldor, &source);
    return ResultOf(taldor);
}

// The counterpart of RunTaldor for CImageCV. The result starts out empty, so its size and type
// come entirely from the operation.
cv::Mat RunImageCV(const cv::Mat& image, const std::function<void(const cv::Mat&, cv::Mat&)>& operation) {
    cv::Mat result;
    crt::srand(5);
    operation(image, result);
    return result;
}

// 24 x 18 pixels of varied colours within 10..240, so that stretching has
// room to act; its size is a multiple of the pixelate blocks below.
cv::Mat TwinImage() {
    // Each remainder lies in 0..230, so blue and green run from 10 up to 240 and red from 240 down
    // to 10. Pixel (1, 2), for example, gets blue 10 + 67 = 77, green 10 + 128 = 138 and red 240 -
    // 43 = 197.
    cv::Mat image(18, 24, CV_8UC3);
    for (int r = 0; r < image.rows; ++r)
        for (int c = 0; c < image.cols; ++c)
            image.at<cv::Vec3b>(r, c) =
                Bgr(10 + (r * 41 + c * 13) % 231, 10 + (r * c * 29 + 70) % 231, 240 - (r * 9 + c * 17) % 231);
    return image;
}

using T = CTaldorImage;
using B = const Bitmap24*;

// Instantiated with the operations whose arithmetic agrees in both classes. One that differs on
// purpose belongs in the tests further down, with its own expected numbers.
class TaldorTwinOfImageCV : public ::testing::TestWithParam<TwinCase> {};

// Demands equality without tolerance, so a change from truncating to rounding, or another order of
// random draws, in just one of the classes is enough to fail.
TEST_P(TaldorTwinOfImageCV, GivesBitIdenticalImages) {
    const cv::Mat image = TwinImage();
    const cv::Mat taldor = RunTaldor(image, GetParam().taldor), reference = RunImageCV(image, GetParam().imageCv);
    EXPECT_TRUE(SameImage(taldor, reference));
    // Checking the reference alone is enough for both sides when the comparison above holds.
    EXPECT_FALSE(SameImage(reference, image)) << "the operation changed nothing: the comparison proves little";
}

// Names and parameters stand side by side so that a mismatch is easy to spot. Operations with
// modes appear several times, because each mode or exponent can take another path through the
// arithmetic.
INSTANTIATE_TEST_SUITE_P(
    TaldorImage, TaldorTwinOfImageCV,
    ::testing::Values(
        TwinCase{"Invert", [](T& t, B s) { t.ColorInvert(s, false, nullptr); },
                 [](M& s, cv::Mat& d) { imageCV.ColorInvert(s, d, cv::Mat()); }},
        TwinCase{"Solarize", [](T& t, B s) { t.ColorSolarize(s, false, nullptr); },
                 [](M& s, cv::Mat& d) { imageCV.ColorSolarize(s, d, cv::Mat()); }},
        TwinCase{"HistogramEqualization", [](T& t, B s) { t.ColorHistogramEqualization(s, false, nullptr); },
                 [](M& s, cv::Mat& d) { imageCV.ColorHistogramEqualization(s, d, cv::Mat()); }},
        TwinCase{"ContrastStretching", [](T& t, B s) { t.ColorContrastStretching(s, false, 1, 1, false, nullptr); },
                 [](M& s, cv::Mat& d) { imageCV.ColorContrastStretching(s, d, false, 1, 1, cv::Mat()); }},
        TwinCase{"ContrastStretchingGrey", [](T& t, B s) { t.ColorContrastStretching(s, true, 2, 2, false, nullptr); },
                 [](M& s, cv::Mat& d) { imageCV.ColorContrastStretching(s, d, true, 2, 2, cv::Mat()); }},
        TwinCase{"ContrastStretchingThirds", [](T& t, B s) { t.ColorContrastStretching(s, true, 3, 1, false, nullptr); },
                 [](M& s, cv::Mat& d) { imageCV.ColorContrastStretching(s, d, true, 3, 1, cv::Mat()); }},
        TwinCase{"GrayScale", [](T& t, B s) { t.ColorGrayScale(s, 1, 1, false, nullptr); },
                 [](M& s, cv::Mat& d) { imageCV.ColorGrayScale(s, d, 1, 1, cv::Mat()); }},
        TwinCase{"GrayScaleLuminosity", [](T& t, B s) { t.ColorGrayScale(s, 2, 3, false, nullptr); },
                 [](M& s, cv::Mat& d) { imageCV.ColorGrayScale(s, d, 2, 3, cv::Mat()); }},
        // Exponents below 1: the weights add up to more than 1 and light
        // pixels stop at 255 in both.
        TwinCase{"GrayScaleThirdsRoot", [](T& t, B s) { t.ColorGrayScale(s, 3, 0.5f, false, nullptr); },
                 [](M& s, cv::Mat& d) { imageCV.ColorGrayScale(s, d, 3, 0.5f, cv::Mat()); }},
        TwinCase{"GrayScaleFourthRoot", [](T& t, B s) { t.ColorGrayScale(s, 1, 0.25f, false, nullptr); },
                 [](M& s, cv::Mat& d) { imageCV.ColorGrayScale(s, d, 1, 0.25f, cv::Mat()); }},
        TwinCase{"GrayScaleNoExponent", [](T& t, B s) { t.ColorGrayScale(s, 2, 0, false, nullptr); },
                 [](M& s, cv::Mat& d) { imageCV.ColorGrayScale(s, d, 2, 0, cv::Mat()); }},
        TwinCase{"Dithering", [](T& t, B s) { t.ColorDithering(s, 3, 100, false, false, nullptr); },
                 [](M& s, cv::Mat& d) { imageCV.ColorDithering(s, d, 3, 100, false, cv::Mat()); }},
        TwinCase{"DitheringGrey", [](T& t, B s) { t.ColorDithering(s, 5, 70, true, false, nullptr); },
                 [](M& s, cv::Mat& d) { imageCV.ColorDithering(s, d, 5, 70, true, cv::Mat()); }},
        TwinCase{"Pixelate", [](T& t, B s) { t.ColorPixelate(s, 3, 3, 100, false, nullptr); },
                 [](M& s, cv::Mat& d) { imageCV.ColorPixelate(s, d, 3, 3, 100, cv::Mat()); }},
        TwinCase{"PixelateEven", [](T& t, B s) { t.ColorPixelate(s, 6, 4, 300, false, nullptr); },
                 [](M& s, cv::Mat& d) { imageCV.ColorPixelate(s, d, 6, 4, 300, cv::Mat()); }},
        TwinCase{"StrippingRows", [](T& t, B s) { t.ColorStripping(s, true, 2, false, nullptr); },
                 [](M& s, cv::Mat& d) { imageCV.ColorStripping(s, d, true, 2, cv::Mat()); }},
        TwinCase{"StrippingColumns", [](T& t, B s) { t.ColorStripping(s, false, 3, false, nullptr); },
                 [](M& s, cv::Mat& d) { imageCV.ColorStripping(s, d, false, 3, cv::Mat()); }},
        // The quick emboss values give the same light with either pi.
        TwinCase{"Emboss", [](T& t, B s) { t.ColorEmboss(s, 128, 30, 150, false, nullptr); },
                 [](M& s, cv::Mat& d) { imageCV.ColorEmboss(s, d, 128, 30, 150, cv::Mat()); }},
        TwinCase{"Swirl", [](T& t, B s) { t.DislocationSwirl(s, 0.1f, false, nullptr); },
                 [](M& s, cv::Mat& d) { imageCV.DislocationSwirl(s, d, 0.1f, cv::Mat()); }},
        TwinCase{"Wave", [](T& t, B s) { t.DislocationWave(s, 4, false, nullptr); },
                 [](M& s, cv::Mat& d) { imageCV.DislocationWave(s, d, 4, cv::Mat()); }},
        TwinCase{"Shear", [](T& t, B s) { t.DislocationShear(s, false, nullptr); },
                 [](M& s, cv::Mat& d) { imageCV.DislocationShear(s, d, cv::Mat()); }},
        TwinCase{"DiffusionEngine",
                 [](T& t, B s) { t.ColorDiffusionEngine(s, 0.4375f, 0, 0, 0.1875f, 0.3125f, 0.0625f, 0, 0, 0, 0, 0, 0, 1, false, nullptr); },
                 [](M& s, cv::Mat& d) {
                     // Four of the twelve weights are set, to 7/16, 3/16, 5/16 and 1/16, which add
                     // up to 1.
                     imageCV.ColorDiffusionEngine(s, d, 0.4375f, 0, 0, 0.1875f, 0.3125f, 0.0625f, 0, 0, 0, 0, 0, 0, 1, cv::Mat());
                 }},
        TwinCase{"DiffusionEngineWide",
                 [](T& t, B s) { t.ColorDiffusionEngine(s, 0.2f, 0.1f, 0.05f, 0.1f, 0.15f, 0.1f, 0.05f, 0.02f, 0.05f, 0.1f, 0.05f, 0.03f, 0.7f, false, nullptr); },
                 [](M& s, cv::Mat& d) {
                     // Here none of the twelve weights is zero, so a neighbour mixed up in either
                     // class shows, which the eight zeros of the case before could hide. They
                     // again add up to 1, but the number after them is 0.7 instead of 1.
                     imageCV.ColorDiffusionEngine(s, d, 0.2f, 0.1f, 0.05f, 0.1f, 0.15f, 0.1f, 0.05f, 0.02f, 0.05f, 0.1f, 0.05f, 0.03f, 0.7f, cv::Mat());
                 }},
        TwinCase{"NoiseRandom", [](T& t, B s) { t.ColorNoiseRandom(s, false, nullptr); },
                 [](M& s, cv::Mat& d) { imageCV.ColorNoiseRandom(s, d, cv::Mat()); }},
        TwinCase{"NoiseSaltPepper", [](T& t, B s) { t.ColorNoiseSaltPepper(s, 40, false, nullptr); },
                 [](M& s, cv::Mat& d) { imageCV.ColorNoiseSaltPepper(s, d, 40, cv::Mat()); }},
        TwinCase{"NoiseGaussian", [](T& t, B s) { t.ColorNoiseGaussian(s, 500, 5, false, nullptr); },
                 [](M& s, cv::Mat& d) { imageCV.ColorNoiseGaussian(s, d, 500, 5, cv::Mat()); }}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Same names, other meanings ----

TEST(TaldorImageUnlikeImageCV, ContrastTruncatesWhereImageCVRounds) {
    // Both scale about mid-grey by the same factor, so 0 percent leaves the
    // pixel in each; the bitmap catalogue truncates what the other rounds.
    const cv::Mat pixel = Filled(1, 1, Bgr(230, 200, 100));
    // At 0 percent the factor is 1, so 230 becomes 128 + 102 = 230 with no fraction left.
    // Truncating and rounding then agree, and the two classes can only part at other percentages.
    EXPECT_EQ(RunTaldor(pixel, [](T& t, B s) { t.ColorContrast(s, 0, false, nullptr); }).at<cv::Vec3b>(0, 0),
              Bgr(230, 200, 100));
    EXPECT_EQ(RunImageCV(pixel, [](M& s, cv::Mat& d) { imageCV.ColorContrast(s, d, 0, cv::Mat()); }).at<cv::Vec3b>(0, 0),
              Bgr(230, 200, 100));
    const cv::Mat grey = Filled(1, 1, Grey(130));  // 128 + 2 x 2.954 = 133.9
    // The test needs a result whose fraction is at least one half: 133.9 gives 133 when cut and
    // 134 when rounded. A grey that landed just above a whole number would give the same value in
    // both.
    EXPECT_EQ(RunTaldor(grey, [](T& t, B s) { t.ColorContrast(s, 50, false, nullptr); }).at<cv::Vec3b>(0, 0),
              Grey(133));
    EXPECT_EQ(RunImageCV(grey, [](M& s, cv::Mat& d) { imageCV.ColorContrast(s, d, 50, cv::Mat()); }).at<cv::Vec3b>(0, 0),
              Grey(134));
}

TEST(TaldorImageUnlikeImageCV, BrightnessAddsInsteadOfScaling) {
    // The zero channel separates the two meanings most clearly: adding lifts it, while scaling
    // leaves it at 0.
    const cv::Mat pixel = Filled(1, 1, Bgr(0, 50, 100));
    const cv::Mat taldor = RunTaldor(pixel, [](T& t, B s) { t.ColorCBrightness(s, 50, false, nullptr); });
    const cv::Mat reference = RunImageCV(pixel, [](M& s, cv::Mat& d) { imageCV.ColorCBrightness(s, d, 50, cv::Mat()); });
    // The same 64 goes onto each channel: 0 + 64, 50 + 64 and 100 + 64, so the differences between
    // the channels are kept.
    EXPECT_EQ(taldor.at<cv::Vec3b>(0, 0), Bgr(64, 114, 164));    // + trunc(0.5 x 128)
    // 50 x 2.954 = 147.7 rounds to 148, and 100 x 2.954 = 295.4 stops at 255.
    EXPECT_EQ(reference.at<cv::Vec3b>(0, 0), Bgr(0, 148, 255));  // x 2.954
}

// The flag has opposite meanings in the two classes, so code moved from one to the other has to
// negate it or its images come out mirrored about the wrong axis.
TEST(TaldorImageUnlikeImageCV, MirrorFlagTrueMeansLeftRight) {
    const cv::Mat image = TwinImage();
    const cv::Mat taldor = RunTaldor(image, [](T& t, B s) { t.TransformMirror(s, true); });
    EXPECT_TRUE(SameImage(taldor, RunImageCV(image, [](M& s, cv::Mat& d) { imageCV.TransformMirror(s, d, false); })));
    // Shows that the image tells the two mirrorings apart; with a symmetric picture the check
    // above would pass for either flag.
    EXPECT_FALSE(SameImage(taldor, RunImageCV(image, [](M& s, cv::Mat& d) { imageCV.TransformMirror(s, d, true); })));
}

TEST(TaldorImageUnlikeImageCV, SkewGivesAWhiteBackground) {
    const cv::Mat grey = Filled(50, 100, Grey(90));
    const cv::Mat taldor = RunTaldor(grey, [](T& t, B s) { t.TransformSkew(s, 45); });
    const cv::Mat reference = RunImageCV(grey, [](M& s, cv::Mat& d) { imageCV.TransformSkew(s, d, 45); });
    // Both classes widen the image by 49 columns and keep the 50 rows, so only the fill differs.
    // The size check is fatal because the pixels are read next.
    ASSERT_EQ(taldor.size(), cv::Size(149, 50));
    ASSERT_EQ(reference.size(), cv::Size(149, 50));
    // The corner (0, 0) lies in the triangle that the slant leaves uncovered, so it shows the
    // background and not the grey of 90.
    EXPECT_EQ(taldor.at<cv::Vec3b>(0, 0), Grey(255));
    EXPECT_EQ(reference.at<cv::Vec3b>(0, 0), Grey(0));
}

TEST(TaldorImageUnlikeImageCV, RotationGrowsToTheBoundingBoxOnWhite) {
    const cv::Mat grey = Filled(50, 100, Grey(90));
    const cv::Mat taldor = RunTaldor(grey, [](T& t, B s) { t.TransformRotate(s, 30); });
    const cv::Mat reference = RunImageCV(grey, [](M& s, cv::Mat& d) { imageCV.TransformRotate(s, d, 30); });
    // The bounding box of 100 x 50 turned by 30 degrees is 100 x 0.866 + 50 x 0.5 = 111.6 wide and
    // 100 x 0.5 + 50 x 0.866 = 93.3 high, both cut to whole pixels. CImageCV keeps the 100 x 50
    // frame and loses the corners that leave it.
    EXPECT_EQ(taldor.size(), cv::Size(111, 93));
    EXPECT_EQ(reference.size(), cv::Size(100, 50));
    EXPECT_EQ(taldor.at<cv::Vec3b>(0, 0), Grey(255));
    EXPECT_EQ(reference.at<cv::Vec3b>(0, 0), Grey(0));
}

TEST(TaldorImageUnlikeImageCV, FreiChenHoldsSquareRootOfTwoTruncated) {
    // Integer cells make the bitmap Frei-Chen the Prewitt kernel; the
    // real square root of CImageCV's kernel weighs the middle row more.
    const cv::Mat image = TwinImage();
    // Captures the image by reference, which is fine because the lambda is used only within this
    // test; the inner lambda takes the type by value.
    const auto taldor = [&](int type) {
        return RunTaldor(image, [type](T& t, B s) { t.ColorCEdgeDetectionHV3X3(s, type, true, 0, false, nullptr); });
    };
    const auto reference = [&](int detector) {
        return RunImageCV(image, [detector](M& s, cv::Mat& d) { imageCV.ColorCEdgeDetectionHV3X3(s, d, detector, true, cv::Mat()); });
    };
    // A root of 2 cut to an integer is 1, so the row 1, 1.414, 1 becomes 1, 1, 1 and types 5 and 2
    // give the same image. Moving the bitmap kernels to float cells would break this line.
    EXPECT_TRUE(SameImage(taldor(5), taldor(2)));
    // Proves that the picture can tell the two kernels apart, so the equality above comes from the
    // truncated cells and not from an image without edges.
    EXPECT_FALSE(SameImage(reference(5), reference(2)));
}

// The values 140 and 45 are picked to land next to a whole number, where a tiny change of angle
// decides the result: 98.995 is cut to 98, while 3.142 gives about 99.005, cut to 99. Most other
// inputs would hide the difference.
TEST(TaldorImageUnlikeImageCV, EmbossTakesPiAs3Point14159265) {
    // sin(45 degrees) x 140 is 98.995: with pi as 3.142 the angle comes out
    // a little larger and the light's height 99; here it stays 98, which a
    // flat image shows everywhere.
    const cv::Mat flat = Filled(6, 6, Grey(120));
    const cv::Mat taldor = RunTaldor(flat, [](T& t, B s) { t.ColorEmboss(s, 140, 45, 0, false, nullptr); });
    const cv::Mat reference = RunImageCV(flat, [](M& s, cv::Mat& d) { imageCV.ColorEmboss(s, d, 140, 45, 0, cv::Mat()); });
    // The source grey of 120 does not appear in either result: with no slope anywhere, the pixels
    // take the height of the light alone.
    ExpectAllPixels(taldor, Grey(98));
    ExpectAllPixels(reference, Grey(99));
}

}  // namespace
