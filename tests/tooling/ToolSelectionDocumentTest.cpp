// The selection dialogs against a document of the running application, and a
// generation after the selection changed.

#include <gtest/gtest.h>

#include <QApplication>

#include <memory>
#include <string>
#include <vector>

#include "app/ChildFrame.h"
#include "app/MainFrame.h"
#include "windowmodel/ResourceTables.h"
#include "app/VelmoraApp.h"
#include "document/VelmoraDoc.h"
#include "pattern/GenerationDriver.h"
#include "platform/core/NumberText.h"
#include "platform/qt/CommandTable.h"
#include "support/QtTestSupport.h"
#include "support/TestSupport.h"
#include "tests/tooling/ToolingDialogSupport.h"
#include "tests/tooling/ToolingTestSupport.h"
#include "tooling/DialogLaserModeTooling.h"

namespace {

using Names = std::vector<std::string>;

// A grey ramp, black on the left to white on the right, in blue-green-red.
cv::Mat GreyRamp(int width, int height) {
    cv::Mat image(height, width, CV_8UC3);
    for (int column = 0; column < width; ++column) {
        const auto grey = static_cast<uint8_t>(column * 255 / (width - 1));
        image.col(column).setTo(cv::Scalar(grey, grey, grey));
    }
    return image;
}

class SelectionInDocument : public ::testing::Test {
protected:
    void SetUp() override {
        CMainFrame::SetStartupWaits(0, 0);
        m_app = std::make_unique<CVelmoraApp>();
        {
            ScopedMessageRecorder startUp;
            ASSERT_TRUE(m_app->InitInstance());
        }
        frame = AfxGetMainWnd();
        m_script.Queue([](ModalDialog& d) { PressButton(d, ModalDialog::IDOK); });
        frame->GetCommands().Execute(res::ID_FILE_NEW_IMAGE);
        doc = CVelmoraDoc::GetActiveDoc();
        ASSERT_NE(doc, nullptr);
        doc->m_nSystemUnit = 1;
    }
    void TearDown() override {
        if (AfxGetMainWnd()) AfxGetMainWnd()->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_app.reset();
    }

    bool SelectPunchTools(std::function<void(ModalDialog&)> step) {
        m_script.Queue(std::move(step));
        return RunPunchToolSelection(doc->m_Perf, frame->m_toolLibrary, doc->m_nSystemUnit, frame);
    }

    // Generates on a 200 x 150 mm sheet from a grey ramp; the statistics rows' names.
    Names Generate() {
        CTemplateDatabase& t = doc->m_Perf.m_template;
        t.m_fSheetWidth = 200.0f;
        t.m_fSheetHeight = 150.0f;
        t.m_fBorderTop = t.m_fBorderBottom = t.m_fBorderLeft = t.m_fBorderRight = 10.0f;
        t.m_fMinClearance = t.m_fThickness = 1.0f;
        t.m_nPatternType = 1;
        t.m_nDataRangeType = 1;
        PatternViewState view;
        GenerationDriver(view, *frame, {doc->m_Perf, doc->m_nSystemUnit}).GeneratePattern(GreyRamp(200, 150));
        Names rows;
        int hits = 0;
        for (const CToolDataPrint& row : view.m_arrToolPrint) {
            rows.push_back(row.m_strToolName);
            hits += row.m_nHits;
        }
        EXPECT_GT(hits, 0);
        EXPECT_EQ(hits, static_cast<int>(doc->m_Perf.m_listHits.size()));
        for (const CRenderData& hit : doc->m_Perf.m_listHits) {
            EXPECT_GE(hit.m_nToolIndex, 0);
            EXPECT_LT(hit.m_nToolIndex, static_cast<int>(rows.size()));
        }
        return rows;
    }

    QApplication& m_application = TestApplication();  // before the script, which it would undo
    ScopedModalScript m_script;
    std::unique_ptr<CVelmoraApp> m_app;
    CMainFrame* frame = nullptr;
    CVelmoraDoc* doc = nullptr;
};

TEST_F(SelectionInDocument, GenerationUsesExactlyTheChosenTools) {
    EXPECT_TRUE(SelectPunchTools([this](ModalDialog& d) {
        for (const char* name : {"ROUND R5.00", "SQUARE 3.00", "ROUND R3.00"}) {
            m_script.Queue(PickTool(name));
            Press(d, CDialogSelectedTool::IDC_ADD_SINGLE);
        }
        Press(d, CDialogSelectedTool::IDC_SORT_ASCENDING);
        Press(d, ModalDialog::IDOK);
    }));
    const Names chosen = {"SQUARE 3.00", "ROUND R3.00", "ROUND R5.00"};
    EXPECT_EQ(SelectedNames(doc->m_Perf), chosen);
    EXPECT_EQ(Generate(), chosen);

    // Another selection, another set of tools.
    EXPECT_FALSE(SelectPunchTools([this](ModalDialog& d) {
        PressRow(GridOf(d), 0);
        Press(d, CDialogSelectedTool::IDC_REMOVE);
        m_script.Queue(PickTool("HEXAGON 5.00"));
        DoubleClickRow(GridOf(d), 1);
        d.reject();  // the close box
    }));
    EXPECT_EQ(Generate(), (Names{"ROUND R3.00", "HEXAGON 5.00"}));
}

// The page parks the punch selection while laser mode is on and gives it back
// afterwards; here the dialogs' own part: the laser dialog replaces the
// selection by automatic tools, the punch dialog works on what it finds.
TEST_F(SelectionInDocument, LaserToolingReplacesTheSelectionByAutomaticTools) {
    SelectPunchTools([this](ModalDialog& d) {
        m_script.Queue(PickTool("ROUND R6.00"));
        Press(d, CDialogSelectedTool::IDC_ADD_SINGLE);
        Press(d, ModalDialog::IDOK);
    });
    EXPECT_EQ(SelectedNames(doc->m_Perf), Names{"ROUND R6.00"});

    doc->m_Perf.m_template.m_nToolingMode = 0;
    m_script.Queue([](ModalDialog& d) {
        EditOf(d, CDialogLaserModeTooling::IDC_TOTAL_TOOLS)->setText("2");
        PressButton(d, ModalDialog::IDOK);
    });
    EXPECT_TRUE(RunLaserModeTooling(doc->m_Perf, doc->m_nSystemUnit, frame));
    const CTemplateDatabase& t = doc->m_Perf.m_template;
    const Names automatic = {"AUTO-ROUND Dia:" + FormatFixed(2.0 * t.m_fLaserMinRadius, 3),
                             "AUTO-ROUND Dia:" + FormatFixed(2.0 * t.m_fLaserMaxRadius, 3)};
    EXPECT_EQ(t.m_nLaserToolCount, 2);
    EXPECT_EQ(SelectedNames(doc->m_Perf), automatic);
    EXPECT_EQ(Generate(), automatic);
}

}  // namespace
