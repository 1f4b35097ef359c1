/*
 * Checks the unit conversion of a template's lengths and the step that carries chosen preferences
 * into a document. The tests fill a template with known values, convert or apply, and compare each
 * length with its old value times or divided by 25.4. Unit 1 is millimetre and 0 is inch; the
 * template carries its own unit, which a conversion also updates.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "records/TemplateDatabase.h"
#include "windowmodel/ToolingPageModel.h"
#include "view/PreferenceChoice.h"

namespace {

// The twenty converted lengths of a template, each with a value of its own.
std::array<float*, 20> Lengths(CTemplateDatabase& t) {
    // The pointers lead into the passed template and are good only while it lives. An index names
    // the same member in every array, so two templates can be compared pair by pair.
    return {&t.m_fThickness,      &t.m_fSheetHeight,    &t.m_fSheetWidth,     &t.m_fMinClearance,
            &t.m_fLaserMinWidth,  &t.m_fLaserMinHeight, &t.m_fLaserMinRadius, &t.m_fLaserMaxWidth,
            &t.m_fLaserMaxHeight, &t.m_fLaserMaxRadius, &t.m_fGroupMinWidth,  &t.m_fGroupMinHeight,
            &t.m_fGroupMinRadius, &t.m_fGroupMaxWidth,  &t.m_fGroupMaxHeight, &t.m_fGroupMaxRadius,
            &t.m_fBorderBottom,   &t.m_fBorderTop,      &t.m_fBorderRight,    &t.m_fBorderLeft};
}

// Gives each length a different value, from 0.125 up to 26.25 in the order of Lengths, so that a
// length mixed up with another shows. The sheet width, third in that order, becomes 2.875.
CTemplateDatabase DistinctInchTemplate() {
    CTemplateDatabase t;
    t.SetUnit(0);
    float value = 0.125f;
    for (float* length : Lengths(t)) {
        *length = value;
        // Both numbers are multiples of an eighth, so the sums are exact in a float.
        value += 1.375f;
    }
    return t;
}

}  // namespace

TEST(PreferenceChoice, InchToMillimetreConvertsSheetAndClearance) {
    CTemplateDatabase t;
    t.SetUnit(0);
    t.m_fSheetWidth = 48.0f;
    t.m_fSheetHeight = 48.0f;
    t.m_fMinClearance = 0.1f;
    preference_choice::ConvertTemplateLengths(t, 1);
    EXPECT_FLOAT_EQ(t.m_fSheetWidth, 1219.2f);
    EXPECT_FLOAT_EQ(t.m_fSheetHeight, 1219.2f);
    EXPECT_FLOAT_EQ(t.m_fMinClearance, 2.54f);
    EXPECT_EQ(ClearanceCaption(t.m_fMinClearance), "2.540");
    EXPECT_EQ(t.GetUnit(), 1);
}

// Every one of the twenty lengths is converted (a missed one would come back
// 25.4 times too large or too small), and the way back restores each within
// single precision.
TEST(PreferenceChoice, MillimetreToInchAndBackRestoresAllTwentyLengths) {
    CTemplateDatabase t = DistinctInchTemplate();
    // Only the unit changes here; the same numbers now count as millimetres.
    t.SetUnit(1);
    // The old values need a copy of their own, because the conversions below overwrite the lengths
    // in t.
    CTemplateDatabase original = t;
    const std::array<float*, 20> was = Lengths(original);

    preference_choice::ConvertTemplateLengths(t, 0);
    std::array<float*, 20> now = Lengths(t);
    for (size_t i = 0; i < now.size(); ++i)
        EXPECT_NEAR(*now[i], *was[i] / 25.4, 1e-6 * *was[i]) << "length " << i;
    EXPECT_EQ(t.GetUnit(), 0);

    // The pointers in now still lead into t, so the loop below reads the lengths converted back
    // without collecting them again.
    preference_choice::ConvertTemplateLengths(t, 1);
    for (size_t i = 0; i < now.size(); ++i)
        EXPECT_NEAR(*now[i], *was[i], 1e-6f * *was[i]) << "length " << i;
    EXPECT_EQ(t.GetUnit(), 1);
}

// The command trusts the document's unit, not the template's own.
TEST(PreferenceChoice, ApplyCopiesElevenValuesAndConvertsOnlyOnAUnitChange) {
    // The document starts in inches with a link path of its own. Neither that path nor the theme
    // is among the copied values: 12 is chosen, yet the document ends with theme 5.
    PreferenceValues doc;
    doc.m_nSystemUnit = 0;
    doc.m_strQuickLinkPath[0] = "/usr/bin/viewer";
    PreferenceValues chosen;
    chosen.m_nCadBoundary = 2;
    chosen.m_nCenterPoint = 0;
    chosen.m_bLayerSystem = 1;
    chosen.m_bToolHitsColor = 1;
    chosen.m_bToolDbReplacedByProject = 0;
    chosen.m_bClusterToolCenter = 1;
    chosen.m_fPixelPerUnit = 2.5f;
    chosen.m_bWarnImageResize = 0;
    chosen.m_bWarnRasterResize = 0;
    chosen.m_bWarnToolHits = 0;
    chosen.m_bWarnClusterToolHits = 0;
    chosen.m_nTheme = 12;
    chosen.m_nSystemUnit = 0;

    CTemplateDatabase t = DistinctInchTemplate();
    t.SetUnit(1);  // not looked at
    const float width = t.m_fSheetWidth;
    EXPECT_FALSE(preference_choice::Apply(chosen, doc, t));
    EXPECT_EQ(t.m_fSheetWidth, width);
    EXPECT_EQ(doc.m_nCadBoundary, 2);
    EXPECT_EQ(doc.m_nCenterPoint, 0);
    EXPECT_EQ(doc.m_bLayerSystem, 1);
    EXPECT_EQ(doc.m_bToolHitsColor, 1);
    EXPECT_EQ(doc.m_bToolDbReplacedByProject, 0);
    EXPECT_EQ(doc.m_bClusterToolCenter, 1);
    EXPECT_EQ(doc.m_fPixelPerUnit, 2.5f);
    EXPECT_EQ(doc.m_bWarnImageResize, 0);
    EXPECT_EQ(doc.m_bWarnRasterResize, 0);
    EXPECT_EQ(doc.m_bWarnToolHits, 0);
    EXPECT_EQ(doc.m_bWarnClusterToolHits, 0);
    EXPECT_EQ(doc.m_nTheme, 5);
    EXPECT_EQ(doc.m_strQuickLinkPath[0], "/usr/bin/viewer");

    // Now the chosen unit differs from the document's, so the lengths are taken as inches although
    // the template said millimetres: 2.875 becomes 73.025.
    chosen.m_nSystemUnit = 1;
    EXPECT_TRUE(preference_choice::Apply(chosen, doc, t));
    EXPECT_EQ(doc.m_nSystemUnit, 1);
    EXPECT_FLOAT_EQ(t.m_fSheetWidth, static_cast<float>(width * 25.4));
}

// A single length goes from one unit to the other as the template's lengths
// do, and stays as it is between the same units (any unit but 1 is inch).
TEST(PreferenceChoice, LengthInUnitConvertsOnlyBetweenMillimetreAndInch) {
    // Unit 2 stands for any unit other than 1: going from 2 to 0 leaves 48 alone, while going from
    // 2 to 1 multiplies by 25.4.
    const struct {
        float length;
        int32_t from, to;
        float expected;
    } cases[] = {
        {48.0f, 0, 1, 1219.2f},      {24.0f, 0, 1, 609.6f},   {1220.0f, 1, 0, static_cast<float>(1220.0 / 25.4)},
        {1219.2f, 1, 1, 1219.2f},   {48.0f, 0, 0, 48.0f},     {48.0f, 2, 0, 48.0f},
        {0.1f, 2, 1, static_cast<float>(static_cast<double>(0.1f) * 25.4)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.length) + " " + std::to_string(c.from) + " -> " + std::to_string(c.to));
        // The comparison is exact, so the product must be formed in double and rounded to float
        // once, as in the expected values.
        EXPECT_EQ(preference_choice::LengthInUnit(c.length, c.from, c.to), c.expected);
    }
    // Ties the two functions together: a single length must come out exactly equal to the same
    // length converted within a template.
    CTemplateDatabase t = DistinctInchTemplate();
    const float sheet = t.m_fSheetWidth;
    preference_choice::ConvertTemplateLengths(t, 1);
    EXPECT_EQ(preference_choice::LengthInUnit(sheet, 0, 1), t.m_fSheetWidth);
}
