// The merge of sides drawn over each other on the values a stored drawing
// may hold: arcs whose centres and radii lie as far as floats reach.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "outlines/ChainingParts.h"
#include "outlines/NestingWork.h"
#include "outlines/ToolChaining.h"

namespace {

using namespace tool_chaining;

// The cells of the search for arcs on one circle: a value far beyond what
// an integer counts in thousandths (an arc's centre at -8.7e30, a radius
// of 3e38) lies in the last cell on its side, whose neighbours are counted
// too; no number lies in the last cell below.
TEST(SidesDrawnOver, CellsOfFarValuesSaturate) {
    constexpr int64_t kLast = int64_t{1} << 62;
    const struct {
        double value;
        int64_t cell;
    } cases[] = {
        {0.0, 0},           {0.0015, 1},    {-0.0005, -1},     {4999.9995, 4999999}, {-8.7e30, -kLast},
        {8.7e30, kLast},    {3.4e38, kLast}, {-3.4e38, -kLast}, {0x1p62 * 0.001, kLast},
        {std::numeric_limits<double>::infinity(), kLast},      {std::numeric_limits<double>::quiet_NaN(), -kLast},
    };
    for (const auto& [value, cell] : cases) {
        EXPECT_EQ(parts::SaturatedCell(value, kRepeatGap), cell) << value;
        // The cells beside it are counted as well.
        EXPECT_LT(parts::SaturatedCell(value, kRepeatGap), std::numeric_limits<int64_t>::max());
        EXPECT_GT(parts::SaturatedCell(value, kRepeatGap), std::numeric_limits<int64_t>::min());
    }
}

// Arcs about centres 8.7e30 and 4.35e30 from the drawing, of a sweep so
// slight that their ends lie within it: the merge weighs them by their
// circles as it weighs any. An arc drawn again over half of the first is one
// side with it; the arc about the other centre, whose cells are the same
// last ones, stays apart.
TEST(SidesDrawnOver, ArcsAboutFarCentresMergeAsAnyDo) {
    const auto arc = [](float cx, float to) {
        auto geo = std::make_unique<CBasicGeo>(CBasicGeo::geoArc, 0.0f, 0.0f, 0.0f, 0.0f, cx, 0.0f, -cx, 0.0f, to, 1);
        geo->ComputeArcEndPoints();
        return geo;
    };
    std::vector<std::unique_ptr<CBasicGeo>> drawn;
    drawn.push_back(arc(-8.7e30f, 3e-26f));
    drawn.push_back(arc(-8.7e30f, 1.5e-26f));
    drawn.push_back(arc(-4.35e30f, 4e-26f));
    std::vector<const CBasicGeo*> elements;
    for (const auto& geo : drawn) {
        ASSERT_LT(std::fabs(geo->GetEndY()), 5000.0f);
        elements.push_back(geo.get());
    }
    NestingWork work(std::numeric_limits<uint64_t>::max());
    const MergedSides merged = MergeDrawnOver(elements, JoinEnds(elements, work), work);
    EXPECT_EQ(merged.taken, std::vector<uint32_t>{2});
    ASSERT_EQ(merged.sides.size(), 2u);
    EXPECT_EQ(merged.sides[0].first, 0u);
    EXPECT_EQ(merged.sides[0].geo, elements[0]);
    EXPECT_EQ(merged.sides[1].first, 2u);
    EXPECT_EQ(merged.sides[1].merge, kNoMerge);
}

}  // namespace
