#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <utility>
#include <string>
#include <vector>

#include <opencv2/core.hpp>

#include "pattern/Stippling.h"
#include "pattern/TaldorPerf.h"
#include "platform/core/CrtRandom.h"
#include "support/TestSupport.h"
#include "tests/pattern/GeneratorTestSupport.h"

namespace {

struct Range {
    uint32_t lower;
    uint32_t upper;
};

// Round working tools of diameter 1 (colour index 20 + position) with the
// given data ranges; the largest tool size, as the region calculation leaves it.
void SetTools(CTaldorPerf& perf, const std::vector<Range>& ranges, int toolCount) {
    for (int i = 0; i < toolCount; ++i) {
        auto tool = std::make_unique<CToolDatabase>(CToolDatabase::toolRound, 1, "R" + std::to_string(i), 0u, 0.5f,
                                                    1.0f, 1.0f, 0.0, 15.0f, 0.75f, 1);
        tool->ComputeDiameterMax();
        tool->SetColorIndex(20 + i);
        perf.AddWorkingTool(std::move(tool));
    }
    for (const Range& r : ranges) {
        perf.m_arrRangeLower.push_back(r.lower);
        perf.m_arrRangeUpper.push_back(r.upper);
    }
    perf.m_fMaxToolSize = 1.0f;
}

// One tool for every grey value.
void SetOneTool(CTaldorPerf& perf) { SetTools(perf, {{0, 25500}}, 1); }

// A 101 x 101 sheet without borders: with the tool size of 1 the effective
// area is 100 x 100, the image stretched over it.
void SetSheet(CTaldorPerf& perf, float width = 101, float height = 101) {
    CTemplateDatabase& t = perf.m_template;
    t.m_fSheetWidth = width;
    t.m_fSheetHeight = height;
    t.m_fBorderTop = t.m_fBorderBottom = t.m_fBorderLeft = t.m_fBorderRight = 0;
    t.m_nMappingMode = 1;
    t.m_fMinClearance = 2;
    t.m_nPixelSampling = 1;
    t.m_nPixelCalculation = 1;
}

// Dark (grey 30) on the left half, bright (grey 225) on the right.
cv::Mat DarkLeftBrightRight(int columns = 100, int rows = 100) {
    cv::Mat image(rows, columns, CV_8UC3, cv::Scalar::all(225));
    image.colRange(0, columns / 2).setTo(cv::Scalar::all(30));
    return image;
}

struct HalfCounts {
    int left = 0, right = 0;
};

class StipplingTest : public testing::Test {
protected:
    void SetUp() override {
        crt::srand(5);
        SetSheet(m_perf);
        SetOneTool(m_perf);
    }

