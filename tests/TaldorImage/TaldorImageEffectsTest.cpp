// Displacement effects, oil paint, emboss, stripping, negative black and
// white, error diffusion and noise of the bitmap catalogue.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "TaldorImageTestSupport.h"
#include "Tools/ImageCV/ImageCV.h"
#include "platform/core/CrtRandom.h"
#include "support/TestSupport.h"

namespace {

using Rows = std::vector<std::vector<int>>;
using Operation = std::function<void(CTaldorImage&, const Bitmap24*)>;
using T = CTaldorImage;
using B = const Bitmap24*;

cv::Mat Apply(const cv::Mat& image, const Operation& operation) {
    const Bitmap24 source = PaddedBitmap(image);
    CTaldorImage taldor;
    operation(taldor, &source);
    return ResultOf(taldor);
}

// Every pixel distinct: blue the row, green the column.
cv::Mat Numbered(int cols, int rows) {
    cv::Mat image(rows, cols, CV_8UC3);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) image.at<cv::Vec3b>(r, c) = Bgr(r, c, 100);
    return image;
}

// ---- Displacement ----

TEST(TaldorImageDisplace, EdgeCasesOfTheMaps) {
    const cv::Mat image = Numbered(9, 7);  // centre (4, 3)
    const cv::Vec3b centre = image.at<cv::Vec3b>(3, 4);
    EXPECT_TRUE(SameImage(Apply(image, [](T& t, B s) { t.DislocationWave(s, 0, false, nullptr); }), image));
    ExpectAllPixels(Apply(image, [](T& t, B s) { t.DislocationBackWarp(s, 0, false, nullptr); }), centre);
    for (const auto& [name, operation] : std::vector<std::pair<const char*, Operation>>{
             {"swirl", [](T& t, B s) { t.DislocationSwirl(s, 0.3f, false, nullptr); }},
             {"sphere", [](T& t, B s) { t.DislocationSphere(s, 1.5f, false, nullptr); }},
             {"moire", [](T& t, B s) { t.DislocationMoire(s, 3, false, nullptr); }},
             {"back warp", [](T& t, B s) { t.DislocationBackWarp(s, 5, false, nullptr); }}})
        EXPECT_EQ(Apply(image, operation).at<cv::Vec3b>(3, 4), centre) << name;
}

TEST(TaldorImageDisplace, OnePixelImageStaysAsItIs) {
    const cv::Mat one = Filled(1, 1, Bgr(1, 2, 3));
    const Operation effects[] = {
        [](T& t, B s) { t.DislocationSwirl(s, 0.3f, false, nullptr); },
        [](T& t, B s) { t.DislocationSphere(s, 1, false, nullptr); },
        [](T& t, B s) { t.DislocationWave(s, 5, false, nullptr); },
        [](T& t, B s) { t.DislocationMoire(s, 2, false, nullptr); },
        [](T& t, B s) { t.DislocationShear(s, false, nullptr); },
        [](T& t, B s) { t.DislocationBackWarp(s, 10, false, nullptr); },
    };
    for (const Operation& effect : effects) EXPECT_TRUE(SameImage(Apply(one, effect), one));
}

TEST(TaldorImageDisplace, SphereFallsBackOnBothCoordinatesTogether) {
    // Far from the centre the sphere points outside on one axis only; the
    // pixel then keeps its place on both, unlike CImageCV's sphere.
    const cv::Mat image = Numbered(21, 5);
    const cv::Mat taldor = Apply(image, [](T& t, B s) { t.DislocationSphere(s, 1, false, nullptr); });
    cv::Mat reference;
    CImageCV().DislocationSphere(image, reference, 1, cv::Mat());
    // Pixel (row 1, column 0): x = 10 - 10.05 lies below 0, y = 0.99 inside.
    EXPECT_EQ(taldor.at<cv::Vec3b>(1, 0), image.at<cv::Vec3b>(1, 0));
    EXPECT_NE(reference.at<cv::Vec3b>(1, 0), image.at<cv::Vec3b>(1, 0));
}

