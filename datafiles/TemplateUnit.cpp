/*
 * Converts a template in place: the lengths are gathered as pointers into the record, so one loop
 * rewrites them after the unit flag is changed.
 */
#include "TemplateUnit.h"

#include <array>
#include <limits>

#include "records/LengthUnits.h"
#include "records/TemplateDatabase.h"

namespace {

// In the order they are converted.
std::array<float*, 20> Lengths(CTemplateDatabase& t) {
    return {&t.m_fThickness,     &t.m_fMinClearance,   &t.m_fSheetHeight,    &t.m_fSheetWidth,
            &t.m_fLaserMinWidth, &t.m_fLaserMinHeight, &t.m_fLaserMinRadius, &t.m_fLaserMaxWidth,
            &t.m_fLaserMaxHeight, &t.m_fLaserMaxRadius, &t.m_fGroupMinWidth, &t.m_fGroupMinHeight,
            &t.m_fGroupMinRadius, &t.m_fGroupMaxWidth,  &t.m_fGroupMaxHeight, &t.m_fGroupMaxRadius,
            &t.m_fBorderBottom,  &t.m_fBorderTop,      &t.m_fBorderRight,    &t.m_fBorderLeft};
}

// The smallest lengths above 0 would become 0 in inches; they stay the
// smallest above 0, which the sheet's size must be.
float AboveZeroKept(float converted, float length) {
    // Example: 1.4e-45, the smallest float above 0, divided by 25.4 rounds to 0 and is put back to
    // 1.4e-45. A length of exactly 0 stays 0.
    return length > 0.0f && converted == 0.0f ? std::numeric_limits<float>::denorm_min() : converted;
}

}  // namespace

bool ConvertTemplateUnit(CTemplateDatabase& templ, int32_t systemUnit) {
    const int32_t unit = templ.GetUnit();
    // The flag changes together with the lengths, so a second call with the same systemUnit finds
    // nothing to do: 2 inches become 50.8 mm once, not 1290.32.
    if (systemUnit == 1 && unit == 0) {
        templ.SetUnit(1);
        for (float* length : Lengths(templ)) *length = length_units::ToMillimetres(*length);
        return true;
    }
    if (systemUnit != 1 && unit == 1) {
        templ.SetUnit(0);
        for (float* length : Lengths(templ))
            *length = AboveZeroKept(length_units::ToInches(*length), *length);
        return true;
    }
    return false;
}