    CTaldorPerf m_perf;
};

// ---- shared parts -------------------------------------------------------------

TEST(StipplingSharedTest, ActiveStepAndPolarOffset) {
    EXPECT_EQ(stippling::ActiveStep(1000, 35, true), 29);  // 29, 58, ..., 986, then all 1000
    EXPECT_EQ(stippling::ActiveStep(1000, 35, false), 1000);
    EXPECT_EQ(stippling::ActiveStep(1000, 0, true), 0);  // no relaxation at all

    struct Case {
        float angle, x, y;
    };
    const Case cases[] = {{45, 1.41421f, 1.41421f}, {0, 2, 0},        {90, 0, 2},   {180, -2, 0},
                          {270, 0, -2},             {360, 2, 0},      {135, -1.41421f, 1.41421f},
                          {300, 1, -1.73205f},      {450, 0, 0},      {-1, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        const cv::Point2f p = CTaldorPerf::PolarToXY(c.angle, 2);
        EXPECT_NEAR(p.x, c.x, 1e-4);
        EXPECT_NEAR(p.y, c.y, 1e-4);
    }
}

TEST(StipplingSharedTest, EffectiveAreaAndSeedings) {
    CTemplateDatabase t;
    t.m_fSheetWidth = 130;
    t.m_fSheetHeight = 100;
    t.m_fBorderLeft = 10;
    t.m_fBorderRight = 5;
    t.m_fBorderTop = t.m_fBorderBottom = 0;
    t.m_nMappingMode = 0;
    // 130 - 15 - 5 = 110 wide, 95 high; a 2:1 image keeps 110 x 55.
    const stippling::Area area = stippling::EffectiveArea(t, 200, 100, 5);
    EXPECT_EQ(area.width, 110);
    EXPECT_EQ(area.height, 55);
    EXPECT_FLOAT_EQ(area.scaleX, 200.0f / 110);
    EXPECT_EQ(area.PixelOf(0, 55), cv::Point(0, 0));  // the top-left corner is the first pixel
    EXPECT_EQ(area.PixelOf(110, 0), cv::Point(199, 99));

    const auto grey = [](float, float) { return 128.0f; };
    for (int type : {1, 2, 3}) {
        SCOPED_TRACE(type);
        for (int count : {1, 7, 100, 1000}) {
            const std::vector<cv::Point2f> seeds = stippling::SeedPoints(type, count, area, false, grey);
            ASSERT_EQ(seeds.size(), static_cast<size_t>(count));
            for (const cv::Point2f& s : seeds) {
                // The square grid may reach one step past the right and top edges.
                const float slackX = type == 1 ? area.width / std::sqrt(count * 2.0f) + 1e-3f : 1e-3f;
                const float slackY = type == 1 ? area.height / std::sqrt(count / 2.0f) + 1e-3f : 1e-3f;
                EXPECT_GE(s.x, -1e-3f);
                EXPECT_GE(s.y, -1e-3f);
                EXPECT_LE(s.x, area.width + slackX);
                EXPECT_LE(s.y, area.height + slackY);
            }
        }
    }
    // The circular seeding starts at the centre of the area.
    EXPECT_EQ(stippling::SeedPoints(2, 5, area, false, grey).front(), cv::Point2f(55, 27.5f));
}

TEST(StipplingSharedTest, ImportanceSamplingOnAnImageThatAcceptsNothingStillEnds) {
    stippling::Area area;
    area.width = area.height = 10;
    area.columns = area.rows = 10;
    area.scaleX = area.scaleY = 1;
    crt::srand(3);
    // Black without reverse keeps a candidate only on a draw of 32767.
    const std::vector<cv::Point2f> seeds =
        stippling::SeedPoints(3, 300, area, false, [](float, float) { return 0.0f; });
    ASSERT_EQ(seeds.size(), 300u);
    for (const cv::Point2f& s : seeds) {
        EXPECT_TRUE(0 <= s.x && s.x <= 10 && 0 <= s.y && s.y <= 10);
    }
}

// ---- stippling 1 ----------------------------------------------------------------

// The hits on the dark-left, bright-right image, with two tools: dark greys
// punch tool 0, bright ones tool 1. Returns the hits left and right.
HalfCounts CountHalves(const CTaldorPerf& perf) {
    HalfCounts halves;
    for (const CRenderData& hit : perf.m_listHits) {
        EXPECT_TRUE(std::isfinite(hit.GetX()) && std::isfinite(hit.GetY()));
        EXPECT_LE(std::fabs(hit.GetX()), 50);
        EXPECT_LE(std::fabs(hit.GetY()), 50);
        const bool left = hit.GetX() < 0;
        EXPECT_EQ(hit.GetToolIndex(), left ? 0 : 1);
        (left ? halves.left : halves.right)++;
    }
    EXPECT_EQ(perf.m_nHitCount, halves.left + halves.right);
    return halves;
}

// The denser half holds half as many hits again as the other.
void ExpectDenserHalf(const CTaldorPerf& perf, bool leftDenser) {
    const HalfCounts halves = CountHalves(perf);
    if (leftDenser)
        EXPECT_GT(halves.left, halves.right * 3 / 2);
    else
        EXPECT_GT(halves.right, halves.left * 3 / 2);
}

double MeanX(const std::vector<cv::Point>& points) {
    double sum = 0;
    for (const cv::Point& p : points) sum += p.x;
    return sum / static_cast<double>(points.size());
}

class StipplingDensityTest : public testing::Test {
protected:
    void SetUp() override {
        crt::srand(5);
        SetSheet(m_perf);
        SetTools(m_perf, {{0, 12750}, {12751, 25500}}, 2);
    }

    CTaldorPerf m_perf;
};

TEST_F(StipplingDensityTest, ForceStipplingGathersWhereTheRadiusIsSmall) {
    // Radius r0 = sqrt(100 x 100 / (300 pi)) = 3.26 on black and r0 x r0 = 10.6
    // on white: without reverse the dark half holds more particles.
    CTemplateDatabase& t = m_perf.m_template;
    t.m_nStipple1Samples = 300;
    for (const int reverse : {0, 1}) {
        for (const int seeding : {1, 2}) {
            SCOPED_TRACE("reverse " + std::to_string(reverse) + ", seeding " + std::to_string(seeding));
            t.m_bStipple1Reverse = reverse;
            t.m_nStipple1Seeding = seeding;
            m_perf.m_listHits.clear();
            m_perf.GenerateForceStippling(DarkLeftBrightRight(), 0);
            EXPECT_EQ(m_perf.m_fPitch, 3);
            EXPECT_GT(m_perf.m_listHits.size(), 250u);
            ExpectDenserHalf(m_perf, reverse == 0);
        }
    }
}

TEST_F(StipplingDensityTest, ImportanceSamplingSeedsTheBrightHalfUnlessReversed) {
    CTemplateDatabase& t = m_perf.m_template;
    t.m_nStipple1Samples = 300;
    t.m_nStipple1Iterations = 0;  // the particles stay where they were seeded
    for (const int reverse : {0, 1}) {
        SCOPED_TRACE("reverse " + std::to_string(reverse));
        t.m_bStipple1Reverse = reverse;
        m_perf.m_listHits.clear();
        m_perf.GenerateForceStippling(DarkLeftBrightRight(), 0);
        EXPECT_EQ(m_perf.m_listHits.size(), 300u);
        ExpectDenserHalf(m_perf, reverse == 1);
    }
}

TEST_F(StipplingDensityTest, VoronoiStipplingDriftsWhereThePixelsWeighMost) {
    // Lloyd's passes move sites across the middle slowly: the sites drift
    // from their seeds towards the heavier half, and from the even circular
    // seeding they end with more there. (The square grid starts heavy on the
    // left, the importance sampling on the lighter half.)
    CTemplateDatabase& t = m_perf.m_template;
    t.m_nStipple2Samples = 300;
    t.m_nStipple2Iterations = 20;
    for (const int reverse : {0, 1}) {
        for (const int seeding : {2, 3}) {
            SCOPED_TRACE("reverse " + std::to_string(reverse) + ", seeding " + std::to_string(seeding));
            t.m_bStipple2Reverse = reverse;
            t.m_nStipple2Seeding = seeding;
            m_perf.m_listHits.clear();
            m_perf.GenerateVoronoiStippling(DarkLeftBrightRight(), 0);
            EXPECT_EQ(m_perf.m_vecSeedPoints.size(), 300u);
            const HalfCounts halves = CountHalves(m_perf);
            // Sites are in thousandths: a drift of 100 is a tenth of a length unit.
            const double drift = MeanX(m_perf.m_vecSamplePoints) - MeanX(m_perf.m_vecSeedPoints);
            // Without reverse dark pixels weigh most.
            if (reverse) {
                EXPECT_GT(drift, 100);
                if (seeding == 2) {
                    EXPECT_GT(halves.right, halves.left);
                }
            } else {
                EXPECT_LT(drift, -100);
                if (seeding == 2) {
                    EXPECT_GT(halves.left, halves.right);
                }
            }
        }
    }
}

TEST_F(StipplingTest, EveryParticleRelaxesAndTheRunStaysFinite) {
    CTemplateDatabase& t = m_perf.m_template;
    t.m_nStipple1Seeding = 1;
    for (const int count : {1, 2, 50}) {
        SCOPED_TRACE(count);
        t.m_nStipple1Samples = count;
        m_perf.GenerateForceStippling(DarkLeftBrightRight(), 0);
        ASSERT_EQ(m_perf.m_vecParticles.size(), static_cast<size_t>(count));
        // Every particle moves, the last one too. The square grid's first
        // particle sits on two walls, which cannot push it while it is on them.
        const CSimplePoint& last = m_perf.m_vecParticles.back();
        const CSimplePoint& lastSeed = m_perf.m_vecParticlesWork.back();
        EXPECT_TRUE(last.m_fX != lastSeed.m_fX || last.m_fY != lastSeed.m_fY);
        for (const CSimplePoint& p : m_perf.m_vecParticles)
            EXPECT_TRUE(std::isfinite(p.m_fX) && std::isfinite(p.m_fY) && std::isfinite(p.m_fWeight));
    }

}

// The relaxation written out as a walk over all pairs (i < j) of the active
// particles, each pair pushing both of its particles at once.
void RelaxPairByPair(std::vector<CSimplePoint>& p, const stippling::Area& area, const CTemplateDatabase& t,
                     const stippling::GreyAt& greyAt) {
    const int count = static_cast<int>(p.size());
    const int step = stippling::ActiveStep(count, t.m_nStipple1Iterations, t.m_bStipple1Adaptive == 1);
    const float r0 = std::sqrt(area.width * area.height / (static_cast<float>(count) * 3.14159265359f));
    const float r2 = r0 * r0;
    const float f = t.m_fStipple1MinForce, v = t.m_fStipple1Velocity;
    int active = 0;
    for (int iteration = 0; iteration < t.m_nStipple1Iterations; ++iteration) {
        active = std::min(active + step, count);
        for (int k = 0; k < active; ++k) {
            p[k].m_fWeight = r0 + (r2 - r0) * (greyAt(p[k].m_fX, p[k].m_fY) / 255.0f);
            p[k].m_fForceX = p[k].m_fForceY = p[k].m_fForceSum = 0;
            p[k].m_fVelocityX *= t.m_fStipple1Damping;
            p[k].m_fVelocityY *= t.m_fStipple1Damping;
        }
        for (int i = 0; i + 1 < active; ++i)
            for (int j = i + 1; j < active; ++j) {
                const float window = p[i].m_fWeight * f;
                if (!(std::fabs(p[i].m_fX - p[j].m_fX) <= window && std::fabs(p[i].m_fY - p[j].m_fY) <= window))
                    continue;
                const float dx = p[i].m_fX - p[j].m_fX, dy = p[i].m_fY - p[j].m_fY;
                const float d = std::sqrt(dx * dx + dy * dy);
                const float s = p[i].m_fWeight + p[j].m_fWeight;
                const float o = s - d;
                if (!(d > 0) || !(o > 0)) continue;
                float m = (o / s) * (o / s);
                p[i].m_fForceSum += m;
                p[j].m_fForceSum += m;
                m = m * v / d;
                p[i].m_fForceX += dx * m;
                p[i].m_fForceY += dy * m;
                p[j].m_fForceX -= dx * m;
                p[j].m_fForceY -= dy * m;
            }
        for (int k = 0; k < active; ++k) {
            CSimplePoint& q = p[k];
            const float walls[4][3] = {{q.m_fX, q.m_fX, 0},
                                       {area.width - q.m_fX, q.m_fX - area.width, 0},
                                       {area.height - q.m_fY, 0, q.m_fY - area.height},
                                       {q.m_fY, 0, q.m_fY}};
            for (const auto& w : walls) {
                const float o = q.m_fWeight - w[0];
                if (!(o > 0) || w[0] == 0) continue;
                float m = (o / q.m_fWeight) * (o / q.m_fWeight);
                q.m_fForceSum += m;
                m = m * v / w[0];
                q.m_fForceX += w[1] * m;
                q.m_fForceY += w[2] * m;
            }
            if (q.m_fForceSum > 0) {
                q.m_fVelocityX += q.m_fForceX / q.m_fForceSum;
                q.m_fVelocityY += q.m_fForceY / q.m_fForceSum;
            }
            q.m_fX += q.m_fVelocityX;
            q.m_fY += q.m_fVelocityY;
        }
    }
}

TEST_F(StipplingTest, RelaxationSumsThePushesAsAWalkOverAllPairsWould) {
    // The generator finds a particle's neighbours on a grid; the sums come out
    // bit for bit as a walk over all pairs adds them. A narrow window uses the
    // grid, a wide one (all particles near each other) the whole list.
    const cv::Mat image = DarkLeftBrightRight();
    CTemplateDatabase& t = m_perf.m_template;
    t.m_nStipple1Samples = 200;
    t.m_nStipple1Iterations = 12;
    t.m_bStipple1Adaptive = 1;
    for (const float reach : {1.0f, 2.0f, 10.0f}) {
        SCOPED_TRACE(reach);
        t.m_fStipple1MinForce = reach;
        m_perf.GenerateForceStippling(image, 0);

        const stippling::Area area = stippling::EffectiveArea(t, image.cols, image.rows, m_perf.m_fMaxToolSize);
        std::vector<CSimplePoint> expected = m_perf.m_vecParticlesWork;
        RelaxPairByPair(expected, area, t, [&](float x, float y) {
            const cv::Vec3b& pixel = image.at<cv::Vec3b>(area.PixelOf(x, y));
            return CTaldorPerf::GetPixelGreyValue(pixel[2], pixel[1], pixel[0], 1, 0, 0, 0);
        });
        ASSERT_EQ(m_perf.m_vecParticles.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i) {
            ASSERT_EQ(m_perf.m_vecParticles[i].m_fX, expected[i].m_fX) << i;
            ASSERT_EQ(m_perf.m_vecParticles[i].m_fY, expected[i].m_fY) << i;
        }
    }
}

TEST_F(StipplingTest, ForceStipplingOutputFrameRotationAndReuse) {
    // Sheet 100 x 60, borders left 10, right 4, top 6, bottom 2, tool size 1:
    // an area of 85 x 51, centred 3 right of and 2 below the sheet centre.
    CTemplateDatabase& t = m_perf.m_template;
    t.m_fSheetWidth = 100;
    t.m_fSheetHeight = 60;
    t.m_fBorderLeft = 10;
    t.m_fBorderRight = 4;
    t.m_fBorderTop = 6;
    t.m_fBorderBottom = 2;
    t.m_bStipple2ToolRotation = 1;
    t.m_nStipple2RotationOffset = 10;
    // Kept particles (reuse): the seed, then where each particle ended.
    m_perf.m_vecParticlesWork = {CSimplePoint(10, 10), CSimplePoint(10, 10), CSimplePoint(10, 10)};
    m_perf.m_vecParticles = {CSimplePoint(0, 0), CSimplePoint(85, 51), CSimplePoint(85.5f, 20)};
    m_perf.GenerateForceStippling(GreyImage(10, 10, 0), 1);

    ASSERT_EQ(m_perf.m_listHits.size(), 2u);  // the third lies outside the area
    EXPECT_FLOAT_EQ(m_perf.m_listHits[0].GetX(), -42.5f + 3);
    EXPECT_FLOAT_EQ(m_perf.m_listHits[0].GetY(), -25.5f - 2);
    EXPECT_FLOAT_EQ(m_perf.m_listHits[1].GetX(), 42.5f + 3);
    EXPECT_FLOAT_EQ(m_perf.m_listHits[1].GetY(), 25.5f - 2);
    // The direction from the seed, measured with y down, plus the offset.
    EXPECT_FLOAT_EQ(m_perf.m_listHits[0].GetAngle(), CTaldorPerf::GetVectorAngle(10, 10, 0, 0) + 10);
    EXPECT_NEAR(m_perf.m_listHits[0].GetAngle(), 135 + 10, 1e-3);
    EXPECT_EQ(m_perf.m_listHits[0].GetColorIndex(), 20);
    EXPECT_EQ(m_perf.GetWorkingToolAt(0)->GetHitCount(), 2);

    // Without rotation the tool's own angle.
    t.m_bStipple2ToolRotation = 0;
    m_perf.m_listHits.clear();
    m_perf.GenerateForceStippling(GreyImage(10, 10, 0), 1);
    ASSERT_EQ(m_perf.m_listHits.size(), 2u);
    EXPECT_EQ(m_perf.m_listHits[0].GetAngle(), 15);
}

TEST_F(StipplingTest, ReuseClassifiesTheKeptParticlesAgainstTheCurrentImage) {
    // Dark greys punch tool 0, bright ones tool 1.
    CTaldorPerf perf;
    SetSheet(perf);
    SetTools(perf, {{0, 12750}, {12751, 25500}}, 2);
    perf.m_template.m_nStipple1Samples = 60;
    perf.GenerateForceStippling(GreyImage(50, 50, 20), 0);
    const std::vector<CSimplePoint> particles = perf.m_vecParticles;
    ASSERT_FALSE(perf.m_listHits.empty());
    for (const CRenderData& hit : perf.m_listHits) EXPECT_EQ(hit.GetToolIndex(), 0);

    perf.m_listHits.clear();
    perf.GenerateForceStippling(GreyImage(50, 50, 240), 1);
    ASSERT_EQ(perf.m_vecParticles.size(), particles.size());
    for (size_t i = 0; i < particles.size(); ++i) {
        EXPECT_EQ(perf.m_vecParticles[i].m_fX, particles[i].m_fX);
        EXPECT_EQ(perf.m_vecParticles[i].m_fY, particles[i].m_fY);
    }
    ASSERT_FALSE(perf.m_listHits.empty());
    for (const CRenderData& hit : perf.m_listHits) EXPECT_EQ(hit.GetToolIndex(), 1);

    // The caches go with ClearRandomCaches.
    perf.ClearRandomCaches();
    EXPECT_TRUE(perf.m_vecParticles.empty());
    EXPECT_TRUE(perf.m_vecParticlesWork.empty());
}

// Settings a stippling generator cannot place points with are refused with a
// message and no hits.
TEST_F(StipplingTest, NoAreaNoImageNoSamplesOrAFactorThatIsNoNumberIsRefused) {
    const std::string kRefused =
        "The stippling pattern cannot be laid out: it needs an area of the sheet within its borders, at least one "
        "data sample and factors that are numbers.\nNo hits were made.";
    CTemplateDatabase& t = m_perf.m_template;
    const CTemplateDatabase usable = t;
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"borders wider than the sheet", [&] { t.m_fBorderLeft = t.m_fBorderRight = 60; }},
        {"no samples", [&] { t.m_nStipple1Samples = t.m_nStipple2Samples = 0; }},
        {"a sheet that is no number", [&] { t.m_fSheetWidth = std::numeric_limits<float>::quiet_NaN(); }},
    };
    for (const auto& [label, spoil] : cases) {
        SCOPED_TRACE(label);
        t = usable;
        spoil();
        ScopedMessageRecorder messages;
        m_perf.GenerateForceStippling(DarkLeftBrightRight(), 0);
        m_perf.GenerateVoronoiStippling(DarkLeftBrightRight(), 0);
        EXPECT_TRUE(m_perf.m_listHits.empty());
        EXPECT_EQ(messages.Texts(), std::vector<std::string>(2, kRefused));
    }
    t = usable;
    for (float* factor : {&t.m_fStipple1Damping, &t.m_fStipple1Velocity, &t.m_fStipple1MinForce}) {
        *factor = std::numeric_limits<float>::quiet_NaN();
        ScopedMessageRecorder messages;
        m_perf.GenerateForceStippling(DarkLeftBrightRight(), 0);
        EXPECT_TRUE(m_perf.m_listHits.empty());
        EXPECT_EQ(messages.Texts(), std::vector<std::string>{kRefused});
        *factor = 1.0f;
    }
    ScopedMessageRecorder messages;
    m_perf.GenerateForceStippling(cv::Mat(), 0);
    m_perf.GenerateVoronoiStippling(cv::Mat(), 0);
    EXPECT_TRUE(m_perf.m_listHits.empty());
    EXPECT_EQ(messages.Texts(), std::vector<std::string>(2, kRefused));
}