TEST(TaldorImageDisplace, MoireReadsTheUnchangedSource) {
    // CImageCV's moire reads the image it is building; this one the source,
    // so every result pixel is a colour of the source at its mapped point.
    const cv::Mat image = Numbered(15, 11);
    const cv::Mat taldor = Apply(image, [](T& t, B s) { t.DislocationMoire(s, 2, false, nullptr); });
    cv::Mat reference;
    CImageCV().DislocationMoire(image, reference, 2, cv::Mat());
    EXPECT_FALSE(SameImage(taldor, reference));
    for (int r = 0; r < image.rows; ++r)
        for (int c = 0; c < image.cols; ++c) {
            const cv::Vec3b p = taldor.at<cv::Vec3b>(r, c);  // blue = source row, green = source column
            const double dx = c - 7, dy = r - 5, radius = std::sqrt(dx * dx + dy * dy);
            const int n = static_cast<int>(std::sin(2 * radius + std::atan2(dx, dy)) * radius);
            EXPECT_EQ(p[1], n > 0 && n < 15 ? std::max(n - c, 0) : c) << r << ", " << c;
            EXPECT_EQ(p[0], n > 0 && n < 11 ? std::max(n - r, 0) : r) << r << ", " << c;
        }
}

TEST(TaldorImageDisplace, ShearIsReproducibleUnderOneSeed) {
    const cv::Mat image = Numbered(12, 10);
    crt::srand(3);
    const cv::Mat first = Apply(image, [](T& t, B s) { t.DislocationShear(s, false, nullptr); });
    crt::srand(3);
    const cv::Mat second = Apply(image, [](T& t, B s) { t.DislocationShear(s, false, nullptr); });
    EXPECT_TRUE(SameImage(first, second));
    EXPECT_FALSE(SameImage(first, image));
}

// ---- Oil paint, emboss, stripping, negative black and white ----

TEST(TaldorImageEffects, OilPaintBands) {
    const cv::Mat image = GreyImage({{10, 20, 30}, {40, 50, 60}, {70, 80, 90}});
    EXPECT_TRUE(SameImage(Apply(image, [](T& t, B s) { t.ColorOilPaint(s, 0, 8, false, nullptr); }), image));
    // One level: the mean of the window, cut at the border.
    const cv::Mat mean = Apply(image, [](T& t, B s) { t.ColorOilPaint(s, 1, 1, false, nullptr); });
    EXPECT_EQ(mean.at<cv::Vec3b>(1, 1), Grey(50));
    EXPECT_EQ(mean.at<cv::Vec3b>(0, 0), Grey(30));  // (10 + 20 + 40 + 50) / 4
    // 256 levels: each value its own band; a tie goes to the smaller value.
    const cv::Mat tie = GreyImage({{200, 7}});
    EXPECT_EQ(Apply(tie, [](T& t, B s) { t.ColorOilPaint(s, 1, 256, false, nullptr); }).at<cv::Vec3b>(0, 0), Grey(7));
    EXPECT_EQ(Apply(tie, [](T& t, B s) { t.ColorOilPaint(s, 1, 1000, false, nullptr); }).at<cv::Vec3b>(0, 0), Grey(7));
    // Four levels: 10, 20 and 50 share band 0 against 200 alone.
    const cv::Mat majority = GreyImage({{10, 20, 50, 200}});
    EXPECT_EQ(Apply(majority, [](T& t, B s) { t.ColorOilPaint(s, 2, 4, false, nullptr); }).at<cv::Vec3b>(0, 1), Grey(26));
}

TEST(TaldorImageEffects, EmbossLight) {
    const cv::Mat flat = Filled(6, 7, Grey(80));
    // Flat: Lz = trunc(sin(30) x 128) everywhere; elevation 0: black.
    ExpectAllPixels(Apply(flat, [](T& t, B s) { t.ColorEmboss(s, 128, 30, 150, false, nullptr); }), Grey(64));
    ExpectAllPixels(Apply(flat, [](T& t, B s) { t.ColorEmboss(s, 128, 0, 150, false, nullptr); }), Grey(0));
    // A scale beyond 255 keeps the shade's low 8 bits: 300 gives 44.
    ExpectAllPixels(Apply(flat, [](T& t, B s) { t.ColorEmboss(s, 300, 90, 0, false, nullptr); }), Grey(44));
}

