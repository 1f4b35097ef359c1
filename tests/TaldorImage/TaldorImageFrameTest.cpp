// The frame shared by every operation of the bitmap catalogue: rows with
// trailing bytes, the selection mask, refused sources and masks, the copy the
// object holds, and the colour-space helpers.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "TaldorImageTestSupport.h"
#include "Tools/TaldorImage/TaldorImageList.h"
#include "platform/core/CrtRandom.h"
#include "support/TestSupport.h"

namespace {

// Rows of exactly 3 x width bytes.
Bitmap24 PackedBitmap(const cv::Mat& image) { return Bitmap24::FromMat(image, 3 * image.cols); }

// A selection mask of the image's size: 1 where row plus column is odd; the
// other elements 0 or 2, which select nothing.
std::unique_ptr<CMatrix<int>> CheckerMatrix(int rows, int cols) {
    // Row 0 reads 0 1 0 1 and row 1 reads 1 2 1 2. The 2 is there to catch an operation that tests
    // for nonzero instead of for 1: pixel (1, 1) would then be written although it is not
    // selected.
    auto mask = std::make_unique<CMatrix<int>>(rows, cols);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) *mask->ElementAt(r, c) = (r + c) % 2 ? 1 : (r % 2 ? 2 : 0);
    return mask;
}

// Tests for exactly 1, the same rule CheckerMatrix is built on, so an element of 2 counts as
// unselected here and the pixel under it must keep its source value.
bool Selected(const CMatrix<int>& mask, int r, int c) { return *mask.ElementAt(r, c) == 1; }

// One operation of the catalogue with its parameters, called on a source
// with a masked flag and a mask.
using TaldorOperation = std::function<void(CTaldorImage&, const Bitmap24*, bool, const CMatrix<int>*)>;

using B = const Bitmap24*;
using Mask = const CMatrix<int>*;

// What a masked call leaves: geometric transforms take no mask; most
// operations give, at selected pixels, what the whole-image call gives; the
// noises draw only for selected pixels and the two-pass edge detector reads
// its own first pass, so they only keep the other pixels; error diffusion
// spreads shares into unselected pixels and pixelate paints whole blocks by
// the element at their centre, so both may write beyond the selection.
enum class MaskRule { none, sameAsWhole, keepsOthers, beyond };

// One row of the catalogue table. The rule does two jobs: CasesWhere uses it to decide which
// suites a case joins, and the tests read it to decide how much they may assert about the result.
struct OperationCase {
    // kCaseName turns this into part of the test name, so googletest needs it to be unique in the
    // table and made of letters, digits or underscores, without spaces or hyphens.
    const char* name;
    // Takes the source as a pointer so that the refusal test can hand in null. The geometric
    // entries ignore the last two arguments, which is why their rule has to be none.
    TaldorOperation operation;
    // Must match what the operation really does under a mask. Marking a spreading operation
    // sameAsWhole makes the pixel comparison fail; marking a strict one beyond silently drops it
    // from the selection test.
    MaskRule rule;
};

// Googletest finds this by argument-dependent lookup, so it has to stay in the namespace of
// OperationCase. Without it a failure message would show the parameter as raw bytes instead of its
// name.
void PrintTo(const OperationCase& c, std::ostream* os) { *os << c.name; }

// The cells have no mirror symmetry and add up to 9. The array sits at namespace scope so that the
// lambda of the Custom case can use it without capturing anything.
const int kCustomCells[9] = {1, 2, 1, 0, 3, 0, -1, 1, 2};

