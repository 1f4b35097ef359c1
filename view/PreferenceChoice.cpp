/*
 * Carries chosen preferences into a document and converts lengths when the unit changes. Apply is
 * the entry for the whole change and calls ConvertTemplateLengths at most once; LengthInUnit does
 * the same arithmetic for a single length.
 */
#include "PreferenceChoice.h"

#include "records/TemplateDatabase.h"

namespace preference_choice {

namespace {

constexpr double kMillimetresPerInch = 25.4;

// Read as float, worked in double, stored as float.
float Converted(float length, bool toMillimetres) {
    const double value = length;
    return static_cast<float>(toMillimetres ? value * kMillimetresPerInch : value / kMillimetresPerInch);
}

}  // namespace

float LengthInUnit(float length, int32_t from, int32_t to) {
    const bool toMillimetres = to == 1;
    // Compares "is millimetre" on both sides, so any two codes other than 1 count as the same
    // unit. For example, 50.8 from 1 to 0 gives 2.
    return (from == 1) == toMillimetres ? length : Converted(length, toMillimetres);
}

// Call it once per change of unit: nothing here detects a template already converted, and a second
// call to millimetres would turn 1 into 25.4 and then 645.16.
void ConvertTemplateLengths(CTemplateDatabase& t, int32_t newUnit) {
    const bool toMillimetres = newUnit == 1;
    auto convert = [toMillimetres](float& length) { length = Converted(length, toMillimetres); };
    convert(t.m_fThickness);
    convert(t.m_fSheetHeight);
    convert(t.m_fSheetWidth);
    convert(t.m_fMinClearance);
    convert(t.m_fLaserMinWidth);
    convert(t.m_fLaserMinHeight);
    convert(t.m_fLaserMinRadius);
    convert(t.m_fLaserMaxWidth);
    convert(t.m_fLaserMaxHeight);
    convert(t.m_fLaserMaxRadius);
    t.SetUnit(toMillimetres ? 1 : 0);
    convert(t.m_fGroupMinWidth);
    convert(t.m_fGroupMinHeight);
    convert(t.m_fGroupMinRadius);
    convert(t.m_fGroupMaxWidth);
    convert(t.m_fGroupMaxHeight);
    convert(t.m_fGroupMaxRadius);
    convert(t.m_fBorderBottom);
    convert(t.m_fBorderTop);
    convert(t.m_fBorderRight);
    convert(t.m_fBorderLeft);
}

bool Apply(const PreferenceValues& chosen, PreferenceValues& doc, CTemplateDatabase& t) {
    // These are copied before the unit is compared, so they take effect even when the result is
    // false.
    doc.m_nCadBoundary = chosen.m_nCadBoundary;
    doc.m_nCenterPoint = chosen.m_nCenterPoint;
    doc.m_bLayerSystem = chosen.m_bLayerSystem;
    doc.m_bToolHitsColor = chosen.m_bToolHitsColor;
    doc.m_bToolDbReplacedByProject = chosen.m_bToolDbReplacedByProject;
    doc.m_bClusterToolCenter = chosen.m_bClusterToolCenter;
    doc.m_fPixelPerUnit = chosen.m_fPixelPerUnit;
    doc.m_bWarnImageResize = chosen.m_bWarnImageResize;
    doc.m_bWarnRasterResize = chosen.m_bWarnRasterResize;
    doc.m_bWarnToolHits = chosen.m_bWarnToolHits;
    doc.m_bWarnClusterToolHits = chosen.m_bWarnClusterToolHits;
    // Leaving here for an equal unit is what keeps the template from being scaled again.
    if (chosen.m_nSystemUnit == doc.m_nSystemUnit) return false;
    doc.m_nSystemUnit = chosen.m_nSystemUnit;
    ConvertTemplateLengths(t, doc.m_nSystemUnit);
    return true;
}

}  // namespace preference_choice