// ---- stippling 2 ----------------------------------------------------------------

TEST_F(StipplingTest, VoronoiStipplingMakesOnePassWithoutIterationsAndSitesKeepTheirSeeds) {
    CTemplateDatabase& t = m_perf.m_template;
    t.m_nStipple2Samples = 200;
    t.m_nStipple2Iterations = 0;
    t.m_bStipple2ToolRotation = 1;
    t.m_nStipple2RotationOffset = 5;
    m_perf.GenerateVoronoiStippling(DarkLeftBrightRight(), 0);
    const std::vector<cv::Point> seeds = m_perf.m_vecSeedPoints;
    const std::vector<cv::Point> sites = m_perf.m_vecSamplePoints;
    ASSERT_EQ(sites.size(), seeds.size());
    ASSERT_EQ(m_perf.m_vecSampleSeeds.size(), sites.size());
    EXPECT_NE(sites, seeds);  // one pass moved them
    ASSERT_EQ(m_perf.m_listHits.size(), sites.size());

    // After one pass each site lies in the cell of the seed it came from, so
    // that seed is the nearest one; the hit turns from it towards the site.
    for (size_t i = 0; i < sites.size(); ++i) {
        const cv::Point& seed = seeds[m_perf.m_vecSampleSeeds[i]];
        const double own = cv::norm(sites[i] - seed);
        for (const cv::Point& other : seeds) EXPECT_LE(own, cv::norm(sites[i] - other) + 1.5);
        EXPECT_FLOAT_EQ(m_perf.m_listHits[i].GetAngle(),
                        CTaldorPerf::GetVectorAngle(static_cast<float>(seed.x), static_cast<float>(seed.y),
                                                    static_cast<float>(sites[i].x), static_cast<float>(sites[i].y)) +
                            5);
    }

    // A second pass moves them on.
    crt::srand(5);
    t.m_nStipple2Iterations = 1;
    m_perf.m_listHits.clear();
    m_perf.GenerateVoronoiStippling(DarkLeftBrightRight(), 0);
    EXPECT_EQ(m_perf.m_vecSeedPoints, seeds);
    EXPECT_NE(m_perf.m_vecSamplePoints, sites);
}