// Builds a new table on each call, and the suites are filled from it directly or through
// CasesWhere. An operation added here is therefore tested for padding, refusal and masks as its
// rule asks, with no other line to change.
std::vector<OperationCase> EveryOperation() {
    using R = MaskRule;
    // The parameters are fixed per entry, so an operation with several modes appears more than
    // once, as ColorDiffusion does with its second argument running from 1 to 6. The unnamed bool
    // and Mask of the geometric entries show that these calls have no masked form.
    return {
        {"Rotate30", [](CTaldorImage& t, B s, bool, Mask) { t.TransformRotate(s, 30); }, R::none},
        {"Rotate90", [](CTaldorImage& t, B s, bool, Mask) { t.TransformRotate(s, 90); }, R::none},
        {"MirrorLeftRight", [](CTaldorImage& t, B s, bool, Mask) { t.TransformMirror(s, true); }, R::none},
        {"MirrorUpsideDown", [](CTaldorImage& t, B s, bool, Mask) { t.TransformMirror(s, false); }, R::none},
        {"Rotate90Clockwise", [](CTaldorImage& t, B s, bool, Mask) { t.Transform90Rotate(s, false); }, R::none},
        {"Rotate180", [](CTaldorImage& t, B s, bool, Mask) { t.Transform180Rotate(s); }, R::none},
        {"ScaleByFactor", [](CTaldorImage& t, B s, bool, Mask) { t.TransformScaleByFactor(s, 1.5f, 0.7f); }, R::none},
        {"ScaleUp", [](CTaldorImage& t, B s, bool, Mask) { t.TransformScale(s, 20, 14); }, R::none},
        {"ScaleDown", [](CTaldorImage& t, B s, bool, Mask) { t.TransformScale(s, 5, 4); }, R::none},
        {"TrimTop", [](CTaldorImage& t, B s, bool, Mask) { t.TransformTrimming(s, 1, 2); }, R::none},
        {"TrimRight", [](CTaldorImage& t, B s, bool, Mask) { t.TransformTrimming(s, 4, 3); }, R::none},
        {"Skew", [](CTaldorImage& t, B s, bool, Mask) { t.TransformSkew(s, 20); }, R::none},
        {"SkewNegative", [](CTaldorImage& t, B s, bool, Mask) { t.TransformSkew(s, -20); }, R::none},
        {"Crop", [](CTaldorImage& t, B s, bool, Mask) { t.TransformCropping(s, 2, 1, 16, 7); }, R::none},
        {"ScaleChannels", [](CTaldorImage& t, B s, bool f, Mask m) { t.ColorScaleChannels(s, 0.8f, 1, 0.5f, 1.2f, f, m); }, R::sameAsWhole},
        {"Saturation", [](CTaldorImage& t, B s, bool f, Mask m) { t.ColorSaturation(s, 0.3f, 0.1f, 0, 0, f, m); }, R::sameAsWhole},
        {"HueRotateRed", [](CTaldorImage& t, B s, bool f, Mask m) { t.ColorHueRotate(s, 1, 40, 0, 0, 0, f, m); }, R::sameAsWhole},
        {"HueRotateBlue", [](CTaldorImage& t, B s, bool f, Mask m) { t.ColorHueRotate(s, 3, -70, 0, 0.2f, 0, f, m); }, R::sameAsWhole},
        {"Invert", [](CTaldorImage& t, B s, bool f, Mask m) { t.ColorInvert(s, f, m); }, R::sameAsWhole},
        {"Solarize", [](CTaldorImage& t, B s, bool f, Mask m) { t.ColorSolarize(s, f, m); }, R::sameAsWhole},
        {"Equalization", [](CTaldorImage& t, B s, bool f, Mask m) { t.ColorHistogramEqualization(s, f, m); }, R::sameAsWhole},
        {"Stretching", [](CTaldorImage& t, B s, bool f, Mask m) { t.ColorContrastStretching(s, false, 1, 1, f, m); }, R::sameAsWhole},
        {"StretchingGrey", [](CTaldorImage& t, B s, bool f, Mask m) { t.ColorContrastStretching(s, true, 3, 1, f, m); }, R::sameAsWhole},
        {"GrayScale", [](CTaldorImage& t, B s, bool f, Mask m) { t.ColorGrayScale(s, 2, 0.5f, f, m); }, R::sameAsWhole},
        {"Gamma", [](CTaldorImage& t, B s, bool f, Mask m) { t.ColorGamma(s, 0.5f, 1.5f, 2, f, m); }, R::sameAsWhole},
        {"Brightness", [](CTaldorImage& t, B s, bool f, Mask m) { t.ColorCBrightness(s, 30, f, m); }, R::sameAsWhole},
        {"Contrast", [](CTaldorImage& t, B s, bool f, Mask m) { t.ColorContrast(s, 40, f, m); }, R::sameAsWhole},
        {"Dithering", [](CTaldorImage& t, B s, bool f, Mask m) { t.ColorDithering(s, 4, 100, true, f, m); }, R::sameAsWhole},
        {"Pixelate", [](CTaldorImage& t, B s, bool f, Mask m) { t.ColorPixelate(s, 2, 3, 100, f, m); }, R::beyond},
        {"EdgeHomogen", [](CTaldorImage& t, B s, bool f, Mask m) { t.ColorEdgeDetectionHomogen(s, 10, f, m); }, R::sameAsWhole},
        {"Gaussian", [](CTaldorImage& t, B s, bool f, Mask m) { t.ColorCBlur3X3Gaussian(s, 0, 1, f, m); }, R::sameAsWhole},
        {"Sharpen", [](CTaldorImage& t, B s, bool f, Mask m) { t.ColorCSharpen3X3(s, 0, 1, f, m); }, R::sameAsWhole},
        {"MeanRemoval", [](CTaldorImage& t, B s, bool f, Mask m) { t.ColorCMeanRemoval3X3(s, 9, 1, f, m); }, R::sameAsWhole},
        {"Laplacian", [](CTaldorImage& t, B s, bool f, Mask m) { t.ColorCLaplacian3X3(s, 10, 1, f, m); }, R::sameAsWhole},
        {"Smooth", [](CTaldorImage& t, B s, bool f, Mask m) { t.ColorCSmooth3X3(s, 9, 0, f, m); }, R::sameAsWhole},
        {"EdgeQuick", [](CTaldorImage& t, B s, bool f, Mask m) { t.ColorCEdgeQuick3X3(s, f, m); }, R::sameAsWhole},
        {"Custom", [](CTaldorImage& t, B s, bool f, Mask m) { t.ColorCCustom3X3(s, 5, 1, kCustomCells, f, m); }, R::sameAsWhole},
        {"EdgeBoth", [](CTaldorImage& t, B s, bool f, Mask m) { t.ColorCEdgeDetection3X3(s, 3, 20, f, m); }, R::keepsOthers},
        {"EdgeVertical", [](CTaldorImage& t, B s, bool f, Mask m) { t.ColorCEdgeDetectionHV3X3(s, 1, false, 0, f, m); }, R::sameAsWhole},
        {"Swirl", [](CTaldorImage& t, B s, bool f, Mask m) { t.DislocationSwirl(s, 0.2f, f, m); }, R::sameAsWhole},
        {"Sphere", [](CTaldorImage& t, B s, bool f, Mask m) { t.DislocationSphere(s, 1, f, m); }, R::sameAsWhole},
        {"Wave", [](CTaldorImage& t, B s, bool f, Mask m) { t.DislocationWave(s, 3, f, m); }, R::sameAsWhole},
        {"Moire", [](CTaldorImage& t, B s, bool f, Mask m) { t.DislocationMoire(s, 2, f, m); }, R::sameAsWhole},
        {"Shear", [](CTaldorImage& t, B s, bool f, Mask m) { t.DislocationShear(s, f, m); }, R::sameAsWhole},
        {"BackWarp", [](CTaldorImage& t, B s, bool f, Mask m) { t.DislocationBackWarp(s, 1.5f, f, m); }, R::sameAsWhole},
        {"OilPaint", [](CTaldorImage& t, B s, bool f, Mask m) { t.ColorOilPaint(s, 1, 8, f, m); }, R::sameAsWhole},
        {"Emboss", [](CTaldorImage& t, B s, bool f, Mask m) { t.ColorEmboss(s, 128, 30, 150, f, m); }, R::sameAsWhole},
        {"StrippingRows", [](CTaldorImage& t, B s, bool f, Mask m) { t.ColorStripping(s, true, 1, f, m); }, R::sameAsWhole},
        {"StrippingColumns", [](CTaldorImage& t, B s, bool f, Mask m) { t.ColorStripping(s, false, 2, f, m); }, R::sameAsWhole},
        {"NegativeBlackAndWhite", [](CTaldorImage& t, B s, bool f, Mask m) { t.ColorNegativeBlackAndWhite(s, f, m); }, R::sameAsWhole},
        {"FloydSteinberg", [](CTaldorImage& t, B s, bool f, Mask m) { t.ColorDiffusion(s, 1, 1, f, m); }, R::beyond},
        {"JarvisJudiceNinke", [](CTaldorImage& t, B s, bool f, Mask m) { t.ColorDiffusion(s, 2, 1, f, m); }, R::beyond},
        {"Stucki", [](CTaldorImage& t, B s, bool f, Mask m) { t.ColorDiffusion(s, 3, 0.8f, f, m); }, R::beyond},
        {"Atkinson", [](CTaldorImage& t, B s, bool f, Mask m) { t.ColorDiffusion(s, 4, 1, f, m); }, R::beyond},
        {"Burkes", [](CTaldorImage& t, B s, bool f, Mask m) { t.ColorDiffusion(s, 5, 1, f, m); }, R::beyond},
        {"Sierra", [](CTaldorImage& t, B s, bool f, Mask m) { t.ColorDiffusion(s, 6, 1, f, m); }, R::beyond},
        {"DiffusionEngine", [](CTaldorImage& t, B s, bool f, Mask m) {
             // The four nonzero weights are 7/16, 3/16, 5/16 and 1/16, the Floyd-Steinberg shares,
             // and add up to 1. Sixteenths are exact in a float, so the weights themselves bring
             // in no rounding.
             t.ColorDiffusionEngine(s, 0.4375f, 0, 0, 0.1875f, 0.3125f, 0.0625f, 0, 0, 0, 0, 0, 0, 1, f, m);
         }, R::beyond},
        {"NoiseRandom", [](CTaldorImage& t, B s, bool f, Mask m) { t.ColorNoiseRandom(s, f, m); }, R::keepsOthers},
        {"NoiseGamma", [](CTaldorImage& t, B s, bool f, Mask m) { t.ColorNoiseGamma(s, 500, 5, f, m); }, R::keepsOthers},
        {"NoiseSaltPepper", [](CTaldorImage& t, B s, bool f, Mask m) { t.ColorNoiseSaltPepper(s, 60, f, m); }, R::keepsOthers},
        {"NoiseUniform", [](CTaldorImage& t, B s, bool f, Mask m) { t.ColorNoiseUniform(s, 1, 0.1f, f, m); }, R::keepsOthers},
        {"NoiseGaussian", [](CTaldorImage& t, B s, bool f, Mask m) { t.ColorNoiseGaussian(s, 500, 5, f, m); }, R::keepsOthers},
    };
}

