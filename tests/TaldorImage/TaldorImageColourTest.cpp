// Colour-matrix, point and block operations of the bitmap catalogue.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "TaldorImageTestSupport.h"
#include "support/TestSupport.h"

namespace {

using Operation = std::function<void(CTaldorImage&, const Bitmap24*)>;

// Runs one operation on a fresh CTaldorImage, so no case sees what an earlier one left behind. The
// result is read back from the object, because an Operation returns nothing. The operation gets a
// bare pointer to source, which stays alive until ResultOf has run.
cv::Mat Apply(const cv::Mat& image, const Operation& operation) {
    const Bitmap24 source = PaddedBitmap(image);
    CTaldorImage taldor;
    operation(taldor, &source);
    return ResultOf(taldor);
}

// One pixel through an operation.
cv::Vec3b OnePixel(cv::Vec3b pixel, const Operation& operation) {
    return Apply(Filled(1, 1, pixel), operation).at<cv::Vec3b>(0, 0);
}

// Feeds single pixels through the scale, saturation and hue calls. The second argument of
// ColorHueRotate picks the axis: 1 turns about red, 2 about green and 3 about blue. In the half
// alpha case a blue of 0 shows the background's share alone, 113; green 101 adds 50 to it for 163,
// and red 255 adds 127 for 240.
TEST(TaldorImageColourMatrix, PixelsThroughTheMatrices) {
    const struct {
        const char* name;
        cv::Vec3b in, out;
        Operation operation;
    } cases[] = {
        {"factors 1 keep the pixel", Bgr(10, 120, 230), Bgr(10, 120, 230),
         [](CTaldorImage& t, const Bitmap24* s) { t.ColorScaleChannels(s, 1, 1, 1, 1, false, nullptr); }},
        {"red factor 0", Bgr(10, 120, 230), Bgr(10, 120, 0),
         [](CTaldorImage& t, const Bitmap24* s) { t.ColorScaleChannels(s, 1, 0, 1, 1, false, nullptr); }},
        {"half alpha over the light grey background", Bgr(0, 101, 255), Bgr(113, 163, 240),
         [](CTaldorImage& t, const Bitmap24* s) { t.ColorScaleChannels(s, 0.5f, 1, 1, 1, false, nullptr); }},
        {"saturation 1 keeps the pixel", Bgr(10, 120, 230), Bgr(10, 120, 230),
         [](CTaldorImage& t, const Bitmap24* s) { t.ColorSaturation(s, 1, 0, 0, 0, false, nullptr); }},
        // 0.3086 x 200 + 0.6094 x 100 + 0.082 x 50 = 126.76
        {"saturation 0 gives the weighted grey", Bgr(50, 100, 200), Grey(127),
         [](CTaldorImage& t, const Bitmap24* s) { t.ColorSaturation(s, 0, 0, 0, 0, false, nullptr); }},
        {"an addition of 1.0 makes red 255", Bgr(50, 100, 0), Bgr(50, 100, 255),
         [](CTaldorImage& t, const Bitmap24* s) { t.ColorSaturation(s, 1, 1, 0, 0, false, nullptr); }},
        {"hue angle 0 keeps the pixel", Bgr(10, 120, 230), Bgr(10, 120, 230),
         [](CTaldorImage& t, const Bitmap24* s) { t.ColorHueRotate(s, 1, 0, 0, 0, 0, false, nullptr); }},
        {"90 degrees about blue turns red into green", Bgr(0, 0, 255), Bgr(0, 255, 0),
         [](CTaldorImage& t, const Bitmap24* s) { t.ColorHueRotate(s, 3, 90, 0, 0, 0, false, nullptr); }},
        {"90 degrees about red turns green into blue", Bgr(0, 255, 0), Bgr(255, 0, 0),
         [](CTaldorImage& t, const Bitmap24* s) { t.ColorHueRotate(s, 1, 90, 0, 0, 0, false, nullptr); }},
        {"90 degrees about green turns blue into red", Bgr(255, 0, 0), Bgr(0, 0, 255),
         [](CTaldorImage& t, const Bitmap24* s) { t.ColorHueRotate(s, 2, 90, 0, 0, 0, false, nullptr); }},
    };
    // The case name is streamed because a failed comparison would otherwise show two colours
    // without saying which operation produced them.
    for (const auto& c : cases) EXPECT_EQ(OnePixel(c.in, c.operation), c.out) << c.name;
}

// The saturation factor 0 and the red addition 0.5 would visibly change a coloured image, so
// getting the source back shows that the mask held the operation off.
TEST(TaldorImageColourMatrix, MaskSelectingNothingGivesTheSource) {
    const cv::Mat image = OddImage();
    // The mask has one element for each pixel, and element (2, 3) needs at least three rows and
    // four columns. The test relies on the untouched elements not being 1.
    CMatrix<int> nothing(image.rows, image.cols);
    *nothing.ElementAt(2, 3) = 2;  // only 1 selects
    EXPECT_TRUE(SameImage(Apply(image, [&](CTaldorImage& t, const Bitmap24* s) {
                              t.ColorSaturation(s, 0, 0.5f, 0, 0, true, &nothing);
                          }),
                          image));
}

// Pins the arithmetic at the values where each operation changes behaviour. Solarize fits 254 - 2v
// up to 127 and the low 8 bits of 2v - 2 from 128 on: 129 gives 256, so 0, and 255 gives 508, so
// 252. Brightness -50 percent takes away 64, which leaves 200 at 136 and stops 63 at 0. Four
// dithering levels make bands 64 wide, each painted with its middle, such as 32 for 0 to 63.
TEST(TaldorImagePoint, ChannelValuesOfThePointOperations) {
    const struct {
        const char* name;
        // Both lists of a case must have the same length, since the loop below indexes out with
        // the positions of in and nothing checks the bounds.
        std::vector<int> in, out;  // grey levels
        Operation operation;
    } cases[] = {
        {"solarize", {0, 127, 128, 129, 255}, {254, 0, 254, 0, 252},
         [](CTaldorImage& t, const Bitmap24* s) { t.ColorSolarize(s, false, nullptr); }},
        {"brightness 100 percent adds 128, 256 and above give 254", {0, 100, 127, 128, 200}, {128, 228, 255, 254, 254},
         [](CTaldorImage& t, const Bitmap24* s) { t.ColorCBrightness(s, 100, false, nullptr); }},
        {"brightness -50 percent", {0, 63, 64, 200}, {0, 0, 0, 136},
         [](CTaldorImage& t, const Bitmap24* s) { t.ColorCBrightness(s, -50, false, nullptr); }},
        {"contrast 0 percent leaves every pixel", {0, 1, 128, 254, 255}, {0, 1, 128, 254, 255},
         [](CTaldorImage& t, const Bitmap24* s) { t.ColorContrast(s, 0, false, nullptr); }},
        // F = 510 x 259 / (4 x 255): (v - 128) x 129.5 + 128 about 128.
        {"contrast 100 percent", {127, 128, 129, 200}, {0, 128, 254, 254},
         [](CTaldorImage& t, const Bitmap24* s) { t.ColorContrast(s, 100, false, nullptr); }},
        {"gamma 1 leaves every pixel", {0, 50, 128, 255}, {0, 50, 128, 255},
         [](CTaldorImage& t, const Bitmap24* s) { t.ColorGamma(s, 1, 1, 1, false, nullptr); }},
        {"gamma 0.1 is out of range: nothing changes", {0, 50, 128, 255}, {0, 50, 128, 255},
         [](CTaldorImage& t, const Bitmap24* s) { t.ColorGamma(s, 1, 0.1f, 1, false, nullptr); }},
        {"gamma 6 is out of range: nothing changes", {0, 50, 128, 255}, {0, 50, 128, 255},
         [](CTaldorImage& t, const Bitmap24* s) { t.ColorGamma(s, 6, 1, 1, false, nullptr); }},
        // (50 / 255)^(1/2) x 255 + 0.5 = 113.4
        {"gamma 2", {0, 50, 255}, {0, 113, 255},
         [](CTaldorImage& t, const Bitmap24* s) { t.ColorGamma(s, 2, 2, 2, false, nullptr); }},
        {"four dithering levels", {0, 63, 64, 127, 128, 191, 192, 255}, {32, 32, 96, 96, 160, 160, 224, 224},
         [](CTaldorImage& t, const Bitmap24* s) { t.ColorDithering(s, 4, 100, false, false, nullptr); }},
        {"invert", {0, 1, 128, 255}, {255, 254, 127, 0},
         [](CTaldorImage& t, const Bitmap24* s) { t.ColorInvert(s, false, nullptr); }},
    };
    for (const auto& c : cases) {
        // All input values of a case sit side by side in one row, so a single call handles them.
        // That works because these operations treat each pixel on its own.
        cv::Mat row(1, int(c.in.size()), CV_8UC3);
        // The same grey goes into all three channels, so the comparison below also catches an
        // operation that treats one channel differently.
        for (size_t i = 0; i < c.in.size(); ++i) row.at<cv::Vec3b>(0, int(i)) = Grey(c.in[i]);
        const cv::Mat result = Apply(row, c.operation);
        for (size_t i = 0; i < c.in.size(); ++i)
            EXPECT_EQ(result.at<cv::Vec3b>(0, int(i)), Grey(c.out[i])) << c.name << ", from " << c.in[i];
    }
}

TEST(TaldorImagePoint, GreyScaleWithExponentBelowOneStopsAt255) {
    // Weights raised to 0.5 add up to more than 1: white would give 420 and
    // wrap round to 164; it stops at 255, while darker pixels keep their grey.
    const auto grey = [](CTaldorImage& t, const Bitmap24* s) { t.ColorGrayScale(s, 1, 0.5f, false, nullptr); };
    // The cut-off terms are 139 + 195 + 86 = 420, which is where the wrapped value 420 - 256 = 164
    // comes from.
    EXPECT_EQ(OnePixel(Grey(255), grey), Grey(255));
    EXPECT_EQ(OnePixel(Grey(100), grey), Grey(163));  // trunc(54.68) + trunc(76.62) + trunc(33.76)
    // With exponent 1 the weights stay as they are and add up to 1, so nothing needs to be stopped
    // at 255.
    const auto plain = [](CTaldorImage& t, const Bitmap24* s) { t.ColorGrayScale(s, 1, 1, false, nullptr); };
    // 0.299 x 255 = 76.2, and green below gives 0.587 x 255 = 149.7. The expected 149 shows that
    // the product is cut off and not rounded.
    EXPECT_EQ(OnePixel(Bgr(0, 0, 255), plain), Grey(76));
    EXPECT_EQ(OnePixel(Bgr(0, 255, 0), plain), Grey(149));
}

TEST(TaldorImagePoint, StretchingUsesEveryPixelAndAFlatChannelGivesZero) {
    // Red spans 50..150 over the image, also where the mask selects nothing.
    const cv::Mat image = GreyImage({{50, 100, 150}});
    // Only the middle pixel is selected. If the range came from selected pixels alone, it would be
    // a single value and the middle would turn 0 like the flat image further down.
    CMatrix<int> mask(1, 3);
    *mask.ElementAt(0, 1) = 1;
    const cv::Mat stretched = Apply(image, [&](CTaldorImage& t, const Bitmap24* s) {
        t.ColorContrastStretching(s, false, 1, 1, true, &mask);
    });
    EXPECT_EQ(stretched.at<cv::Vec3b>(0, 0), Grey(50));
    // (100 - 50) / (150 - 50) x 255 = 127.5, cut off to 127. Its neighbours keep 50 and 150
    // because the mask leaves them out, although they set the range.
    EXPECT_EQ(stretched.at<cv::Vec3b>(0, 1), Grey(127));
    EXPECT_EQ(stretched.at<cv::Vec3b>(0, 2), Grey(150));
    // Here the smallest and largest value are both 40, so the range to divide by is 0. The
    // expected result is black, not the unchanged 40.
    const cv::Mat flat = Apply(Filled(2, 2, Bgr(40, 40, 40)), [](CTaldorImage& t, const Bitmap24* s) {
        t.ColorContrastStretching(s, false, 1, 1, false, nullptr);
    });
    ExpectAllPixels(flat, Grey(0));
}

TEST(TaldorImagePixelate, EdgeBlocksAreDividedByThePixelsTheyHold) {
    // The values rise in steps of ten except for the last, 180 in place of 160, so that the corner
    // pixel leaves its mark on any mean it belongs to.
    const cv::Mat steps = GreyImage({{10, 20, 30, 40}, {50, 60, 70, 80}, {90, 100, 110, 120}, {130, 140, 150, 180}});
    // The inner lambda copies the sizes and the percentage, while steps is used by reference and
    // so has to outlive the helper.
    const auto pixelate = [&](int height, int width, int percent) {
        return Apply(steps, [=](CTaldorImage& t, const Bitmap24* s) { t.ColorPixelate(s, height, width, percent, false, nullptr); });
    };
    // 3 x 3 on 4 x 4: the blocks from row or column 3 hold fewer pixels and
    // keep their mean (the corner holds only 180).
    EXPECT_TRUE(SameImage(pixelate(3, 3, 100),
                          GreyImage({{60, 60, 60, 80}, {60, 60, 60, 80}, {60, 60, 60, 80}, {140, 140, 140, 180}})));
    // An even size paints every row and column of its blocks.
    EXPECT_TRUE(SameImage(pixelate(2, 2, 100),
                          GreyImage({{35, 35, 55, 55}, {35, 35, 55, 55}, {115, 115, 140, 140}, {115, 115, 140, 140}})));
    // Blocks of one pixel are their own mean, so at 100 percent the image must come back
    // unchanged.
    EXPECT_TRUE(SameImage(pixelate(1, 1, 100), steps));
    // The percentage scales the mean that is painted: at 50 percent 10 becomes 5 and the last 180
    // becomes 90.
    EXPECT_TRUE(SameImage(pixelate(1, 1, 50), GreyImage({{5, 10, 15, 20}, {25, 30, 35, 40}, {45, 50, 55, 60}, {65, 70, 75, 90}})));
}

// A block is painted whole or not at all, and one mask element decides it. The selection of the
// other pixels in the block has no say.
TEST(TaldorImagePixelate, MaskedBlocksFollowTheElementAtTheirCentre) {
    const cv::Mat steps = GreyImage({{10, 20, 30, 40}, {50, 60, 70, 80}, {90, 100, 110, 120}, {130, 140, 150, 180}});
    // Centres (1, 1), (1, 4), (4, 1), (4, 4): only the first lies in the
    // image and is selected; (0, 0) and (3, 3) are selected too but are no
    // centres.
    CMatrix<int> mask(4, 4);
    *mask.ElementAt(1, 1) = 1;
    *mask.ElementAt(0, 0) = 1;
    *mask.ElementAt(3, 3) = 1;
    const cv::Mat result =
        Apply(steps, [&](CTaldorImage& t, const Bitmap24* s) { t.ColorPixelate(s, 3, 3, 100, true, &mask); });
    // The first block turns 60 in all nine pixels, though the mask selects just two of them. The
    // right column keeps 40, 80 and 120, where painting its block would have given their mean 80
    // throughout.
    EXPECT_TRUE(SameImage(result, GreyImage({{60, 60, 60, 40}, {60, 60, 60, 80}, {60, 60, 60, 120}, {130, 140, 150, 180}})));
}

// The levels 0 and 257 lie just outside the accepted range at either end. A refusal has two parts
// that callers can see: one message, and a result that still equals the source.
TEST(TaldorImagePoint, RefusedLevelsAndSizes) {
    const struct {
        const char* name;
        Operation operation;
        const char* message;
    } cases[] = {
        {"dithering 0 levels", [](CTaldorImage& t, const Bitmap24* s) { t.ColorDithering(s, 0, 100, false, false, nullptr); },
         "The number of levels must be between 1 and 256."},
        {"dithering 257 levels", [](CTaldorImage& t, const Bitmap24* s) { t.ColorDithering(s, 257, 100, true, false, nullptr); },
         "The number of levels must be between 1 and 256."},
        {"pixelate width 0", [](CTaldorImage& t, const Bitmap24* s) { t.ColorPixelate(s, 3, 0, 100, false, nullptr); },
         "The pixel height and width must be at least 1."},
    };
    const cv::Mat image = OddImage();
    for (const auto& c : cases) {
        // The recorder is created anew for each case and before the operation runs, so it holds
        // the messages of this case alone.
        ScopedMessageRecorder messages;
        EXPECT_TRUE(SameImage(Apply(image, c.operation), image)) << c.name;
        // Comparing the whole list also fails when a message is reported twice or a second one
        // follows it.
        EXPECT_EQ(messages.Texts(), std::vector<std::string>{c.message}) << c.name;
    }
}

TEST(TaldorImagePoint, HomogenEdgesKeepTheFrameAndHonourTheThreshold) {
    const cv::Mat flat = Filled(5, 6, Grey(90));
    const cv::Mat onFlat = Apply(flat, [](CTaldorImage& t, const Bitmap24* s) { t.ColorEdgeDetectionHomogen(s, 0, false, nullptr); });
    // The rectangle is given as x, y, width and height: four columns and three rows, the 5 x 6
    // image without its outermost pixels. Those have no complete ring of neighbours and keep 90,
    // as the two corners show.
    ExpectAllPixels(onFlat(cv::Rect(1, 1, 4, 3)), Grey(0));
    EXPECT_EQ(onFlat.at<cv::Vec3b>(0, 0), Grey(90));
    EXPECT_EQ(onFlat.at<cv::Vec3b>(4, 5), Grey(90));
    // A step of 30 between columns 2 and 3: the largest difference is 30.
    cv::Mat step = Filled(4, 6, Grey(100));
    // Columns 3 to 5 over all four rows become 130, which leaves 100 in columns 0 to 2.
    step(cv::Rect(3, 0, 3, 4)).setTo(cv::Scalar::all(130));
    const auto edges = [&](int threshold) {
        return Apply(step, [=](CTaldorImage& t, const Bitmap24* s) { t.ColorEdgeDetectionHomogen(s, threshold, false, nullptr); });
    };
    // A difference equal to the threshold still counts, so 30 passes at 30 and is cleared at 31.
    // Both sides of the step respond, because each has a neighbour across it.
    EXPECT_EQ(edges(30).at<cv::Vec3b>(1, 2), Grey(30));
    EXPECT_EQ(edges(30).at<cv::Vec3b>(2, 3), Grey(30));
    // The neighbours of column 1 lie in columns 0 to 2, all 100, so there is no difference to
    // report.
    EXPECT_EQ(edges(30).at<cv::Vec3b>(1, 1), Grey(0));
    EXPECT_EQ(edges(31).at<cv::Vec3b>(1, 2), Grey(0));
}

// The expected values fit a running count that leaves zeros out. Of the two non-zero blues, 10
// reaches one: 255 x 1 / 2 = 127.5, cut off to 127. Green 7 reaches four of four at once, hence
// 255.
TEST(TaldorImagePoint, EqualisationSpreadsTheCumulativeCounts) {
    // Blue holds 0, 0, 10, 20: the zeros stay 0, 10 gives 127, 20 gives 255;
    // green 7 everywhere gives 255; red 0 everywhere stays 0.
    cv::Mat image(1, 4, CV_8UC3);
    const int blues[] = {0, 0, 10, 20};
    // Each channel carries its own situation, so one image covers a spread, a constant non-zero
    // and an all-zero channel, and also shows that the channels are counted separately.
    for (int c = 0; c < 4; ++c) image.at<cv::Vec3b>(0, c) = Bgr(blues[c], 7, 0);
    const cv::Mat equalised =
        Apply(image, [](CTaldorImage& t, const Bitmap24* s) { t.ColorHistogramEqualization(s, false, nullptr); });
    EXPECT_EQ(equalised.at<cv::Vec3b>(0, 0), Bgr(0, 255, 0));
    EXPECT_EQ(equalised.at<cv::Vec3b>(0, 2), Bgr(127, 255, 0));
    EXPECT_EQ(equalised.at<cv::Vec3b>(0, 3), Bgr(255, 255, 0));
}

}  // namespace
