#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

#include "outlines/ChainingParts.h"
#include "outlines/GeoMath.h"
#include "outlines/NestingWork.h"
#include "platform/core/CrtRandom.h"

namespace {

using tool_chaining::parts::kNone;
using tool_chaining::parts::PointTree;

float Coordinate(float spread) { return spread * static_cast<float>(crt::rand() % 2001 - 1000) / 1000; }

// Points as drawings give them: a grid (many alike in x or y), points
// drawn again at the same place, points a few thousandths apart, all on
// one line, and scattered.
std::vector<cv::Point2f> PointsOfKind(int kind, size_t count) {
    std::vector<cv::Point2f> points;
    for (size_t i = 0; i < count; ++i) {
        switch (kind) {
        case 0: points.emplace_back(5.0f * static_cast<float>(i % 37), 5.0f * static_cast<float>(i / 37)); break;
        case 1: points.push_back(i > 0 && crt::rand() % 3 == 0 ? points[crt::rand() % i] : cv::Point2f(Coordinate(3), Coordinate(3))); break;
        case 2: points.emplace_back(0.003f * static_cast<float>(crt::rand() % 40), 0.004f * static_cast<float>(crt::rand() % 40)); break;
        case 3: points.emplace_back(7.5f, Coordinate(50)); break;
        default: points.emplace_back(Coordinate(100), Coordinate(100)); break;
        }
    }
    return points;
}

// The nearest point within the gap, the two skipped left out, of two alike the lower.
std::pair<uint32_t, float> NearestOfAll(const std::vector<cv::Point2f>& points, cv::Point2f at, double gap, uint32_t skip,
                                        uint32_t also) {
    std::pair<uint32_t, float> best{kNone, std::numeric_limits<float>::infinity()};
    for (uint32_t p = 0; p < points.size(); ++p) {
        if (p == skip || p == also) continue;
        const float d = geo::Distance(at.x, at.y, points[p].x, points[p].y);
        if (d <= gap && (d < best.second || (d == best.second && p < best.first))) best = {p, d};
    }
    return best;
}

}  // namespace

// Whether it is searched about its points or only for the nearest (which
// builds it another way), the tree finds the nearest point within the gap
// as a look at every point does, and looks at the same nodes and points.
TEST(PointTree, FindsTheNearestPointAsALookAtEveryPointDoesBuiltEitherWay) {
    crt::srand(11);
    for (int kind = 0; kind < 5; ++kind)
        for (const size_t count : {1u, 2u, 8u, 9u, 17u, 300u, 5000u}) {
            SCOPED_TRACE(testing::Message() << "kind " << kind << ", " << count << " points");
            const std::vector<cv::Point2f> points = PointsOfKind(kind, count);
            const PointTree nearestOnly(points), about(points, true);
            NestingWork workNearest(UINT64_MAX), workAbout(UINT64_MAX);
            for (int query = 0; query < 300; ++query) {
                const cv::Point2f at = query % 2 == 0 ? points[crt::rand() % count] : cv::Point2f(Coordinate(60), Coordinate(60));
                const double gap = query % 3 == 0 ? 0.01 : query % 3 == 1 ? 2.5 : 40.0;
                const auto skip = static_cast<uint32_t>(crt::rand() % (count + 1)), also = query % 4 == 0 ? kNone : static_cast<uint32_t>(crt::rand() % count);
                const auto expected = NearestOfAll(points, at, gap, skip, also);
                ASSERT_EQ(nearestOnly.Nearest(at, gap, skip, also, workNearest), expected) << "query " << query;
                ASSERT_EQ(about.Nearest(at, gap, skip, also, workAbout), expected) << "query " << query;
            }
            for (const NestingStep step : {NestingStep::chainNode, NestingStep::chainEnd})
                EXPECT_EQ(workNearest.Count(step), workAbout.Count(step));
        }
}