// The cases whose mask rule is one of those given.
std::vector<OperationCase> CasesWhere(std::initializer_list<MaskRule> rules) {
    // Filled in catalogue order and returned by value. The cases are copied, because the vector
    // that EveryOperation returns is gone once the loop ends.
    std::vector<OperationCase> picked;
    for (const OperationCase& c : EveryOperation())
        if (std::find(rules.begin(), rules.end(), c.rule) != rules.end()) picked.push_back(c);
    return picked;
}

// Runs the operation with the generator seeded alike every time.
cv::Mat RunCase(const OperationCase& c, const Bitmap24& source, bool masked = false, const CMatrix<int>* mask = nullptr) {
    // A new object for each run, so nothing an earlier operation left behind can reach the result
    // that is compared.
    CTaldorImage taldor;
    // Seeding has to come before the operation and be the same in each run, or the noises would
    // differ between two runs for reasons unrelated to padding. It does not align a masked noise
    // with a whole one: skipped pixels draw nothing, so later pixels get other numbers, hence
    // keepsOthers.
    crt::srand(11);
    c.operation(taldor, &source, masked, mask);
    return ResultOf(taldor);
}

// The fixtures are empty and differ only in the cases they are instantiated with: googletest binds
// parameters to a suite, so tests that need another subset of the catalogue need another class.
// The tests of this one run for the whole table, geometric transforms included.
class EveryTaldorOperation : public ::testing::TestWithParam<OperationCase> {};

