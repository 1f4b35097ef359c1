/*
 * Decides whether a record holds only numbers that the program could have stored. The checks for a
 * tool, a template, a material and a hit set a record's values beside their ranges from the header
 * and hand these lists to small helpers, which stop at the first value refused. StoredLength
 * supplies the ranges that depend on a template's unit. Nothing is changed or reported here: the
 * caller gets true or false and decides what a refusal means.
 */
#include "ValueRules.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>

#include "LengthUnits.h"
#include "MaterialDatabase.h"
#include "RenderData.h"
#include "TemplateDatabase.h"
#include "ToolDatabase.h"

namespace value_rules {

namespace {

// False once a value is NaN or an infinity; for numbers that have no range of their own.
bool Finite(std::initializer_list<float> values) {
    return std::all_of(values.begin(), values.end(), [](float v) { return std::isfinite(v); });
}

// A NaN needs no test of its own, since both comparisons in FloatRange::Accepts are false for it.
// An infinity fails because the bounds passed in are finite.
bool AllAccepted(std::initializer_list<std::pair<float, FloatRange>> values) {
    return std::all_of(values.begin(), values.end(), [](const auto& v) { return v.second.Accepts(v.first); });
}

// The range's type picks the overload, as FloatRange and IntRange do not convert into each other.
// One list therefore cannot mix the two kinds, and a record with both joins two calls with &&.
bool AllAccepted(std::initializer_list<std::pair<int32_t, IntRange>> values) {
    return std::all_of(values.begin(), values.end(), [](const auto& v) { return v.second.Accepts(v.first); });
}

// The elements and closed outlines are held by their reach from the tool's
// origin where they are read; here each of their numbers must be one.
bool OutlineNumbersFinite(const CToolDatabase& tool) {
    // The loop has no step of its own: GetNextGeo moves pos on and a null pos ends the walk, so it
    // must be called exactly once per round. A tool without elements passes.
    for (auto pos = tool.GetGeoHeadPosition(); pos;) {
        const CBasicGeo* g = tool.GetNextGeo(pos);
        // All nine numbers are tested without asking what kind of element this is, so a field that
        // its shape does not need must be finite too.
        if (!Finite({g->GetStartX(), g->GetStartY(), g->GetEndX(), g->GetEndY(), g->GetCenterX(), g->GetCenterY(),
                     g->GetRadius(), g->GetStartAngle(), g->GetEndAngle()}))
            return false;
    }
    for (auto pos = tool.GetPolygonHeadPosition(); pos;) {
        const CMyPolygon* outline = tool.GetNextPolygon(pos);
        if (!Finite({outline->GetCenterX(), outline->GetCenterY(), outline->GetRadius()})) return false;
        // An outline without points passes on its centre and radius alone.
        for (auto point = outline->GetPointHeadPosition(); point;) {
            const CPointPoly* p = outline->GetNextPoint(point);
            if (!Finite({p->GetX(), p->GetY(), p->GetBulge()})) return false;
        }
    }
    return true;
}

}  // namespace

// Widens a typed range to cover the same range typed in the other unit and converted. For
// kThickness, 0.001 to 10, a metric template gets 0.001 to 254, because 10 inches are 254 mm. An
// inch template gets about 0.0000394 to 10, because 0.001 mm is that many inches.
FloatRange StoredLength(const FloatRange& typed, int32_t unit) {
    const bool metric = unit == 1;
    using length_units::ToInches;
    using length_units::ToMillimetres;
    const float lower = metric ? ToMillimetres(typed.lower) : ToInches(typed.lower);
    const float upper = metric ? ToMillimetres(typed.upper) : ToInches(typed.upper);
    // Taking the smaller lower and the larger upper bound keeps the typed range inside the result
    // in both directions, and also works for a negative bound, which moves away from 0 in
    // millimetres. Whether a bound is included carries over unchanged.
    return {std::min(typed.lower, lower), std::max(typed.upper, upper), typed.lowerIncluded, typed.upperIncluded};
}

// The values measured from its outline and the counts of a run are the
// program's own; the rest are what its editors and conversions store.
bool ToolAccepted(const CToolDatabase& t) {
    // The colour test refuses a value with any bit set above the lowest 24. The hit count is
    // refused only when negative, its range being the whole upper half of int32_t. The outline
    // walk comes last, so it is reached only when the single values have passed.
    return CToolDatabase::IsKnownToolType(t.GetToolType()) && t.GetToolColor() <= kLargestColor &&
           AllAccepted({{t.GetHitCount(), IntRange{0, 2147483647}},
                        {t.GetColorIndex(), kColorIndex},
                        {t.GetMetric(), kToolMetric}}) &&
           AllAccepted({{t.GetWidth(), kStoredToolSize},
                        {t.GetHeight(), kStoredToolSize},
                        {t.GetRadius(), kStoredToolSize},
                        {t.GetOffset(), kStoredToolOffset},
                        {t.GetAngle(), kStoredToolAngle},
                        {t.GetClusterCenterRadius(), kStoredClusterCenter},
                        {t.GetArea(), kFinite},
                        {t.GetPerimeter(), kFiniteNotNegative},
                        {t.GetDiameterMax(), kFiniteNotNegative},
                        {t.GetSpare1(), kFinite},
                        {t.GetSpare2(), kFinite}}) &&
           OutlineNumbersFinite(t);
}

bool TemplateAccepted(const CTemplateDatabase& t) {
    // Must come first: StoredLength takes any unit but 1 as inches, so a damaged unit such as 2
    // would otherwise be judged by the inch ranges.
    if (!kTemplateUnit.Accepts(t.m_nUnit)) return false;
    const auto length = [&t](const FloatRange& typed) { return StoredLength(typed, t.m_nUnit); };
    // Sheet sizes and borders bypass length() because their stored ranges already reach
    // kLargestFloat, and 25.4 times that no longer fits a float. Each number is held to its own
    // range alone; a minimum is not compared with its maximum. A laser radius, typed as 0.0005 to
    // 500, may reach 12700 in a metric template.
    return AllAccepted({{t.m_fSheetWidth, kStoredSheetSize},
                        {t.m_fSheetHeight, kStoredSheetSize},
                        {t.m_fThickness, length(kThickness)},
                        {t.m_fMinClearance, length(kMinClearance)},
                        {t.m_fBorderTop, kStoredBorder},
                        {t.m_fBorderBottom, kStoredBorder},
                        {t.m_fBorderLeft, kStoredBorder},
                        {t.m_fBorderRight, kStoredBorder},
                        {t.m_fLaserMinWidth, length(kRangeMinWidth)},
                        {t.m_fLaserMaxWidth, length(kRangeMaxWidth)},
                        {t.m_fLaserMinHeight, length(kRangeMinHeight)},
                        {t.m_fLaserMaxHeight, length(kRangeMaxHeight)},
                        {t.m_fLaserMinRadius, length(kRangeRadius)},
                        {t.m_fLaserMaxRadius, length(kRangeRadius)},
                        {t.m_fGroupMinWidth, length(kRangeMinWidth)},
                        {t.m_fGroupMaxWidth, length(kRangeMaxWidth)},
                        {t.m_fGroupMinHeight, length(kRangeMinHeight)},
                        {t.m_fGroupMaxHeight, length(kRangeMaxHeight)},
                        {t.m_fGroupMinRadius, length(kRangeRadius)},
                        {t.m_fGroupMaxRadius, length(kRangeRadius)},
                        {t.m_fLaserToolAngle, kLaserToolAngle},
                        {t.m_fNonPunchPercent, kNonPunchPercent},
                        {t.m_fRectangleRatio, kRectangleRatio},
                        {t.m_fSpiralAngleFactor, kSpiralAngleFactor},
                        {t.m_fStipple1Damping, kStipple1Damping},
                        {t.m_fStipple1Velocity, kStipple1Velocity},
                        {t.m_fStipple1MinForce, kStipple1MinForce},
                        {t.m_fCustomRed, kCustomWeight},
                        {t.m_fCustomGreen, kCustomWeight},
                        {t.m_fCustomBlue, kCustomWeight}}) &&
           AllAccepted({{t.m_nColorTolerance, kColorTolerance},
                        {t.m_nPatternAngle, kPatternAngle},
                        {t.m_nRectInclination, kInclination},
                        {t.m_nAngleInclination, kInclination},
                        {t.m_nRandom1Candidates, kRandomCandidates},
                        {t.m_nRandom2Candidates, kRandomCandidates},
                        {t.m_nCircularSeedingFactor, kCircularSeedingFactor},
                        {t.m_nLaserToolShape, kRangeToolShape},
                        {t.m_nLaserToolCount, kRangeToolCount},
                        {t.m_nGroupToolShape, kRangeToolShape},
                        {t.m_nGroupToolCount, kRangeToolCount},
                        {t.m_nStipple1Samples, kStipple1Samples},
                        {t.m_nStipple1Iterations, kStipple1Iterations},
                        {t.m_nStipple1Seeding, kStippleSeeding},
                        {t.m_nStipple2Samples, kStipple2Samples},
                        {t.m_nStipple2Iterations, kStipple2Iterations},
                        {t.m_nStipple2RotationOffset, kStipple2RotationOffset},
                        {t.m_nStipple2Seeding, kStippleSeeding}});
}

bool MaterialAccepted(const CMaterialDatabase& m) {
    // Zero passes for both numbers, so a material whose values were left at 0 can be stored.
    return m.GetColor() <= kLargestColor &&
           AllAccepted({{m.GetDensity(), kMaterialDensity}, {m.GetTensile(), kMaterialTensile}});
}

// The tool index counts from 0, so with 3 tools 0, 1 and 2 pass, and with none every hit is
// refused. The angle need only be finite and may exceed a full turn.
bool HitAccepted(const CRenderData& hit, int toolCount) {
    return Finite({hit.GetX(), hit.GetY(), hit.GetAngle()}) && hit.GetToolIndex() >= 0 &&
           hit.GetToolIndex() < toolCount && kColorIndex.Accepts(hit.GetColorIndex());
}

}  // namespace value_rules
