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
// a lattice shows its rows and a round pattern its rings at a glance.
constexpr float kSheetSide = 100.0f;
constexpr float kSmallestRadius = 1.0f;
constexpr float kLargestRadius = 3.0f;
constexpr float kClearance = 2.0f;
constexpr int kRampSide = 100;  // pixels of the grey ramp, one per millimetre
constexpr unsigned int kSeed = 7;
// The view draws filled holes black on grey in this mode.
constexpr int32_t kBlackSolid = 4;

cv::Mat GreyRamp() {
    cv::Mat image(kRampSide, kRampSide, CV_8UC3);
    for (int column = 0; column < kRampSide; ++column)
        image.col(column).setTo(cv::Scalar::all(255 * column / (kRampSide - 1)));
    return image;
}

// The default template in laser tooling on the picture's sheet; every
// setting of the pattern types stays at its default.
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
}

}  // namespace

cv::Mat PatternTypePicture(int32_t patternType, int side) {
    CTaldorPerf perf;
    SetUpJob(perf.m_template, patternType);
    // The generation asks for a selection before it makes the automatic tools again.
    perf.CreateAutoTools();
    PatternViewState view;
    view.m_fDpiFactor = 1.0f;
    view.m_nPatternViewMode = kBlackSolid;
    // The picture uses neither the tool library (punch tooling) nor the
    // material list (view mode 5) of a frame.
    SilentFrame frame;
    {
        const crt::FixedSeed seed(kSeed);
        GenerationDriver(view, frame, {perf, 1}).GeneratePattern(GreyRamp());
    }
    PatternRenderer(view, frame, perf.m_listHits, perf.m_vecWorkingTools).RenderPatternToSize(side, side);
    return view.m_matExportRaster;
}
