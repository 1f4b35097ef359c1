/*
 * Pins the five noise operations to the draws of the crt generator. Two approaches are combined:
 * tests over the whole image with a fixed seed, and exact tests that search for a seed whose first
 * draw is a chosen number and then look at pixel (0, 0), the first to use it. The generator is
 * global state, so a test that depends on its draws has to call crt::srand directly before the
 * operation.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <opencv2/core.hpp>

#include "ImageCVTestSupport.h"
#include "Tools/ImageCV/ImageCV.h"

namespace {

const CImageCV imageCV;
using M = const cv::Mat;

// A seed after which the generator's first draw is `value` (0..32767).
unsigned SeedForFirstDraw(int value) {
    // The search has no other exit, so the value must be one the generator can return. It also
    // leaves the generator one draw further on, which is why callers seed again with the result.
    for (unsigned seed = 0;; ++seed) {
        crt::srand(seed);
        if (crt::rand() == value) return seed;
    }
}

// The seed that continues the sequence of `seed` after `draws` draws.
unsigned SeedAfter(unsigned seed, int draws) {
    // Applies the generator's own step to the seed; the unsigned arithmetic wraps modulo 2^32, and
    // that is part of the sequence. With 0 draws the seed comes back unchanged.
    for (int i = 0; i < draws; ++i) seed = seed * 214013u + 2531011u;
    return seed;
}

int CountPixels(const cv::Mat& image, cv::Vec3b colour) {
    int count = 0;
    for (int r = 0; r < image.rows; ++r)
        for (int c = 0; c < image.cols; ++c) count += image.at<cv::Vec3b>(r, c) == colour;
    return count;
}

const cv::Vec3b kBlack = Grey(0), kWhite = Grey(255);

struct NamedNoise {
    // Becomes the end of the test name, so it must be unique and made of letters, digits or
    // underscores.
    const char* name;
    MaskedOperation operation;
};

// GoogleTest finds this through the namespace of the type and prints the name on failure instead
// of raw bytes.
void PrintTo(const NamedNoise& n, std::ostream* os) { *os << n.name; }

// The noise dialog's default parameters, but a salt-and-pepper density of
// 50 (not 5) so that some of the 16 pixels change.
const NamedNoise kNoises[] = {
    {"Random", [](M& s, cv::Mat& d, M& m) { imageCV.ColorNoiseRandom(s, d, m); }},
    {"Gamma", [](M& s, cv::Mat& d, M& m) { imageCV.ColorNoiseGamma(s, d, 120, 5, m); }},
    {"SaltPepper", [](M& s, cv::Mat& d, M& m) { imageCV.ColorNoiseSaltPepper(s, d, 50, m); }},
    {"Uniform", [](M& s, cv::Mat& d, M& m) { imageCV.ColorNoiseUniform(s, d, 1, 0.1f, m); }},
    {"Gaussian", [](M& s, cv::Mat& d, M& m) { imageCV.ColorNoiseGaussian(s, d, 500, 5, m); }},
};

class Noise : public ::testing::TestWithParam<NamedNoise> {};

// Both runs start from the same seed, so a selected pixel matches only if the masked run keeps
// step with the sequence: skipped pixels must use up their draws too.
TEST_P(Noise, ChangesOnlySelectedPixels) { ExpectOnlyMaskedPixelsChange(MixedImage(), GetParam().operation); }

TEST_P(Noise, SeededGivesTheSameImageAgainAndNeverSeedsItself) {
    const cv::Mat image = MixedImage();
    cv::Mat first, second, next;
    crt::srand(99);
    GetParam().operation(image, first, cv::Mat());
    // Runs without seeding in between, so it continues the sequence. An operation that seeded
    // itself would give the first image again and fail the last check.
    GetParam().operation(image, next, cv::Mat());
    crt::srand(99);
    GetParam().operation(image, second, cv::Mat());
    EXPECT_TRUE(SameImage(first, second));
    EXPECT_FALSE(SameImage(first, next));
}

INSTANTIATE_TEST_SUITE_P(ImageCV, Noise, ::testing::ValuesIn(kNoises),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ImageCVNoise, RandomNoiseAddsOneValueToEveryChannel) {
    // The value follows n = draw * 200 / 32767 - 99.5, and each sum is clipped and truncated: for
    // draw 0, 128 - 99.5 = 28.5 becomes 28, while 0 - 99.5 becomes 0.
    const struct {
        int draw;
        cv::Vec3b out;
    } cases[] = {
        {32767, Bgr(100, 228, 255)},  // n = 100.5
        {0, Bgr(0, 28, 155)},         // n = -99.5
        {16384, Bgr(0, 128, 255)},    // n = 0.503
    };
    for (const auto& c : cases) {
        cv::Mat image = Filled(3, 3, Bgr(0, 128, 255));
        crt::srand(SeedForFirstDraw(c.draw));
        imageCV.ColorNoiseRandom(image, image, cv::Mat());
        // Only the first pixel is compared, as the seed was chosen for the first draw alone.
        EXPECT_EQ(image.at<cv::Vec3b>(0, 0), c.out) << "draw " << c.draw;
    }
}

TEST(ImageCVNoise, GammaWithoutSamplesLeavesTheImage) {
    const cv::Mat image = MixedImage();
    cv::Mat result;
    // The 0 is the number of samples; with none to add up, the result is a plain copy.
    imageCV.ColorNoiseGamma(image, result, 120, 0, cv::Mat());
    EXPECT_TRUE(SameImage(result, image));
}

TEST(ImageCVNoise, GammaDrawsAgainInsteadOfTakingTheLogarithmOfZero) {
    // A first draw of 32767 gives u1 = 40000: the pair is drawn again, so the
    // result is the one of the sequence two draws later.
    const unsigned seed = SeedForFirstDraw(32767);
    cv::Mat redrawn = Filled(3, 3, Grey(128)), expected = redrawn.clone();
    crt::srand(seed);
    imageCV.ColorNoiseGamma(redrawn, redrawn, 1000, 1, cv::Mat());
    // Skips the rejected draw and its partner. Had only the first value been drawn again, the two
    // sequences would be one draw apart and the images would differ.
    crt::srand(SeedAfter(seed, 2));
    imageCV.ColorNoiseGamma(expected, expected, 1000, 1, cv::Mat());
    EXPECT_TRUE(SameImage(redrawn, expected));
}

TEST(ImageCVNoise, SaltAndPepperTurnsDrawsNearTheMiddleBlackOrWhite) {
    // Density 10: draws scaled to 0..40000, 20000..21999 black, 18000..19999 white.
    const struct {
        float density;
        int draw;
        cv::Vec3b out;
    } cases[] = {
        {10, 16384, kBlack},         {10, 16383, kWhite},         {10, 18021, kBlack},
        {10, 18022, Grey(128)},      {10, 14746, kWhite},         {10, 14745, Grey(128)},
        {0, 16384, Grey(128)},       {100, 0, kWhite},            {100, 32767, Grey(128)},
    };
    for (const auto& c : cases) {
        cv::Mat image = Filled(3, 3, Grey(128));
        crt::srand(SeedForFirstDraw(c.draw));
        imageCV.ColorNoiseSaltPepper(image, image, c.density, cv::Mat());
        EXPECT_EQ(image.at<cv::Vec3b>(0, 0), c.out) << "density " << c.density << ", draw " << c.draw;
    }
}

TEST(ImageCVNoise, SaltAndPepperChangesAboutDensityPercent) {
    cv::Mat image = Filled(100, 100, Grey(128));
    crt::srand(4711);
    imageCV.ColorNoiseSaltPepper(image, image, 10, cv::Mat());
    const int black = CountPixels(image, kBlack), white = CountPixels(image, kWhite);
    // The three counts must cover all 10000 pixels, which rules out any fourth colour.
    EXPECT_EQ(black + white + CountPixels(image, Grey(128)), 10000);
    // Ten percent of 10000 pixels is 1000, split evenly between black and white. The seed is
    // fixed, so the outcome is repeatable despite the tolerance.
    EXPECT_NEAR(black, 500, 100);
    EXPECT_NEAR(white, 500, 100);
}

TEST(ImageCVNoise, UniformOnlyWritesBlackOrWhite) {
    // Defaults (spread 1, level 0.1): v < 0 for draws below 13989, and v
    // never exceeds 255. Spread 100 at level 255 reaches white for high draws.
    const struct {
        float spread, level;
        int draw;
        cv::Vec3b out;
    } cases[] = {
        {1, 0.1f, 13988, kBlack},      {1, 0.1f, 13989, Grey(128)}, {1, 0.1f, 32767, Grey(128)},
        {1, 0.1f, 0, kBlack},          {100, 255, 32767, kWhite},   {100, 255, 0, Grey(128)},
    };
    for (const auto& c : cases) {
        // The outcome is black, white or the source pixel; grey 128 differs from both extremes, so
        // an untouched pixel can be recognised.
        cv::Mat image = Filled(3, 3, Grey(128));
        crt::srand(SeedForFirstDraw(c.draw));
        imageCV.ColorNoiseUniform(image, image, c.spread, c.level, cv::Mat());
        EXPECT_EQ(image.at<cv::Vec3b>(0, 0), c.out) << "spread " << c.spread << ", draw " << c.draw;
    }
    cv::Mat image = Filled(100, 100, Grey(128));
    crt::srand(4711);
    imageCV.ColorNoiseUniform(image, image, 1, 0.1f, cv::Mat());
    EXPECT_EQ(CountPixels(image, kWhite), 0);
    EXPECT_NEAR(CountPixels(image, kBlack), 4269, 300);  // 13989 / 32768 of the pixels
}

TEST(ImageCVNoise, GaussianAddsTheSameWholeNumberToEveryChannel) {
    cv::Mat image(4, 4, CV_8UC3);
    // The channels span 60 to 190, so noise below 48 in size stays within 12 to 238. Nothing
    // clips, and the amount added can be read back exactly.
    for (int i = 0; i < 16; ++i) image.at<cv::Vec3b>(i / 4, i % 4) = Bgr(60 + i, 120 + 3 * i, 190 - 2 * i);
    cv::Mat result;
    crt::srand(31);
    imageCV.ColorNoiseGaussian(image, result, 100, 0, cv::Mat());  // |n| stays below 48
    int changed = 0;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            const cv::Vec3b in = image.at<cv::Vec3b>(r, c), out = result.at<cv::Vec3b>(r, c);
            // The bytes are promoted to int before subtracting, so negative noise gives a negative
            // difference.
            const int added = out[0] - in[0];
            EXPECT_EQ(out[1] - in[1], added) << "pixel (" << r << ", " << c << ")";
            EXPECT_EQ(out[2] - in[2], added) << "pixel (" << r << ", " << c << ")";
            // Counts pixels that really changed; noise of zero everywhere would pass the channel
            // comparisons.
            changed += added != 0;
        }
    EXPECT_GT(changed, 0);
}

TEST(ImageCVNoise, GaussianWithoutVarianceAddsTheMean) {
    const struct {
        float mean;
        cv::Vec3b out;
    } cases[] = {
        {2.7f, Bgr(2, 102, 252)},
        {0, Bgr(0, 100, 250)},
        {10, Bgr(10, 110, 255)},
        {-2.7f, Bgr(0, 98, 248)},  // -2 + 0.5, truncated toward zero
    };
    for (const auto& c : cases) {
        cv::Mat image = Filled(3, 3, Bgr(0, 100, 250));
        // A variance of 0 removes the influence of the draws, so no seed is needed and all pixels
        // must agree. The mean loses its fraction first: 2.7 adds 2, where rounding would add 3.
        imageCV.ColorNoiseGaussian(image, image, 0, c.mean, cv::Mat());
        ExpectAllPixels(image, c.out);
    }
}

}  // namespace