TEST(TaldorImageEffects, StrippingAndNegativeBlackAndWhite) {
    const cv::Mat image = Filled(4, 3, Grey(9));
    const cv::Mat rows = Apply(image, [](T& t, B s) { t.ColorStripping(s, true, 1, false, nullptr); });
    EXPECT_EQ(rows.at<cv::Vec3b>(0, 0), Grey(9));
    EXPECT_EQ(rows.at<cv::Vec3b>(1, 2), Grey(255));
    EXPECT_EQ(rows.at<cv::Vec3b>(2, 1), Grey(9));
    EXPECT_EQ(rows.at<cv::Vec3b>(3, 0), Grey(255));
    // Channel sums below 384 turn white, the others black.
    cv::Mat two(1, 2, CV_8UC3);
    two.at<cv::Vec3b>(0, 0) = Bgr(127, 128, 128);
    two.at<cv::Vec3b>(0, 1) = Bgr(128, 128, 128);
    const cv::Mat bw = Apply(two, [](T& t, B s) { t.ColorNegativeBlackAndWhite(s, false, nullptr); });
    EXPECT_EQ(bw.at<cv::Vec3b>(0, 0), Grey(255));
    EXPECT_EQ(bw.at<cv::Vec3b>(0, 1), Grey(0));
}

TEST(TaldorImageEffects, RefusedParameters) {
    const struct {
        const char* name;
        Operation operation;
        const char* message;
    } cases[] = {
        {"oil paint with 0 levels", [](T& t, B s) { t.ColorOilPaint(s, 1, 0, false, nullptr); },
         "The number of levels must be at least 1."},
        {"oil paint with a negative radius", [](T& t, B s) { t.ColorOilPaint(s, -1, 4, false, nullptr); },
         "The radius must be at least 0."},
        {"stripping with period 0", [](T& t, B s) { t.ColorStripping(s, true, 0, false, nullptr); },
         "The stripe width must be at least 1 pixel."},
        {"gamma noise of a negative amount", [](T& t, B s) { t.ColorNoiseGamma(s, -1, 3, false, nullptr); },
         "The amount of noise must not be negative."},
        {"uniform noise of a negative spread", [](T& t, B s) { t.ColorNoiseUniform(s, -0.5f, 10, false, nullptr); },
         "The spread of the noise must not be negative."},
        {"Gaussian noise of a negative variance", [](T& t, B s) { t.ColorNoiseGaussian(s, -2, 1, false, nullptr); },
         "The variance of the noise must not be negative."},
    };
    const cv::Mat image = OddImage();
    for (const auto& c : cases) {
        ScopedMessageRecorder messages;
        EXPECT_TRUE(SameImage(Apply(image, c.operation), image)) << c.name;
        EXPECT_EQ(messages.Texts(), std::vector<std::string>{c.message}) << c.name;
    }
}

// ---- Error diffusion ----

bool OnlyBlackAndWhite(const cv::Mat& image) {
    for (int r = 0; r < image.rows; ++r)
        for (int c = 0; c < image.cols; ++c)
            for (int k = 0; k < 3; ++k) {
                const int v = image.at<cv::Vec3b>(r, c)[k];
                if (v != 0 && v != 255) return false;
            }
    return true;
}

TEST(TaldorImageDiffusion, EveryKernelQuantisesEveryPixel) {
    // The last row and column too, on odd sizes and on one-pixel-wide images.
    for (const cv::Mat& image : {OddImage(), Filled(1, 7, Grey(100)), Filled(6, 1, Grey(200))})
        for (int kernel = 0; kernel <= 6; ++kernel) {
            const cv::Mat result = Apply(image, [=](T& t, B s) { t.ColorDiffusion(s, kernel, 1, false, nullptr); });
            EXPECT_TRUE(OnlyBlackAndWhite(result)) << "kernel " << kernel << ", " << image.cols << " x " << image.rows;
        }
    const cv::Mat engine = Apply(OddImage(), [](T& t, B s) {
        t.ColorDiffusionEngine(s, 0.4375f, 0, 0, 0.1875f, 0.3125f, 0.0625f, 0, 0, 0, 0, 0, 0, 1, false, nullptr);
    });
    EXPECT_TRUE(OnlyBlackAndWhite(engine));
}

