/*
 * Checks that the tooling page, the text toolbar and the status panes show the document whose view
 * has the focus, and that a change made there goes back to that document alone. The tests open
 * documents, write distinct values straight into them, activate one window and read the frame's
 * shared controls. Those controls exist once per frame, so a value left over from another document
 * is the failure looked for. Order matters: document fields are set before the activation, because
 * focus returning to the document already shown pushes nothing.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QToolBar>

#include <string>
#include <vector>

#include <opencv2/core.hpp>

#include "app/ExtEditToolbar.h"
#include "app/MyOverideTabContainer.h"
#include "app/ToolBarCombo.h"
#include "history/TextRasterizer.h"
#include "platform/qt/ColorButton.h"
#include "platform/qt/ControlIds.h"
#include "platform/qt/MdiArea.h"
#include "platform/qt/SplitButton.h"
#include "support/ApplicationTestSupport.h"
#include "tooling/ToolingDlg.h"
#include "windowmodel/ResourceTables.h"

namespace {

// Works on the one frame that the documents of a test share. Activate goes through the window
// system, Focus only delivers the event, and Caption and Click reach buttons of the tooling page
// by control id.
class ViewPanels : public ApplicationTest {
protected:
    void SetUp() override {
        ApplicationTest::SetUp();
        frame->m_nSystemUnit = 1;  // millimetres, as the default template: shown unconverted
        frame->ActivateFrame();
    }

    // The user activates the document's window, which gives its view the focus.
    void Activate(CVelmoraDoc* doc) {
        frame->GetMdiArea()->setActiveSubWindow(doc->GetFrame());
        // The focus change may still be queued after the activation, so the events are run before
        // the check. A failing ASSERT ends only this helper, not the test that called it.
        QCoreApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), ViewOf(doc));
    }

    // The view gets the focus again, from within its own window.
    static void Focus(CVelmoraView* view) {
        // sendEvent delivers at once, so the handler has finished when this returns.
        // QApplication's own focus widget is not moved by it.
        QFocusEvent in(QEvent::FocusIn, Qt::MouseFocusReason);
        QCoreApplication::sendEvent(view, &in);
    }

    // The id must name a button of the tooling page: the cast result is used without a null check,
    // here and in Click.
    std::string Caption(int id) const {
        return qobject_cast<QAbstractButton*>(FindControl(frame->m_wndTooling, id))->text().toStdString();
    }
    void Click(int id) const { qobject_cast<QAbstractButton*>(FindControl(frame->m_wndTooling, id))->click(); }
};

}  // namespace

TEST_F(ViewPanels, EachDocumentShowsItsOwnSettingsAndPanesWhenItsViewGetsTheFocus) {
    // cv::Mat takes rows before columns, so 30, 40 is the picture reported below as 40 wide and 30
    // high.
    CVelmoraDoc* first = OpenPicture("a", "first.png", cv::Mat(30, 40, CV_8UC3, cv::Scalar::all(90)));
    CVelmoraDoc* second = NewDocument();
    ASSERT_NE(first, second);
    first->m_Perf.m_template.m_nPatternType = 1;
    first->m_Perf.m_template.m_fSheetWidth = 700.0f;
    second->m_Perf.m_template.m_nPatternType = 3;
    second->m_Perf.m_template.m_fCustomRed = 0.9f;

    Activate(first);
    CToolingDlg* page = frame->m_wndTooling;
    EXPECT_EQ(page->m_fSheetWidth, 700.0f);
    EXPECT_EQ(Caption(CToolingDlg::IDC_PATTERN_TYPE), "Rectangular Pattern");
    EXPECT_EQ(PaneText(res::ID_INDICATOR_FILETYPE), " File Type is PNG");
    EXPECT_EQ(PaneText(res::ID_INDICATOR_IMAGESIZE), " Image Size (pixel) is 40 wide and 30 high");

    Activate(second);
    // The second document's width was never set, so 1220 is its default replacing the 700 shown
    // for the first.
    EXPECT_EQ(page->m_fSheetWidth, 1220.0f);
    EXPECT_EQ(page->m_fCustomRed, 0.9f);
    EXPECT_EQ(Caption(CToolingDlg::IDC_PATTERN_TYPE), "Circular Pattern");
    EXPECT_EQ(PaneText(res::ID_INDICATOR_FILETYPE), " File Type is Unknown(Not Set)");
    EXPECT_EQ(PaneText(res::ID_INDICATOR_IMAGESIZE), " Image Size (pixel) is 640 wide and 480 high");

    // A change on the page reaches the active document alone, with its own weights.
    Click(CToolingDlg::IDC_TOOL_ORDER);
    // Had the page still held the first document's values, the click could have written 0.333 over
    // the 0.9 set above.
    EXPECT_EQ(second->m_Perf.m_template.m_nToolOrder, 1);
    EXPECT_EQ(second->m_Perf.m_template.m_fCustomRed, 0.9f);
    EXPECT_EQ(first->m_Perf.m_template.m_nToolOrder, 0);
    EXPECT_EQ(first->m_Perf.m_template.m_fCustomRed, 0.333f);
}

TEST_F(ViewPanels, DocumentsOfTheSameFileNameAreTwoDocuments) {
    CVelmoraDoc* first = OpenPicture("a", "photo.png", cv::Mat(10, 10, CV_8UC3, cv::Scalar::all(1)));
    CVelmoraDoc* second = OpenPicture("b", "photo.png", cv::Mat(20, 20, CV_8UC3, cv::Scalar::all(2)));
    ASSERT_NE(first, second);
    // Equal titles are the point of the test: telling the documents apart by title would leave 1.0
    // on the page where 3.0 is expected.
    ASSERT_EQ(first->GetTitle(), second->GetTitle());
    first->m_Perf.m_template.m_fThickness = 1.0f;
    second->m_Perf.m_template.m_fThickness = 3.0f;

    Activate(first);
    EXPECT_EQ(frame->m_wndTooling->m_fThickness, 1.0f);
    Activate(second);
    EXPECT_EQ(frame->m_wndTooling->m_fThickness, 3.0f);
    Click(CToolingDlg::IDC_MAPPING_MODE);
    EXPECT_EQ(first->m_Perf.m_template.m_fThickness, 1.0f);
    EXPECT_EQ(first->m_Perf.m_template.m_nMappingMode, 0);
    EXPECT_EQ(second->m_Perf.m_template.m_nMappingMode, 1);
}

TEST_F(ViewPanels, FocusWithinTheSameDocumentPushesNothing) {
    CVelmoraDoc* doc = NewDocument();
    Activate(doc);
    // 42 is written to the page only, never to the document, so a push would replace it with the
    // document's 2.5.
    frame->m_wndTooling->m_fThickness = 42.0f;
    Focus(ViewOf(doc));
    EXPECT_EQ(frame->m_wndTooling->m_fThickness, 42.0f);

    // A document that went lets the next focus push again.
    ASSERT_NE(NewDocument(), doc);
    // Closes the newer document; doc has to stay open, since its view receives the next focus.
    CloseActive();
    Focus(ViewOf(doc));
    EXPECT_EQ(frame->m_wndTooling->m_fThickness, 2.5f);
}

TEST_F(ViewPanels, ThePushShowsTheTextSettingsAndTheDocumentsNavigatorGroup) {
    CVelmoraDoc* doc = NewDocument();
    const QString font = frame->m_wndFontCombo->itemText(frame->m_wndFontCombo->count() - 1);
    doc->m_strFontName = font.toStdString();
    doc->m_strText = "Hello";
    doc->m_nLineWidth = 12;
    doc->m_nFontStyle = 2;
    // The angle button has to show the 90 degree entry: the fraction is dropped, where rounding
    // would give 91.
    doc->m_fTextAngle = 90.7f;
    doc->m_nTextAlign = 2;
    doc->m_clrText = 0x0000FF;
    doc->m_bPatternMode = 1;
    // The text is set again after the box is filled, so box and document differ at the activation
    // whatever the filling did to the document. Afterwards both must read "Hello", which shows
    // that the push does not carry "typed" back.
    frame->m_wndTextEdit->setText("typed");
    doc->m_strText = "Hello";
    Activate(doc);
    EXPECT_EQ(frame->m_wndFontCombo->currentText(), font);
    EXPECT_EQ(frame->m_wndTextEdit->text(), "Hello");
    EXPECT_EQ(doc->m_strText, "Hello");
    EXPECT_EQ(frame->m_pTextColorButton->GetColor(), 0x0000FFu);
    EXPECT_EQ(frame->m_pLineWidthButton->GetFace(), frame->GetCommands().Action(res::ID_TEXTSIZE_12));
    EXPECT_EQ(frame->m_pFontStyleButton->GetFace(), frame->GetCommands().Action(res::ID_FONTSTYLE_ITALIC));
    EXPECT_EQ(frame->m_pTextAngleButton->GetFace(), frame->GetCommands().Action(res::ID_TEXTANGLE_90));
    EXPECT_EQ(frame->m_pTextAlignButton->GetFace(), frame->GetCommands().Action(res::ID_ALIGN_CENTER));
    EXPECT_EQ(frame->m_wndNavigatorTabs->currentIndex(), 1);
    EXPECT_EQ(PaneText(res::ID_INDICATOR_FILETYPE), " File Type is Punch Pattern");
}

namespace {

// Whether text drawn in the two families, as a document draws its text, looks the same.
bool DrawnAlike(const std::string& family, const std::string& otherFamily) {
    // Both families go through the same size, text and position, so only the face can make a
    // difference. NORM_INF is the largest difference of a single channel, and 0 therefore means
    // identical pictures. Two names that fall back to the same face count as alike.
    const auto draw = [](const std::string& f) {
        return GetTextRasterizer().Render(cv::Size(320, 40), 0xFFFFFF, {f, 24, 0}, "Hamburgefonts Qy 0123",
                                          cv::Point(2, 2), 0.0f, 0x000000);
    };
    return cv::norm(draw(family), draw(otherFamily), cv::NORM_INF) == 0;
}

}  // namespace

// A document whose font the list lacks (the default "Arial" where it is not
// installed, a name of no font, a name in other letter case) shows the face
// its text is drawn in, not the font of the document shown before; the
// document keeps its font.
TEST_F(ViewPanels, TheFontBoxShowsTheFaceTheDocumentDrawsWith) {
    CVelmoraDoc* doc = NewDocument();
    CVelmoraDoc* other = NewDocument();
    QComboBox* box = frame->m_wndFontCombo;
    std::vector<std::string> fonts = {other->m_strFontName, "No Such Face"};
    for (int i = 0; i < box->count(); ++i) {
        const QString entry = box->itemText(i);
        // An entry without capitals is passed over because lowering it changes nothing, and one
        // with '[' because Qt adds a foundry to a family name that way. If no entry qualifies,
        // only the first two names are tried.
        if (entry.toLower() != entry && !entry.contains('[')) {
            fonts.push_back(entry.toLower().toStdString());
            break;
        }
    }
    for (const std::string& font : fonts) {
        SCOPED_TRACE(font);
        other->m_strFontName = font;
        // Finds the first entry that draws differently from the font under test. Showing it
        // through doc first means a box left unchanged by the next activation fails the
        // comparison.
        int before = 0;
        while (before < box->count() && DrawnAlike(box->itemText(before).toStdString(), font)) ++before;
        ASSERT_LT(before, box->count()) << "every font draws alike";
        doc->m_strFontName = box->itemText(before).toStdString();
        Activate(doc);
        ASSERT_EQ(box->currentIndex(), before);
        Activate(other);
        // The drawn faces are compared, not the names, since the list may have no entry of that
        // name.
        EXPECT_TRUE(DrawnAlike(box->currentText().toStdString(), font)) << box->currentText().toStdString();
        EXPECT_EQ(other->m_strFontName, font);
    }
}

TEST_F(ViewPanels, TheNavigatorGroupSwitchesTheModeWithItsPanesAndTextToolbar) {
    CVelmoraDoc* doc = NewDocument();
    doc->m_nSystemUnit = 1;
    CVelmoraView* view = ViewOf(doc);
    // The pane cuts the fraction: 1250.6 appears as 1250, not 1251.
    view->m_fSheetWidth = 1250.6f;
    view->m_fSheetHeight = 2500.0f;
    view->m_fZoomPattern = 0.25f;
    frame->m_wndNavigatorTabs->setCurrentIndex(1);
    EXPECT_EQ(doc->m_bPatternMode, 1);
    EXPECT_EQ(PaneText(res::ID_INDICATOR_FILETYPE), " File Type is Punch Pattern");
    EXPECT_EQ(TextToolbarReachable(), std::vector<bool>(7, false));
    EXPECT_EQ(PaneText(res::ID_INDICATOR_IMAGESIZE), "Sheet Info (mm): 1250 W and 2500 H");
    EXPECT_EQ(PaneText(res::ID_INDICATOR_ZOOM), " 25%");

    frame->m_wndNavigatorTabs->setCurrentIndex(0);
    EXPECT_EQ(doc->m_bPatternMode, 0);
    EXPECT_EQ(PaneText(res::ID_INDICATOR_IMAGESIZE), " Image Size (pixel) is 640 wide and 480 high");
    EXPECT_EQ(TextToolbarReachable(), std::vector<bool>(7, true));
    // The image has its own zoom, so the 0.25 set for the pattern does not show here.
    EXPECT_EQ(PaneText(res::ID_INDICATOR_ZOOM), " 100%");
}

TEST_F(ViewPanels, TextAndDrawingMessagesGoIntoTheDocument) {
    CVelmoraDoc* doc = NewDocument();
    CVelmoraView* view = ViewOf(doc);
    // Kind and value travel as bare addresses of the lambda's own copies, valid only until the
    // call returns. The compiler cannot check the type behind them, so the argument must have the
    // type expected for its kind: a std::string for 4, a uint32_t for 5, an int for the others
    // sent here.
    const auto send = [view](int kind, auto value) {
        view->SendPanelMessage(WM_SET_TEXT_TOOL, reinterpret_cast<WPARAM>(&kind), reinterpret_cast<LPARAM>(&value));
    };
    send(1, 24);
    send(2, 8);
    send(6, 3);
    send(9, 45);
    send(4, std::string("Label"));
    send(5, uint32_t{0x00FF00});
    const int fontIndex = frame->m_wndFontCombo->count() - 1;
    // Kind 3 carries an index into the font list, and the document stores the name found there.
    // The last valid index is count() - 1, so fontIndex + 1 below is just past the end.
    send(3, fontIndex);
    EXPECT_EQ(doc->m_nLineWidth, 24);
    EXPECT_EQ(doc->m_nFontStyle, 8);
    EXPECT_EQ(doc->m_nTextAlign, 3);
    EXPECT_EQ(doc->m_fTextAngle, 45.0f);
    EXPECT_EQ(doc->m_strText, "Label");
    EXPECT_EQ(doc->m_clrText, 0x00FF00u);
    EXPECT_EQ(doc->m_strFontName, frame->m_wndFontCombo->itemText(fontIndex).toStdString());
    // An entry the font list lacks leaves the font.
    for (int entry : {-1, fontIndex + 1}) send(3, entry);
    EXPECT_EQ(doc->m_strFontName, frame->m_wndFontCombo->itemText(fontIndex).toStdString());

    // The values are filled in by position and all differ, so two swapped fields among the four
    // checked below would show.
    DrawingColors colors{7, 60, 9, 0x112233, 0x445566};
    EXPECT_EQ(view->SendPanelMessage(WM_SET_DRAWING_COLORS, 0, reinterpret_cast<LPARAM>(&colors)), 0);
    EXPECT_EQ(doc->m_nAlpha, 60);
    EXPECT_EQ(doc->m_nPixelSize, 9);
    EXPECT_EQ(doc->m_clrBackground, 0x112233u);
    EXPECT_EQ(doc->m_clrForeground, 0x445566u);
}
