/*
 * Pins the block, band, stripe and error diffusion effects of CImageCV to exact pixel values. Most
 * tables use small grey images whose results can be worked out by hand and are read back as rows
 * of integers. Diffusion is also compared with PlainDiffusion, a simple reference written here, on
 * noisy images and with extreme weights. The twelve weights keep one order throughout: two cells
 * to the right, five in the next row, five in the row after. The last tests check that unsuitable
 * images and sizes are refused.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <opencv2/core.hpp>

#include "ImageCVTestSupport.h"
#include "Tools/ImageCV/ImageCV.h"
#include "support/TestSupport.h"

namespace {

const CImageCV imageCV;
using M = const cv::Mat;
using Weights = std::array<float, 12>;

// The weights are 7/16 to the right, then 3/16, 5/16 and 1/16 below left, below and below right.
// They add up to 1, so the whole error is passed on, apart from truncation and shares that fall
// outside the image.
const Weights kFloydSteinberg = {0.4375f, 0, 0, 0.1875f, 0.3125f, 0.0625f, 0, 0, 0, 0, 0, 0};

// Spreads the array over the twelve separate weight parameters, so tests can pick a weight by
// index; w[0] is the one the messages call w1.
void Diffuse(M& src, cv::Mat& dst, const Weights& w, float strength, M& mask) {
    imageCV.ColorDiffusionEngine(src, dst, w[0], w[1], w[2], w[3], w[4], w[5], w[6], w[7], w[8], w[9], w[10],
                                 w[11], strength, mask);
}

// The grey values of an image, row by row.
std::vector<std::vector<int>> GreyValues(const cv::Mat& image) {
    std::vector<std::vector<int>> rows(image.rows);
    for (int r = 0; r < image.rows; ++r)
        for (int c = 0; c < image.cols; ++c) {
            const cv::Vec3b p = image.at<cv::Vec3b>(r, c);
            // A non-fatal check: a coloured pixel is reported with its position, and the blue
            // value still goes into the table, so the rows keep their full length for the
            // comparison that follows.
            EXPECT_TRUE(p[0] == p[1] && p[1] == p[2]) << "pixel (" << r << ", " << c << ") is not grey";
            rows[r].push_back(p[0]);
        }
    return rows;
}

using Rows = std::vector<std::vector<int>>;

struct NamedOperation {
    const char* name;
    MaskedOperation operation;
};

// Prints the name in failure messages; it is found by argument-dependent lookup and so must share
// the namespace of NamedOperation.
void PrintTo(const NamedOperation& op, std::ostream* os) { *os << op.name; }

class DitherMask : public ::testing::TestWithParam<NamedOperation> {};

TEST_P(DitherMask, ChangesOnlySelectedPixels) { ExpectOnlyMaskedPixelsChange(MixedImage(), GetParam().operation); }

// Operations with a mode switch appear once per mode, since each mode may handle the mask on its
// own path. The names become test suffixes and must be unique.
INSTANTIATE_TEST_SUITE_P(
    ImageCV, DitherMask,
    ::testing::Values(
        NamedOperation{"Pixelate", [](M& s, cv::Mat& d, M& m) { imageCV.ColorPixelate(s, d, 3, 3, 100, m); }},
        NamedOperation{"Dithering", [](M& s, cv::Mat& d, M& m) { imageCV.ColorDithering(s, d, 3, 100, false, m); }},
        NamedOperation{"DitheringGrey", [](M& s, cv::Mat& d, M& m) { imageCV.ColorDithering(s, d, 4, 100, true, m); }},
        NamedOperation{"StrippingRows", [](M& s, cv::Mat& d, M& m) { imageCV.ColorStripping(s, d, true, 1, m); }},
        NamedOperation{"StrippingColumns",
                       [](M& s, cv::Mat& d, M& m) { imageCV.ColorStripping(s, d, false, 2, m); }},
        NamedOperation{"Diffusion", [](M& s, cv::Mat& d, M& m) { Diffuse(s, d, kFloydSteinberg, 1, m); }}),
    [](const auto& info) { return std::string(info.param.name); });

// Shared by several tests and therefore const; they write to a separate result. The values differ
// from one another, so a block or stripe placed one pixel off changes the expected numbers.
const cv::Mat kSteps = GreyImage({{10, 20, 30, 40}, {50, 60, 70, 80}, {90, 100, 110, 120}, {130, 140, 150, 180}});

TEST(ImageCVPixelate, FillsBlocksWithTheirScaledMean) {
    // The mean is truncated before it is scaled. The right-hand block of the 3 x 3 case holds 40 +
    // 80 + 120 = 240, and 240 / 9 gives 26; at 500 percent that is 26 x 5 = 130, not 133. Height
    // comes first: 1 x 4 averages along a row.
    const struct {
        int height, width, percent;
        Rows expected;
    } cases[] = {
        {1, 1, 100, GreyValues(kSteps)},
        // The blocks from row or column 3 are cut by the edge and still
        // divided by 9: the corner block holds only 180 and gets 20.
        {3, 3, 100, {{60, 60, 60, 26}, {60, 60, 60, 26}, {60, 60, 60, 26}, {46, 46, 46, 20}}},
        {3, 3, 50, {{30, 30, 30, 13}, {30, 30, 30, 13}, {30, 30, 30, 13}, {23, 23, 23, 10}}},
        // 500 percent of 60 is 300, stored as its low 8 bits.
        {3, 3, 500, {{44, 44, 44, 130}, {44, 44, 44, 130}, {44, 44, 44, 130}, {230, 230, 230, 100}}},
        // An even size makes whole blocks of that size as well.
        {2, 2, 100, {{35, 35, 55, 55}, {35, 35, 55, 55}, {115, 115, 140, 140}, {115, 115, 140, 140}}},
        {1, 4, 100, {{25, 25, 25, 25}, {65, 65, 65, 65}, {105, 105, 105, 105}, {150, 150, 150, 150}}},
    };
    for (const auto& c : cases) {
        cv::Mat result;
        imageCV.ColorPixelate(kSteps, result, c.height, c.width, c.percent, cv::Mat());
        EXPECT_EQ(GreyValues(result), c.expected) << c.height << " x " << c.width << " at " << c.percent << "%";
    }
}

TEST(ImageCVDithering, ReplacesEachChannelByTheMiddleOfItsBand) {
    // A band is 256 / levels wide in whole numbers, and the result is (band + 0.5) x width x
    // percent, truncated. Three levels give a width of 85: 84 lies in band 0 and gives 42, 85 lies
    // in band 1 and gives 127. As 3 x 85 is 255, the value 255 falls into a fourth band, 3.5 x 85
    // = 297.
    const struct {
        int levels, percent, in, out;
    } cases[] = {
        {2, 100, 0, 64},    {2, 100, 127, 64},  {2, 100, 128, 192}, {2, 100, 255, 192},
        {3, 100, 0, 42},    {3, 100, 84, 42},   {3, 100, 85, 127},  {3, 100, 169, 127},
        {3, 100, 170, 212}, {3, 100, 254, 212}, {3, 100, 255, 254},  // 297 clamped to 254
        {1, 100, 0, 128},   {1, 100, 255, 128}, {4, 100, 100, 96},  {2, 50, 0, 32},
        {2, 50, 200, 96},   {256, 100, 7, 7},  // a level per value: 7.5 truncated
    };
    for (const auto& c : cases) {
        // The trace names the case, because ExpectAllPixels gets no message of its own.
        SCOPED_TRACE(std::to_string(c.levels) + " levels at " + std::to_string(c.percent) + "%, value " +
                     std::to_string(c.in));
        cv::Mat image = Filled(3, 3, Bgr(c.in, c.in, c.in));
        imageCV.ColorDithering(image, image, c.levels, c.percent, false, cv::Mat());
        ExpectAllPixels(image, Grey(c.out));
    }
}

TEST(ImageCVDithering, GreyTakesTheGreyOfTheNewLevels) {
    // Two levels turn (R 255, G 0, B 0) into 192, 64, 64: grey 57 + 37 + 7.
    cv::Mat image = Filled(3, 3, Bgr(0, 0, 255));
    imageCV.ColorDithering(image, image, 2, 100, true, cv::Mat());
    ExpectAllPixels(image, Grey(101));
    // Three levels of white give 297 in every channel before the clamp: grey
    // 88 + 174 + 33 = 295, clamped to 254.
    image = Filled(3, 3, Grey(255));
    imageCV.ColorDithering(image, image, 3, 100, true, cv::Mat());
    ExpectAllPixels(image, Grey(254));
}

TEST(ImageCVStripping, WhitensEverySecondBand) {
    // A row or column belongs to band index / period, and odd bands turn white. With period 3, row
    // 3 is in band 1; with period 4, the four columns are all in band 0 and the image stays as it
    // is.
    const struct {
        bool horizontal;
        int period;
        Rows expected;
    } cases[] = {
        {true, 1, {{10, 20, 30, 40}, {255, 255, 255, 255}, {90, 100, 110, 120}, {255, 255, 255, 255}}},
        {true, 3, {{10, 20, 30, 40}, {50, 60, 70, 80}, {90, 100, 110, 120}, {255, 255, 255, 255}}},
        {false, 2, {{10, 20, 255, 255}, {50, 60, 255, 255}, {90, 100, 255, 255}, {130, 140, 255, 255}}},
        {false, 4, GreyValues(kSteps)},
    };
    for (const auto& c : cases) {
        cv::Mat result;
        imageCV.ColorStripping(kSteps, result, c.horizontal, c.period, cv::Mat());
        EXPECT_EQ(GreyValues(result), c.expected) << (c.horizontal ? "rows" : "columns") << ", period " << c.period;
    }
}

TEST(ImageCVDiffusion, WithoutSharesThresholdsEachChannel) {
    // Built in a lambda called on the spot so that the image can be const after its centre pixel
    // is set.
    const cv::Mat image = [] {
        cv::Mat m = Filled(3, 3, Bgr(128, 129, 0));
        m.at<cv::Vec3b>(1, 1) = Bgr(255, 1, 200);
        return m;
    }();
    // Two ways to pass on no error: no weights, or a strength of 0. Each channel is then compared
    // with the threshold alone: 128 gives 0 and 129 gives 255.
    const std::pair<Weights, float> cases[] = {{Weights{}, 1.0f}, {kFloydSteinberg, 0.0f}};
    for (const auto& [weights, strength] : cases) {
        cv::Mat result;
        Diffuse(image, result, weights, strength, cv::Mat());
        cv::Mat expected = Filled(3, 3, Bgr(0, 255, 0));
        expected.at<cv::Vec3b>(1, 1) = Bgr(255, 0, 255);
        EXPECT_TRUE(SameImage(result, expected)) << "strength " << strength;
    }
}

TEST(ImageCVDiffusion, FloydSteinbergGivesBlackAndWhite) {
    // The first row of 100s shows the walk. The first pixel turns black with error 100 and passes
    // on 43 (43.75 truncated); 143 turns white with error -112 and passes on -49; 51 turns black.
    // Hence 0, 255, 0.
    const struct {
        Rows in, out;
    } cases[] = {
        {{{100, 100, 100}, {100, 100, 100}, {100, 100, 100}}, {{0, 255, 0}, {0, 0, 255}, {255, 0, 0}}},
        {{{60, 200, 90}, {130, 20, 250}, {100, 128, 129}}, {{0, 255, 0}, {255, 0, 255}, {0, 255, 0}}},
        {{{100, 100, 100, 100}, {100, 100, 100, 100}, {100, 100, 100, 100}, {100, 100, 100, 100}},
         {{0, 255, 0, 0}, {0, 0, 255, 0}, {255, 0, 255, 0}, {0, 255, 0, 255}}},
    };
    for (const auto& c : cases) {
        cv::Mat image(int(c.in.size()), int(c.in[0].size()), CV_8UC3);
        for (int r = 0; r < image.rows; ++r)
            for (int col = 0; col < image.cols; ++col) image.at<cv::Vec3b>(r, col) = Grey(c.in[r][col]);
        Diffuse(image, image, kFloydSteinberg, 1, cv::Mat());
        EXPECT_EQ(GreyValues(image), c.out);
    }
}

TEST(ImageCVDiffusion, EachWeightFeedsItsCell) {
    // Pixel (0, 2) of 100 turns black and passes its whole error to one cell,
    // which rises from 60 to 160 and turns white; everything else stays black.
    const std::array<std::pair<int, int>, 12> cells = {
        {{0, 3}, {0, 4}, {1, 0}, {1, 1}, {1, 2}, {1, 3}, {1, 4}, {2, 0}, {2, 1}, {2, 2}, {2, 3}, {2, 4}}};
    for (size_t i = 0; i < cells.size(); ++i) {
        cv::Mat image = Filled(3, 5, Grey(0));
        image.at<cv::Vec3b>(0, 2) = Grey(100);
        const auto [row, col] = cells[i];
        image.at<cv::Vec3b>(row, col) = Grey(60);
        Weights weights{};
        // With a single weight of 1, a share sent to the wrong cell leaves 60 below the threshold
        // and lands as 100 on a black cell, so the image comes out wholly black and the test
        // fails. The white cell's own error of 160 - 255 = -95 is harmless, since black cells are
        // clamped at 0.
        weights[i] = 1;
        Diffuse(image, image, weights, 1, cv::Mat());
        cv::Mat expected = Filled(3, 5, Grey(0));
        expected.at<cv::Vec3b>(row, col) = Grey(255);
        EXPECT_TRUE(SameImage(image, expected)) << "weight w" << i + 1;
    }
}

TEST(ImageCVDiffusion, SharesAreClampedAndReachTheFirstColumn) {
    // A dark 100 before a white pixel: the white one gets +100, is clamped at
    // 255 (not wrapped to 99) and stays white.
    cv::Mat image = GreyImage({{100, 255, 0}, {0, 0, 0}, {0, 0, 0}});
    // Weights{1} sets the first weight, the cell to the right, and leaves the others at 0.
    Diffuse(image, image, Weights{1}, 1, cv::Mat());
    EXPECT_EQ(GreyValues(image), (Rows{{0, 255, 0}, {0, 0, 0}, {0, 0, 0}}));
    // (0, 1) of 100 passes its error down-left, into (1, 0): 60 becomes 160.
    image = GreyImage({{0, 100, 0}, {60, 0, 0}, {0, 0, 0}});
    Weights downLeft{};
    // Index 3 is the next row, one column to the left. The white pixel at (1, 0) then has its own
    // share aimed at column -1, which must be dropped.
    downLeft[3] = 1;
    Diffuse(image, image, downLeft, 1, cv::Mat());
    EXPECT_EQ(GreyValues(image), (Rows{{0, 0, 0}, {255, 0, 0}, {0, 0, 0}}));
}

// Diffusion worked out the plain way, pixel by pixel and share by share in
// double: what the catalogue's result must equal to the last pixel.
cv::Mat PlainDiffusion(const cv::Mat& src, const Weights& weights, float strength) {
    // Here the pairs are offsets, row first, in the order of the weights. None points to an
    // earlier pixel, so the scan from top left meets each pixel after it has received its shares.
    const std::array<std::pair<int, int>, 12> cells = {
        {{0, 1}, {0, 2}, {1, -2}, {1, -1}, {1, 0}, {1, 1}, {1, 2}, {2, -2}, {2, -1}, {2, 0}, {2, 1}, {2, 2}}};
    cv::Mat work = src.clone();
    for (int y = 0; y < work.rows; ++y)
        for (int x = 0; x < work.cols; ++x) {
            cv::Vec3b& pixel = work.at<cv::Vec3b>(y, x);
            int error[3];
            for (int k = 0; k < 3; ++k) {
                const int now = pixel[k] <= 128 ? 0 : 255;
                // The error is taken before the pixel is overwritten and kept for the three
                // channels, as the sharing loop below still needs it.
                error[k] = pixel[k] - now;
                pixel[k] = static_cast<uchar>(now);
            }
            for (size_t i = 0; i < cells.size(); ++i) {
                const int ty = y + cells[i].first, tx = x + cells[i].second;
                // Shares that fall outside the image are lost, not given to other cells. No test
                // for ty < 0 is needed, as the row offsets start at 0. A NaN weight is not equal
                // to 0 and goes on to the sum.
                if (weights[i] == 0 || tx < 0 || tx >= work.cols || ty >= work.rows) continue;
                cv::Vec3b& target = work.at<cv::Vec3b>(ty, tx);
                for (int k = 0; k < 3; ++k) {
                    // The product is formed in double: 1e10 x 1e30 would overflow a float. trunc
                    // cuts towards zero, so -49.9 becomes -49. Infinite sums are caught by the two
                    // clamps; a NaN, such as error 0 times infinite strength, fails both
                    // comparisons and leaves the target unchanged, since converting it to a byte
                    // would be undefined.
                    const double sum =
                        target[k] + std::trunc(static_cast<double>(error[k]) * strength * weights[i]);
                    if (sum > 255) target[k] = 255;
                    else if (sum < 0) target[k] = 0;
                    else if (!std::isnan(sum)) target[k] = static_cast<uchar>(sum);
                }
            }
        }
    return work;
}

TEST(ImageCVDiffusion, MatchesThePlainArithmeticOnNoisyImages) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Besides ordinary kernels, the table holds negative weights, weights above 1, a product
    // beyond the range of float, an infinite strength and a NaN weight.
    const struct {
        Weights weights;
        float strength;
    } kernels[] = {
        {kFloydSteinberg, 1.0f},
        {kFloydSteinberg, 0.37f},
        {{0.25f, 0.125f, 0.03f, 0.07f, 0.2f, 0.07f, 0.03f, 0.01f, 0.05f, 0.1f, 0.05f, 0.01f}, 1.3f},
        {{-0.5f, 0, 0.9f, 0, -1.7f, 0, 0, 0, 0, 0, 0, 2.5f}, 3.0f},
        {{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1e30f}, 1e10f},
        {kFloydSteinberg, inf},
        {{nan, 0, 0, 0.5f, 0, 0, 0, 0, 0, 0, 0, 0}, 1.0f},
    };
    // Width comes first. The smallest sizes are narrower or lower than the kernel's reach, so many
    // shares fall outside.
    const cv::Size sizes[] = {{1, 1}, {1, 4}, {4, 1}, {3, 2}, {4, 3}, {5, 5}, {37, 23}};
    // A fixed seed gives the same noise on each run, so a failure can be repeated. The upper bound
    // of fill is exclusive: values run from 0 to 255.
    cv::RNG rng(29);
    for (const cv::Size size : sizes) {
        cv::Mat image(size, CV_8UC3);
        rng.fill(image, cv::RNG::UNIFORM, 0, 256);
        for (const auto& k : kernels) {
            cv::Mat result;
            Diffuse(image, result, k.weights, k.strength, cv::Mat());
            EXPECT_TRUE(SameImage(result, PlainDiffusion(image, k.weights, k.strength)))
                << size << " strength " << k.strength << " w1 " << k.weights[0];
        }
    }
    // A view into a larger image: rows are a step apart that is not the width.
    cv::Mat large(20, 30, CV_8UC3);
    rng.fill(large, cv::RNG::UNIFORM, 0, 256);
    // The view's rows hold 17 x 3 = 51 bytes but start 30 x 3 = 90 bytes apart, so code that took
    // the image for one continuous block would read the wrong pixels.
    const cv::Mat part = large(cv::Rect(3, 2, 17, 11));
    cv::Mat result;
    Diffuse(part, result, kFloydSteinberg, 1, cv::Mat());
    EXPECT_TRUE(SameImage(result, PlainDiffusion(part, kFloydSteinberg, 1)));
}

TEST(ImageCVDiffusion, RefusesImagesThatAreNotThreeBytesAPixel) {
    cv::Mat dst;
    EXPECT_THROW(Diffuse(cv::Mat(4, 4, CV_8UC1, cv::Scalar(100)), dst, kFloydSteinberg, 1, cv::Mat()),
                 cv::Exception);
    // An empty source is not an error: the call returns without throwing and the destination stays
    // empty.
    Diffuse(cv::Mat(), dst, kFloydSteinberg, 1, cv::Mat());
    EXPECT_TRUE(dst.empty());
}

TEST(ImageCVDither, RefusesSizesThatWouldDivideByZero) {
    // Too many levels are as bad as none: 256 / 257 is a band width of 0 in whole numbers.
    // Negative sizes are refused with the same message as 0.
    const struct {
        const char* message;
        std::function<void(M&, cv::Mat&)> operation;
    } cases[] = {
        {"The pixel height and width must be at least 1.",
         [](M& s, cv::Mat& d) { imageCV.ColorPixelate(s, d, 0, 3, 100, cv::Mat()); }},
        {"The pixel height and width must be at least 1.",
         [](M& s, cv::Mat& d) { imageCV.ColorPixelate(s, d, 3, -1, 100, cv::Mat()); }},
        {"The number of levels must be between 1 and 256.",
         [](M& s, cv::Mat& d) { imageCV.ColorDithering(s, d, 0, 100, false, cv::Mat()); }},
        {"The number of levels must be between 1 and 256.",
         [](M& s, cv::Mat& d) { imageCV.ColorDithering(s, d, 257, 100, true, cv::Mat()); }},
        {"The stripe width must be at least 1 pixel.",
         [](M& s, cv::Mat& d) { imageCV.ColorStripping(s, d, true, 0, cv::Mat()); }},
        {"The stripe width must be at least 1 pixel.",
         [](M& s, cv::Mat& d) { imageCV.ColorStripping(s, d, false, -4, cv::Mat()); }},
    };
    for (const auto& c : cases) {
        // A new recorder for each case, made before the call, so the comparison sees exactly the
        // one message of this refusal. The destination must keep its 9s.
        ScopedMessageRecorder recorder;
        cv::Mat dst = Filled(3, 3, Grey(9));
        c.operation(kSteps, dst);
        EXPECT_EQ(recorder.Texts(), std::vector<std::string>{c.message});
        ExpectAllPixels(dst, Grey(9));
    }
}

}  // namespace