// An operation that steps from row to row by 3 x width instead of the stride would take trailing
// bytes for pixels from the second row on, and the two results would part there.
TEST_P(EveryTaldorOperation, PaddedRowsGiveTheSameResultAsPackedOnes) {
    const cv::Mat image = OddImage();
    const Bitmap24 packed = PackedBitmap(image), padded = PaddedBitmap(image);
    const cv::Mat fromPacked = RunCase(GetParam(), packed);
    // Stops here if there is no result at all, since two runs that both fail would otherwise have
    // nothing meaningful to compare.
    ASSERT_FALSE(fromPacked.empty());
    EXPECT_TRUE(SameImage(RunCase(GetParam(), padded), fromPacked));
    // Geometric transforms ignore the flag and the mask, so a masked run would only repeat the
    // comparison just made.
    if (GetParam().rule == MaskRule::none) return;
    // The masked path is compared as well, since it may read the source in another way than the
    // whole-image path. Only padded against packed is checked here, so even the rules that allow
    // writing outside the selection can take part.
    const auto mask = CheckerMatrix(image.rows, image.cols);
    EXPECT_TRUE(SameImage(RunCase(GetParam(), padded, true, mask.get()), RunCase(GetParam(), packed, true, mask.get())));
}

// Runs for sameAsWhole and keepsOthers, the two rules under which an unselected pixel has to stay
// untouched.
class MaskedWithinSelection : public ::testing::TestWithParam<OperationCase> {};

