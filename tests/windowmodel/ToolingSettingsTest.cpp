/*
 * Follows the tooling settings from the page values into a settings block, on into a template, and
 * back to the page through a push. MakeToolingSettings, ApplyToolingSettings and
 * PushTemplateToPage are those three steps, and distinct numbers in the fields expose a value that
 * lands in the wrong place. Other tests cover the captions, the limits put on stored or entered
 * values, and the switch between punch and laser tools, which parks the punch selection in a
 * second list and later brings it back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "pattern/TaldorPerf.h"
#include "records/TemplateDatabase.h"
#include "support/TestSupport.h"
#include "windowmodel/ToolingPageModel.h"
#include "windowmodel/ToolingSettings.h"

namespace {

// The block's fields that land in the template member of the same name and
// type (all but the non-punch share, an int in the block and a float there).
#define VELMORA_SAME_NAMED_FIELDS(X)                                                                  \
    X(m_fMinClearance) X(m_nToolOrder) X(m_nMappingMode) X(m_nCircularCoverage) X(m_nSpiralCoverage)   \
    X(m_nToolingMode) X(m_fRectangleRatio) X(m_nPatternType) X(m_nPixelSampling) X(m_nDataRangeType)   \
    X(m_nColorTolerance) X(m_nPixelCalculation) X(m_nCircularAngleDirection)                           \
    X(m_nSpiralAngleDirection) X(m_fThickness) X(m_fSheetWidth) X(m_fSheetHeight) X(m_nPatternAngle)   \
    X(m_fSpiralAngleFactor) X(m_nRandom1Candidates) X(m_nRandom2Candidates) X(m_nRandom3Candidates)    \
    X(m_fBorderTop) X(m_fBorderBottom) X(m_fBorderLeft) X(m_fBorderRight) X(m_fStipple1Velocity)       \
    X(m_fStipple1Damping) X(m_fStipple1MinForce) X(m_nStipple1Samples) X(m_nStipple1Seeding)           \
    X(m_bStipple1Adaptive) X(m_nStipple1Iterations) X(m_nCircularSeedingFactor) X(m_nStipple2Seeding)  \
    X(m_nRectInclination) X(m_nAngleInclination) X(m_nGapCalculation) X(m_nRectToolRotation)           \
    X(m_nAngleToolRotation) X(m_bRandom1Reuse) X(m_bRandom2Reuse) X(m_bStipple1Reuse)                  \
    X(m_bStipple2Reuse) X(m_bStipple1Reverse) X(m_bStipple2Reverse) X(m_nStipple2Samples)              \
    X(m_nStipple2Iterations) X(m_bStipple2ToolRotation) X(m_nStipple2RotationOffset) X(m_fCustomRed)   \
    X(m_fCustomGreen) X(m_fCustomBlue)

// A block whose every number differs from every other, and from the template's defaults.
CToolingSettings DistinctBlock() {
    CToolingSettings block;
    // Counting up from 1000 keeps each number distinct, and whole numbers of this size are exact
    // in a float, so the later comparisons can use plain equality.
    int next = 1000;
// The list macro expands this once per field, and decltype casts the counter to that field's own
// type. A field added to the block has to be added to the list too, or it is neither filled nor
// compared.
#define VELMORA_FILL(name) block.name = static_cast<decltype(block.name)>(next++);
    VELMORA_SAME_NAMED_FIELDS(VELMORA_FILL)
#undef VELMORA_FILL
    block.m_nNonPunchPercent = next++;
    block.m_strMaterialName = "BRASS 63";
    return block;
}

// Page values that a trip through block, template and push keeps as they are:
// each number its own, the pattern type, pixel sampling and data range within
// the ranges the page keeps, and the eight on/off values as `flags` gives them.
ToolingPageValues DistinctPage(const std::vector<int>& flags) {
    // The floats run 1.5, 2.5, 3.5 and so on while the integers run from 101. The two series never
    // meet, and the half also reveals a float that passed through an integer on its way. Fields
    // not set here, such as m_bClusterRecognition, must already equal what a push from a default
    // template gives.
    ToolingPageValues p;
    float f = 1.5f;
    int n = 101;
    // The tool count is not carried by the template; the caller hands it to the push separately.
    p.m_nToolsUsed = 7;
    p.m_fMinClearance = f++;
    // flags needs eight entries. They go, in order, to tool order, mapping mode, circular and
    // spiral coverage, tooling mode, gap calculation, and the rectangle and angle tool rotations.
    p.m_nToolOrder = flags[0];
    p.m_nMappingMode = flags[1];
    p.m_bCircularCoverage = static_cast<uint8_t>(flags[2]);
    p.m_bSpiralCoverage = static_cast<uint8_t>(flags[3]);
    p.m_nToolingMode = flags[4];
    p.m_fRectangleRatio = f++;
    // These three must lie inside the ranges the push enforces, or they would come back changed: a
    // pattern type of 7, for example, returns as 6.
    p.m_nPatternType = 3;
    p.m_nPixelSampling = 2;
    p.m_nDataRangeType = 7;
    p.m_nColorTolerance = n++;
    p.m_nPixelCalculation = n++;
    p.m_strMaterialName = "COPPER 9";
    p.m_nCircularAngleDirection = n++;
    p.m_nSpiralAngleDirection = n++;
    p.m_fThickness = f++;
    p.m_fSheetWidth = f++;
    p.m_fSheetHeight = f++;
    p.m_nPatternAngle = n++;
    p.m_fSpiralAngleFactor = f++;
    p.m_nNonPunchPercent = n++;
    p.m_nRandom1Candidates = n++;
    p.m_nRandom2Candidates = n++;
    p.m_nRandom3Candidates = n++;
    p.m_fBorderTop = f++;
    p.m_fBorderBottom = f++;
    p.m_fBorderLeft = f++;
    p.m_fBorderRight = f++;
    p.m_fStipple1Velocity = f++;
    p.m_fStipple1Damping = f++;
    p.m_fStipple1MinForce = f++;
    p.m_nStipple1Samples = n++;
    p.m_nStipple1Seeding = n++;
    // This value and the reuse, reverse and Stipple 2 rotation values below take ordinary counter
    // numbers despite their names, since the trip must return them unchanged and not reduced to 0
    // or 1.
    p.m_bStipple1Adaptive = n++;
    p.m_nStipple1Iterations = n++;
    p.m_nCircularSeedingFactor = n++;
    p.m_nStipple2Seeding = n++;
    p.m_nRectInclination = n++;
    p.m_nAngleInclination = n++;
    p.m_bGapCalculation = static_cast<uint8_t>(flags[5]);
    p.m_bRectToolRotation = static_cast<uint8_t>(flags[6]);
    p.m_bAngleToolRotation = static_cast<uint8_t>(flags[7]);
    p.m_bRandom1Reuse = n++;
    p.m_bRandom2Reuse = n++;
    p.m_bStipple1Reuse = n++;
    p.m_bStipple2Reuse = n++;
    p.m_bStipple1Reverse = n++;
    p.m_bStipple2Reverse = n++;
    p.m_nStipple2Samples = n++;
    p.m_nStipple2Iterations = n++;
    p.m_bStipple2ToolRotation = n++;
    p.m_nStipple2RotationOffset = n++;
    p.m_fCustomRed = f++;
    p.m_fCustomGreen = f++;
    p.m_fCustomBlue = f++;
    return p;
}

// The radius is the only dimension that varies between the tests' tools. The caller gets sole
// ownership and passes it on to the CTaldorPerf it fills.
std::unique_ptr<CToolDatabase> RoundTool(const std::string& name, float radius) {
    return std::make_unique<CToolDatabase>(1, 1, name, 0x0000FF, radius, 1.0f, 1.0f, 0.0, 0.0f, 0.0f, 1);
}

// Lists the tool names in list order, from the parked punch tools or from the current selection.
// The GetNext calls return the tool at pos and also move pos forward, which is why the loops have
// no step of their own and end when pos runs out.
std::vector<std::string> Names(const CTaldorPerf& perf, bool parked) {
    std::vector<std::string> names;
    if (parked)
        for (auto pos = perf.GetSavedPunchToolHeadPosition(); pos;)
            names.push_back(perf.GetNextSavedPunchTool(pos)->GetToolName());
    else
        for (auto pos = perf.GetSelectedToolHeadPosition(); pos;)
            names.push_back(perf.GetNextSelectedTool(pos)->GetToolName());
    return names;
}

}  // namespace

TEST(ToolingSettings, EveryValueOfTheBlockReachesItsTemplateMemberAndNothingElse) {
    const CToolingSettings block = DistinctBlock();
    CTemplateDatabase templ;
    // A tool name is put in beforehand so that a call which cleared or replaced the list would be
    // noticed; a default template could hide that.
    templ.m_ToolSelectedNameList = {"NEW ROUND 1"};
    ApplyToolingSettings(block, templ);

// The field name is added to the message because a failure inside the expanded list would
// otherwise point to one line for all the fields.
#define VELMORA_CHECK(name) EXPECT_EQ(templ.name, block.name) << #name;
    VELMORA_SAME_NAMED_FIELDS(VELMORA_CHECK)
#undef VELMORA_CHECK
    EXPECT_EQ(templ.m_fNonPunchPercent, static_cast<float>(block.m_nNonPunchPercent));
    EXPECT_EQ(templ.m_strMaterialName, "BRASS 63");

    // A second, untouched template supplies the expected values, so the test does not repeat the
    // defaults and stays valid if they change.
    const CTemplateDatabase defaults;
    EXPECT_EQ(templ.m_strTemplateName, defaults.m_strTemplateName);
    EXPECT_EQ(templ.m_ToolSelectedNameList, std::vector<std::string>{"NEW ROUND 1"});
    EXPECT_EQ(templ.m_nUnit, defaults.m_nUnit);
    EXPECT_EQ(templ.m_bClusterRecognition, defaults.m_bClusterRecognition);
    EXPECT_EQ(templ.m_strClusterToolName, defaults.m_strClusterToolName);
    EXPECT_EQ(templ.m_nClusterSegmentsH, defaults.m_nClusterSegmentsH);
    EXPECT_EQ(templ.m_nLaserToolShape, defaults.m_nLaserToolShape);
    EXPECT_EQ(templ.m_nLaserToolCount, defaults.m_nLaserToolCount);
    EXPECT_EQ(templ.m_fLaserMaxRadius, defaults.m_fLaserMaxRadius);
    EXPECT_EQ(templ.m_fLaserToolAngle, defaults.m_fLaserToolAngle);
    EXPECT_EQ(templ.m_nGroupToolShape, defaults.m_nGroupToolShape);
    EXPECT_EQ(templ.m_nGroupToolCount, defaults.m_nGroupToolCount);
    EXPECT_EQ(templ.m_fGroupMinWidth, defaults.m_fGroupMinWidth);

    // The same template still holds "BRASS 63" here, so the check shows that an empty name
    // overwrites the old one and is not skipped as unset.
    CToolingSettings unnamed = block;
    unnamed.m_strMaterialName.clear();
    ApplyToolingSettings(unnamed, templ);
    EXPECT_EQ(templ.m_strMaterialName, "");
}

// Page -> block -> template -> push -> page. Every number is distinct, so a
// row copied into the wrong member anywhere on the way shows; the eight
// values that only hold 0 or 1 on the page are set one at a time for the same
// reason.
TEST(ToolingSettings, PageValuesComeBackThroughBlockTemplateAndPush) {
    // The first pass, with -1, leaves all eight flags at 0, and the next eight passes each raise
    // one. If two flags were swapped on the way, the pass that raises one of them would bring back
    // the other.
    for (int hot = -1; hot < 8; ++hot) {
        std::vector<int> flags(8, 0);
        if (hot >= 0) flags[hot] = 1;
        const ToolingPageValues page = DistinctPage(flags);

        CTemplateDatabase templ;
        ApplyToolingSettings(MakeToolingSettings(page), templ);
        // The caption set may only affect the caption, so the values are compared for both.
        // Pattern type 3 has the same caption in either set, which lets one expected text serve.
        for (PatternCaptions set : {PatternCaptions::document, PatternCaptions::page}) {
            const ToolingPagePush push = PushTemplateToPage(templ, page.m_nToolsUsed, set);
            EXPECT_TRUE(push.values == page) << "flag " << hot;
            EXPECT_EQ(push.patternCaption, "Circular Pattern");
        }
    }
}

TEST(ToolingSettings, ByteFlagsAreSentAsZeroOrOne) {
    ToolingPageValues page;
    // Any nonzero byte has to become exactly 1 in the block, so 7 and 255 are used to tell a
    // conversion from a plain copy.
    page.m_bCircularCoverage = 7;
    page.m_bRectToolRotation = 255;
    page.m_nNonPunchPercent = 12;
    const CToolingSettings block = MakeToolingSettings(page);
    EXPECT_EQ(block.m_nCircularCoverage, 1);
    EXPECT_EQ(block.m_nRectToolRotation, 1);
    EXPECT_EQ(block.m_nSpiralCoverage, 0);

    CTemplateDatabase templ;
    // The template keeps the share as a float and the page as an integer. A stored 12.7 is shown
    // as 12, and once the page's settings are applied the template holds 12.0, so the fraction
    // does not survive a change made on the page.
    templ.m_fNonPunchPercent = 12.7f;
    EXPECT_EQ(PushTemplateToPage(templ, 0, PatternCaptions::page).values.m_nNonPunchPercent, 12);
    ApplyToolingSettings(block, templ);
    EXPECT_EQ(templ.m_fNonPunchPercent, 12.0f);
}

TEST(ToolingSettings, PatternTypeCaptionsOfTheDocumentAndOfThePage) {
    struct Case {
        int type;
        const char* document;
        const char* page;
    };
    // The two sets differ in the square pattern's name and in where the random patterns put their
    // number. The angle of 30 passed below appears only in the caption of type 2. Types outside 1
    // to 6, here 7, 8 and 0, get the caption of type 6.
    const Case cases[] = {
        {1, "Square Pattern", "Rectangular Pattern"},
        {2, "30 Degree Pattern", "30 Degree Pattern"},
        {3, "Circular Pattern", "Circular Pattern"},
        {4, "Spiral Pattern", "Spiral Pattern"},
        {5, "Random Pattern 1", "Random 1 Pattern"},
        {6, "Random Pattern 2", "Random 2 Pattern"},
        {7, "Random Pattern 2", "Random 2 Pattern"},
        {8, "Random Pattern 2", "Random 2 Pattern"},
        {0, "Random Pattern 2", "Random 2 Pattern"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PatternTypeCaption(c.type, 30, PatternCaptions::document), c.document) << c.type;
        EXPECT_EQ(PatternTypeCaption(c.type, 30, PatternCaptions::page), c.page) << c.type;
    }
    EXPECT_EQ(ToolOrderCaption(0), "Normal Tool Order");
    EXPECT_EQ(ToolOrderCaption(1), "Reverse Tool Order");
    EXPECT_EQ(ToolingModeCaption(1), "Punch Mode Tooling");
    EXPECT_EQ(ToolingModeCaption(0), "Laser Mode Tooling");
    EXPECT_EQ(ClusterRecognitionCaption(0), "Cluster Recognition OFF");
    // Any nonzero value should read as ON, so 2 is tested instead of 1.
    EXPECT_EQ(ClusterRecognitionCaption(2), "Cluster Recognition ON");
    EXPECT_EQ(MappingModeCaption(1), "Stretching Mode");
    EXPECT_EQ(MappingModeCaption(0), "Proportional Mode");
    // Clearances are shown with three decimals, so 0.0004 rounds away to 0.000.
    EXPECT_EQ(ClearanceCaption(2.5f), "2.500");
    EXPECT_EQ(ClearanceCaption(0.0004f), "0.000");
}

TEST(ToolingSettings, PushKeepsThePageWithinItsRanges) {
    struct Case {
        int patternType, dataRange, sampling;
        float nonPunch;
        int expectedType, expectedRange, expectedSampling, expectedNonPunch;
        const char* caption;
    };
    // Converting NaN or an oversized float to an integer is undefined in C++, so the push has to
    // deal with both before it casts: NaN gives 0, and 1e20 stops at the largest 32-bit value.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Values outside a range go to its upper end even when they were too low: a pattern type of 0
    // becomes 6, a data range of 0 becomes 8 and a sampling of 0 becomes 2. The non-punch share is
    // cut toward zero, so -3.7 gives -3, not -4.
    const Case cases[] = {
        {7, 0, 0, 12.7f, 6, 8, 2, 12, "Random 2 Pattern"},
        {8, 9, 3, -3.7f, 6, 8, 2, -3, "Random 2 Pattern"},
        {0, 8, 1, nan, 6, 8, 1, 0, "Random 2 Pattern"},
        {5, 1, 2, 1e20f, 5, 1, 2, std::numeric_limits<int32_t>::max(), "Random 1 Pattern"},
        {2, 7, 1, 99.99f, 2, 7, 1, 99, "60 Degree Pattern"},
    };
    for (const Case& c : cases) {
        CTemplateDatabase templ;
        templ.m_nPatternType = c.patternType;
        templ.m_nPatternAngle = 60;
        templ.m_nDataRangeType = c.dataRange;
        templ.m_nPixelSampling = c.sampling;
        templ.m_fNonPunchPercent = c.nonPunch;
        // The tool order, cluster recognition and gap calculation are stored with values above 1
        // and must each arrive as 1. The tooling mode is given a plain 1, because other modes are
        // deliberately let through, as the next test shows.
        templ.m_nToolOrder = 5;
        templ.m_nToolingMode = 1;
        templ.m_bClusterRecognition = 3;
        templ.m_nGapCalculation = 9;
        const ToolingPagePush push = PushTemplateToPage(templ, 4, PatternCaptions::page);
        EXPECT_EQ(push.values.m_nPatternType, c.expectedType) << c.patternType;
        EXPECT_EQ(push.values.m_nDataRangeType, c.expectedRange) << c.dataRange;
        EXPECT_EQ(push.values.m_nPixelSampling, c.expectedSampling) << c.sampling;
        EXPECT_EQ(push.values.m_nNonPunchPercent, c.expectedNonPunch) << c.nonPunch;
        // The caption has to agree with the corrected type: a stored 7 reads as type 6. The last
        // row also shows that the angle comes from the template, here 60.
        EXPECT_EQ(push.patternCaption, c.caption);
        EXPECT_EQ(push.values.m_nToolOrder, 1);
        EXPECT_EQ(push.values.m_nToolingMode, 1);
        EXPECT_EQ(push.values.m_bClusterRecognition, 1);
        EXPECT_EQ(push.values.m_bGapCalculation, 1);
        EXPECT_EQ(push.values.m_nToolsUsed, 4);
    }
}

// A mapping or tooling mode other than 0 or 1 (from a hand-made file) is
// shown as the generation reads it (stretching and punch only for 1) and goes
// back into the template unchanged with the next change on the page.
TEST(ToolingSettings, StoredMappingAndToolingModesPassThroughThePageUnchanged) {
    struct Case {
        int mode;
        const char* mapping;
        const char* tooling;
    };
    // The modes 2 and -1 are the telling rows. Turning them into 0 or 1 on the page would leave a
    // different number in the template after the next change, while their captions must still
    // match those of mode 0.
    const Case cases[] = {
        {0, "Proportional Mode", "Laser Mode Tooling"},
        {1, "Stretching Mode", "Punch Mode Tooling"},
        {2, "Proportional Mode", "Laser Mode Tooling"},
        {-1, "Proportional Mode", "Laser Mode Tooling"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        CTemplateDatabase templ;
        templ.m_nMappingMode = c.mode;
        templ.m_nToolingMode = c.mode;
        const ToolingPageValues page = PushTemplateToPage(templ, 0, PatternCaptions::document).values;
        EXPECT_EQ(page.m_nMappingMode, c.mode);
        EXPECT_EQ(page.m_nToolingMode, c.mode);
        EXPECT_EQ(MappingModeCaption(page.m_nMappingMode), c.mapping);
        EXPECT_EQ(ToolingModeCaption(page.m_nToolingMode), c.tooling);

        // A fresh template receives the settings, so the mode found in it can only have come by
        // way of the page.
        CTemplateDatabase sent;
        ApplyToolingSettings(MakeToolingSettings(page), sent);
        EXPECT_EQ(sent.m_nMappingMode, c.mode);
        EXPECT_EQ(sent.m_nToolingMode, c.mode);
    }
}

TEST(ToolingSettings, PatternTypeClampsTakeTheirBounds) {
    // Most values start just below their lower limit and must be lifted exactly to it, such as
    // 0.05 to 0.1 for the damping. The force of 1.0 and the Stipple 2 seeding of 1 are accepted
    // values that must stay as they are.
    ToolingPageValues low;
    low.m_fStipple1Damping = 0.05f;
    // NaN compares false with both limits, so a simple pair of comparisons could let it through;
    // it has to end up as 1.0.
    low.m_fStipple1Velocity = std::numeric_limits<float>::quiet_NaN();
    low.m_fStipple1MinForce = 1.0f;
    low.m_nStipple1Samples = -5;
    low.m_nStipple1Seeding = 0;
    low.m_nStipple2Seeding = 1;
    low.m_nStipple1Iterations = 0;
    low.m_nCircularSeedingFactor = 2;
    low.m_nStipple2Samples = 9;
    low.m_nStipple2Iterations = 1;
    low.m_nStipple2RotationOffset = -1;
    ClampPatternValues(low, 100000);
    EXPECT_EQ(low.m_fStipple1Damping, 0.1f);
    EXPECT_EQ(low.m_fStipple1Velocity, 1.0f);
    EXPECT_EQ(low.m_fStipple1MinForce, 1.0f);
    EXPECT_EQ(low.m_nStipple1Samples, 2);
    EXPECT_EQ(low.m_nStipple1Seeding, 1);
    EXPECT_EQ(low.m_nStipple2Seeding, 1);
    EXPECT_EQ(low.m_nStipple1Iterations, 1);
    EXPECT_EQ(low.m_nCircularSeedingFactor, 3);
    EXPECT_EQ(low.m_nStipple2Samples, 10);
    EXPECT_EQ(low.m_nStipple2Iterations, 2);
    EXPECT_EQ(low.m_nStipple2RotationOffset, 0);

    // The same fields from the other side: 100001 samples fall to 100000 and a rotation offset of
    // 91 to 90. The force of 9.5, the Stipple 2 seeding of 3 and the 80000 Stipple 2 samples are
    // within their limits and stay.
    ToolingPageValues high;
    high.m_fStipple1Damping = 1.5f;
    high.m_fStipple1Velocity = 10.5f;
    high.m_fStipple1MinForce = 9.5f;
    high.m_nStipple1Samples = 100001;
    high.m_nStipple1Seeding = 4;
    high.m_nStipple2Seeding = 3;
    high.m_nStipple1Iterations = 5000;
    high.m_nCircularSeedingFactor = 12;
    high.m_nStipple2Samples = 80000;
    high.m_nStipple2Iterations = 1001;
    high.m_nStipple2RotationOffset = 91;
    ClampPatternValues(high, 100000);
    EXPECT_EQ(high.m_fStipple1Damping, 1.0f);
    EXPECT_EQ(high.m_fStipple1Velocity, 10.0f);
    EXPECT_EQ(high.m_fStipple1MinForce, 9.5f);
    EXPECT_EQ(high.m_nStipple1Samples, 100000);
    EXPECT_EQ(high.m_nStipple1Seeding, 3);
    EXPECT_EQ(high.m_nStipple2Seeding, 3);
    EXPECT_EQ(high.m_nStipple1Iterations, 1000);
    EXPECT_EQ(high.m_nCircularSeedingFactor, 9);
    EXPECT_EQ(high.m_nStipple2Samples, 80000);
    EXPECT_EQ(high.m_nStipple2Iterations, 1000);
    EXPECT_EQ(high.m_nStipple2RotationOffset, 90);
    // The second argument is the upper limit for the Stipple 2 samples. The 80000 accepted under
    // 100000 is cut to 50000 once the limit is lowered.
    ClampPatternValues(high, 50000);
    EXPECT_EQ(high.m_nStipple2Samples, 50000);
}

TEST(ToolingSettings, RectangleRatioBelowOneThousandthIsRaisedWithAMessage) {
    // The recorder has to exist before the first check, since the test also claims that acceptable
    // ratios produce no message.
    ScopedMessageRecorder messages;
    for (float ratio : {0.001f, 1.0f, 250.0f}) {
        // CheckRectangleRatio corrects its argument in place, so it gets a copy and the original
        // remains for the comparison. The limit 0.001 itself is accepted.
        float checked = ratio;
        CheckRectangleRatio(checked);
        EXPECT_EQ(checked, ratio);
    }
    EXPECT_TRUE(messages.Texts().empty());
    for (float ratio : {0.0005f, 0.0f, -2.0f, std::numeric_limits<float>::quiet_NaN()}) {
        float checked = ratio;
        CheckRectangleRatio(checked);
        EXPECT_EQ(checked, 0.001f) << ratio;
    }
    // Four ratios were raised, zero, negative and NaN included, and each must have reported once.
    // The assertion stops the test here if the count is wrong, before the first text is read.
    ASSERT_EQ(messages.Texts().size(), 4u);
    EXPECT_EQ(messages.Texts()[0],
              "The Ratio of Rectangle Perforated Pattern cannot be defined less than 0.001\n"
              "The Ratio will be changed to 0.001");
}

TEST(ToolingSettings, PunchToLaserAndBackRestoresTheSelectionWithOutlinesRebuilt) {
    CTaldorPerf perf;
    // B goes in before A so that a list which got sorted would be noticed, and the "stale" tool
    // stands for leftovers of an earlier switch that parking must discard.
    perf.AddSelectedTool(RoundTool("B", 2.0f));
    perf.AddSelectedTool(RoundTool("A", 1.0f));
    perf.AddSavedPunchTool(RoundTool("stale", 1.0f));
    auto pos = perf.GetSelectedToolHeadPosition();
    perf.GetNextSelectedTool(pos)->SetRadius(3.0f);  // its outline keeps radius 2

    // Parking moves the punch tools to the saved list in their order and fills the selection with
    // three automatic round tools for laser work.
    ParkPunchSelection(perf);
    EXPECT_EQ(Names(perf, true), (std::vector<std::string>{"B", "A"}));
    EXPECT_EQ(Names(perf, false),
              (std::vector<std::string>{"AUTO-ROUND Dia:4.000", "AUTO-ROUND Dia:7.000", "AUTO-ROUND Dia:10.000"}));

    RestorePunchSelection(perf);
    EXPECT_EQ(Names(perf, false), (std::vector<std::string>{"B", "A"}));
    EXPECT_EQ(perf.GetSavedPunchToolCount(), 0);
    // The selection was refilled since pos was last used, so the walk has to start again from the
    // head.
    pos = perf.GetSelectedToolHeadPosition();
    // With the outline rebuilt from radius 3 the area is about 28.27; an outline still at radius 2
    // would give about 12.57.
    EXPECT_NEAR(perf.GetNextSelectedTool(pos)->GetArea(), 3.14159265f * 9.0f, 0.01f);
}

TEST(ToolingSettings, LaserWithoutSelectionStillMakesTheAutomaticTools) {
    CTaldorPerf perf;
    // With nothing selected there is nothing to park, yet the three automatic tools still appear.
    // Restoring from the empty saved list must then remove them again and leave no selection, not
    // keep the laser tools in punch mode.
    ParkPunchSelection(perf);
    EXPECT_EQ(perf.GetSelectedToolCount(), 3);
    EXPECT_EQ(perf.GetSavedPunchToolCount(), 0);
    RestorePunchSelection(perf);
    EXPECT_EQ(perf.GetSelectedToolCount(), 0);
}
