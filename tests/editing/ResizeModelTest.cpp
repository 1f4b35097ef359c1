/*
 * Checks the resize arithmetic without a dialog. A test writes one field of the model and calls
 * the method for that field, which raises a value that is too small, derives the remaining sizes
 * and percentages, and returns whether it had to correct the input. The model keeps its state
 * between the steps, so each expectation builds on the one before.
 */
#include <gtest/gtest.h>

#include <climits>

#include "editing/ResizeModel.h"

using resize::ResizeModel;

namespace {

ResizeModel Started(int width, int height, bool proportional = true) {
    ResizeModel model;
    model.m_nImageWidth = width;
    model.m_nImageHeight = height;
    model.m_bProportional = proportional;
    // The image size has to be in place by now: the model starts at 100 % with the new size equal
    // to the image's.
    model.Start();
    return model;
}

void ExpectSize(const ResizeModel& model, int width, int height, float widthPercent, double heightPercent) {
    EXPECT_EQ(model.m_nNewWidth, width);
    EXPECT_EQ(model.m_nNewHeight, height);
    EXPECT_EQ(model.m_fWidthPercent, widthPercent);
    EXPECT_EQ(model.m_dHeightPercent, heightPercent);
}

}  // namespace

TEST(ResizeModel, PercentagesGiveThePixels) {
    ResizeModel model = Started(400, 300);
    ExpectSize(model, 400, 300, 100.0f, 100.0);

    model.m_fWidthPercent = 50.0f;
    // False means that the typed value was accepted as it stood.
    EXPECT_FALSE(model.WidthPercentTyped());
    ExpectSize(model, 200, 150, 50.0f, 50.0);

    model.m_dHeightPercent = 25.0;
    model.HeightPercentTyped();
    ExpectSize(model, 100, 75, 25.0f, 25.0);

    // Distorted: only the typed side changes.
    ResizeModel distorted = Started(400, 300, false);
    distorted.m_fWidthPercent = 50.0f;
    distorted.WidthPercentTyped();
    ExpectSize(distorted, 200, 300, 50.0f, 100.0);
    distorted.m_dHeightPercent = 10.0;
    distorted.HeightPercentTyped();
    ExpectSize(distorted, 200, 30, 50.0f, 10.0);

    // Under 1 % is raised to 1 %.
    model.m_fWidthPercent = 0.5f;
    EXPECT_TRUE(model.WidthPercentTyped());
    ExpectSize(model, 4, 3, 1.0f, 1.0);
    model.m_dHeightPercent = -3.0;
    EXPECT_TRUE(model.HeightPercentTyped());
    EXPECT_EQ(model.m_dHeightPercent, 1.0);
}

TEST(ResizeModel, PixelsGiveThePercentages) {
    ResizeModel model = Started(400, 300);
    model.m_nNewWidth = 1000;
    EXPECT_FALSE(model.WidthPixelsTyped());
    ExpectSize(model, 1000, 750, 250.0f, 250.0);

    model.m_nNewHeight = 150;
    model.HeightPixelsTyped();
    ExpectSize(model, 200, 150, 50.0f, 50.0);

    // The percentage of 7 pixels of 300 goes through single precision.
    ResizeModel distorted = Started(400, 300, false);
    distorted.m_nNewHeight = 7;
    distorted.HeightPixelsTyped();
    EXPECT_EQ(distorted.m_nNewWidth, 400);
    EXPECT_EQ(distorted.m_dHeightPercent, static_cast<double>(static_cast<float>(7.0 / 300.0) * 100.0f));
    // Makes sure that 7 of 300 is a case where single and double precision differ; otherwise the
    // check above would prove nothing.
    EXPECT_NE(distorted.m_dHeightPercent, 7.0 / 300.0 * 100.0);

    // 0 or a negative width becomes 1; the height that follows never drops to 0.
    for (int typed : {0, -5}) {
        model.m_nNewWidth = typed;
        EXPECT_TRUE(model.WidthPixelsTyped()) << typed;
        EXPECT_EQ(model.m_nNewWidth, 1);
        // 1 / 400 of 300 is 0.75, which would be cut to 0 without the minimum.
        EXPECT_EQ(model.m_nNewHeight, 1);
    }
    model.m_nNewHeight = 0;
    EXPECT_TRUE(model.HeightPixelsTyped());
    EXPECT_EQ(model.m_nNewHeight, 1);
    EXPECT_EQ(model.m_nNewWidth, 1);
}

TEST(ResizeModel, SpinArrowsStepByOneAndStopAtTheMinimum) {
    ResizeModel model = Started(400, 300);
    model.m_fWidthPercent = 1.0f;
    model.WidthPercentTyped();
    model.StepWidthPercent(false);
    ExpectSize(model, 4, 3, 1.0f, 1.0);
    model.StepWidthPercent(true);
    ExpectSize(model, 8, 6, 2.0f, 2.0);

    model.StepHeightPercent(true);
    ExpectSize(model, 12, 9, 3.0f, 3.0);

    model.StepWidthPixels(true);
    // 13 / 400 is 3.25 %, and 3.25 % of 300 is 9.75, cut to 9. The height's percentage is then
    // taken from those 9 pixels, so it reads 3 and not 3.25.
    ExpectSize(model, 13, 9, 3.25f, 3.0);
    model.m_nNewHeight = 1;
    model.StepHeightPixels(false);
    EXPECT_EQ(model.m_nNewHeight, 1);
    EXPECT_EQ(model.m_nNewWidth, 1);

    // Nothing caps the dialog's values, but none of them overflows.
    model.m_fWidthPercent = 3.0e38f;
    model.WidthPercentTyped();
    // The product lies far beyond the range of int, where a plain conversion would be undefined,
    // so the width stops at INT_MAX.
    EXPECT_EQ(model.m_nNewWidth, INT_MAX);
    model.m_nNewWidth = INT_MAX;
    // One more step up would overflow a signed int; the value has to stay put.
    model.StepWidthPixels(true);
    EXPECT_EQ(model.m_nNewWidth, INT_MAX);
}