// Walks all pixels and sorts them by the mask: unselected ones must equal the source, selected
// ones must equal the whole-image result when the rule promises that. For keepsOthers a selected
// pixel may hold anything, and only the final check on change applies.
TEST_P(MaskedWithinSelection, WritesOnlySelectedPixels) {
    const MaskRule rule = GetParam().rule;
    const cv::Mat image = OddImage();
    const Bitmap24 source = PackedBitmap(image);
    const auto mask = CheckerMatrix(image.rows, image.cols);
    const cv::Mat whole = RunCase(GetParam(), source), masked = RunCase(GetParam(), source, true, mask.get());
    // Must be fatal: the loop reads the masked result at the source's coordinates, and cv::Mat::at
    // does not check its range in release builds.
    ASSERT_EQ(masked.size(), image.size());
    // Guards against an empty success: an operation that ignored its work and returned the source
    // would pass each comparison of a keepsOthers case.
    bool changed = false;
    for (int r = 0; r < image.rows; ++r)
        for (int c = 0; c < image.cols; ++c) {
            const cv::Vec3b got = masked.at<cv::Vec3b>(r, c), before = image.at<cv::Vec3b>(r, c);
            if (!Selected(*mask, r, c)) {
                EXPECT_EQ(got, before) << "unselected pixel (" << r << ", " << c << ")";
            } else if (rule == MaskRule::sameAsWhole) {
                EXPECT_EQ(got, whole.at<cv::Vec3b>(r, c)) << "selected pixel (" << r << ", " << c << ")";
            }
            // Accumulates over all pixels, so a single differing channel anywhere is enough.
            // Individual selected pixels may well keep their value, for instance where a noise
            // leaves them alone.
            changed = changed || got != before;
        }
    EXPECT_TRUE(changed) << "the masked form left every pixel as it was";
}

// Covers both forms of a missing source, a null pointer and a bitmap without pixels. Each has to
// end with no bitmap held and exactly one message.
TEST_P(EveryTaldorOperation, MissingSourceIsRefusedAndLeavesNoBitmap) {
    ScopedMessageRecorder messages;
    CTaldorImage taldor;
    const Bitmap24 previous = PackedBitmap(OddImage()), empty;
    // Gives the object an image first. Otherwise the null result below would also come from an
    // operation that simply returned early and left the old bitmap in place.
    taldor.SetImage(&previous);
    GetParam().operation(taldor, nullptr, false, nullptr);
    EXPECT_EQ(taldor.GetImage(), nullptr);
    GetParam().operation(taldor, &empty, false, nullptr);
    EXPECT_EQ(taldor.GetImage(), nullptr);
    // Two equal texts, one for each refused call. A call that reported twice or kept silent would
    // change the count and fail.
    EXPECT_EQ(messages.Texts(), std::vector<std::string>(2, "There is no image to work on."));
}

// Takes each case that accepts a mask, including the beyond ones: refusing a bad mask does not
// depend on how far an operation spreads.
class MaskedTaldorOperation : public ::testing::TestWithParam<OperationCase> {};

// Unlike a missing source, a missing or ill-fitting mask does not clear the object: the result is
// the unchanged source, along with one message.
TEST_P(MaskedTaldorOperation, WithoutAFittingMaskLeavesTheSource) {
    const cv::Mat image = OddImage();
    const Bitmap24 source = PackedBitmap(image);
    // One column short, with the row count right, so a check that compared rows alone would let it
    // through.
    const auto small = CheckerMatrix(image.rows, image.cols - 1);
    // The array only borrows the pointers; small stays the owner and outlives the loop.
    const CMatrix<int>* masks[] = {nullptr, small.get()};
    for (const CMatrix<int>* mask : masks) {
        // Made anew in each round, so the expected list holds one message and not the sum of both
        // rounds.
        ScopedMessageRecorder messages;
        EXPECT_TRUE(SameImage(RunCase(GetParam(), source, true, mask), image));
        EXPECT_EQ(messages.Texts(), std::vector<std::string>{"The selection mask does not match the size of the image."});
    }
}

