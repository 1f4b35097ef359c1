#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include <opencv2/core.hpp>

#include "pattern/PatternTypePicture.h"
#include "pattern/PatternViewState.h"
#include "pattern/TaldorPerf.h"
#include "platform/core/CrtRandom.h"

namespace {

unsigned int g_clockSecond = 0;
unsigned int Clock() { return g_clockSecond; }

}  // namespace

// A random type's picture is drawn from a seed of its own: the same whatever
// the clock says, and the random sequence of the process, its clock
// included, goes on as if no picture had been made.
TEST(PatternTypePicture, RandomPicturesAreFixedAndLeaveTheRandomSequenceAlone) {
    crt::SetSeedClock(&Clock);
    for (int type : {5, 6}) {
        SCOPED_TRACE(type);
        g_clockSecond = 11;
        crt::srand(99);
        const cv::Mat first = PatternTypePicture(type, 64);
        const int next = crt::rand();
        crt::srand(99);
        EXPECT_EQ(next, crt::rand());

        g_clockSecond = 12;
        const cv::Mat second = PatternTypePicture(type, 64);
        EXPECT_EQ(cv::norm(first, second, cv::NORM_INF), 0);
        crt::srandFromTime();
        const int fromClock = crt::rand();
        crt::srand(12);
        EXPECT_EQ(fromClock, crt::rand());
    }
    crt::SetSeedClock(nullptr);
}

namespace {

// A hit of a round type's picture, about the sheet's centre, y upward.
struct RoundHit {
    cv::Point2f at;
    double radius;
    double angle;  // radians
};

struct Generated {
    std::vector<RoundHit> hits;  // in the order of generation, the centre left out
    float sheet = 0.0f;
};

Generated Generate(int32_t type) {
    CTaldorPerf perf;
    PatternViewState view;
    GeneratePatternTypePicture(type, perf, view);
    Generated g;
    g.sheet = perf.m_template.m_fSheetWidth;
    for (const CRenderData& hit : perf.m_listHits) {
        const cv::Point2f at(hit.GetX(), hit.GetY());
        const double radius = std::hypot(at.x, at.y);
        if (radius > 1e-3) g.hits.push_back({at, radius, std::atan2(at.y, at.x)});
    }
    return g;
}

// Where the picture of `side` pixels draws a point of the sheet.
cv::Point2f PixelOf(cv::Point2f at, float sheet, int side) {
    const float scale = static_cast<float>(side) / sheet;
    return {side / 2.0f + at.x * scale, side / 2.0f - at.y * scale};
}

bool Dark(const cv::Mat& picture, cv::Point2f pixel) {
    const cv::Point p(static_cast<int>(pixel.x), static_cast<int>(pixel.y));
    if (!cv::Rect(0, 0, picture.cols, picture.rows).contains(p)) return false;
    const cv::Vec3b v = picture.at<cv::Vec3b>(p);
    return v[0] < 64 && v[1] < 64 && v[2] < 64;
}

// A hole of the smallest tool covers a pixel or two in the smaller picture.
bool DrawnNear(const cv::Mat& picture, cv::Point2f pixel) {
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (Dark(picture, pixel + cv::Point2f(static_cast<float>(dx), static_cast<float>(dy)))) return true;
    return false;
}

// The share of the straight way from one hole's centre to another's that
// runs through holes: near 1 where the holes join up into a line.
double DarkShare(const cv::Mat& picture, float sheet, cv::Point2f from, cv::Point2f to) {
    constexpr int kSteps = 64;
    int dark = 0;
    for (int i = 0; i <= kSteps; ++i)
        dark += Dark(picture, PixelOf(from + (to - from) * (static_cast<float>(i) / kSteps), sheet, picture.cols));
    return static_cast<double>(dark) / (kSteps + 1);
}

double Mean(const std::vector<double>& values) {
    double sum = 0;
    for (double v : values) sum += v;
    return values.empty() ? 0.0 : sum / static_cast<double>(values.size());
}

constexpr double kTurn = 2 * std::numbers::pi;

}  // namespace