TEST(TaldorImageDiffusion, StrengthZeroThresholdsAt128) {
    const cv::Mat image = GreyImage({{128, 129, 0, 255}, {60, 200, 128, 129}});
    const cv::Mat result = Apply(image, [](T& t, B s) { t.ColorDiffusion(s, 2, 0, false, nullptr); });
    EXPECT_TRUE(SameImage(result, GreyImage({{0, 255, 0, 255}, {0, 255, 0, 255}})));
}

TEST(TaldorImageDiffusion, SharesFollowEachKernel) {
    // Only pixel (0, 0) is selected: it becomes 0 and spreads its error of
    // 128, and the unselected neighbours show their shares.
    cv::Mat image = Filled(3, 3, Grey(100));
    image.at<cv::Vec3b>(0, 0) = Grey(128);
    CMatrix<int> mask(3, 3);
    *mask.ElementAt(0, 0) = 1;
    const Rows sierra = {{0, 132, 124}, {124, 103, 101}, {100, 100, 100}};
    const struct {
        int kernel;
        Rows expected;
    } cases[] = {
        {1, {{0, 156, 100}, {140, 108, 100}, {100, 100, 100}}},  // Floyd-Steinberg
        {2, {{0, 118, 113}, {118, 113, 108}, {113, 108, 102}}},  // Jarvis-Judice-Ninke
        {3, {{0, 124, 112}, {124, 112, 106}, {112, 106, 103}}},  // Stucki
        {4, {{0, 116, 116}, {116, 116, 100}, {116, 100, 100}}},  // Atkinson
        {5, {{0, 132, 116}, {132, 116, 104}, {100, 100, 100}}},  // DiffuseBurkes
        {6, sierra}, {0, sierra}, {7, sierra}, {-1, sierra},     // DiffuseSierra
    };
    for (const auto& c : cases) {
        const cv::Mat result = Apply(image, [&](T& t, B s) { t.ColorDiffusion(s, c.kernel, 1, true, &mask); });
        cv::Mat expected(3, 3, CV_8UC3);
        for (int r = 0; r < 3; ++r)
            for (int col = 0; col < 3; ++col) expected.at<cv::Vec3b>(r, col) = Grey(c.expected[r][col]);
        EXPECT_TRUE(SameImage(result, expected)) << "kernel " << c.kernel;
    }
}

TEST(TaldorImageDiffusion, FloydSteinbergTruncatesTheSumInTheRowBelow) {
    // 128 becomes 0: 56 go right, 40 and 8 below. 156 becomes 255 and spreads
    // -99: (1, 0) gets trunc(150 - 18.5625) = 131 and (1, 1) trunc(118 -
    // 30.9375) = 87, where truncating the shares would give 132 and 88.
    const cv::Mat image = GreyImage({{128, 100}, {110, 110}});
    CMatrix<int> mask(2, 2);
    *mask.ElementAt(0, 0) = 1;
    *mask.ElementAt(0, 1) = 1;
    const cv::Mat result = Apply(image, [&](T& t, B s) { t.DiffuseFloydSteinberg(s, 1, true, &mask); });
    EXPECT_TRUE(SameImage(result, GreyImage({{0, 255}, {131, 87}})));
}