// Gives the last part of the test name, such as Rotate30, in place of a running index, so adding a
// case in the middle of the table does not rename the others.
const auto kCaseName = [](const auto& info) { return std::string(info.param.name); };
INSTANTIATE_TEST_SUITE_P(TaldorImage, EveryTaldorOperation, ::testing::ValuesIn(EveryOperation()), kCaseName);
INSTANTIATE_TEST_SUITE_P(TaldorImage, MaskedTaldorOperation,
                         ::testing::ValuesIn(CasesWhere({MaskRule::sameAsWhole, MaskRule::keepsOthers, MaskRule::beyond})),
                         kCaseName);
// Leaves out beyond as well as none: diffusion and pixelate may rightly change unselected pixels,
// which the test of this suite would report as errors.
INSTANTIATE_TEST_SUITE_P(TaldorImage, MaskedWithinSelection,
                         ::testing::ValuesIn(CasesWhere({MaskRule::sameAsWhole, MaskRule::keepsOthers})), kCaseName);

// Resampling takes the caller's unique_ptr and gives its result back through it, so it does not
// fit TaldorOperation and is tested apart from the table. One object can serve both calls, because
// the results are read from the two pointers.
TEST(TaldorImageFrame, ResamplingReadsPaddedRowsLikePackedOnes) {
    const cv::Mat image = OddImage();
    std::unique_ptr<Bitmap24> packed = std::make_unique<Bitmap24>(PackedBitmap(image));
    std::unique_ptr<Bitmap24> padded = std::make_unique<Bitmap24>(PaddedBitmap(image));
    CTaldorImage taldor;
    taldor.TransformResample(packed, 20, 7);
    taldor.TransformResample(padded, 20, 7);
    EXPECT_TRUE(SameImage(padded->ToMat(), packed->ToMat()));
}

// Follows three separate copies: the caller's source, the bitmap held inside, and what each
// GetImage call hands out. A write to one must not show in another.
TEST(TaldorImageFrame, HoldsACopyIndependentOfSourceAndCaller) {
    Bitmap24 source = PaddedBitmap(OddImage());
    CTaldorImage taldor;
    EXPECT_EQ(taldor.GetImage(), nullptr);  // before any operation
    taldor.SetImage(&source);
    // Written after SetImage, so the later comparisons with OddImage would fail if the object had
    // kept the pointer instead of copying the pixels.
    source.Pixel(0, 0)[0] = 1;  // the source stays the caller's
    std::unique_ptr<Bitmap24> first = taldor.GetImage(), second = taldor.GetImage();
    // Fatal, because both pointers are dereferenced below.
    ASSERT_TRUE(first && second);
    EXPECT_NE(first.get(), second.get());
    first->Pixel(0, 1)[0] = 2;
    EXPECT_TRUE(SameImage(second->ToMat(), OddImage()));
    EXPECT_TRUE(SameImage(ResultOf(taldor), OddImage()));
    EXPECT_EQ(second->Stride(), source.Stride());  // the copy keeps the row step
    taldor.SetImage(nullptr);
    EXPECT_EQ(taldor.GetImage(), nullptr);
}

// The result is not monotonic: 255 stays 255, but 256 falls to 254. Replacing the function by an
// ordinary clamp to 0..255 would fail for 256 and 1000, and would change pixels wherever a sum
// overflows.
TEST(TaldorImageFrame, ClampByteTurnsOverflowInto254) {
    const std::pair<int, int> cases[] = {{255, 255}, {256, 254}, {1000, 254}, {1, 1}, {0, 0}, {-5, 0}};
    for (const auto& [value, expected] : cases) EXPECT_EQ(CTaldorImage::ClampByte(value), expected) << value;
}

