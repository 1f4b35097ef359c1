// The convolution kernel record and the kernel filters of the bitmap catalogue.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "TaldorImageTestSupport.h"
#include "Tools/TaldorImage/TaldorMatrix.h"
#include "support/TestSupport.h"

namespace {

using Operation = std::function<void(CTaldorImage&, const Bitmap24*)>;

// Each call works on a new CTaldorImage and reads the result from it afterwards, while source is
// still alive. The unnamed namespace keeps this helper apart from the one of the same name in the
// colour tests.
cv::Mat Apply(const cv::Mat& image, const Operation& operation) {
    const Bitmap24 source = PaddedBitmap(image);
    CTaldorImage taldor;
    operation(taldor, &source);
    return ResultOf(taldor);
}

// Copies all 81 cells whatever size the kernel is set to, so a comparison also sees the cells
// outside the used area.
std::vector<std::vector<int>> CellsOf(const CTaldorMatrix& kernel) {
    std::vector<std::vector<int>> cells(9, std::vector<int>(9));
    for (int r = 0; r < 9; ++r)
        for (int c = 0; c < 9; ++c) cells[r][c] = kernel.GetCell(r, c);
    return cells;
}

// A new kernel has the divisor 1 although its cells add up to 0, so the divisor is not derived
// from the sum.
TEST(TaldorMatrix, StartsAsAnEmptyThreeByThreeKernel) {
    const CTaldorMatrix kernel;
    EXPECT_EQ(kernel.GetRows(), 3);
    EXPECT_EQ(kernel.GetColumns(), 3);
    EXPECT_EQ(kernel.GetDivisor(), 1);
    EXPECT_EQ(kernel.GetOffset(), 0);
    EXPECT_EQ(kernel.GetSum(), 0);
    EXPECT_EQ(CellsOf(kernel), std::vector<std::vector<int>>(9, std::vector<int>(9, 0)));
}

TEST(TaldorMatrix, RadiiRoundDown) {
    // The radii fit (size - 1) / 2 in whole numbers. Size 4 is the telling case: 3 / 2 gives 1,
    // where 4 / 2 would give 2.
    const std::pair<int, int> cases[] = {{1, 0}, {3, 1}, {4, 1}, {9, 4}};
    for (const auto& [size, radius] : cases) {
        CTaldorMatrix kernel;
        kernel.SetRows(size);
        kernel.SetColumns(size);
        EXPECT_EQ(kernel.GetRowRadius(), radius) << size;
        EXPECT_EQ(kernel.GetColumnRadius(), radius) << size;
    }
}

TEST(TaldorMatrix, FillAndIdentityTouchOnlyTheUsedArea) {
    CTaldorMatrix kernel;
    // Both marked cells lie outside the 3 x 5 area set below, and (0, 5) is the first one past its
    // last column, where a loop running one too far would show.
    kernel.SetCell(8, 8, 7);
    kernel.SetCell(0, 5, 7);
    kernel.SetRows(3);
    kernel.SetColumns(5);
    kernel.Fill(2);
    // 15 used cells x 2 = 30. Had the two marked cells been counted, the sum would be 44.
    EXPECT_EQ(kernel.GetSum(), 30);
    kernel.SetIdentity();
    // On an area that is not square the diagonal ends with the shorter side, so three rows and
    // five columns hold three ones.
    EXPECT_EQ(kernel.GetSum(), 3);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 5; ++c) EXPECT_EQ(kernel.GetCell(r, c), r == c ? 1 : 0) << r << ", " << c;
    EXPECT_EQ(kernel.GetCell(8, 8), 7);
    EXPECT_EQ(kernel.GetCell(0, 5), 7);
    // Clear zeroes every cell and keeps the size, divisor and offset.
    kernel.SetDivisor(4);
    kernel.SetOffset(-3);
    kernel.Clear();
    EXPECT_EQ(CellsOf(kernel), std::vector<std::vector<int>>(9, std::vector<int>(9, 0)));
    EXPECT_EQ(kernel.GetRows(), 3);
    EXPECT_EQ(kernel.GetColumns(), 5);
    EXPECT_EQ(kernel.GetDivisor(), 4);
    EXPECT_EQ(kernel.GetOffset(), -3);
}

