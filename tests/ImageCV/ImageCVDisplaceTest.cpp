#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <opencv2/core.hpp>

#include "ImageCVTestSupport.h"
#include "Tools/ImageCV/ImageCV.h"

namespace {

const CImageCV imageCV;
using M = const cv::Mat;

// Every pixel's colour names its own place: blue 16 x row + column.
cv::Mat PlaceImage(int rows, int cols) {
    cv::Mat image(rows, cols, CV_8UC3);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) image.at<cv::Vec3b>(r, c) = Bgr(16 * r + c, 200 - 16 * r - c, 77);
    return image;
}

// For each pixel, "rc": the row and column of the source pixel whose colour it
// took, pixels separated by spaces and rows by '|'.
std::string Places(const cv::Mat& result) {
    std::string text;
    for (int r = 0; r < result.rows; ++r) {
        if (r) text += '|';
        for (int c = 0; c < result.cols; ++c) {
            const int code = result.at<cv::Vec3b>(r, c)[0];
            if (c) text += ' ';
            text += std::to_string(code / 16) + std::to_string(code % 16);
        }
    }
    return text;
}

using Effect = std::function<void(M& src, cv::Mat& dst, M& mask)>;

const auto shear = [](M& s, cv::Mat& d, M& m) { imageCV.DislocationShear(s, d, m); };
const auto moire = [](int f) { return [f](M& s, cv::Mat& d, M& m) { imageCV.DislocationMoire(s, d, f, m); }; };
const auto swirl = [](float f) { return [f](M& s, cv::Mat& d, M& m) { imageCV.DislocationSwirl(s, d, f, m); }; };
const auto backWarp = [](float f) {
    return [f](M& s, cv::Mat& d, M& m) { imageCV.DislocationBackWarp(s, d, f, m); };
};
const auto sphere = [](float f) { return [f](M& s, cv::Mat& d, M& m) { imageCV.DislocationSphere(s, d, f, m); }; };
const auto wave = [](int a) { return [a](M& s, cv::Mat& d, M& m) { imageCV.DislocationWave(s, d, a, m); }; };

struct NamedEffect {
    const char* name;
    Effect effect;
};

void PrintTo(const NamedEffect& e, std::ostream* os) { *os << e.name; }

// The quick-command parameters, but a back warp of 2: from 10 on, every
// point of a small image is pushed out of it and keeps its place.
const NamedEffect kEffects[] = {
    {"Shear", shear},          {"Moire", moire(2)},   {"Swirl", swirl(0.025f)},
    {"BackWarp", backWarp(2)}, {"Sphere", sphere(1)}, {"Wave", wave(5)},
};

class DisplaceEffect : public ::testing::TestWithParam<NamedEffect> {};

TEST_P(DisplaceEffect, ChangesOnlySelectedPixels) {
    // Selected pixels may take colours from outside the selection.
    ExpectOnlyMaskedPixelsChange(PlaceImage(4, 4), GetParam().effect);
}

TEST_P(DisplaceEffect, LeavesAOnePixelImage) {
    const cv::Mat one = Filled(1, 1, Bgr(1, 2, 3));
    cv::Mat result;
    GetParam().effect(one, result, cv::Mat());
    EXPECT_TRUE(SameImage(result, one));
}

INSTANTIATE_TEST_SUITE_P(ImageCV, DisplaceEffect, ::testing::ValuesIn(kEffects),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ImageCVDisplace, CentrePixelKeepsItsColour) {
    const NamedEffect effects[] = {{"Moire", moire(2)},         {"Moire20", moire(20)},    {"Swirl", swirl(0.25f)},
                                   {"BackWarp", backWarp(30)},  {"Sphere", sphere(1.9f)}, {"SphereHalf", sphere(0.5f)}};
    for (const NamedEffect& e : effects)
        for (int size : {3, 4}) {
            const cv::Mat image = PlaceImage(size, size);
            cv::Mat result;
            e.effect(image, result, cv::Mat());
            const int centre = size / 2;
            EXPECT_EQ(result.at<cv::Vec3b>(centre, centre), image.at<cv::Vec3b>(centre, centre))
                << e.name << " on " << size << " x " << size;
        }
}

