#include "PatternTypePicture.h"

#include "pattern/GenerationDriver.h"
#include "pattern/PatternRenderer.h"
#include "pattern/PatternViewState.h"
#include "pattern/SilentFrame.h"
#include "pattern/TaldorPerf.h"
#include "platform/core/CrtRandom.h"

namespace {

// The picture's sheet in millimetres, and its holes: three round tools of
// 2 to 6 mm, 2 mm apart at least. About twelve pitches cross the sheet, so
// a lattice shows its rows at a glance.
constexpr float kSheetSide = 100.0f;
constexpr float kSmallestRadius = 1.0f;
constexpr float kLargestRadius = 3.0f;
constexpr float kClearance = 2.0f;
constexpr int kRampSide = 100;  // pixels of the grey ramp, stretched over the sheet
constexpr unsigned int kSeed = 7;
// The view draws filled holes black on grey in this mode.
constexpr int32_t kBlackSolid = 4;

cv::Mat GreyRamp() {
    cv::Mat image(kRampSide, kRampSide, CV_8UC3);
    for (int column = 0; column < kRampSide; ++column)
        image.col(column).setTo(cv::Scalar::all(255 * column / (kRampSide - 1)));
    return image;
}

// At the defaults the round types read as an even scatter: a ring holds six
// holes for each ring inside it, as far apart along it as the rings are,
// and the spiral's turns are as far apart as its holes. Their pictures lay
// slots turned along the rings (global rotation) and along the arm
// (tangential rotation), on a sheet where six rings fit whole in the
// inscribed circle, so that the rings and the arm show.
constexpr float kRoundSheetSide = 136.0f;
constexpr int32_t kObroundHorizontal = 4;  // the laser tool shape of horizontal slots
constexpr float kSlotShortest = 3.0f;
constexpr float kSlotLongest = 8.0f;
constexpr float kSlotNarrowest = 1.0f;
constexpr float kSlotWidest = 3.0f;
constexpr int32_t kAlongTheRing = 2;
constexpr int32_t kAlongTheArm = 3;
constexpr int32_t kInscribedCircle = 1;

void SetUpRoundTypes(CTemplateDatabase& t) {
    if (t.m_nPatternType != 3 && t.m_nPatternType != 4) return;
    t.m_fSheetWidth = t.m_fSheetHeight = kRoundSheetSide;
    t.m_nLaserToolShape = kObroundHorizontal;
    t.m_fLaserMinWidth = kSlotShortest;
    t.m_fLaserMaxWidth = kSlotLongest;
    t.m_fLaserMinHeight = kSlotNarrowest;
    t.m_fLaserMaxHeight = kSlotWidest;
    t.m_nCircularAngleDirection = kAlongTheRing;
    t.m_nCircularCoverage = kInscribedCircle;
    t.m_nSpiralAngleDirection = kAlongTheArm;
    t.m_nSpiralCoverage = kInscribedCircle;
}

// The default template in laser tooling on the picture's sheet; the
// settings of the pattern types stay at their defaults but for those that
// let the round types be seen.
void SetUpJob(CTemplateDatabase& t, int32_t patternType) {
    t.m_nPatternType = patternType;
    t.m_nUnit = 1;
    t.m_fSheetWidth = t.m_fSheetHeight = kSheetSide;
    t.m_fMinClearance = kClearance;
    t.m_fThickness = kClearance;  // not above the clearance, which would be warned of
    t.m_nMappingMode = 1;
    t.m_nToolingMode = 0;
    t.m_nLaserToolShape = 1;
    t.m_fLaserMinRadius = kSmallestRadius;
    t.m_fLaserMaxRadius = kLargestRadius;
    t.m_nLaserToolCount = 3;
    SetUpRoundTypes(t);
}

}  // namespace

void GeneratePatternTypePicture(int32_t patternType, CTaldorPerf& perf, PatternViewState& view) {
    SetUpJob(perf.m_template, patternType);
    // The generation asks for a selection before it makes the automatic tools again.
    perf.CreateAutoTools();
    view.m_fDpiFactor = 1.0f;
    view.m_nPatternViewMode = kBlackSolid;
    // The picture uses neither the tool library (punch tooling) nor the
    // material list (view mode 5) of a frame.
    SilentFrame frame;
    const crt::FixedSeed seed(kSeed);
    GenerationDriver(view, frame, {perf, 1}).GeneratePattern(GreyRamp());
}

cv::Mat PatternTypePicture(int32_t patternType, int side) {
    CTaldorPerf perf;
    PatternViewState view;
    GeneratePatternTypePicture(patternType, perf, view);
    SilentFrame frame;
    PatternRenderer(view, frame, perf.m_listHits, perf.m_vecWorkingTools).RenderPatternToSize(side, side);
    return view.m_matExportRaster;
}
