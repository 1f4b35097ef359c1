/*
 * Runs the text bar's commands through the main frame and reads the outcome from the document the
 * view stores into, from the buttons' faces and from the enabled state of the actions. Two things
 * decide whether the commands are available: whether a document is active, and whether it is in
 * pattern mode, which the navigator's page switches. Enabled states are refreshed by OnIdle, so
 * tests call it before reading them. Modal dialogs are answered by scripts that have to be queued
 * before the command that opens them.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QMenu>

#include "app/MyOverideTabContainer.h"
#include "windowmodel/TextToolCommands.h"
#include "editing/DialogTextAngle.h"
#include "editing/DialogTextSize.h"
#include "platform/qt/ControlIds.h"
#include "platform/qt/MdiArea.h"
#include "platform/qt/SplitButton.h"
#include "resources/Artwork.h"
#include "support/ApplicationTestSupport.h"
#include "windowmodel/ResourceTables.h"

namespace {

struct Sent {
    int kind;
    int value;
    // The defaulted comparison lets a kind and its value be checked in one EXPECT_EQ.
    bool operator==(const Sent&) const = default;
};

// What the view received last, read back from the document it stores into.
Sent Stored(const CVelmoraDoc& doc, int kind) {
    switch (kind) {
    case text_tool::kSize: return {kind, doc.m_nLineWidth};
    case text_tool::kStyle: return {kind, doc.m_nFontStyle};
    case text_tool::kAlign: return {kind, doc.m_nTextAlign};
    // Kinds other than the three above count as the angle, whose fraction the cast drops.
    default: return {kind, static_cast<int>(doc.m_fTextAngle)};
    }
}

class TextToolCommands : public ApplicationTest {};

}  // namespace

// Every choice reaches the view as its (kind, value), StrikeOUt as style 8.
TEST_F(TextToolCommands, EachChoiceSendsItsKindAndValueToTheView) {
    CVelmoraDoc* doc = NewDocument();
    ASSERT_NE(doc, nullptr);
    // The 30 are 15 sizes, 6 styles, 3 alignments and 6 angles. Checking the count first keeps the
    // loop from passing on a short list.
    ASSERT_EQ(text_tool::FixedCommands().size(), 30u);
    for (const text_tool::FixedCommand& c : text_tool::FixedCommands()) {
        // A value other than the command's first, so that a missed send shows.
        doc->m_nLineWidth = doc->m_nFontStyle = doc->m_nTextAlign = -1;
        doc->m_fTextAngle = -1.0f;
        ASSERT_TRUE(frame->GetCommands().Execute(c.id)) << c.id;
        EXPECT_EQ(Stored(*doc, c.kind), (Sent{c.kind, c.value})) << c.id;
    }
    // The style is cleared so that the 8 can only come from the command that follows.
    doc->m_nFontStyle = 0;
    frame->GetCommands().Execute(res::ID_FONTSTYLE_STRIKEOUT);
    EXPECT_EQ(doc->m_nFontStyle, 8);
}

TEST_F(TextToolCommands, AllDisabledInPatternModeAndUnavailableWithoutADocument) {
    const std::vector<int> ids = text_tool::ImageModeCommands();
    // Checked before the loops, which would pass without testing anything if the list were empty.
    ASSERT_EQ(ids.size(), 39u);
    frame->OnIdle();
    for (int id : ids) EXPECT_FALSE(frame->GetCommands().Action(id)->isEnabled()) << id;
    // Without a document, Execute has to report failure as well as the action looking disabled.
    EXPECT_FALSE(frame->GetCommands().Execute(res::ID_FONTSTYLE_BOLD));

    CVelmoraDoc* doc = NewDocument();
    frame->OnIdle();
    for (int id : ids) EXPECT_TRUE(frame->GetCommands().Action(id)->isEnabled()) << id;
    // Page 1 puts the active document in pattern mode at once; the actions follow at the next
    // OnIdle.
    frame->m_wndNavigatorTabs->setCurrentIndex(1);
    ASSERT_EQ(doc->m_bPatternMode, 1);
    frame->OnIdle();
    for (int id : ids) EXPECT_FALSE(frame->GetCommands().Action(id)->isEnabled()) << id;
}

TEST_F(TextToolCommands, CustomSizeCancelledStillSendsTheSizeAndResetsTheButton) {
    CVelmoraDoc* doc = NewDocument();
    frame->GetCommands().Execute(res::ID_TEXTSIZE_20);  // 20 pixels
    // The button is moved away from the size in use, so that its return to the 20-pixel action
    // after Cancel can be seen. The document's size is then written again, so the dialog surely
    // opens at 20.
    frame->SetLineWidthButton(6);
    doc->m_nLineWidth = 20;
    ScopedModalScript script;
    // Execute does not return until the modal dialog closes, so the script has to be waiting
    // beforehand. It types 33 and then cancels: the typed number must be dropped and the opening
    // size of 20 sent.
    script.Queue([](ModalDialog& d) {
        auto& dialog = static_cast<CDialogTextSize&>(d);
        EXPECT_EQ(dialog.m_nTextSize, 20);
        static_cast<QLineEdit*>(FindControl(&d, CDialogTextSize::IDC_VALUE))->setText("33");
        PressButton(d, ModalDialog::IDCANCEL);
    });
    frame->GetCommands().Execute(res::ID_TEXTSIZE_CUSTOM);
    EXPECT_EQ(doc->m_nLineWidth, 20);
    EXPECT_EQ(frame->m_pLineWidthButton->defaultAction(), frame->GetCommands().Action(res::ID_TEXTSIZE_20));

    script.Queue([](ModalDialog& d) {
        static_cast<QLineEdit*>(FindControl(&d, CDialogTextSize::IDC_VALUE))->setText("33");
        PressButton(d, ModalDialog::IDOK);
    });
    frame->GetCommands().Execute(res::ID_TEXTSIZE_CUSTOM);
    EXPECT_EQ(doc->m_nLineWidth, 33);
    // 33 matches no fixed choice, so the button takes the custom command as its default action.
    EXPECT_EQ(frame->m_pLineWidthButton->defaultAction(), frame->GetCommands().Action(res::ID_TEXTSIZE_CUSTOM));
}

// "Custom pixel" chosen in the size drop-down leaves the size on the button:
// the number of a size of no fixed choice, kept while the bar is disabled and
// enabled again, and the fixed size's own face after Cancel.
TEST_F(TextToolCommands, CustomSizeChosenInTheDropDownShowsTheSizeOnTheButton) {
    CVelmoraDoc* doc = NewDocument();
    frame->OnIdle();
    SplitButton* button = frame->m_pLineWidthButton;
    QAction* custom = frame->GetCommands().Action(res::ID_TEXTSIZE_CUSTOM);
    ASSERT_TRUE(button->menu()->actions().contains(custom));
    // QIcon has no equality operator, so icons are compared by the pixels they render at 16 by 16.
    const auto alike = [](const QIcon& icon, const QIcon& other) {
        return icon.pixmap(16, 16).toImage() == other.pixmap(16, 16).toImage();
    };
    // These two guard the checks below: if the picture for 48 looked like the custom command's own
    // icon or like the one for 33, a wrong face could pass unnoticed.
    ASSERT_FALSE(alike(artwork::TextSizeIcon(48), custom->icon()));
    ASSERT_FALSE(alike(artwork::TextSizeIcon(48), artwork::TextSizeIcon(33)));

    ScopedModalScript script;
    script.Queue([](ModalDialog& d) {
        static_cast<QLineEdit*>(FindControl(&d, CDialogTextSize::IDC_VALUE))->setText("48");
        PressButton(d, ModalDialog::IDOK);
    });
    custom->trigger();  // as the drop-down triggers it
    EXPECT_EQ(doc->m_nLineWidth, 48);
    EXPECT_EQ(button->GetFace(), custom);
    EXPECT_TRUE(alike(button->icon(), artwork::TextSizeIcon(48)));
    // Page 1 disables the command and page 0 enables it again; a refresh in either direction must
    // not put the command's own icon back over the 48.
    for (const int group : {1, 0}) {
        frame->m_wndNavigatorTabs->setCurrentIndex(group);
        frame->OnIdle();
        EXPECT_EQ(custom->isEnabled(), group == 0);
        EXPECT_TRUE(alike(button->icon(), artwork::TextSizeIcon(48)));
    }

    // A fixed size is chosen first, so the cancelled dialog has a fixed face to go back to.
    frame->GetCommands().Execute(res::ID_TEXTSIZE_20);
    script.Queue([](ModalDialog& d) { PressButton(d, ModalDialog::IDCANCEL); });
    custom->trigger();
    QAction* twenty = frame->GetCommands().Action(res::ID_TEXTSIZE_20);
    EXPECT_EQ(button->GetFace(), twenty);
    EXPECT_TRUE(alike(button->icon(), twenty->icon()));
}

TEST_F(TextToolCommands, CustomAngleOpensAtTheWholeDegreesAndStoresTheChoice) {
    CVelmoraDoc* doc = NewDocument();
    // The dialog works in whole degrees and the fraction is cut, not rounded: 30.7 opens as 30,
    // and OK stores 30.0.
    doc->m_fTextAngle = 30.7f;
    ScopedModalScript script;
    script.Queue([](ModalDialog& d) {
        auto& dialog = static_cast<CDialogTextAngle&>(d);
        EXPECT_EQ(dialog.m_nAngle, 30);
        EXPECT_EQ(dialog.m_bTextAngle, 1);
        PressButton(d, ModalDialog::IDOK);
    });
    frame->GetCommands().Execute(res::ID_TEXTANGLE_CUSTOM);
    EXPECT_EQ(doc->m_fTextAngle, 30.0f);

    // 45.9 would round to 46, so the 45.0 expected below shows that Cancel truncates too, and that
    // it changes the stored angle.
    doc->m_fTextAngle = 45.9f;
    script.Queue([](ModalDialog& d) { PressButton(d, ModalDialog::IDCANCEL); });
    frame->GetCommands().Execute(res::ID_TEXTANGLE_CUSTOM);
    // Cancelled: the whole degrees are sent, and the view stores them.
    EXPECT_EQ(doc->m_fTextAngle, 45.0f);
}

// The drop-downs of the text bar list their choices in order; only the line
// width's own size stands apart, below a separator.
TEST_F(TextToolCommands, DropDownsListTheirChoicesInOrder) {
    using namespace res;
    const struct {
        SplitButton* button;
        std::vector<int> ids;  // 0: a separator
    } dropDowns[] = {
        {frame->m_pLineWidthButton,
         {ID_TEXTSIZE_6, ID_TEXTSIZE_8, ID_TEXTSIZE_10, ID_TEXTSIZE_11, ID_TEXTSIZE_12, ID_TEXTSIZE_13, ID_TEXTSIZE_14,
          ID_TEXTSIZE_15, ID_TEXTSIZE_16, ID_TEXTSIZE_17, ID_TEXTSIZE_18, ID_TEXTSIZE_19, ID_TEXTSIZE_20,
          ID_TEXTSIZE_22, ID_TEXTSIZE_24, 0, ID_TEXTSIZE_CUSTOM}},
        {frame->m_pFontStyleButton,
         {ID_FONTSTYLE_REGULAR, ID_FONTSTYLE_BOLD, ID_FONTSTYLE_ITALIC, ID_FONTSTYLE_BOLDITALIC,
          ID_FONTSTYLE_UNDERLINE, ID_FONTSTYLE_STRIKEOUT}},
        {frame->m_pTextAlignButton, {ID_ALIGN_LEFT, ID_ALIGN_CENTER, ID_ALIGN_RIGHT}},
        {frame->m_pTextAngleButton,
         {ID_TEXTANGLE_0, ID_TEXTANGLE_45, ID_TEXTANGLE_90, ID_TEXTANGLE_180, ID_TEXTANGLE_270, ID_TEXTANGLE_360,
          ID_TEXTANGLE_CUSTOM}},
    };
    for (const auto& d : dropDowns) {
        std::vector<int> ids;
        // Writing a separator as 0 lets one comparison check both the order of the commands and
        // the place of the separator.
        for (QAction* a : d.button->menu()->actions()) ids.push_back(a->isSeparator() ? 0 : CommandTable::CommandOf(a));
        EXPECT_EQ(ids, d.ids) << d.ids.front();
    }
    EXPECT_EQ(frame->m_pLineWidthButton->menu()->actions().back()->text(), "Custom pixel");
}

// The bar follows the active document's mode as documents open, become
// active and close, whatever page the navigator showed before.
TEST_F(TextToolCommands, TheBarFollowsTheActiveDocumentsMode) {
    // TextToolbarReachable gives seven flags; comparing the whole vector shows which of them
    // differ.
    const std::vector<bool> all(7, true), none(7, false);
    const cv::Mat picture(40, 60, CV_8UC3, cv::Scalar(90, 120, 150));
    const auto settle = [this] {
        // No event loop runs here, so objects passed to deleteLater would linger. Delivering their
        // deletion first means the idle pass works without them.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        frame->OnIdle();
    };
    const auto closeActive = [&] {
        CloseActive();
        frame->OnIdle();
    };
    settle();
    EXPECT_EQ(TextToolbarReachable(), none);

    CVelmoraDoc* first = OpenPicture("a", "first.png", picture);
    ASSERT_NE(first, nullptr);
    settle();
    EXPECT_EQ(TextToolbarReachable(), all);
    frame->m_wndNavigatorTabs->setCurrentIndex(1);
    settle();
    EXPECT_EQ(TextToolbarReachable(), none);

    // The last document closes with the navigator on the tooling page.
    closeActive();
    EXPECT_EQ(TextToolbarReachable(), none);
    CVelmoraDoc* second = OpenPicture("b", "second.png", picture);
    ASSERT_NE(second, nullptr);
    settle();
    // The navigator was left on page 1 by the first document, yet a newly opened one must start in
    // image mode.
    ASSERT_EQ(second->m_bPatternMode, 0);
    EXPECT_EQ(TextToolbarReachable(), all);
    frame->m_wndNavigatorTabs->setCurrentIndex(1);
    settle();
    EXPECT_EQ(TextToolbarReachable(), none);
    frame->m_wndNavigatorTabs->setCurrentIndex(0);
    settle();
    EXPECT_EQ(TextToolbarReachable(), all);

    // A document in pattern mode and one in image mode, each active in turn.
    frame->m_wndNavigatorTabs->setCurrentIndex(1);
    CVelmoraDoc* third = OpenPicture("c", "third.png", picture);
    ASSERT_NE(third, nullptr);
    settle();
    EXPECT_EQ(TextToolbarReachable(), all);
    // Only the active window changes here, with no page chosen: the mode belongs to the document
    // and the bar has to pick it up from there.
    frame->GetMdiArea()->setActiveSubWindow(second->GetFrame());
    settle();
    ASSERT_EQ(CVelmoraDoc::GetActiveDoc(), second);
    EXPECT_EQ(TextToolbarReachable(), none);
    frame->GetMdiArea()->setActiveSubWindow(third->GetFrame());
    settle();
    EXPECT_EQ(TextToolbarReachable(), all);
    frame->GetMdiArea()->setActiveSubWindow(second->GetFrame());
    settle();
    // Closing the second document hands activation to the third, and the bar has to come back with
    // it.
    closeActive();
    ASSERT_EQ(CVelmoraDoc::GetActiveDoc(), third);
    EXPECT_EQ(TextToolbarReachable(), all);
    closeActive();
    EXPECT_EQ(TextToolbarReachable(), none);
}