TEST_F(StipplingTest, VoronoiStipplingOutputRowUsesTheWholePosition) {
    // A 10 x 10 area on 10 rows: one pixel per length unit. A site at y = 4.5
    // lies on row 10 - 4.5 = 5 (black, tool 0), not on row 10 - 4 = 6 (white, tool 1).
    CTaldorPerf perf;
    SetSheet(perf, 11, 11);
    SetTools(perf, {{0, 12750}, {12751, 25500}}, 2);
    cv::Mat image = GreyImage(10, 10, 255);
    image.rowRange(0, 6).setTo(cv::Scalar::all(0));
    perf.m_vecSamplePoints = {{2500, 4500}};
    perf.m_vecSeedPoints = {{2500, 4500}};
    perf.GenerateVoronoiStippling(image, 1);
    ASSERT_EQ(perf.m_listHits.size(), 1u);
    EXPECT_EQ(perf.m_listHits[0].GetToolIndex(), 0);
    EXPECT_FLOAT_EQ(perf.m_listHits[0].GetX(), 2.5f - 5);
    EXPECT_FLOAT_EQ(perf.m_listHits[0].GetY(), 4.5f - 5);
}

TEST_F(StipplingTest, VoronoiStipplingOnUnweightedAndTinyImagesStaysFinite) {
    CTemplateDatabase& t = m_perf.m_template;
    t.m_nStipple2Iterations = 3;
    struct Case {
        const char* name;
        cv::Mat image;
        int seeding;
        int samples;
    };
    const Case cases[] = {
        {"white without reverse: no pixel weighs", GreyImage(100, 100, 255), 3, 100},
        {"one pixel", GreyImage(1, 1, 100), 2, 50},
        {"one row", DarkLeftBrightRight(100, 1), 3, 50},
        {"one column", GreyImage(100, 1, 60), 1, 50},
        {"two seeds", DarkLeftBrightRight(), 1, 2},
        {"one seed", DarkLeftBrightRight(), 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        t.m_nStipple2Seeding = c.seeding;
        t.m_nStipple2Samples = c.samples;
        m_perf.m_listHits.clear();
        m_perf.GenerateVoronoiStippling(c.image, 0);
        EXPECT_LE(m_perf.m_listHits.size(), m_perf.m_vecSamplePoints.size());
        EXPECT_FALSE(m_perf.m_listHits.empty());
        for (const CRenderData& hit : m_perf.m_listHits)
            EXPECT_TRUE(std::isfinite(hit.GetX()) && std::isfinite(hit.GetY()));
    }
}

TEST(TaldorPerfCellsTest, DeleteVoronoiCellsEmptiesTheList) {
    CTaldorPerf perf;
    perf.m_listVoronoiCells.AddTail(std::make_unique<CMyVoronoiCell>());
    perf.m_listVoronoiCells.AddTail(std::make_unique<CMyVoronoiCell>());
    perf.DeleteVoronoiCells();
    EXPECT_TRUE(perf.m_listVoronoiCells.IsEmpty());
}

}  // namespace