TEST(TaldorImageFrame, RgbToHsvGivesHueSaturationValue) {
    // Hue is in degrees, saturation runs from 0 to 1 and value keeps the 0 to 255 scale of the
    // channels. In the last row the largest channel is 200 and the smallest 50: saturation is 150
    // / 200 = 0.75 and hue 60 x (100 - 50) / 150 = 20.
    const struct {
        int r, g, b;
        float hue, saturation, value;
    } cases[] = {
        {0, 0, 0, -1, 0, 0},         // black has no hue
        {255, 0, 0, 0, 1, 255},      //
        {0, 255, 0, 120, 1, 255},    //
        {0, 0, 255, 240, 1, 255},    //
        {255, 0, 255, 300, 1, 255},  // red largest, hue below 0 raised by 360
        {100, 100, 100, 0, 0, 100},  // a grey gets hue 0, not 0 / 0
        {200, 100, 50, 20, 0.75f, 200},
    };
    for (const auto& c : cases) {
        const HsvTriple hsv = CTaldorImage::RgbToHsv(c.r, c.g, c.b);
        EXPECT_FLOAT_EQ(hsv.hue, c.hue) << c.r << ", " << c.g << ", " << c.b;
        EXPECT_FLOAT_EQ(hsv.saturation, c.saturation) << c.r << ", " << c.g << ", " << c.b;
        EXPECT_FLOAT_EQ(hsv.value, c.value) << c.r << ", " << c.g << ", " << c.b;
    }
}

// The colours include cases with red, green and blue as the largest channel, and (250, 10, 240),
// whose hue of -57.5 is raised to 302.5. Black is absent because its hue of -1 is a marker and not
// an angle.
TEST(TaldorImageFrame, HsvToRgbInvertsRgbToHsv) {
    for (const cv::Vec3i& rgb : {cv::Vec3i(255, 0, 0), cv::Vec3i(0, 255, 0), cv::Vec3i(0, 0, 255), cv::Vec3i(200, 100, 50),
                                cv::Vec3i(30, 60, 90), cv::Vec3i(250, 10, 240)}) {
        // The triples are in red, green, blue order here, unlike the pixels of an image, which
        // OpenCV keeps as blue, green, red.
        const HsvTriple hsv = CTaldorImage::RgbToHsv(rgb[0], rgb[1], rgb[2]);
        const RgbTriple back = CTaldorImage::HsvToRgb(hsv.hue, hsv.saturation, hsv.value);
        // A tolerance is needed because hue and saturation come from float divisions: 30, 60, 90
        // has saturation 2/3, which no float holds exactly.
        EXPECT_NEAR(back.red, rgb[0], 1e-3);
        EXPECT_NEAR(back.green, rgb[1], 1e-3);
        EXPECT_NEAR(back.blue, rgb[2], 1e-3);
    }
    // Saturation 0 gives the value in all three channels, whatever the hue.
    const RgbTriple grey = CTaldorImage::HsvToRgb(123, 0, 77);
    // Compared exactly, since with saturation 0 the value is passed on unchanged.
    EXPECT_EQ(grey.red, 77);
    EXPECT_EQ(grey.green, 77);
    EXPECT_EQ(grey.blue, 77);
}

// The holder owns its object and deletes it with itself, also through a
// pointer to a base.
static_assert(std::has_virtual_destructor_v<CTaldorImageList> && std::is_default_constructible_v<CTaldorImageList>);

// A matrix fresh from its constructor selects nothing, since an element has to be 1 to select.
TEST(TaldorImageFrame, MaskMatrixIsZeroFilledRowAfterRow) {
    CMatrix<int> one(1, 1);
    EXPECT_EQ(*one.ElementAt(0, 0), 0);
    // Rows and columns differ, so swapping them in the constructor or in ElementAt would show.
    CMatrix<int> mask(3, 4);
    EXPECT_EQ(mask.m_nRows, 3);
    EXPECT_EQ(mask.m_nCols, 4);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_EQ(*mask.ElementAt(r, c), 0);
    // One block: row r starts `columns` elements after row r - 1.
    EXPECT_EQ(mask.ElementAt(1, 0), mask.ElementAt(0, 0) + 4);
    // Row 2, column 3 is 2 x 4 + 3 = 11, the last of the 12 elements.
    EXPECT_EQ(mask.ElementAt(2, 3), mask.ElementAt(0, 0) + 11);
}

}  // namespace