// Whole maps on tiny images: they pin the sense of the axes and angles and
// each effect's rule for coordinates that leave the image.
struct MapCase {
    const char* name;
    Effect effect;
    int size;
    const char* places;
};

void PrintTo(const MapCase& c, std::ostream* os) { *os << c.name; }

class DisplaceMap : public ::testing::TestWithParam<MapCase> {};

TEST_P(DisplaceMap, TakesColoursFromTheComputedPixels) {
    const MapCase& c = GetParam();
    cv::Mat image = PlaceImage(c.size, c.size);
    c.effect(image, image, cv::Mat());
    EXPECT_EQ(Places(image), c.places);
}

INSTANTIATE_TEST_SUITE_P(
    ImageCV, DisplaceMap,
    ::testing::Values(
        MapCase{"Swirl4", swirl(0.25f), 4, "01 02 02 03|00 01 12 13|10 11 22 22|10 20 21 32"},
        MapCase{"Swirl3", swirl(0.25f), 3, "00 01 02|00 11 11|10 10 21"},
        // Points pushed outward leave the image and keep their own place.
        MapCase{"BackWarp", backWarp(2), 4, "00 00 02 03|00 00 12 03|20 21 22 23|30 30 32 33"},
        MapCase{"Sphere", sphere(0.5f), 4, "00 01 12 02|10 11 12 12|21 21 22 22|20 21 22 22"},
        // Row 0 keeps its place (X = x); in row 1, Y is 0 or just above it.
        MapCase{"WaveUpward", wave(-1), 4, "00 01 02 03|00 00 01 02|10 10 11 12|20 20 21 22"},
        // Y beyond the last row gives row 0, X beyond the last column column 0.
        MapCase{"WaveBeyondTheEdges", wave(20), 4, "00 01 02 03|00 01 02 03|01 02 03 00|02 03 00 00"},
        // The moire reads pixels it has already moved: (0, 1) takes (2, 1),
        // and (1, 0) then takes that colour again from (0, 1).
        MapCase{"Moire", moire(2), 4, "00 21 10 10|21 11 12 13|21 21 22 23|30 00 32 33"}),
    [](const auto& info) { return std::string(info.param.name); });

// A seed whose first draws make the shear's walk take these steps, '+' for
// a step of +1 and '-' for -1: the columns' steps first, then one per row.
unsigned SeedForSteps(const std::string& steps) {
    for (unsigned seed = 1;; ++seed) {
        crt::srand(seed);
        bool match = true;
        for (char step : steps)
            if ((crt::rand() % 255 >= 128) != (step == '+')) {
                match = false;
                break;
            }
        if (match) return seed;
    }
}

TEST(ImageCVDisplace, ShearFollowsTheRandomWalk) {
    const struct {
        int size;
        const char* steps;
        const char* places;
    } cases[] = {
        // Walking left: every row leaves column 0, so all take the last
        // column; offsets above the top row repeat row 0.
        {3, "------", "02 02 02|02 02 02|12 02 02"},
        // Walking right: past the right edge is the last column as well;
        // offsets below the bottom repeat the last row.
        {3, "++++++", "12 22 22|22 22 22|22 22 22"},
        // Column offsets 1, 0, -1, 0; rows shifted by -1, -2, -1, 0.
        {4, "+--+-+-+", "13 00 01 02|20 11 02 13|33 20 11 22|30 31 22 33"},
    };
    for (const auto& c : cases) {
        cv::Mat image = PlaceImage(c.size, c.size);
        crt::srand(SeedForSteps(c.steps));
        imageCV.DislocationShear(image, image, cv::Mat());
        EXPECT_EQ(Places(image), c.places) << c.steps;
    }
}

TEST(ImageCVDisplace, SeededShearGivesTheSameImageAgain) {
    const cv::Mat image = PlaceImage(4, 4);
    cv::Mat first, second, third;
    crt::srand(2024);
    imageCV.DislocationShear(image, first, cv::Mat());
    imageCV.DislocationShear(image, third, cv::Mat());  // the generator moved on
    crt::srand(2024);
    imageCV.DislocationShear(image, second, cv::Mat());
    EXPECT_TRUE(SameImage(first, second));
    EXPECT_FALSE(SameImage(first, third));
}

}  // namespace
