/*
 * Pins the arithmetic of CImageCV's colour adjustments to exact pixel values. One table runs
 * operations under a mask; another runs them on uniform 3 x 3 images, where one input colour must
 * give one output colour. Separate tests cover stretching and equalization, whose results depend
 * on the whole image, neutral settings on a photo, the refusal of 16-bit sources, and the clamping
 * and random helpers. Many calls pass one Mat as both source and destination, so working in place
 * is tested along the way.
 */
#include <gtest/gtest.h>

#include <functional>

#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include "ImageCVTestSupport.h"
#include "Tools/ImageCV/ImageCV.h"
#include "support/TestSupport.h"

namespace {

// Having namespace scope, this object can be used by the lambdas below without a capture, which
// keeps them free of lifetime concerns.
const CImageCV imageCV;

class ColourMask : public ::testing::TestWithParam<NamedOperation> {};

TEST_P(ColourMask, ChangesOnlySelectedPixelsAndUsesWholeImageStatistics) {
    ExpectOnlyMaskedPixelsChange(MixedImage(), GetParam().operation);
}

using M = const cv::Mat;
// The last argument turns each case's name into the suffix of its test. GoogleTest wants these
// suffixes unique within the table and made of letters, digits and underscores, so a new name with
// a space or a hyphen would be rejected.
INSTANTIATE_TEST_SUITE_P(
    ImageCV, ColourMask,
    ::testing::Values(
        NamedOperation{"Invert", [](M& s, cv::Mat& d, M& m) { imageCV.ColorInvert(s, d, m); }},
        NamedOperation{"Contrast", [](M& s, cv::Mat& d, M& m) { imageCV.ColorContrast(s, d, 40, m); }},
        NamedOperation{"Brightness", [](M& s, cv::Mat& d, M& m) { imageCV.ColorCBrightness(s, d, -30, m); }},
        NamedOperation{"Solarize", [](M& s, cv::Mat& d, M& m) { imageCV.ColorSolarize(s, d, m); }},
        NamedOperation{"GrayScale", [](M& s, cv::Mat& d, M& m) { imageCV.ColorGrayScale(s, d, 2, 2, m); }},
        NamedOperation{"Stretching",
                       [](M& s, cv::Mat& d, M& m) { imageCV.ColorContrastStretching(s, d, false, 1, 1, m); }},
        NamedOperation{"StretchingGrey",
                       [](M& s, cv::Mat& d, M& m) { imageCV.ColorContrastStretching(s, d, true, 3, 1, m); }},
        NamedOperation{"Equalization", [](M& s, cv::Mat& d, M& m) { imageCV.ColorHistogramEqualization(s, d, m); }},
        NamedOperation{"BlackAndWhite", [](M& s, cv::Mat& d, M& m) { imageCV.ColorBlackAndWhite(s, d, m); }},
        NamedOperation{"Saturation", [](M& s, cv::Mat& d, M& m) { imageCV.ColorSaturation(s, d, -10, m); }}),
    [](const auto& info) { return std::string(info.param.name); });

// One pixel in, one pixel out.
struct PixelCase {
    const char* name;
    // A std::function rather than a function pointer, because some cases store lambdas that
    // capture their parameter.
    std::function<void(M&, cv::Mat&)> operation;
    cv::Vec3b in, out;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// PixelCase. Failure messages then show the name instead of the struct's raw bytes.
void PrintTo(const PixelCase& c, std::ostream* os) { *os << c.name; }

class ColourPixel : public ::testing::TestWithParam<PixelCase> {};

TEST_P(ColourPixel, GivesTheDocumentedValue) {
    const PixelCase& c = GetParam();
    // A uniform image makes the position irrelevant: whichever pixel differs from the expected
    // colour, the arithmetic is at fault. Source and destination are the same Mat.
    cv::Mat image = Filled(3, 3, c.in);
    c.operation(image, image);
    ExpectAllPixels(image, c.out);
}

// This and the factories below capture their parameter by value, since the returned lambda
// outlives the call and is kept in the test table. The empty Mat stands for no mask, so the whole
// image is changed.
const auto contrast = [](float p) { return [p](M& s, cv::Mat& d) { imageCV.ColorContrast(s, d, p, cv::Mat()); }; };
const auto brightness = [](float p) {
    return [p](M& s, cv::Mat& d) { imageCV.ColorCBrightness(s, d, p, cv::Mat()); };
};
const auto solarize = [](M& s, cv::Mat& d) { imageCV.ColorSolarize(s, d, cv::Mat()); };
// The expected values show w choosing the set of channel weights and e the power they are raised
// to: with w = 1, pure red gives 0.299 x 255 = 76 for e = 1 and 0.299 x 0.299 x 255 = 22 for e =
// 2.
const auto grey = [](int w, float e) {
    return [w, e](M& s, cv::Mat& d) { imageCV.ColorGrayScale(s, d, w, e, cv::Mat()); };
};
const auto blackWhite = [](M& s, cv::Mat& d) { imageCV.ColorBlackAndWhite(s, d, cv::Mat()); };
const auto saturation = [](int a) { return [a](M& s, cv::Mat& d) { imageCV.ColorSaturation(s, d, a, cv::Mat()); }; };
const auto invert = [](M& s, cv::Mat& d) { imageCV.ColorInvert(s, d, cv::Mat()); };

// Contrast rounds: 100 at -50 percent is 128 - 28 x 0.335 = 118.62, so 119. Grey truncates each
// channel's share before adding, which is why white gives 76 + 149 + 29 = 254, thirds give 3 x 84
// = 252, and the root weights turn 100 into 54 + 76 + 33 = 163. The solarize values fit 254 - 2v
// up to 128 and 2v - 258 above it: 64 gives 126 and 255 gives 252.
INSTANTIATE_TEST_SUITE_P(
    ImageCV, ColourPixel,
    ::testing::Values(
        PixelCase{"InvertComplements", invert, Bgr(0, 100, 255), Bgr(255, 155, 0)},
        // Contrast scales each channel about mid-grey: 0 percent keeps it,
        // -50 percent (a factor of 0.335) draws it towards 128, -100 percent
        // leaves only mid-grey and 100 percent (129.5) pushes it to the ends.
        PixelCase{"ContrastZeroKeeps", contrast(0), Bgr(230, 200, 100), Bgr(230, 200, 100)},
        PixelCase{"ContrastMinusFiftyTowardsMidGrey", contrast(-50), Bgr(230, 200, 100), Bgr(162, 152, 119)},
        PixelCase{"ContrastKeepsMidGrey", contrast(40), Grey(128), Grey(128)},
        PixelCase{"ContrastMinusHundred", contrast(-100), Bgr(230, 200, 100), Grey(128)},
        PixelCase{"ContrastHundredSaturates", contrast(100), Bgr(127, 128, 129), Bgr(0, 128, 255)},
        PixelCase{"BrightnessZeroKeeps", brightness(0), Bgr(230, 200, 100), Bgr(230, 200, 100)},
        PixelCase{"BrightnessMinusHundredBlack", brightness(-100), Bgr(230, 200, 100), Grey(0)},
        PixelCase{"BrightnessFiftyScales", brightness(50), Bgr(10, 20, 200), Bgr(30, 59, 255)},
        // Solarize stores the low 8 bits: 128 wraps to 254.
        PixelCase{"Solarize", solarize, Bgr(128, 127, 129), Bgr(254, 0, 0)},
        PixelCase{"SolarizeEnds", solarize, Bgr(0, 255, 64), Bgr(254, 252, 126)},
        PixelCase{"GreyOfRed", grey(1, 1), Bgr(0, 0, 255), Grey(76)},
        PixelCase{"GreyOfGreen", grey(1, 1), Bgr(0, 255, 0), Grey(149)},
        PixelCase{"GreyOfBlue", grey(1, 1), Bgr(255, 0, 0), Grey(29)},
        PixelCase{"GreyOfWhite", grey(1, 1), Grey(255), Grey(254)},
        PixelCase{"GreyLuminosityWhite", grey(2, 1), Grey(255), Grey(254)},
        PixelCase{"GreyThirdsWhite", grey(3, 1), Grey(255), Grey(252)},
        PixelCase{"GreySquaredWeights", grey(1, 2), Bgr(0, 0, 255), Grey(22)},
        // Roots of the weights add up to more than 1: white stops at 255
        // rather than wrapping round to a dark grey.
        PixelCase{"GreyThirdsRootOfWhite", grey(3, 0.5f), Grey(255), Grey(255)},
        PixelCase{"GreyRootOfGrey", grey(1, 0.5f), Grey(100), Grey(163)},
        PixelCase{"BlackAt128", blackWhite, Grey(128), Grey(0)},
        PixelCase{"WhiteAt129", blackWhite, Grey(129), Grey(255)},
        PixelCase{"RedIsDark", blackWhite, Bgr(0, 0, 255), Grey(0)},
        // Saturation 5 less 10 is 0 (grey); 250 plus 10 caps at 255.
        PixelCase{"SaturationDownToZero", saturation(-10), Bgr(250, 250, 255), Grey(255)},
        PixelCase{"SaturationCapped", saturation(10), Bgr(5, 5, 255), Bgr(0, 0, 255)}),
    [](const auto& info) { return std::string(info.param.name); });

// The neutral settings of the adjustments leave a photo as it is, pixel for
// pixel: no offset, and no way through another colour space that rounds.
TEST(ImageCVColourNeutral, ContrastAndSaturationAtZeroKeepAPhoto) {
    const std::vector<uint8_t> jpeg = ReadFixture("view/chelsea.jpg");
    const cv::Mat photo = cv::imdecode(jpeg, cv::IMREAD_COLOR);
    // imdecode returns an empty Mat when it can't decode, so this stops the test before cvtColor
    // would throw on it.
    ASSERT_EQ(photo.size(), cv::Size(300, 200));
    // Every channel at 0 or 255 and not all equal: full saturation.
    cv::Mat fullColours(photo.size(), CV_8UC3);
    // Blue 0 and red 255 fix the smallest and largest channel of each pixel, which makes it fully
    // saturated whatever green is. Green runs through the values between so that many hues are
    // tried.
    for (int r = 0; r < fullColours.rows; ++r)
        for (int c = 0; c < fullColours.cols; ++c) fullColours.at<cv::Vec3b>(r, c) = Bgr(0, (r * 7 + c) % 256, 255);
    cv::Mat grey, greyPhoto;
    // Going to grey and back leaves three equal channels, a saturation of 0 that can't be lowered.
    cv::cvtColor(photo, grey, cv::COLOR_BGR2GRAY);
    cv::cvtColor(grey, greyPhoto, cv::COLOR_GRAY2BGR);
    const struct {
        const char* name;
        // A reference, so the images declared above must outlive this table.
        const cv::Mat& source;
        std::function<void(M&, cv::Mat&)> operation;
    } cases[] = {
        {"Contrast", photo, contrast(0)},
        {"Saturation", photo, saturation(0)},
        // A saturation that cannot rise or fall further is no change either.
        {"SaturationUpOnFullColours", fullColours, saturation(40)},
        {"SaturationDownOnGrey", greyPhoto, saturation(-40)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The operation overwrites its argument, so it gets a deep copy and the source stays
        // intact for the comparison.
        cv::Mat result = c.source.clone();
        c.operation(result, result);
        cv::Mat moved;
        // countNonZero accepts a single channel only, so the three channels are laid side by side:
        // 300 columns become 900, and one differing channel is enough to fail.
        cv::compare(result.reshape(1), c.source.reshape(1), moved, cv::CMP_NE);
        EXPECT_EQ(cv::countNonZero(moved), 0);
    }
}

TEST(ImageCVStretching, ConstantChannelGivesZeroAndSpanIsStretched) {
    // Blue 40 and red 200 everywhere; green spans 10..20.
    cv::Mat image(3, 3, CV_8UC3);
    // Minimum 10 and maximum 20 give a span of 10. The value 15 becomes 5 / 10 x 255 = 127.5,
    // truncated to 127. Blue and red have a span of 0, the case that would otherwise divide by
    // zero.
    const int green[9] = {10, 15, 20, 10, 15, 20, 12, 18, 11};
    for (int i = 0; i < 9; ++i) image.at<cv::Vec3b>(i / 3, i % 3) = Bgr(40, green[i], 200);
    imageCV.ColorContrastStretching(image, image, false, 1, 1, cv::Mat());
    for (int i = 0; i < 9; ++i) {
        const cv::Vec3b p = image.at<cv::Vec3b>(i / 3, i % 3);
        EXPECT_EQ(p[0], 0);
        EXPECT_EQ(p[2], 0);
    }
    EXPECT_EQ(image.at<cv::Vec3b>(0, 0)[1], 0);
    EXPECT_EQ(image.at<cv::Vec3b>(0, 1)[1], 127);
    EXPECT_EQ(image.at<cv::Vec3b>(0, 2)[1], 255);
    EXPECT_EQ(image.at<cv::Vec3b>(2, 0)[1], 51);  // 2 / 10 of the span
}

TEST(ImageCVStretching, GreyVariantStretchesTheGreyRange) {
    // Thirds: the range uses 0.333 / 0.3333, the pixels 0.333333.
    const cv::Mat image = GreyImage({{30, 60}, {90, 120}});
    cv::Mat result;
    imageCV.ColorContrastStretching(image, result, true, 3, 1, cv::Mat());
    // low = 9 + 9 + 9 = 27, high = 39 * 3 = 117; the pixel of 60 has grey 57.
    EXPECT_EQ(result.at<cv::Vec3b>(0, 0), Grey(0));
    // (57 - 27) / (117 - 27) x 255 = 85. The pixel of 120 has grey 39 x 3 = 117, the top of the
    // range, and gives 255.
    EXPECT_EQ(result.at<cv::Vec3b>(0, 1), Grey(85));
    EXPECT_EQ(result.at<cv::Vec3b>(1, 1), Grey(255));
}

TEST(ImageCVEqualization, MapsCumulativeCountsWithoutTheZeros) {
    // Blue holds one value, green is 0 everywhere, red holds 0, 0, 10, 20.
    cv::Mat image(2, 2, CV_8UC3);
    const int red[4] = {0, 0, 10, 20};
    for (int i = 0; i < 4; ++i) image.at<cv::Vec3b>(i / 2, i % 2) = Bgr(77, 0, red[i]);
    imageCV.ColorHistogramEqualization(image, image, cv::Mat());
    // Two red values are not zero, so 10 maps to 1 / 2 x 255 = 127 and 20 to 2 / 2 x 255 = 255.
    // Blue 77 holds the full count and gives 255; zeros stay 0.
    const int expectedRed[4] = {0, 0, 127, 255};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(image.at<cv::Vec3b>(i / 2, i % 2), Bgr(255, 0, expectedRed[i]));
}

TEST(ImageCVDepthCheck, RefusesSourcesThatAreNot8Bit) {
    const std::pair<const char*, std::function<void(M&, cv::Mat&)>> cases[] = {
        {"CImageCV::ColorGrayScale", [](M& s, cv::Mat& d) { imageCV.ColorGrayScale(s, d, 1, 1, cv::Mat()); }},
        {"CImageCV::ColorContrastStretching",
         [](M& s, cv::Mat& d) { imageCV.ColorContrastStretching(s, d, false, 1, 1, cv::Mat()); }},
        {"CImageCV::ColorHistogramEqualization",
         [](M& s, cv::Mat& d) { imageCV.ColorHistogramEqualization(s, d, cv::Mat()); }},
        {"CImageCV::ColorBlackAndWhite", [](M& s, cv::Mat& d) { imageCV.ColorBlackAndWhite(s, d, cv::Mat()); }},
        {"CImageCV::ColorContrast", [](M& s, cv::Mat& d) { imageCV.ColorContrast(s, d, 20, cv::Mat()); }},
    };
    const cv::Mat wide(3, 3, CV_16UC3, cv::Scalar(1000, 2000, 3000));
    for (const auto& [function, operation] : cases) {
        // A recognisable value in the destination shows that the check comes before anything is
        // written to it.
        cv::Mat dst = Filled(3, 3, Grey(9));
        try {
            operation(wide, dst);
            ADD_FAILURE() << function << " accepted a 16-bit source";
        } catch (const cv::Exception& e) {
            // -215 is OpenCV's code for a failed assertion. The expression, function and file are
            // compared as text, so rewording the check or renaming the function breaks this test.
            EXPECT_EQ(e.code, -215) << function;
            EXPECT_EQ(e.err, "Src.depth() == CV_8U") << function;
            EXPECT_EQ(e.func, function);
            EXPECT_EQ(e.file, "Tools/ImageCV");
        }
        ExpectAllPixels(dst, Grey(9));
    }
}

TEST(ImageCVShared, ClampByteTurns256AndAboveInto254) {
    // 255 itself is kept, but 256 and above give 254, so this is not an ordinary saturating cast.
    // Negative values give 0.
    const std::pair<int, int> cases[] = {{255, 255}, {256, 254}, {1000, 254}, {1, 1}, {0, 0}, {-5, 0}};
    for (const auto& [in, out] : cases) EXPECT_EQ(CImageCV::ClampByte(in), out) << in;
}

TEST(ImageCVShared, RandomFloatSpansTheRangeByTheFifteenBitDraw) {
    // The two expectations depend on order: each call must take exactly one draw. Dividing by
    // 32767, the largest draw, lets the upper end be reached; 41 gives about -99.75 in the range
    // -100 to 100.
    crt::srand(1);  // first draws 41, 18467
    EXPECT_FLOAT_EQ(CImageCV::RandomFloat(-100, 100), float(-100 + 41 / 32767.0 * 200));
    EXPECT_FLOAT_EQ(CImageCV::RandomFloat(0, 1), float(18467 / 32767.0));
}

}  // namespace
