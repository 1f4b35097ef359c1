#include <QImage>
#include <QPixmap>

#include <numeric>

#include "ViewTestSupport.h"
#include "windowmodel/ResourceTables.h"

namespace {

bool IsDark(QRgb c) { return qRed(c) < 40 && qGreen(c) < 40 && qBlue(c) < 40; }
bool IsSheetGrey(QRgb c) { return qRed(c) == 245 && qGreen(c) == 245 && qBlue(c) == 245; }

// Dark within one pixel of (x, y) across the line's direction.
bool DarkNear(const QImage& shot, int x, int y, bool vertical) {
    for (int d = -1; d <= 1; ++d)
        if (IsDark(shot.pixel(vertical ? x + d : x, vertical ? y : y + d))) return true;
    return false;
}

class ViewPattern : public ViewTest, public ::testing::WithParamInterface<int> {};

}  // namespace

// A photo turned into a pattern as a user would: tools, pattern type, Actual
// Pixel, Generate. The shot shows the sheet outline and the border line where
// the snapshot puts them, hits inside the borders and plain sheet outside.
TEST_P(ViewPattern, GeneratedPatternShowsOutlineBordersAndHitsInside) {
    SelectThreeTools();
    doc->m_Perf.m_template.m_nPatternType = GetParam();
    EnterPatternMode();
    Execute(res::ID_VIEW_ACTUAL_PIXEL);
    view->OnGeneratePattern();

    const CTaldorPerf& perf = doc->m_Perf;
    ASSERT_GT(perf.m_listHits.size(), 100u);
    ASSERT_EQ(view->m_arrToolPrint.size(), 3u);
    const int rowHits = std::accumulate(view->m_arrToolPrint.begin(), view->m_arrToolPrint.end(), 0,
                                        [](int sum, const CToolDataPrint& row) { return sum + row.m_nHits; });
    EXPECT_EQ(rowHits, static_cast<int>(perf.m_listHits.size()));
    EXPECT_EQ(view->m_snap.m_fBorderLeft, 100.0f);
    EXPECT_EQ(PaneText(res::ID_INDICATOR_IMAGESIZE), "Sheet Info (mm): 1220 W and 1220 H");
    EXPECT_EQ(PaneText(res::ID_INDICATOR_ZOOM), " " + std::to_string(static_cast<int>(view->m_fZoomPattern * 100)) + "%");

    const QImage shot = view->grab().toImage();
    const cv::Point o = view->m_ptPatternOrigin;
    const cv::Size s = view->m_sizeView;
    ASSERT_GE(o.x, 1);
    ASSERT_GE(o.y, 1);
    ASSERT_LT(o.x + s.width, shot.width());
    ASSERT_LT(o.y + s.height, shot.height());
    // The sheet outline.
    for (int t : {s.height / 4, s.height / 2}) {
        EXPECT_TRUE(IsDark(shot.pixel(o.x, o.y + t)));
        EXPECT_TRUE(IsDark(shot.pixel(o.x + s.width, o.y + t)));
        EXPECT_TRUE(IsDark(shot.pixel(o.x + t, o.y)));
        EXPECT_TRUE(IsDark(shot.pixel(o.x + t, o.y + s.height)));
    }
    // The border line, 100 mm inside: f = dpi factor x zoom pixels per mm.
    const float f = view->m_fDpiFactor * view->m_fZoomPattern;
    const int left = o.x + static_cast<int>(100 * f), right = o.x + s.width - static_cast<int>(100 * f);
    const int top = o.y + static_cast<int>(100 * f), bottom = o.y + s.height - static_cast<int>(100 * f);
    const int middleX = (left + right) / 2, middleY = (top + bottom) / 2;
    EXPECT_TRUE(DarkNear(shot, left, middleY, true));
    EXPECT_TRUE(DarkNear(shot, right, middleY, true));
    EXPECT_TRUE(DarkNear(shot, middleX, top, false));
    EXPECT_TRUE(DarkNear(shot, middleX, bottom, false));

    // Between outline and border only the sheet shows (a hit's outline may
    // reach a few pixels over the border line); inside, the hits.
    const int margin = 3;
    int hitPixels = 0;
    for (int y = o.y + 2; y < o.y + s.height - 1; ++y)
        for (int x = o.x + 2; x < o.x + s.width - 1; ++x) {
            const bool outsideBorders = x < left - margin || x > right + margin || y < top - margin || y > bottom + margin;
            const QRgb c = shot.pixel(x, y);
            if (outsideBorders)
                ASSERT_TRUE(IsSheetGrey(c)) << x << "," << y;
            else if (!IsSheetGrey(c))
                ++hitPixels;
        }
    EXPECT_GT(hitPixels, 1000);
}

INSTANTIATE_TEST_SUITE_P(RectangularAndRandom1, ViewPattern, ::testing::Values(1, 5));

// Each view mode command re-renders at the same zoom; the buttons act only
// in pattern mode and keep their mark in image mode.
TEST_F(ViewTest, ViewModesApplyInPatternModeOnly) {
    SelectThreeTools();
    EnterPatternMode();
    Execute(res::ID_VIEW_FIT_ON_SCREEN);
    view->OnGeneratePattern();
    const float zoom = view->m_fZoomPattern;
    Execute(res::ID_PATTERNVIEW_BLACK_SOLID);
    EXPECT_EQ(view->m_nPatternViewMode, 4);
    EXPECT_EQ(view->m_fZoomPattern, zoom);
    // Filled black hits on the grey sheet.
    EXPECT_GT(cv::countNonZero(cv::Mat(view->m_matRaster.reshape(1) == 0)), 1000);

    QAction* action = frame->GetCommands().Action(res::ID_PATTERNVIEW_BLACK_SOLID);
    frame->OnIdle();
    EXPECT_TRUE(action->isEnabled());
    EXPECT_TRUE(action->isChecked());
    doc->m_bPatternMode = 0;
    frame->OnIdle();
    EXPECT_FALSE(action->isEnabled());
    EXPECT_TRUE(action->isChecked());
}

// Before any generation the pattern mode shows the empty sheet centred at
// zoom 1 with its size in the pane.
TEST_F(ViewTest, PatternModeWithoutPatternShowsTheEmptySheet) {
    EnterPatternMode();
    EXPECT_TRUE(doc->m_Perf.m_listHits.empty());
    EXPECT_EQ(view->m_sizeView, view->m_sizeRaster);
    EXPECT_EQ(view->m_sizeRaster.width, static_cast<int>(1220.0f * view->m_fDpiFactor));
    EXPECT_EQ(view->m_ptPatternOrigin.x, (view->width() - view->m_sizeRaster.width) / 2);
    EXPECT_EQ(PaneText(res::ID_INDICATOR_IMAGESIZE), "Sheet Info (mm): 1220 W and 1220 H");
    EXPECT_EQ(PaneText(res::ID_INDICATOR_ZOOM), " 100%");
}
