#include <QAbstractButton>
#include <QApplication>
#include <QProgressBar>
#include <QTabWidget>

#include <numeric>

#include "ViewTestSupport.h"
#include "platform/qt/ControlIds.h"
#include "tests/tooling/ToolingDialogSupport.h"
#include "tooling/DialogPerfpatternMain.h"
#include "tooling/DialogSelectedTool.h"
#include "tooling/ToolingDlg.h"

// The main road from the window: a photo, the navigator switched to
// "Tooling", three tools chosen with Select Tools, the pattern type chosen in
// its dialog, Generate. The view then shows the pattern and the panes say so.
TEST_F(ViewTest, GenerateFromTheToolingPage) {
    CToolingDlg* page = frame->m_wndTooling;
    EnterPatternMode();
    ScopedModalScript script;
    script.Queue([&script](ModalDialog& d) {
        for (const char* name : {"ROUND R3.00", "ROUND R5.00", "ROUND R6.00"}) {
            script.Queue(PickTool(name));
            Press(d, CDialogSelectedTool::IDC_ADD_SINGLE);
        }
        Press(d, ModalDialog::IDOK);
    });
    qobject_cast<QAbstractButton*>(FindControl(page, CToolingDlg::IDC_SELECT_TOOLS))->click();
    EXPECT_EQ(doc->m_Perf.GetSelectedToolCount(), 3);
    EXPECT_EQ(page->m_nToolsUsed, 3);
    script.Queue([](ModalDialog& d) {
        auto& dialog = static_cast<CDialogPerfpatternMain&>(d);
        dialog.m_pTabs->setCurrentIndex(0);  // "Rectangular"
        PressButton(d, CDialogPerfpatternMain::IDC_OK);
    });
    qobject_cast<QAbstractButton*>(FindControl(page, CToolingDlg::IDC_PATTERN_TYPE))->click();
    EXPECT_EQ(doc->m_Perf.m_template.m_nPatternType, 1);

    qobject_cast<QAbstractButton*>(FindControl(page, CToolingDlg::IDC_GENERATE))->click();
    ASSERT_GT(doc->m_Perf.m_listHits.size(), 100u);
    EXPECT_EQ(view->m_snap.m_nPatternType, 1);
    const int rowHits = std::accumulate(view->m_arrToolPrint.begin(), view->m_arrToolPrint.end(), 0,
                                        [](int sum, const CToolDataPrint& row) { return sum + row.m_nHits; });
    EXPECT_EQ(rowHits, static_cast<int>(doc->m_Perf.m_listHits.size()));
    EXPECT_EQ(qobject_cast<QAbstractButton*>(FindControl(page, CToolingDlg::IDC_GENERATE))->text(), "Generate");
    EXPECT_EQ(PaneText(res::ID_INDICATOR_FILETYPE), " File Type is Punch Pattern");
    EXPECT_EQ(PaneText(res::ID_INDICATOR_IMAGESIZE), "Sheet Info (mm): 1220 W and 1220 H");
    // The raster shows hits on the grey sheet.
    EXPECT_GT(cv::countNonZero(cv::Mat(view->m_matRaster.reshape(1) < 200)), 100);

    // Back in "Imaging" the image shows again, with its own panes.
    frame->m_wndNavigatorTabs->setCurrentIndex(0);
    EXPECT_EQ(doc->m_bPatternMode, 0);
    EXPECT_EQ(PaneText(res::ID_INDICATOR_IMAGESIZE), " Image Size (pixel) is 300 wide and 200 high");
}

// Every way out of a generation leaves the progress control at 0, whether
// or not the view is painted afterwards: a pattern
// made, the spiral that cannot advance on a 10000 x 10000 mm sheet, borders
// larger than the sheet, and no tools selected.
TEST_F(ViewTest, EveryGenerationEndsWithTheProgressReset) {
    const struct {
        const char* name;
        int patternType;
        float spiralFactor;
        float sheet;
        float border;
        bool tools;
        bool message;
    } cases[] = {
        {"pattern", 1, 1, 1220, 100, true, false},
        {"spiral cannot advance", 4, 1000, 10000, 100, true, true},
        {"borders", 1, 1, 1220, 700, true, true},
        {"no tools", 1, 1, 1220, 100, false, true},
    };
    EnterPatternMode();
    for (const auto& c : cases) {
        doc->m_Perf.DeleteSelectedTools();
        if (c.tools) SelectThreeTools();
        CTemplateDatabase& t = doc->m_Perf.m_template;
        t.m_nPatternType = c.patternType;
        t.m_fSpiralAngleFactor = c.spiralFactor;
        t.m_fSheetWidth = t.m_fSheetHeight = c.sheet;
        t.m_fBorderTop = t.m_fBorderBottom = t.m_fBorderLeft = t.m_fBorderRight = c.border;
        ScopedMessageRecorder messages;
        view->OnGeneratePattern();
        EXPECT_EQ(!messages.Texts().empty(), c.message) << c.name;
        // At once, without waiting for a paint of the view.
        EXPECT_EQ(frame->m_pProgressCtrl->value(), 0) << c.name;
        QApplication::processEvents();
        EXPECT_EQ(frame->m_pProgressCtrl->value(), 0) << c.name;
    }
}
