#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "pattern/SimplePoint.h"
#include "pattern/TaldorPerf.h"
#include "support/TestSupport.h"

TEST(GreyValue, EveryPixelCalculation) {
    struct Case {
        int method;
        float red, green, blue;
        float weightRed, weightGreen, weightBlue;
        float grey;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const Case cases[] = {
        {1, 255, 255, 255, 0, 0, 0, 255.0f},
        {1, 30, 60, 90, 0, 0, 0, 60.0f},
        {2, 255, 0, 0, 0, 0, 0, 54.213f},
        {2, 0, 255, 0, 0, 0, 0, 182.376f},
        {2, 0, 0, 255, 0, 0, 0, 18.411f},
        {3, 10, 200, 40, 0, 0, 0, 105.0f},
        {4, 10, 200, 40, 0, 0, 0, 200.0f},
        {5, 10, 200, 40, 0, 0, 0, 10.0f},
        {6, 10, 200, 40, 0, 0, 0, 10.0f},
        {7, 10, 200, 40, 0, 0, 0, 200.0f},
        {8, 10, 200, 40, 0, 0, 0, 40.0f},
        // Any other value rescales the custom weights to a sum of 1.
        {0, 100, 0, 0, 2, 1, 1, 50.0f},
        {9, 100, 0, 0, 2, 1, 1, 50.0f},
        {12, 100, 0, 0, 2, 1, 1, 50.0f},
        {9, 0, 100, 200, 2, 1, 1, 75.0f},
        {9, 30, 60, 90, 0.333f, 0.333f, 0.333f, 60.0f},
        // A negative weight sum rescales as any other.
        {9, 100, 50, 10, -2, 1, -1, 80.0f},
        {9, 30, 60, 90, -1, -1, -1, 60.0f},
        // Only without a sum to divide by does the mean stand in.
        {9, 30, 60, 90, 0, 0, 0, 60.0f},
        {9, 30, 60, 90, 1, -1, 0, 60.0f},
        {9, 30, 60, 90, nan, 1, 1, 60.0f},
        {9, 30, 60, 90, inf, 1, 1, 60.0f},
    };
    for (const Case& c : cases) {
        const float grey = CTaldorPerf::GetPixelGreyValue(c.red, c.green, c.blue, c.method, c.weightRed,
                                                          c.weightGreen, c.weightBlue);
        EXPECT_FLOAT_EQ(grey, c.grey) << "method " << c.method << " on " << c.red << ", " << c.green
                                      << ", " << c.blue;
    }
}

// Each weighted channel is the float nearest to weight x channel: pure red is
// exactly 54.213f, and green 25 is 17.88f (17.8799992), whose hundredths
// truncate to 1787. Rounding the weights to float first is one step off.
TEST(GreyValue, LuminanceRoundsEachWeightedChannelToTheNearestFloat) {
    EXPECT_EQ(CTaldorPerf::GetPixelGreyValue(255, 0, 0, 2, 0, 0, 0), 54.213f);
    EXPECT_EQ(CTaldorPerf::GetPixelGreyValue(0, 255, 0, 2, 0, 0, 0), 182.376f);
    EXPECT_EQ(CTaldorPerf::GetPixelGreyValue(0, 0, 255, 2, 0, 0, 0), 18.411f);
    const float green25 = CTaldorPerf::GetPixelGreyValue(0, 25, 0, 2, 0, 0, 0);
    EXPECT_EQ(green25, 17.88f);
    EXPECT_EQ(static_cast<uint32_t>(green25 * 100.0f), 1787u);
}

TEST(GreyValue, SampledAtAPixelAloneOrWithItsNeighboursInTheImage) {
    // Grey pixels, so the mean calculation gives the byte itself.
    //   row 0:  10  20  30  40
    //   row 1:  50  60  70  80
    //   row 2:  90 100 110 120
    cv::Mat image(3, 4, CV_8UC3);
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 4; ++column) {
            const auto v = static_cast<uint8_t>(10 * (1 + row * 4 + column));
            image.at<cv::Vec3b>(row, column) = {v, v, v};
        }
    CTaldorPerf engine;
    EXPECT_EQ(engine.GetSampledGreyValue(image, 1, 1), 60.0f);
    engine.m_template.SetPixelSampling(0);
    EXPECT_FLOAT_EQ(engine.GetSampledGreyValue(image, 0, 0), (10 + 20 + 50) / 3.0f);         // corner
    EXPECT_FLOAT_EQ(engine.GetSampledGreyValue(image, 0, 2), (30 + 20 + 40 + 70) / 4.0f);    // edge
    EXPECT_FLOAT_EQ(engine.GetSampledGreyValue(image, 1, 1), (60 + 50 + 70 + 20 + 100) / 5.0f);
    EXPECT_FLOAT_EQ(engine.GetSampledGreyValue(image, 2, 3), (120 + 110 + 80) / 3.0f);      // corner

    // Channels are blue, green, red; the template's calculation applies.
    image.at<cv::Vec3b>(1, 1) = {10, 20, 30};
    engine.m_template.SetPixelSampling(1);
    engine.m_template.SetPixelCalculation(6);
    EXPECT_EQ(engine.GetSampledGreyValue(image, 1, 1), 30.0f);
    engine.m_template.SetPixelCalculation(8);
    EXPECT_EQ(engine.GetSampledGreyValue(image, 1, 1), 10.0f);
    engine.m_template.SetPixelCalculation(9);
    engine.m_template.SetCustomRed(0.0f);
    engine.m_template.SetCustomGreen(1.0f);
    engine.m_template.SetCustomBlue(0.0f);
    EXPECT_EQ(engine.GetSampledGreyValue(image, 1, 1), 20.0f);
}

TEST(SimplePoint, StartsEmptyAndCopiesEveryField) {
    CSimplePoint point(1.5f, -2.5f);
    EXPECT_EQ(point.GetState(), -1);
    EXPECT_EQ(point.m_fWeight, 1.0f);
    EXPECT_EQ(point.GetToolSize(), 0.0f);
    point.SetToolName("ROUND 5");
    point.SetState(1);
    point.m_fForceSum = 3.0f;
    CSimplePoint copy;
    copy = point;
    EXPECT_EQ(copy.GetX(), 1.5f);
    EXPECT_EQ(copy.GetY(), -2.5f);
    EXPECT_EQ(copy.GetToolName(), "ROUND 5");
    EXPECT_EQ(copy.GetState(), 1);
    EXPECT_EQ(copy.m_fForceSum, 3.0f);
}