TEST(TaldorMatrix, CopyIsIndependent) {
    CTaldorMatrix kernel;
    kernel.SetCell(1, 1, 5);
    CTaldorMatrix copy(kernel);
    copy.SetCell(1, 1, 9);
    // Both objects are checked, because shared cells would make the later write of 9 show up in
    // the original too.
    EXPECT_EQ(kernel.GetCell(1, 1), 5);
    EXPECT_EQ(copy.GetCell(1, 1), 9);
}

// On a flat image each kernel sees nine equal values, so the result depends only on the cell sum,
// divisor and offset and can be worked out by hand. The images have five rows and six columns,
// which leaves an inside of three by four for a 3 x 3 kernel.
TEST(TaldorImageFilters, FlatImagesInsideTheFrame) {
    const struct {
        const char* name;
        int before, after;
        Operation operation;
    } cases[] = {
        {"Gaussian divides by 16", 100, 100,
         [](CTaldorImage& t, const Bitmap24* s) { t.ColorCBlur3X3Gaussian(s, 0, 1, false, nullptr); }},
        {"Gaussian with an offset", 100, 110,
         [](CTaldorImage& t, const Bitmap24* s) { t.ColorCBlur3X3Gaussian(s, 10, 2, false, nullptr); }},
        {"sharpen divides by 3", 90, 90, [](CTaldorImage& t, const Bitmap24* s) { t.ColorCSharpen3X3(s, 0, 1, false, nullptr); }},
        {"mean removal n = 9 adds 1", 100, 101,
         [](CTaldorImage& t, const Bitmap24* s) { t.ColorCMeanRemoval3X3(s, 9, 1, false, nullptr); }},
        {"Laplacian of flat is 0, plus the offset", 100, 7,
         [](CTaldorImage& t, const Bitmap24* s) { t.ColorCLaplacian3X3(s, 7, 1, false, nullptr); }},
        {"smooth n = 9 adds 17", 100, 117, [](CTaldorImage& t, const Bitmap24* s) { t.ColorCSmooth3X3(s, 9, 0, false, nullptr); }},
        {"smooth n = 3 clips at 255", 100, 255, [](CTaldorImage& t, const Bitmap24* s) { t.ColorCSmooth3X3(s, 3, 0, false, nullptr); }},
        {"quick edge gives 25", 100, 25, [](CTaldorImage& t, const Bitmap24* s) { t.ColorCEdgeQuick3X3(s, false, nullptr); }},
        {"custom cells summing to -4 divide by 1", 10, 0,
         [](CTaldorImage& t, const Bitmap24* s) {
             // The response is -4 x 10 = -40. A negative response gives black outright: the offset
             // of 30 is not added to it.
             const int cells[9] = {0, -1, 0, -1, 0, -1, 0, -1, 0};
             t.ColorCCustom3X3(s, 30, 1, cells, false, nullptr);
         }},
        {"custom with a negative offset keeps the low 8 bits", 10, 251,
         [](CTaldorImage& t, const Bitmap24* s) {
             // The single 1 in the middle gives the response 10, which is not negative, so the
             // offset is added: 10 - 15 = -5, whose low 8 bits are 256 - 5 = 251.
             const int cells[9] = {0, 0, 0, 0, 1, 0, 0, 0, 0};
             t.ColorCCustom3X3(s, -15, 1, cells, false, nullptr);
         }},
        {"Sobel across on flat is black", 100, 0,
         [](CTaldorImage& t, const Bitmap24* s) { t.ColorCEdgeDetectionHV3X3(s, 1, true, 0, false, nullptr); }},
    };
    for (const auto& c : cases) {
        // ExpectAllPixels does its checks inside a helper, so the trace is what puts the case name
        // into its failure messages.
        SCOPED_TRACE(c.name);
        const cv::Mat result = Apply(Filled(5, 6, Grey(c.before)), c.operation);
        ExpectAllPixels(result(cv::Rect(1, 1, 4, 3)), Grey(c.after));
        // The frame of the kernel's radii is never written.
        for (int col = 0; col < 6; ++col) {
            EXPECT_EQ(result.at<cv::Vec3b>(0, col), Grey(c.before)) << c.name;
            EXPECT_EQ(result.at<cv::Vec3b>(4, col), Grey(c.before)) << c.name;
        }
        // The left and right columns are sampled in the middle row, since the loop above has
        // already covered the corners.
        EXPECT_EQ(result.at<cv::Vec3b>(2, 0), Grey(c.before)) << c.name;
        EXPECT_EQ(result.at<cv::Vec3b>(2, 5), Grey(c.before)) << c.name;
    }
}