TEST(TaldorImageDiffusion, MaskedFormQuantisesSelectedPixelsAndSpreadsBeyond) {
    const cv::Mat image = GreyImage({{100, 100, 100}, {100, 100, 100}});
    CMatrix<int> mask(2, 3);
    *mask.ElementAt(0, 0) = 1;
    const cv::Mat result = Apply(image, [&](T& t, B s) { t.DiffuseAtkinson(s, 1, true, &mask); });
    // 100 becomes 0 and gives an eighth of 100 to (0, 1), (0, 2), (1, 0), (1, 1).
    EXPECT_TRUE(SameImage(result, GreyImage({{0, 112, 112}, {112, 112, 100}})));
    CMatrix<int> nothing(2, 3);
    *nothing.ElementAt(1, 1) = 2;
    EXPECT_TRUE(SameImage(Apply(image, [&](T& t, B s) { t.DiffuseStucki(s, 1, true, &nothing); }), image));
}

// ---- Noise ----

TEST(TaldorImageNoise, EdgeCasesOfTheFormulas) {
    const cv::Mat image = OddImage();
    EXPECT_TRUE(SameImage(Apply(image, [](T& t, B s) { t.ColorNoiseSaltPepper(s, 0, false, nullptr); }), image));
    EXPECT_TRUE(SameImage(Apply(image, [](T& t, B s) { t.ColorNoiseGamma(s, 50, 0, false, nullptr); }), image));
    // Spread 0: only the level decides.
    ExpectAllPixels(Apply(image, [](T& t, B s) { t.ColorNoiseUniform(s, 0, 300, false, nullptr); }), Grey(255));
    ExpectAllPixels(Apply(image, [](T& t, B s) { t.ColorNoiseUniform(s, 0, -1, false, nullptr); }), Grey(0));
    EXPECT_TRUE(SameImage(Apply(image, [](T& t, B s) { t.ColorNoiseUniform(s, 0, 100, false, nullptr); }), image));
    // Variance 0: every channel gets trunc(mean) + 0.5, truncated.
    const cv::Mat flat = Filled(3, 4, Bgr(10, 100, 250));
    ExpectAllPixels(Apply(flat, [](T& t, B s) { t.ColorNoiseGaussian(s, 0, 7.9f, false, nullptr); }), Bgr(17, 107, 255));
}

TEST(TaldorImageNoise, GammaDrawsAgainRatherThanTakeTheLogarithmOfZero) {
    // After srand(30091) the first draw is 32767, which would make u1 40000;
    // the pair is drawn again, so the pixel gets what the two following draws
    // give, as after seeding the generator's state past the first pair.
    const cv::Mat pixel = Filled(1, 1, Grey(100));
    const auto gamma = [](T& t, B s) { t.ColorNoiseGamma(s, 500, 1, false, nullptr); };
    crt::srand(30091);
    const cv::Mat redrawn = Apply(pixel, gamma);
    crt::srand(3317704797u);  // the state after the first two draws
    const cv::Mat following = Apply(pixel, gamma);
    EXPECT_TRUE(SameImage(redrawn, following));
    EXPECT_FALSE(SameImage(redrawn, pixel));
}

TEST(TaldorImageNoise, SaltAndPepperAtFullDensityFollowsTheDraws) {
    // Draws below 20000 (of 0..40000) give white, the others black; the
    // sequence after srand(1) starts 41, 18467, 6334, 26500, 19169.
    crt::srand(1);
    const cv::Mat result = Apply(Filled(1, 5, Grey(77)), [](T& t, B s) { t.ColorNoiseSaltPepper(s, 100, false, nullptr); });
    const int expected[] = {255, 0, 255, 0, 0};
    for (int c = 0; c < 5; ++c) EXPECT_EQ(result.at<cv::Vec3b>(0, c), Grey(expected[c])) << c;
}

TEST(TaldorImageNoise, OneValueServesAllThreeChannels) {
    crt::srand(9);
    const cv::Mat result = Apply(Filled(4, 5, Bgr(100, 110, 120)), [](T& t, B s) { t.ColorNoiseGaussian(s, 50, 0, false, nullptr); });
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 5; ++c) {
            const cv::Vec3b p = result.at<cv::Vec3b>(r, c);
            EXPECT_EQ(p[1] - p[0], 10) << r << ", " << c;
            EXPECT_EQ(p[2] - p[0], 20) << r << ", " << c;
        }
}

}  // namespace
