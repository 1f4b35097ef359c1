/*
 * Clicks the controls of the tooling page, answers the modal dialogs they open with scripted
 * steps, and checks what arrives in the document's template. The same settings live in two places:
 * the template inside the document and the value block the page holds. PushTemplateToPanels
 * carries the template to the page, and a send from the page writes its whole block back over the
 * template. Many tests therefore make the two disagree on purpose, and the value that survives
 * tells which side a dialog read or whether a send took place. Scripts and message recorders have
 * to exist before the click, because the click runs the dialog to its end.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>

#include <bit>
#include <cmath>
#include <limits>
#include <cstdint>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/NewImageDialog.h"
#include "datafiles/TemplateFile.h"
#include "pattern/GenerationDriver.h"
#include "pattern/PatternTypePicture.h"
#include "platform/qt/ControlIds.h"
#include "resources/ImageBridge.h"
#include "support/ApplicationTestSupport.h"
#include "tooling/DialogCluster.h"
#include "tooling/DialogColorCalculation.h"
#include "tooling/DialogDataRange.h"
#include "tooling/DialogLaserModeTooling.h"
#include "tooling/DialogMaterialProp.h"
#include "tooling/DialogMinClearance.h"
#include "tooling/DialogNonPunchArea.h"
#include "tooling/DialogPerfpatternMain.h"
#include "tooling/PerfpatternPages.h"
#include "tooling/DialogSelectedTool.h"
#include "tooling/PatternPictures.h"
#include "tooling/ToolingDlg.h"

namespace {

// The cast gives null when the control is missing or is no line edit, and callers use the result
// unchecked, so the id must name a line edit of the given page.
QLineEdit* Edit(const QWidget* page, int id) { return qobject_cast<QLineEdit*>(FindControl(page, id)); }

// Keeps the order of the selection list, so comparisons with it check the order of the tools as
// well as their names. The loop has no increment of its own: GetNextSelectedTool moves pos on, and
// the walk ends when pos becomes null.
std::vector<std::string> SelectedNames(const CTaldorPerf& perf) {
    std::vector<std::string> names;
    for (auto pos = perf.GetSelectedToolHeadPosition(); pos;) names.push_back(perf.GetNextSelectedTool(pos)->GetToolName());
    return names;
}

// The page of the navigator with one new document open.
class ToolingPage : public ApplicationTest {
protected:
    void SetUp() override {
        ApplicationTest::SetUp();
        frame->m_nSystemUnit = 1;  // millimetres, as the default template: shown unconverted
        // Must follow the setting of the unit, because a new document takes its unit from the
        // frame when it is made. A test that needs inches changes the frame's unit and then makes
        // another document.
        doc = NewDocument();
        ASSERT_NE(doc, nullptr);
        page = frame->m_wndTooling;
    }

    QAbstractButton* Button(int id) const { return qobject_cast<QAbstractButton*>(FindControl(page, id)); }
    std::string Caption(int id) const { return Button(id)->text().toStdString(); }
    std::string Field(int id) const { return Edit(page, id)->text().toStdString(); }
    // Hands out the live template, so a write through it changes the document without telling the
    // page. The page goes on holding its old values until PushTemplateToPanels is called, which
    // the tests use to tell the two apart.
    CTemplateDatabase& Template() const { return doc->m_Perf.m_template; }

    // Presses the page's button id with one dialog step scripted.
    void Press(int id, std::function<void(ModalDialog&)> step) {
        // The step is queued before the click because the click returns only after the dialog has
        // closed. The step thus runs inside this call, and lambdas passed in may capture the
        // caller's locals by reference. The count of 1 also fails a button that opens no dialog or
        // a second one.
        ScopedModalScript script;
        script.Queue(std::move(step));
        Button(id)->click();
        EXPECT_EQ(script.Shown(), 1);
    }

    // Points at the document under test; tests that make another document assign it anew, and
    // Template() then follows to the new one.
    CVelmoraDoc* doc = nullptr;
    CToolingDlg* page = nullptr;
};

}  // namespace

TEST_F(ToolingPage, ANewDocumentShowsItsTemplateInTheDocumentsWords) {
    // The cast picks the block of plain values out of the dialog object, so one comparison covers
    // all that the block's equality compares. The captions checked below are the wording that
    // PatternCaptions::document selects.
    EXPECT_TRUE(PushTemplateToPage(Template(), 0, PatternCaptions::document).values ==
                static_cast<const ToolingPageValues&>(*page));
    EXPECT_EQ(Caption(CToolingDlg::IDC_PATTERN_TYPE), "45 Degree Pattern");
    EXPECT_EQ(Caption(CToolingDlg::IDC_MIN_CLEARANCE), "2.500");
    EXPECT_EQ(Caption(CToolingDlg::IDC_TOOL_ORDER), "Normal Tool Order");
    EXPECT_EQ(Caption(CToolingDlg::IDC_TOOLING_MODE), "Punch Mode Tooling");
    EXPECT_EQ(Caption(CToolingDlg::IDC_MAPPING_MODE), "Proportional Mode");
    EXPECT_EQ(Caption(CToolingDlg::IDC_CLUSTER), "Cluster Recognition OFF");
    // isVisibleTo asks whether the button would show if the page did, so the answer does not
    // depend on the page itself being on screen.
    EXPECT_FALSE(Button(CToolingDlg::IDC_CLUSTER)->isVisibleTo(page));
    EXPECT_TRUE(Button(CToolingDlg::IDC_SINGLE_PIXEL)->isChecked());
    EXPECT_FALSE(Button(CToolingDlg::IDC_NEIGHBOURING_PIXELS)->isChecked());
    EXPECT_EQ(Field(CToolingDlg::IDC_TOOLS_USED), "0");
    EXPECT_EQ(Field(CToolingDlg::IDC_THICKNESS), "2.5");
    EXPECT_EQ(Field(CToolingDlg::IDC_SHEET_WIDTH), "1220");
    EXPECT_TRUE(Edit(page, CToolingDlg::IDC_SHEET_HEIGHT)->isReadOnly());
    EXPECT_EQ(Button(CToolingDlg::IDC_GENERATE)->toolTip(), "Generate the perforated pattern");

    // These writes reach only the template; the captions change with the push that follows. The
    // sampling of 5 arrives on the page as 2, which checks the neighbouring pixels button.
    Template().m_nPatternType = 1;
    Template().m_nToolingMode = 0;
    Template().m_nMappingMode = 1;
    Template().m_nPixelSampling = 5;
    Template().m_strMaterialName = "COPPER";
    doc->PushTemplateToPanels();
    EXPECT_EQ(Caption(CToolingDlg::IDC_PATTERN_TYPE), "Square Pattern");
    EXPECT_EQ(Caption(CToolingDlg::IDC_TOOLING_MODE), "Laser Mode Tooling");
    EXPECT_TRUE(Button(CToolingDlg::IDC_TOOLING_MODE)->isChecked());
    EXPECT_EQ(Caption(CToolingDlg::IDC_MAPPING_MODE), "Stretching Mode");
    EXPECT_TRUE(Button(CToolingDlg::IDC_NEIGHBOURING_PIXELS)->isChecked());
    EXPECT_EQ(page->m_nPixelSampling, 2);
    EXPECT_EQ(Caption(CToolingDlg::IDC_MATERIAL), "COPPER");
}

// A document that fails to open or to be made never shows its job on the
// page: the page keeps the active document's, and what it sends back (every
// change on it, Generate after it) is that job.
TEST_F(ToolingPage, AFailedOpenOrNewLeavesThePageWithTheActiveDocumentsJob) {
    for (const char* name : {"ROUND R3.00", "SQUARE 3.00", "ROUND R6.00"})
        doc->m_Perf.AddSelectedTool(std::make_unique<CToolDatabase>(*frame->m_toolLibrary.FindTool(name), true));
    // Pattern 3 and order 1 both differ from a new document's 2 and 0, so a page that fell back to
    // a fresh template during a failure would be noticed.
    Template().m_nPatternType = 3;
    Template().m_nToolOrder = 1;
    doc->PushTemplateToPanels();
    // Both copies are taken before any failure: job is what the document must still hold
    // afterwards, shown is what the page must still display.
    const CTemplateDatabase job = Template();
    const ToolingPageValues shown = *page;
    ASSERT_EQ(Caption(CToolingDlg::IDC_PATTERN_TYPE), "Circular Pattern");

    const std::vector<uint8_t> cutPhoto = ReadFixture("windowmodel/chelsea-cut.jpg");
    // Returns a closure, so the file is written and opened only when the loop runs that case.
    // Content is captured by value because the string passed in is a temporary that is gone by
    // then. The unnamed ofstream closes at the end of its statement, so the bytes are on disk
    // before the open command reads them.
    const auto open = [this](const char* name, const std::string& content) {
        return [this, name, content] {
            const std::string path = folder.File(name).string();
            std::ofstream(path, std::ios::binary) << content;
            ScopedDialogScript files;
            files.QueueFile(path);
            frame->GetCommands().Execute(res::ID_FILE_OPEN_FILE);
        };
    };
    const std::pair<const char*, std::function<void()>> failures[] = {
        {"a file that is no picture", open("letter.png", "Dear reader, this is plain text.\n")},
        {"a photo cut short", open("cut.jpg", std::string(cutPhoto.begin(), cutPhoto.end()))},
        {"a refused project", open("refused.vlx", "not a project")},
        {"a new image of width 0",
         [this] {
             ScopedModalScript script;
             script.Queue([](ModalDialog& d) {
                 qobject_cast<QLineEdit*>(FindControl(&d, NewImageDialog::IDC_WIDTH))->setText("0");
                 PressButton(d, ModalDialog::IDOK);
             });
             frame->GetCommands().Execute(res::ID_FILE_NEW_IMAGE);
         }},
    };
    // The recorder catches the messages of the generation itself, which are not checked here and
    // stay out of the count made for each failure.
    const auto generate = [this] {
        const ScopedMessageRecorder generating;
        Button(CToolingDlg::IDC_GENERATE)->click();
    };
    // A first generation gives the document hits to lose. Without the check for more than 0, the
    // later comparison could pass as 0 against 0.
    generate();
    const size_t hits = doc->m_Perf.m_listHits.size();
    ASSERT_GT(hits, 0u);
    // The failures run one after another on the same document, so each also starts from the state
    // the previous one left.
    for (const auto& [label, fail] : failures) {
        SCOPED_TRACE(label);
        {
            // The inner block ends the recorder before the page is used again, so the count of 1
            // covers the failure alone.
            ScopedMessageRecorder messages;
            fail();
            EXPECT_EQ(messages.Texts().size(), 1u);
        }
        // An ASSERT, since the lines below go through doc and page and mean nothing if the failure
        // added or replaced a document.
        ASSERT_EQ(Documents(), 1);
        EXPECT_EQ(doc->m_Perf.m_listHits.size(), hits);
        EXPECT_TRUE(static_cast<const ToolingPageValues&>(*page) == shown);
        EXPECT_EQ(Caption(CToolingDlg::IDC_PATTERN_TYPE), "Circular Pattern");
        EXPECT_EQ(Field(CToolingDlg::IDC_TOOLS_USED), "3");

        // The page sends its whole block with every change.
        Button(CToolingDlg::IDC_TOOL_ORDER)->click();
        Button(CToolingDlg::IDC_TOOL_ORDER)->click();
        EXPECT_EQ(template_file::Bytes(Template()), template_file::Bytes(job));
        EXPECT_EQ(SelectedNames(doc->m_Perf), (std::vector<std::string>{"ROUND R3.00", "SQUARE 3.00", "ROUND R6.00"}));
        // Generating again shows that the job is still usable: the view's snapshot has pattern 3,
        // and all three tools are at work.
        generate();
        EXPECT_EQ(ViewOf(doc)->m_snap.m_nPatternType, 3);
        EXPECT_EQ(doc->m_Perf.GetWorkingToolCount(), 3);
    }
}

TEST_F(ToolingPage, TogglesAndPixelSamplingGoIntoTheDocumentAtOnce) {
    Button(CToolingDlg::IDC_TOOL_ORDER)->click();
    EXPECT_EQ(Template().m_nToolOrder, 1);
    EXPECT_EQ(Caption(CToolingDlg::IDC_TOOL_ORDER), "Reverse Tool Order");
    EXPECT_TRUE(Button(CToolingDlg::IDC_TOOL_ORDER)->isChecked());
    Button(CToolingDlg::IDC_TOOL_ORDER)->click();
    EXPECT_EQ(Template().m_nToolOrder, 0);
    EXPECT_FALSE(Button(CToolingDlg::IDC_TOOL_ORDER)->isChecked());

    Button(CToolingDlg::IDC_MAPPING_MODE)->click();
    EXPECT_EQ(Template().m_nMappingMode, 1);
    EXPECT_EQ(Caption(CToolingDlg::IDC_MAPPING_MODE), "Stretching Mode");

    Button(CToolingDlg::IDC_NEIGHBOURING_PIXELS)->click();
    EXPECT_EQ(Template().m_nPixelSampling, 2);
    EXPECT_FALSE(Button(CToolingDlg::IDC_SINGLE_PIXEL)->isChecked());
    // The second click hits a button that is already checked. It must stay checked and the
    // sampling must stay 1, where a plain toggle would have switched it off.
    Button(CToolingDlg::IDC_SINGLE_PIXEL)->click();
    Button(CToolingDlg::IDC_SINGLE_PIXEL)->click();
    EXPECT_EQ(Template().m_nPixelSampling, 1);
    EXPECT_TRUE(Button(CToolingDlg::IDC_SINGLE_PIXEL)->isChecked());
    EXPECT_FALSE(Button(CToolingDlg::IDC_NEIGHBOURING_PIXELS)->isChecked());
}

// A mode of 2 read from a file shows as proportional and laser tooling, as
// the generation reads it, and stays in the template through other changes;
// the toggles leave it for the other mode.
TEST_F(ToolingPage, StoredModesOfTwoStayInTheTemplateUntilToggled) {
    Template().m_nMappingMode = 2;
    Template().m_nToolingMode = 2;
    doc->PushTemplateToPanels();
    EXPECT_EQ(Caption(CToolingDlg::IDC_MAPPING_MODE), "Proportional Mode");
    EXPECT_FALSE(Button(CToolingDlg::IDC_MAPPING_MODE)->isChecked());
    EXPECT_EQ(Caption(CToolingDlg::IDC_TOOLING_MODE), "Laser Mode Tooling");
    EXPECT_TRUE(Button(CToolingDlg::IDC_TOOLING_MODE)->isChecked());

    // Changing the order sends the whole block, including both modes. The 2s must come back
    // unchanged, so the page has to keep the stored number and not the 0 or 1 that its button
    // state would suggest.
    Button(CToolingDlg::IDC_TOOL_ORDER)->click();
    EXPECT_EQ(Template().m_nToolOrder, 1);
    EXPECT_EQ(Template().m_nMappingMode, 2);
    EXPECT_EQ(Template().m_nToolingMode, 2);

    // Both toggles end on 1, but from opposite readings: mapping 2 counts as proportional and
    // leaves for stretching, while tooling 2 counts as laser and leaves for punch.
    Button(CToolingDlg::IDC_MAPPING_MODE)->click();
    EXPECT_EQ(Template().m_nMappingMode, 1);
    EXPECT_EQ(Caption(CToolingDlg::IDC_MAPPING_MODE), "Stretching Mode");
    Button(CToolingDlg::IDC_TOOLING_MODE)->click();
    EXPECT_EQ(Template().m_nToolingMode, 1);
    EXPECT_EQ(Caption(CToolingDlg::IDC_TOOLING_MODE), "Punch Mode Tooling");
}

// Select Tools opens the laser tooling dialog when the document's template is
// in laser tooling, whatever the page was last told, and the punch selection
// when it is in punch tooling.
TEST_F(ToolingPage, SelectToolsFollowsTheDocumentsToolingMode) {
    struct Case {
        int templateMode, pageMode;
        bool laser;
    };
    // In each case the page holds the opposite mode to the template, so a dialog chosen from the
    // page would be the wrong one. Template modes 0 and 2 both mean laser; 1 means punch.
    for (const Case& c : {Case{0, 1, true}, Case{2, 1, true}, Case{1, 0, false}}) {
        SCOPED_TRACE(c.templateMode);
        Template().m_nToolingMode = c.templateMode;
        page->m_nToolingMode = c.pageMode;
        Press(CToolingDlg::IDC_SELECT_TOOLS, [&c](ModalDialog& d) {
            // Checking both casts also fails a dialog that is neither of the two kinds.
            EXPECT_EQ(dynamic_cast<CDialogLaserModeTooling*>(&d) != nullptr, c.laser);
            EXPECT_EQ(dynamic_cast<CDialogSelectedTool*>(&d) != nullptr, !c.laser);
        });
    }
}

TEST_F(ToolingPage, LaserToolingParksThePunchSelectionUntilPunchToolingReturns) {
    // B goes in before A, so a restore that sorted the names instead of keeping their order would
    // fail the comparison at the end.
    for (const char* name : {"B", "A"})
        doc->m_Perf.AddSelectedTool(
            std::make_unique<CToolDatabase>(1, 1, name, 0, 1.0f, 1.0f, 1.0f, 0.0, 0.0f, 0.0f, 1));
    Button(CToolingDlg::IDC_TOOLING_MODE)->click();
    EXPECT_EQ(Template().m_nToolingMode, 0);
    EXPECT_EQ(Caption(CToolingDlg::IDC_TOOLING_MODE), "Laser Mode Tooling");
    EXPECT_TRUE(Button(CToolingDlg::IDC_TOOLING_MODE)->isChecked());
    // The two punch tools are set aside, not deleted. The field reads 3 at the same time because
    // it counts the tools selected for laser tooling, not the parked ones.
    EXPECT_EQ(doc->m_Perf.GetSavedPunchToolCount(), 2);
    EXPECT_EQ(Field(CToolingDlg::IDC_TOOLS_USED), "3");

    Button(CToolingDlg::IDC_TOOLING_MODE)->click();
    EXPECT_EQ(Template().m_nToolingMode, 1);
    EXPECT_FALSE(Button(CToolingDlg::IDC_TOOLING_MODE)->isChecked());
    EXPECT_EQ(SelectedNames(doc->m_Perf), (std::vector<std::string>{"B", "A"}));
    EXPECT_EQ(Field(CToolingDlg::IDC_TOOLS_USED), "2");
}

TEST_F(ToolingPage, PatternTypeClampsTheRatioAndTheStipplingOnTheirWayBack) {
    // Both values are put on the page beyond their limits and are clamped at different moments.
    // The seeding of 7 is already 3 when the dialog opens, while the 80000 samples enter the
    // dialog as they are and become 50000 only on the way back.
    page->m_nStipple2Samples = 80000;
    page->m_nStipple1Seeding = 7;
    // Declared outside the step so that it outlives the dialog; the ratio message comes only after
    // the dialog has closed.
    ScopedMessageRecorder ratioMessage;
    Press(CToolingDlg::IDC_PATTERN_TYPE, [&ratioMessage](ModalDialog& d) {
        auto& main = static_cast<CDialogPerfpatternMain&>(d);
        EXPECT_EQ(main.m_nPatternType, 2);
        EXPECT_EQ(main.m_pageStipple2.m_nSamples, 80000);
        EXPECT_EQ(main.m_pageStipple1.m_nSeeding, 3);
        EXPECT_EQ(main.m_pageAngle->m_nPatternAngle, 45);
        // The open tab decides the type that OK returns, counted from 1: tab 0 gives pattern type
        // 1, the rectangular one, in place of the 2 it opened with.
        main.m_pTabs->setCurrentIndex(0);
        Edit(main.m_pageRect, CDialogPerfpatternRect::IDC_RATIO)->setText("0.0005");
        PressButton(d, CDialogPerfpatternMain::IDC_OK);
        EXPECT_TRUE(ratioMessage.Texts().empty());  // the page checks after the dialog
    });
    EXPECT_EQ(ratioMessage.Texts().size(), 1u);
    EXPECT_EQ(Template().m_nPatternType, 1);
    EXPECT_EQ(Template().m_fRectangleRatio, 0.001f);
    EXPECT_EQ(Template().m_nStipple2Samples, 50000);
    EXPECT_EQ(Template().m_nStipple1Seeding, 3);
    EXPECT_EQ(Caption(CToolingDlg::IDC_PATTERN_TYPE), "Rectangular Pattern");
}

// Every tab of the pattern type dialog shows in its top left corner the
// pattern its type lays, drawn as the view draws it: holes black on grey,
// no two types alike, the same in millimetre and inch documents, in a light
// and a dark look.
TEST_F(ToolingPage, EveryPatternTabShowsThePatternOfItsOwnType) {
    const struct {
        int32_t unit;
        int look;
    } cases[] = {{1, res::ID_LOOK_OFFICE_XP}, {0, res::ID_LOOK_OFFICE_XP}, {1, res::ID_LOOK_OFFICE_2010_BLACK}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "unit " << c.unit << ", look " << c.look);
        frame->GetCommands().Execute(c.look);
        frame->m_nSystemUnit = c.unit;
        // Made anew for each case because a document keeps the unit it was created with; the
        // dialog is opened afresh as well, after the look has changed.
        doc = NewDocument();
        ASSERT_NE(doc, nullptr);
        std::vector<cv::Mat> shown;
        Press(CToolingDlg::IDC_PATTERN_TYPE, [&shown](ModalDialog& d) {
            auto& main = static_cast<CDialogPerfpatternMain&>(d);
            for (int tab = 0; tab < main.m_pTabs->count(); ++tab) {
                main.m_pTabs->setCurrentIndex(tab);
                const QWidget* page = main.m_pTabs->widget(tab);
                const auto* picture = qobject_cast<QLabel*>(FindControl(page, IDC_PATTERN_PICTURE));
                // A failed ASSERT here leaves only the lambda, not the test. The tab's picture is
                // then missing from shown, and the size check after Press ends the test before the
                // list is indexed.
                ASSERT_NE(picture, nullptr) << tab;
                EXPECT_TRUE(picture->isVisibleTo(&d));
                // The pixmap is measured in device independent units, so the comparison also holds
                // on a scaled display: the label shows the picture whole, neither cropped nor with
                // room to spare.
                EXPECT_EQ(picture->contentsRect().size(), picture->pixmap().deviceIndependentSize().toSize());
                shown.push_back(MatFromQImage(picture->pixmap().toImage()));
            }
            PressButton(d, CDialogPerfpatternMain::IDC_CANCEL);
        });
        ASSERT_EQ(shown.size(), 6u);
        for (int type = 1; type <= 6; ++type) {
            const cv::Mat& picture = shown[type - 1];
            // minMaxLoc takes a single channel, so reshape(1) lays the colour channels side by
            // side and the extremes cover all of them: 0 for the holes, 245 for the ground.
            double darkest = 0, lightest = 0;
            cv::minMaxLoc(picture.reshape(1), &darkest, &lightest);
            EXPECT_EQ(darkest, 0) << type;
            EXPECT_EQ(lightest, 245) << type;
            // An infinity norm of 0 means that no channel of any pixel differs from the picture
            // drawn directly for that type. Slot type - 1 holds type's picture, so this also fails
            // tabs that are in the wrong order.
            EXPECT_EQ(cv::norm(picture, PatternTypePicture(type, kPatternPictureSide), cv::NORM_INF), 0) << type;
            // Compares only with earlier types, which covers each of the 15 pairs once. An L1 norm
            // above 0 needs just one differing value.
            for (int other = 1; other < type; ++other)
                EXPECT_GT(cv::norm(picture, shown[other - 1], cv::NORM_L1), 0) << type << " " << other;
        }
    }
}

TEST_F(ToolingPage, RatioMessageAndCancelledPatternType) {
    {
        ScopedMessageRecorder messages;
        Press(CToolingDlg::IDC_PATTERN_TYPE, [](ModalDialog& d) {
            auto& main = static_cast<CDialogPerfpatternMain&>(d);
            main.m_pTabs->setCurrentIndex(0);
            Edit(main.m_pageRect, CDialogPerfpatternRect::IDC_RATIO)->setText("0.0005");
            PressButton(d, CDialogPerfpatternMain::IDC_OK);
        });
        EXPECT_EQ(messages.Texts(), std::vector<std::string>{"The Ratio of Rectangle Perforated Pattern cannot be "
                                                             "defined less than 0.001\nThe Ratio will be changed "
                                                             "to 0.001"});
    }
    // Cancel sends nothing; the page's values stay clamped.
    Template().m_nToolOrder = 1;
    page->m_nCircularSeedingFactor = 20;
    Press(CToolingDlg::IDC_PATTERN_TYPE, [](ModalDialog& d) {
        static_cast<CDialogPerfpatternMain&>(d).m_pTabs->setCurrentIndex(4);
        PressButton(d, CDialogPerfpatternMain::IDC_CANCEL);
    });
    EXPECT_EQ(page->m_nCircularSeedingFactor, 9);
    EXPECT_EQ(Template().m_nToolOrder, 1);
    EXPECT_EQ(Template().m_nPatternType, 1);
}

TEST_F(ToolingPage, SmallDialogsStartFromTheDocumentAndSendAfterOk) {
    Template().m_fMinClearance = 1.25f;
    Template().m_fNonPunchPercent = 12.7f;
    Template().m_nDataRangeType = 5;
    Template().m_nColorTolerance = 3;
    Template().m_nPixelCalculation = 4;
    Template().m_fCustomRed = 0.5f;
    doc->PushTemplateToPanels();
    // The dialogs start from the document's template, not from the page.
    page->m_fMinClearance = 9.0f;

    Press(CToolingDlg::IDC_MIN_CLEARANCE, [](ModalDialog& d) {
        EXPECT_EQ(Edit(&d, CDialogMinClearance::IDC_CLEARANCE)->text(), "1.25");
        Edit(&d, CDialogMinClearance::IDC_CLEARANCE)->setText("3.25");
        PressButton(d, ModalDialog::IDOK);
    });
    EXPECT_EQ(Template().m_fMinClearance, 3.25f);
    EXPECT_EQ(Caption(CToolingDlg::IDC_MIN_CLEARANCE), "3.250");
    EXPECT_EQ(Template().m_fNonPunchPercent, 12.0f);  // every send carries the page's whole percent

    // The dialog starts at 12, not 12.7, because the OK on the clearance dialog has already sent
    // the page's whole number into the template.
    Press(CToolingDlg::IDC_NON_PUNCH, [](ModalDialog& d) {
        EXPECT_EQ(Edit(&d, CDialogNonPunchArea::IDC_PERCENT)->text(), "12");
        Edit(&d, CDialogNonPunchArea::IDC_PERCENT)->setText("30");
        PressButton(d, ModalDialog::IDOK);
    });
    EXPECT_EQ(Template().m_fNonPunchPercent, 30.0f);

    // Set on the page alone: the dialog must open with the template's 5, not with this 2.
    page->m_nDataRangeType = 2;
    Press(CToolingDlg::IDC_DATA_RANGE, [](ModalDialog& d) {
        auto& range = static_cast<CDialogDataRange&>(d);
        EXPECT_EQ(range.m_nDataRangeType, 5);
        EXPECT_EQ(range.m_nColorTolerance, 3);
        qobject_cast<QAbstractButton*>(FindControl(&d, CDialogDataRange::IDC_BY_TOOL_COLOR))->click();
        Edit(&d, CDialogDataRange::IDC_TOLERANCE)->setText("7");
        PressButton(d, ModalDialog::IDOK);
    });
    EXPECT_EQ(Template().m_nDataRangeType, 8);
    EXPECT_EQ(Template().m_nColorTolerance, 7);

    Press(CToolingDlg::IDC_PIXEL_CALCULATION, [](ModalDialog& d) {
        EXPECT_EQ(static_cast<CDialogColorCalculation&>(d).m_nPixelCalculation, 4);
        EXPECT_EQ(Edit(&d, CDialogColorCalculation::IDC_RED)->text(), "0.5");
        qobject_cast<QAbstractButton*>(FindControl(&d, CDialogColorCalculation::IDC_CUSTOM_RGB))->click();
        Edit(&d, CDialogColorCalculation::IDC_BLUE)->setText("2");
        PressButton(d, ModalDialog::IDOK);
    });
    // Picking the custom weights sets method 9. Red was only looked at and keeps its 0.5, while
    // blue takes the typed 2, so one OK carries edited and unedited weights together.
    EXPECT_EQ(Template().m_nPixelCalculation, 9);
    EXPECT_EQ(Template().m_fCustomRed, 0.5f);
    EXPECT_EQ(Template().m_fCustomBlue, 2.0f);

    // Cancel sends nothing.
    Template().m_nToolOrder = 1;
    for (int id : {CToolingDlg::IDC_MIN_CLEARANCE, CToolingDlg::IDC_NON_PUNCH, CToolingDlg::IDC_DATA_RANGE,
                   CToolingDlg::IDC_PIXEL_CALCULATION})
        Press(id, [](ModalDialog& d) { PressButton(d, ModalDialog::IDCANCEL); });
    EXPECT_EQ(Template().m_nToolOrder, 1);
}

TEST_F(ToolingPage, MaterialSendsAfterOkAndAfterCancel) {
    Template().m_nToolOrder = 1;  // differs from the page, so a send shows
    ScopedMessageRecorder messages;  // the default template names no material of the list
    Press(CToolingDlg::IDC_MATERIAL, [](ModalDialog& d) { PressButton(d, ModalDialog::IDCANCEL); });
    // The 1 was overwritten with the page's 0, so Cancel in this dialog does send, unlike Cancel
    // in the pattern type and the small dialogs.
    EXPECT_EQ(Template().m_nToolOrder, 0);

    Press(CToolingDlg::IDC_MATERIAL, [](ModalDialog& d) {
        auto& material = static_cast<CDialogMaterialProp&>(d);
        EXPECT_EQ(material.m_fSheetWidth, 1220.0f);
        Edit(&d, CDialogMaterialProp::IDC_SHEET_WIDTH)->setText("2000");
        Edit(&d, CDialogMaterialProp::IDC_BORDER_LEFT)->setText("15");
        PressButton(d, ModalDialog::IDOK);
    });
    EXPECT_EQ(Template().m_fSheetWidth, 2000.0f);
    EXPECT_EQ(Template().m_fBorderLeft, 15.0f);
    EXPECT_FALSE(Template().m_strMaterialName.empty());
    EXPECT_EQ(Caption(CToolingDlg::IDC_MATERIAL), Template().m_strMaterialName);
    EXPECT_EQ(Field(CToolingDlg::IDC_SHEET_WIDTH), "2000");

    // Only the template gets 5; the page still has 2000 from the OK above. That OK on untouched
    // edits brings 2000 back shows that this dialog starts from the page, whereas the small
    // dialogs start from the template.
    Template().m_fSheetWidth = 5.0f;
    // Scripted by hand because the dialog is opened by a direct call and not through a button,
    // which Press would need.
    ScopedModalScript script;
    script.Queue([](ModalDialog& d) { PressButton(d, ModalDialog::IDOK); });
    page->ShowMaterialProperty();
    EXPECT_EQ(Template().m_fSheetWidth, 2000.0f);
}

// An inch document divides the millimetre template by 25.4: its thickness and
// minimum gap are the same float. OK in Material Property on untouched edits
// keeps them so, and the generation finds no gap below the thickness.
TEST_F(ToolingPage, UntouchedInchLengthsPassMaterialPropertyAndGenerateWithoutAWarning) {
    frame->m_nSystemUnit = 0;
    // The document from SetUp was made in millimetres, so a second one is needed to pick up the
    // inch setting.
    doc = NewDocument();
    ASSERT_NE(doc, nullptr);
    ASSERT_EQ(doc->m_nSystemUnit, 0);
    const CTemplateDatabase before = Template();
    // The division is done in double and rounded to float once. The gap must be that very float: a
    // difference in the last bit could already put it below the thickness.
    ASSERT_EQ(before.m_fThickness, static_cast<float>(2.5 / 25.4));
    ASSERT_EQ(before.m_fMinClearance, before.m_fThickness);
    {
        ScopedMessageRecorder messages;  // the default template names no material of the list
        Press(CToolingDlg::IDC_MATERIAL, [](ModalDialog& d) { PressButton(d, ModalDialog::IDOK); });
    }
    // The edits show text, so OK could bring a length back slightly altered. Comparing the bit
    // patterns demands exactly the same float, with no tolerance.
    for (const auto& [after, was] : {std::pair{Template().m_fThickness, before.m_fThickness},
                                     std::pair{Template().m_fSheetWidth, before.m_fSheetWidth},
                                     std::pair{Template().m_fSheetHeight, before.m_fSheetHeight},
                                     std::pair{Template().m_fBorderTop, before.m_fBorderTop},
                                     std::pair{Template().m_fBorderBottom, before.m_fBorderBottom},
                                     std::pair{Template().m_fBorderLeft, before.m_fBorderLeft},
                                     std::pair{Template().m_fBorderRight, before.m_fBorderRight}})
        EXPECT_EQ(std::bit_cast<uint32_t>(after), std::bit_cast<uint32_t>(was)) << after;

    doc->m_Perf.AddSelectedTool(std::make_unique<CToolDatabase>(*frame->m_toolLibrary.FindTool("ROUND R6.00"), true));
    // Generation runs here on a view state of its own and a black picture of 60 rows by 30
    // columns, so no image has to be opened in the document.
    PatternViewState view;
    ScopedMessageRecorder messages;
    GenerationDriver(view, *frame, {doc->m_Perf, doc->m_nSystemUnit})
        .GeneratePattern(cv::Mat(60, 30, CV_8UC3, cv::Scalar::all(0)));
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{});
    // Hits must exist as well, since a generation that gave up without a word would also leave the
    // message list empty.
    EXPECT_FALSE(doc->m_Perf.m_listHits.empty());
}

TEST_F(ToolingPage, ClusterRecognitionGoesIntoTheTemplateWithoutASend) {
    // Differs from the page's 0, so it survives only if the dialog's result is written straight
    // into the template without the page sending its block.
    Template().m_nToolOrder = 1;
    // The first test finds this button hidden on the page; click() works on it all the same, since
    // it needs the button enabled and not visible.
    Press(CToolingDlg::IDC_CLUSTER, [](ModalDialog& d) {
        Edit(&d, CDialogCluster::IDC_SEGMENTS_H)->setText("3");
        PressButton(d, ModalDialog::IDOK);
    });
    EXPECT_EQ(Template().m_nClusterSegmentsH, 3);
    // Changing the segments alone does not switch recognition on, so the caption and the tooltip
    // both stay at OFF.
    EXPECT_EQ(Template().m_bClusterRecognition, 0);
    EXPECT_EQ(Template().m_nToolOrder, 1);
    EXPECT_EQ(Caption(CToolingDlg::IDC_CLUSTER), "Cluster Recognition OFF");
    EXPECT_EQ(Button(CToolingDlg::IDC_CLUSTER)->toolTip(), "Cluster Recognition Mode is OFF");
}

// A template whose red weight is no number, with the first pixel method, once
// left the pixel calculation dialog without a way to close: its weight edits
// disabled and OK answering "Enter a number.". Such a template is refused
// when read, so the dialog opens on the document's own weights and closes.
TEST_F(ToolingPage, ATemplateWithARedWeightThatIsNoNumberIsRefusedAndThePixelDialogCloses) {
    CTemplateDatabase nan = Template();
    nan.m_nPixelCalculation = 1;
    nan.m_fCustomRed = std::numeric_limits<float>::quiet_NaN();
    folder.Write("nan.d1t", template_file::Bytes(nan));
    // Bytes are compared rather than values, so a NaN that slipped in would show as a plain
    // difference; NaN compares unequal even to itself.
    const std::vector<uint8_t> before = template_file::Bytes(Template());
    {
        // The import asks for its file through a dialog, so the path has to be queued before the
        // call.
        ScopedDialogScript files;
        files.QueueFile(folder.File("nan.d1t").string());
        ScopedMessageRecorder messages;
        doc->ImportTemplate();
        EXPECT_EQ(messages.Texts(), std::vector<std::string>{"The Template and Tool Configuration is incorrect!"});
    }
    EXPECT_EQ(template_file::Bytes(Template()), before);

    Press(CToolingDlg::IDC_PIXEL_CALCULATION, [](ModalDialog& d) {
        EXPECT_FALSE(Edit(&d, CDialogColorCalculation::IDC_RED)->isEnabled());
        PressButton(d, ModalDialog::IDOK);
        // Read inside the step, right after the press: Accepted shows that OK itself closed the
        // dialog although the red weight cannot be edited.
        EXPECT_EQ(d.result(), QDialog::Accepted);
    });
    // OK sends the weights on, so this checks that the template still holds a real number after
    // the round trip through the dialog.
    EXPECT_TRUE(std::isfinite(Template().m_fCustomRed));
}