TEST(TaldorImageFilters, NegativeResponseGivesBlackNotOffsetMinusSomething) {
    // Brighter above, darker below: the quick edge responds negatively.
    const cv::Mat darkening = GreyImage({{200, 200, 200}, {150, 150, 150}, {100, 100, 100}});
    // The middle row is 150 in both images, so the differing results come from the rows above and
    // below alone.
    const cv::Mat brightening = GreyImage({{100, 100, 100}, {150, 150, 150}, {110, 110, 110}});
    const auto quick = [](CTaldorImage& t, const Bitmap24* s) { t.ColorCEdgeQuick3X3(s, false, nullptr); };
    // 3 x (100 - 200) = -300, a negative response, so the pixel is black.
    EXPECT_EQ(Apply(darkening, quick).at<cv::Vec3b>(1, 1), Grey(0));
    EXPECT_EQ(Apply(brightening, quick).at<cv::Vec3b>(1, 1), Grey(55));  // 3 x 10 + 25
}

TEST(TaldorImageFilters, BothDirectionsRunTheVerticalKernelOnTheHorizontalResult) {
    // On a flat 100 the horizontal pass leaves 0 inside and the frame at 100;
    // the vertical pass then sees the frame: 4 x 100 above row 1 gives 255,
    // and the frame below row 3 a negative response, so 0.
    const cv::Mat result = Apply(Filled(5, 6, Grey(100)), [](CTaldorImage& t, const Bitmap24* s) {
        t.ColorCEdgeDetection3X3(s, 1, 0, false, nullptr);
    });
    // In the outer two of these four columns, one frame pixel of row 2 takes 100 away again. That
    // leaves 300, which still clips to 255.
    ExpectAllPixels(result(cv::Rect(1, 1, 4, 1)), Grey(255));
    // In row 2 the frame pixels at the sides appear once above and once below and cancel out, so
    // the response is 0 there as well.
    ExpectAllPixels(result(cv::Rect(1, 2, 4, 2)), Grey(0));
    ExpectAllPixels(result(cv::Rect(0, 0, 6, 1)), Grey(100));
}

// Type 5 is compared with type 2, once for each direction.
TEST(TaldorImageFilters, FreiChenIsPrewittUpToTheSign) {
    // sqrt(2) truncated to 1 in integer cells: the horizontal kernels agree,
    // the vertical ones are opposite.
    cv::Mat image = OddImage();
    const auto hv = [&](int type, bool horizontal) {
        return Apply(image, [=](CTaldorImage& t, const Bitmap24* s) {
            t.ColorCEdgeDetectionHV3X3(s, type, horizontal, 0, false, nullptr);
        });
    };
    EXPECT_TRUE(SameImage(hv(5, true), hv(2, true)));
    // This check gives the loop below its meaning: two entirely black results would pass the loop,
    // but they would be the same image.
    EXPECT_FALSE(SameImage(hv(5, false), hv(2, false)));
    // Vertically opposite: where one responds the other gives black.
    const cv::Mat freiChen = hv(5, false), prewitt = hv(2, false);
    // The loop leaves out the outermost pixels. They are not written and hold source values in
    // both results, so neither has to be 0 there.
    for (int r = 1; r < image.rows - 1; ++r)
        for (int c = 1; c < image.cols - 1; ++c)
            for (int k = 0; k < 3; ++k)
                EXPECT_TRUE(freiChen.at<cv::Vec3b>(r, c)[k] == 0 || prewitt.at<cv::Vec3b>(r, c)[k] == 0) << r << ", " << c;
}

