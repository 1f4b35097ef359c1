// The frame of the bitmap catalogue: the copy the object holds, the
// colour-space helpers and the selection mask.

#include <gtest/gtest.h>

#include <memory>

#include "TaldorImageTestSupport.h"
#include "support/TestSupport.h"

namespace {

TEST(TaldorImageFrame, HoldsACopyIndependentOfSourceAndCaller) {
    Bitmap24 source = PaddedBitmap(OddImage());
    CTaldorImage taldor;
    EXPECT_EQ(taldor.GetImage(), nullptr);  // before any operation
    taldor.SetImage(&source);
    source.Pixel(0, 0)[0] = 1;  // the source stays the caller's
    std::unique_ptr<Bitmap24> first = taldor.GetImage(), second = taldor.GetImage();
    ASSERT_TRUE(first && second);
    EXPECT_NE(first.get(), second.get());
    first->Pixel(0, 1)[0] = 2;
    EXPECT_TRUE(SameImage(second->ToMat(), OddImage()));
    EXPECT_TRUE(SameImage(ResultOf(taldor), OddImage()));
    EXPECT_EQ(second->Stride(), source.Stride());  // the copy keeps the row step
    taldor.SetImage(nullptr);
    EXPECT_EQ(taldor.GetImage(), nullptr);
}

TEST(TaldorImageFrame, ClampByteTurnsOverflowInto254) {
    const std::pair<int, int> cases[] = {{255, 255}, {256, 254}, {1000, 254}, {1, 1}, {0, 0}, {-5, 0}};
    for (const auto& [value, expected] : cases) EXPECT_EQ(CTaldorImage::ClampByte(value), expected) << value;
}

TEST(TaldorImageFrame, RgbToHsvGivesHueSaturationValue) {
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

TEST(TaldorImageFrame, HsvToRgbInvertsRgbToHsv) {
    for (const cv::Vec3i& rgb : {cv::Vec3i(255, 0, 0), cv::Vec3i(0, 255, 0), cv::Vec3i(0, 0, 255), cv::Vec3i(200, 100, 50),
                                cv::Vec3i(30, 60, 90), cv::Vec3i(250, 10, 240)}) {
        const HsvTriple hsv = CTaldorImage::RgbToHsv(rgb[0], rgb[1], rgb[2]);
        const RgbTriple back = CTaldorImage::HsvToRgb(hsv.hue, hsv.saturation, hsv.value);
        EXPECT_NEAR(back.red, rgb[0], 1e-3);
        EXPECT_NEAR(back.green, rgb[1], 1e-3);
        EXPECT_NEAR(back.blue, rgb[2], 1e-3);
    }
    // Saturation 0 gives the value in all three channels, whatever the hue.
    const RgbTriple grey = CTaldorImage::HsvToRgb(123, 0, 77);
    EXPECT_EQ(grey.red, 77);
    EXPECT_EQ(grey.green, 77);
    EXPECT_EQ(grey.blue, 77);
}

TEST(TaldorImageFrame, MaskMatrixIsZeroFilledRowAfterRow) {
    CMatrix<int> one(1, 1);
    EXPECT_EQ(*one.ElementAt(0, 0), 0);
    CMatrix<int> mask(3, 4);
    EXPECT_EQ(mask.GetRows(), 3);
    EXPECT_EQ(mask.GetColumns(), 4);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_EQ(*mask.ElementAt(r, c), 0);
    // One block: row r starts `columns` elements after row r - 1.
    EXPECT_EQ(mask.ElementAt(1, 0), mask.ElementAt(0, 0) + 4);
    EXPECT_EQ(mask.ElementAt(2, 3), mask.ElementAt(0, 0) + 11);
}

}  // namespace
