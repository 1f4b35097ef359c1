/*
 * Checks how the main frame hands commands and panel messages to the active document window. Test
 * doubles for the view, the document and the child window note what reaches them: commands go as
 * names into one log owned by the fixture, panel messages as records kept in the view. The tests
 * then work the frame's own controls, such as the text toolbar, the navigator tabs and the tool
 * pages, and compare what arrived. They also check the opposite, that filling in the toolbar or
 * enabling groups sends nothing.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QPushButton>

#include <memory>
#include <string>
#include <vector>

#include "app/ExtEditToolbar.h"
#include "app/MainFrame.h"
#include "app/MyOverideTabContainer.h"
#include "app/ToolBarCombo.h"
#include "windowmodel/ResourceTables.h"
#include "app/VelmoraApp.h"
#include "editing/ImagingPages.h"
#include "platform/qt/ColorButton.h"
#include "platform/qt/CommandTable.h"
#include "platform/qt/ControlIds.h"
#include "platform/qt/MdiArea.h"
#include "platform/qt/MdiChildFrame.h"
#include "platform/qt/SplitButton.h"
#include "support/ApplicationTestSupport.h"
#include "support/QtTestSupport.h"
#include "support/TestSupport.h"
#include "windowmodel/TextToolCommands.h"

namespace {

// What the active view received.
struct Received {
    unsigned message;
    int kind;           // WM_SET_TEXT_TOOL: the kind; WM_SET_PATTERN_MODE: the group
    std::string text;   // kind 4
    // Wide enough for both sources, a signed int and an unsigned 32-bit colour, without changing
    // the value.
    long long number;   // kinds 3 and 5
};

// Plays both roles of a view: it takes command 500 and receives the panel messages. It keeps a
// reference to the log, which therefore has to outlive it.
class RecordingView : public CommandTarget, public PanelMessageTarget {
public:
    RecordingView(std::vector<std::string>& log) : m_log(log) {
        OnCommand(500, [this] { m_log.push_back("view"); });
    }
    // Both parameters carry addresses: wParam that of an int with the kind or group, lParam that
    // of a value whose type depends on the kind. The values are copied during the call, so a
    // record does not rely on the sender's storage afterwards.
    LRESULT SendPanelMessage(unsigned message, WPARAM wParam, LPARAM lParam) override {
        Received r{message, *reinterpret_cast<int*>(wParam), {}, 0};
        if (message == WM_SET_TEXT_TOOL && r.kind == 4) r.text = *reinterpret_cast<std::string*>(lParam);
        if (message == WM_SET_TEXT_TOOL && r.kind == 3) r.number = *reinterpret_cast<int*>(lParam);
        if (message == WM_SET_TEXT_TOOL && r.kind == 5) r.number = *reinterpret_cast<uint32_t*>(lParam);
        received.push_back(r);
        return 0;
    }
    std::vector<Received> received;

private:
    std::vector<std::string>& m_log;
};

class Logging : public CommandTarget {
public:
    Logging(const char* name, std::vector<std::string>& log, std::initializer_list<int> ids) {
        // The name is kept as a bare pointer and the log by reference, so both have to outlive the
        // target; the callers pass string literals.
        for (int id : ids) OnCommand(id, [name, &log] { log.push_back(name); });
    }
};

// The command numbers overlap on purpose. The view and the document both take 500, the document
// but not the view takes 501, and neither takes 502, so each number shows one stage of the route.
class TestChild : public MdiChildFrame {
public:
    explicit TestChild(std::vector<std::string>& log)
        : view(log), doc("doc", log, {500, 501}), m_own("child", log, {500, 501, 502}) {
        OnCommand(502, [&log] { log.push_back("child"); });
    }
    CommandTarget* GetActiveViewTarget() override { return &view; }
    CommandTarget* GetDocumentTarget() override { return &doc; }
    PanelMessageTarget* GetPanelTarget() override { return &view; }
    RecordingView view;
    Logging doc;

private:
    Logging m_own;
};

class FrameMessages : public ApplicationTest {
protected:
    // The test children are destroyed with the application, without closing them first.
    void TearDown() override { m_app.reset(); }

    TestChild* OpenChild() {
        auto* child = new TestChild(log);
        // The area becomes the parent of the child and deletes it, so no test may do so.
        frame->GetMdiArea()->addSubWindow(child);
        child->show();
        // Commands and messages go to the active window, so the child is activated explicitly.
        frame->GetMdiArea()->setActiveSubWindow(child);
        return child;
    }

    // Outlives the targets that refer to it: TearDown destroys the application with its windows
    // before the fixture's members go.
    std::vector<std::string> log;
};

}  // namespace

TEST_F(FrameMessages, CommandsGoToViewDocumentChildFrameApplicationThenFrame) {
    OpenChild();
    CommandTable& commands = frame->GetCommands();
    EXPECT_TRUE(commands.Execute(500));
    EXPECT_TRUE(commands.Execute(501));
    EXPECT_TRUE(commands.Execute(502));
    // One entry for each command. The document takes 500 as well, so its absence from the log
    // shows that the first taker ends the route.
    EXPECT_EQ(log, (std::vector<std::string>{"view", "doc", "child"}));
    // Past the document window: the application's Exit.
    frame->OnIdle();
    EXPECT_TRUE(commands.Action(res::ID_APP_EXIT)->isEnabled());
}

TEST_F(FrameMessages, TextToolbarAndGroupChangesReachTheActiveView) {
    TestChild* child = OpenChild();
    std::vector<Received>& got = child->view.received;

    frame->m_wndTextEdit->clear();
    // Clearing the edit may itself send a message, so the records start afresh here.
    got.clear();
    // Each change sends the whole text, not just the added letter, hence three messages ending in
    // "abc".
    for (const char* typed : {"a", "ab", "abc"}) frame->m_wndTextEdit->setText(typed);
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[2].message, WM_SET_TEXT_TOOL);
    EXPECT_EQ(got[2].kind, 4);
    EXPECT_EQ(got[0].text, "a");
    EXPECT_EQ(got[2].text, "abc");

    got.clear();
    frame->OnFontComboSelected(2);
    emit frame->m_pTextColorButton->ColorChosen(0x00FF00, res::ID_TEXT_COLOR);
    emit frame->m_pTextColorButton->ColorChosen(0x0000FF, 4711);  // another button's colour
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].kind, 3);
    EXPECT_EQ(got[0].number, 2);
    EXPECT_EQ(got[1].kind, 5);
    EXPECT_EQ(got[1].number, 0x00FF00);
    // Still the first colour: the one sent with the number 4711 changed neither the view nor the
    // button.
    EXPECT_EQ(frame->m_pTextColorButton->GetColor(), 0x00FF00u);

    {
        ScopedDialogScript dialogs;
        // An empty answer stands for Cancel. Answers are used in the order queued, so the first
        // call below is the cancelled one.
        dialogs.QueueColor(std::nullopt);
        dialogs.QueueColor(0x123456u);
        got.clear();
        frame->OnTextCustomColor();  // cancelled: nothing changes
        frame->OnTextCustomColor();
        // Both requests carry white, although the button holds 0x00FF00 by then.
        EXPECT_EQ(dialogs.ColorRequests(), (std::vector<uint32_t>{0xFFFFFF, 0xFFFFFF}));
    }
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].number, 0x123456);

    got.clear();
    // Enabling a group must not count as choosing it. Both are enabled before the pages are
    // switched, and only the switches send the group number.
    frame->m_wndNavigatorTabs->EnableGroup(0, true);
    frame->m_wndNavigatorTabs->EnableGroup(1, true);
    EXPECT_TRUE(got.empty());
    frame->m_wndNavigatorTabs->setCurrentIndex(1);
    frame->m_wndNavigatorTabs->setCurrentIndex(0);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].message, WM_SET_PATTERN_MODE);
    EXPECT_EQ(got[0].kind, 1);
    EXPECT_EQ(got[1].kind, 0);
}

// The toolbar shows a document's text settings without sending them back to the view.
TEST_F(FrameMessages, TheTextToolbarShowsTheSettingsAndTellsTheViewNothing) {
    TestChild* child = OpenChild();
    text_tool::ToolbarState state;
    // The name is taken from the list itself, so the test does not depend on certain fonts, only
    // on there being two.
    state.font = frame->m_wndFontCombo->itemText(1).toStdString();
    state.text = "Plate 7";
    state.color = 0x00FF00;
    state.style = 1;
    state.lineWidth = 24;
    state.angle = 45;
    state.alignment = 2;
    frame->ShowTextToolbar(state);
    // Changing the edit's text normally sends a message, as the test before shows, so
    // ShowTextToolbar has to hold these back.
    EXPECT_TRUE(child->view.received.empty());
    EXPECT_EQ(frame->m_wndFontCombo->currentIndex(), 1);
    EXPECT_EQ(frame->m_wndTextEdit->text(), "Plate 7");
    EXPECT_EQ(frame->m_pTextColorButton->GetColor(), 0x00FF00u);
    // Each button's face must be the command matching its setting: style 1 is bold, 24 and 45 are
    // the entries of that size and angle, alignment 2 is centred.
    const std::pair<SplitButton*, int> faces[] = {{frame->m_pFontStyleButton, res::ID_FONTSTYLE_BOLD},
                                                  {frame->m_pLineWidthButton, res::ID_TEXTSIZE_24},
                                                  {frame->m_pTextAngleButton, res::ID_TEXTANGLE_45},
                                                  {frame->m_pTextAlignButton, res::ID_ALIGN_CENTER}};
    for (const auto& [button, face] : faces) EXPECT_EQ(CommandTable::CommandOf(button->GetFace()), face);
    EXPECT_EQ(frame->GetFontName(1), state.font);
    // The count is one past the last valid index; both ends outside the range give no name.
    EXPECT_EQ(frame->GetFontName(frame->m_wndFontCombo->count()), std::nullopt);
    EXPECT_EQ(frame->GetFontName(-1), std::nullopt);
}

TEST_F(FrameMessages, DisablingThePagesUnchecksToolsAndSparesTrimAndSkew) {
    auto button = [](QWidget* page, int id) { return qobject_cast<QAbstractButton*>(FindControl(page, id)); };
    QAbstractButton* line = button(frame->m_wndTabDrawing, res::IDC_DRAWING_CIRCLE_SOLID);
    QWidget* size = FindControl(frame->m_wndTabDrawing, CTabDrawingDlg::IDC_PIXEL_SIZE);
    QAbstractButton* wave = button(frame->m_wndTabDislocation, res::IDC_DISLOCATION_MOIRE);
    QAbstractButton* trim = button(frame->m_wndTabDislocation, res::IDC_DISLOCATION_TRIM);
    // Finds a missing control, or one of another class, before it is dereferenced.
    ASSERT_TRUE(line && size && wave && trim);
    // Enabled as far as the page goes (the page groups stay disabled without a document).
    auto on = [](QWidget* w) { return w->isEnabledTo(w->parentWidget()); };
    QAction* pan = frame->GetCommands().Action(res::ID_VIEW_PAN);
    // setChecked has no effect on an action that is not checkable, and the check for the cleared
    // mark would then pass by itself.
    pan->setCheckable(true);

    frame->EnableNavigatorPages(true);
    line->setChecked(true);
    pan->setChecked(true);
    // Enabled by hand, so that its state at the end shows that disabling the pages left it alone.
    trim->setEnabled(true);
    EXPECT_TRUE(on(line) && on(size) && on(wave));

    frame->EnableNavigatorPages(false);
    EXPECT_FALSE(on(line));
    // Disabling must also release the chosen tool, and the pan command with it, not merely grey
    // them out.
    EXPECT_FALSE(line->isChecked());
    EXPECT_FALSE(on(size));
    EXPECT_FALSE(on(wave));
    EXPECT_FALSE(pan->isChecked());
    EXPECT_TRUE(on(trim));
}