// Just a divisor of exactly 0 is refused. A negative cell sum is accepted, as the custom case with
// -4 among the flat images shows.
TEST(TaldorImageFilters, DivisorOfZeroIsRefused) {
    const struct {
        const char* name;
        Operation operation;
    } cases[] = {
        {"Gaussian with a tiny scale", [](CTaldorImage& t, const Bitmap24* s) { t.ColorCBlur3X3Gaussian(s, 0, 0.2f, false, nullptr); }},
        {"sharpen with a tiny scale", [](CTaldorImage& t, const Bitmap24* s) { t.ColorCSharpen3X3(s, 0, 0.05f, false, nullptr); }},
        {"mean removal n = 8", [](CTaldorImage& t, const Bitmap24* s) { t.ColorCMeanRemoval3X3(s, 8, 1, false, nullptr); }},
        {"smooth n = 0", [](CTaldorImage& t, const Bitmap24* s) { t.ColorCSmooth3X3(s, 0, 1, false, nullptr); }},
        {"custom cells summing to 0",
         [](CTaldorImage& t, const Bitmap24* s) {
             // Each row adds up to 1 + 0 - 1 = 0, so the total is 0 although the kernel itself is
             // a usable edge detector.
             const int cells[9] = {1, 0, -1, 1, 0, -1, 1, 0, -1};
             t.ColorCCustom3X3(s, 0, 1, cells, false, nullptr);
         }},
    };
    const cv::Mat image = OddImage();
    for (const auto& c : cases) {
        ScopedMessageRecorder messages;
        // The refusal has to leave the bitmap holding the source and not an empty or half-filtered
        // image.
        EXPECT_TRUE(SameImage(Apply(image, c.operation), image)) << c.name;
        EXPECT_EQ(messages.Texts(), std::vector<std::string>{"The kernel's divisor is 0, so the filter cannot be applied."})
            << c.name;
    }
}

TEST(TaldorImageConvolve, WorksOnTheBitmapAsItIsWithItsOwnKernelSize) {
    // A 1 x 3 kernel (one row): the frame is one column wide and no row deep.
    const Bitmap24 source = PaddedBitmap(GreyImage({{10, 20, 60, 40}, {50, 60, 70, 80}}));
    CTaldorImage taldor;
    taldor.ColorInvert(&source, false, nullptr);  // the bitmap now holds the inverted source
    CTaldorMatrix kernel;
    kernel.SetRows(1);
    kernel.SetColumns(3);
    kernel.Fill(1);
    kernel.SetDivisor(3);
    // Convolve takes no source, so it filters the inverted values. In the first row these are 245,
    // 235, 195, 215, and (245 + 235 + 195) / 3 = 225. The next pixel gives (235 + 195 + 215) / 3 =
    // 215, which needs the old 235 and not the 225 just written beside it.
    taldor.Convolve(kernel, false, nullptr);
    EXPECT_TRUE(SameImage(ResultOf(taldor), GreyImage({{245, 225, 215, 215}, {205, 195, 185, 175}})));
    // Without a bitmap there is nothing to work on.
    ScopedMessageRecorder messages;
    CTaldorImage empty;
    // The kernel is the one that worked above, so the missing bitmap is the one reason left for
    // the refusal.
    empty.Convolve(kernel, false, nullptr);
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{"There is no image to work on."});
}

}  // namespace