// The circular picture shows rings: the hits lie on a few radii, evenly
// spaced, each ring all round; and the holes join up along a ring more than
// across to the next, at the dialog's size and larger.
TEST(PatternTypePicture, CircularPictureShowsRingsAboutTheCentre) {
    const Generated g = Generate(3);
    std::vector<double> radii;
    for (const RoundHit& hit : g.hits) radii.push_back(hit.radius);
    std::sort(radii.begin(), radii.end());
    std::vector<double> rings{radii.front()};
    for (double r : radii)
        if (r - rings.back() > 0.05) rings.push_back(r);
    ASSERT_GE(rings.size(), 4u);
    ASSERT_LE(rings.size(), 8u);
    for (size_t i = 0; i < rings.size(); ++i) EXPECT_NEAR(rings[i], rings[0] * static_cast<double>(i + 1), 0.05) << i;

    std::vector<std::vector<RoundHit>> onRing(rings.size());
    for (const RoundHit& hit : g.hits) {
        const size_t ring = static_cast<size_t>(std::lround(hit.radius / rings[0])) - 1;
        onRing[ring].push_back(hit);
    }
    for (std::vector<RoundHit>& ring : onRing) {
        std::sort(ring.begin(), ring.end(), [](const RoundHit& a, const RoundHit& b) { return a.angle < b.angle; });
        ASSERT_GE(ring.size(), 6u);
        double widest = ring.front().angle + kTurn - ring.back().angle;
        for (size_t i = 1; i < ring.size(); ++i) widest = std::max(widest, ring[i].angle - ring[i - 1].angle);
        EXPECT_LT(widest, 1.5 * kTurn / static_cast<double>(ring.size())) << "a ring with a gap";
    }

    for (const int side : {128, 512}) {
        SCOPED_TRACE(side);
        const cv::Mat picture = PatternTypePicture(3, side);
        std::vector<double> along, across;
        for (size_t r = 0; r < onRing.size(); ++r) {
            const std::vector<RoundHit>& ring = onRing[r];
            for (size_t i = 0; i < ring.size(); ++i) {
                EXPECT_TRUE(DrawnNear(picture, PixelOf(ring[i].at, g.sheet, side))) << "a hit not drawn where it lies";
                along.push_back(DarkShare(picture, g.sheet, ring[i].at, ring[(i + 1) % ring.size()].at));
                if (r + 1 == onRing.size()) continue;
                const RoundHit& next = *std::min_element(
                    onRing[r + 1].begin(), onRing[r + 1].end(), [&](const RoundHit& a, const RoundHit& b) {
                        return cv::norm(a.at - ring[i].at) < cv::norm(b.at - ring[i].at);
                    });
                across.push_back(DarkShare(picture, g.sheet, ring[i].at, next.at));
            }
        }
        EXPECT_GT(Mean(along), 1.5 * Mean(across)) << "along " << Mean(along) << ", across " << Mean(across);
    }
}

// The spiral picture shows an arm winding out: along the hits in the order
// they are laid the angle about the centre grows and the radius with it,
// for several turns; and the holes join up along the arm more than across
// to the next turn, at the dialog's size and larger.
TEST(PatternTypePicture, SpiralPictureShowsAnArmWindingOut) {
    const Generated g = Generate(4);
    ASSERT_GE(g.hits.size(), 20u);
    std::vector<double> wound{g.hits.front().angle};
    for (size_t i = 1; i < g.hits.size(); ++i) {
        double step = g.hits[i].angle - g.hits[i - 1].angle;
        while (step <= -std::numbers::pi) step += kTurn;
        while (step > std::numbers::pi) step -= kTurn;
        EXPECT_GT(step, 0.0) << i;
        EXPECT_GT(g.hits[i].radius, g.hits[i - 1].radius) << i;
        wound.push_back(wound.back() + step);
    }
    EXPECT_GE((wound.back() - wound.front()) / kTurn, 3.0);

    for (const int side : {128, 512}) {
        SCOPED_TRACE(side);
        const cv::Mat picture = PatternTypePicture(4, side);
        std::vector<double> along, across;
        for (size_t i = 0; i < g.hits.size(); ++i) {
            EXPECT_TRUE(DrawnNear(picture, PixelOf(g.hits[i].at, g.sheet, side))) << "a hit not drawn where it lies";
            if (i + 1 < g.hits.size()) along.push_back(DarkShare(picture, g.sheet, g.hits[i].at, g.hits[i + 1].at));
            // The nearest hit of the next turn out.
            const RoundHit* next = nullptr;
            for (size_t j = i + 1; j < g.hits.size(); ++j)
                if (wound[j] - wound[i] > std::numbers::pi && wound[j] - wound[i] < 3 * std::numbers::pi &&
                    (!next || cv::norm(g.hits[j].at - g.hits[i].at) < cv::norm(next->at - g.hits[i].at)))
                    next = &g.hits[j];
            if (next) across.push_back(DarkShare(picture, g.sheet, g.hits[i].at, next->at));
        }
        ASSERT_FALSE(across.empty());
        EXPECT_GT(Mean(along), 1.5 * Mean(across)) << "along " << Mean(along) << ", across " << Mean(across);
    }
}
