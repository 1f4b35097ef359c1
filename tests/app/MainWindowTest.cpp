/*
 * Starts the whole application in a test data folder and checks its main window: start-up
 * messages, menus, bars, navigator, status panes, background, and what a restart keeps. Start
 * creates the application, compares every message of the start with the expected list and hands
 * out the frame; Close destroys the frame and then the application, so a test can call the pair
 * again on the same data folder and profile. Tests that prepare special files or need their own
 * recorder call InitInstance themselves, but still end with Close.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDockWidget>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolBox>

#include <algorithm>
#include <fstream>
#include <memory>

#include "app/ExtEditToolbar.h"
#include "app/MainFrame.h"
#include "app/MyOverideTabContainer.h"
#include "app/ToolBarCombo.h"
#include "app/MDIClient.h"
#include "app/VelmoraApp.h"
#include "tooling/ToolingDlg.h"
#include "windowmodel/ResourceTables.h"
#include "platform/core/DataFolder.h"
#include "platform/core/ReplacingFile.h"
#include "platform/qt/ColorButton.h"
#include "platform/qt/CommandTable.h"
#include "platform/qt/IndicatorBar.h"
#include "platform/qt/Looks.h"
#include "platform/qt/MdiArea.h"
#include "platform/qt/Profile.h"
#include "platform/qt/SplashScreen.h"
#include "platform/qt/SplitButton.h"
#include "support/QtTestSupport.h"
#include "support/TestSupport.h"

namespace {

// Records every status text that the start-up picture paints.
class SplashWatcher : public QObject {
public:
    // A filter on the application object sees the events of all its objects, so the watcher needs
    // no pointer to the start-up picture, which exists only while InitInstance runs.
    SplashWatcher() { TestApplication().installEventFilter(this); }
    ~SplashWatcher() override { TestApplication().removeEventFilter(this); }
    std::vector<std::string> texts;

protected:
    // The text is taken at each paint, so a stage that is painted twice is recorded twice. The
    // answer false lets every event go on to its receiver.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            if (auto* splash = qobject_cast<SplashScreen*>(watched))
                texts.push_back(splash->StatusText().toStdString());
        return false;
    }
};

// Records, with each message, the palette that the application shows it in.
class PaletteAtMessages : public ScopedMessageRecorder {
public:
    // The palette is taken before the message is passed on, so palettes[i] belongs to the message
    // at Texts()[i].
    MsgAnswer Show(const Message& message) override {
        palettes.push_back(QApplication::palette());
        return ScopedMessageRecorder::Show(message);
    }
    std::vector<QPalette> palettes;
};

std::string HelpPath() { return data_folder::File(kHelpFileName).string(); }

// The order counts, since the list is compared as a whole. Entries 0 to 3 come from the two
// libraries and entry 4 from the template; the palette test relies on these positions.
const std::vector<std::string> kFirstStartMessages = {
    "The Tool Database Library cannot be found!\nThe default Tool Database Library will be loaded.",
    "The Default Tool Database has been loaded.",
    "The Material Database Library cannot be found!\nThe default Material Database Library will be loaded.",
    "The Default Material Database has been loaded.",
    "The Template File not found!\nThe Default Application Template will be loaded."};

// The files that a first start has to create. InitGUI.d1t is among them although no message in
// kFirstStartMessages speaks of it.
const char* const kDataFiles[] = {"ToolDatabase.d1t", "MaterialDatabase.d1t", "InitGUI.d1t",
                                  "InitTemplate.d1t"};

class MainWindow : public ::testing::Test {
protected:
    void SetUp() override {
        TestApplication();
        CMainFrame::SetStartupWaits(0, 0);
    }

    // Starts the application. In an empty data folder the data files are
    // reported missing and written with their defaults ("InitGUI.d1t" is made
    // without a word); otherwise the only message is the missing help file.
    CMainFrame* Start() {
        // This has to be asked before InitInstance, which writes the file. ToolDatabase.d1t stands
        // for all the data files here, so a test that prepares only some of them cannot use Start
        // and has to compare the messages itself.
        const bool firstStart = !std::filesystem::exists(data_folder::File("ToolDatabase.d1t"));
        m_app = std::make_unique<CVelmoraApp>();
        // The recorder must exist before InitInstance, as the messages come during that call. The
        // whole list is compared below, so an additional message fails the test just as a missing
        // one does.
        ScopedMessageRecorder messages;
        EXPECT_TRUE(m_app->InitInstance());
        std::vector<std::string> expected;
        if (firstStart) expected = kFirstStartMessages;
        expected.push_back("Help file not found:\r\n" + HelpPath());
        EXPECT_EQ(messages.Texts(), expected);
        CMainFrame* frame = AfxGetMainWnd();
        EXPECT_NE(frame, nullptr);
        // No event loop runs here, so the idle work is called by hand once. The null check is
        // needed because EXPECT_NE lets the function go on, and ASSERT_NE cannot be used in a
        // function that returns a value.
        if (frame) frame->OnIdle();
        return frame;
    }

    // Closing only posts the frame's deletion, and without a running event loop that event would
    // wait. Sending the deferred deletions here destroys the frame, which the null main window
    // confirms, while the application object still exists; only then is that released.
    void Close() {
        AfxGetMainWnd()->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(AfxGetMainWnd(), nullptr);
        m_app.reset();
    }

    // Gives the visible bars of the top area row by row, and from left to right within a row. The
    // children's own order says nothing about their place, hence the sort by (y, x): a bar at x =
    // 300, y = 0 comes before one at x = 0, y = 30. Hidden bars and bars in other areas are left
    // out.
    static std::vector<QToolBar*> TopBarsInOrder(CMainFrame* frame) {
        std::vector<QToolBar*> bars;
        for (QToolBar* bar : frame->findChildren<QToolBar*>(Qt::FindDirectChildrenOnly))
            if (frame->toolBarArea(bar) == Qt::TopToolBarArea && !bar->isHidden()) bars.push_back(bar);
        std::sort(bars.begin(), bars.end(), [](QToolBar* a, QToolBar* b) {
            return std::pair(a->y(), a->x()) < std::pair(b->y(), b->x());
        });
        return bars;
    }

    // Holds the application between Start and Close, and is empty again after Close so that the
    // next start begins with a new object.
    std::unique_ptr<CVelmoraApp> m_app;
};

// Lists the captions in the order of the box's pages, so a comparison checks their number and
// order too.
QStringList ItemTexts(QToolBox* box) {
    QStringList texts;
    for (int i = 0; i < box->count(); ++i) texts << box->itemText(i);
    return texts;
}

}  // namespace

TEST_F(MainWindow, SplashNamesEachStageInOrder) {
    // The watcher has to be installed before Start, because the picture comes and goes within it.
    SplashWatcher watcher;
    Start();
    std::vector<std::string> distinct;
    // Only neighbouring repeats are dropped: A, A, B becomes A, B, but A, B, A stays as it is. A
    // stage that showed up again later would therefore still fail the comparison.
    for (const std::string& t : watcher.texts)
        if (distinct.empty() || distinct.back() != t) distinct.push_back(t);
    EXPECT_EQ(distinct, (std::vector<std::string>{
                            "Initializing ...",
                            "Initializing the Command Manager ...",
                            "Initializing standard menu toolbar ...",
                            "Initializing status toolbar ...",
                            "Initializing zooming toolbar ...",
                            "Initializing text toolbar ...",
                            "Initializing pattern view toolbar ...",
                            "Initializing tool database toolbar ...",
                            "Initializing navigator docking bar ...",
                            "Refresh all the button ...",
                            "Application is ready ...",
                        }));
    // The picture is gone once the window is there.
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(qobject_cast<SplashScreen*>(w) && w->isVisible());
    Close();
}

TEST_F(MainWindow, LookIsInstalledAsSoonAsThePreferencesAreRead) {
    // Look 5, which a first start uses, is applied once to learn its palette. Look 2 then replaces
    // it, so that finding look 5 again later proves that the start installed it. The ASSERT_NE
    // makes sure that the two can be told apart.
    looks::Apply(5);
    const QPalette look5 = QApplication::palette();
    looks::Apply(2);
    ASSERT_NE(QApplication::palette(), look5);
    m_app = std::make_unique<CVelmoraApp>();
    PaletteAtMessages messages;
    ASSERT_TRUE(m_app->InitInstance());
    // The libraries report before the preferences are read, the template after.
    ASSERT_EQ(messages.Texts().size(), kFirstStartMessages.size() + 1);
    // Message 3 is the last one from the libraries and still appears in the former look; message
    // 4, about the template, is the first in look 5. The change lies between these two.
    EXPECT_NE(messages.palettes[3], look5);
    EXPECT_EQ(messages.Texts()[4], kFirstStartMessages[4]);
    EXPECT_EQ(messages.palettes[4], look5);
    Close();
}

TEST_F(MainWindow, MenuBarWithoutDocument) {
    CMainFrame* frame = Start();
    auto* menuBar = frame->m_wndMenuBar->findChild<QMenuBar*>();
    ASSERT_NE(menuBar, nullptr);
    QStringList titles;
    for (QAction* a : menuBar->actions()) titles << a->text();
    EXPECT_EQ(titles, (QStringList{"&File", "&View", "&Tooling", "&Help"}));

    // Turns a menu into a list of command numbers that can be compared in one go. An action that
    // opens a submenu gives -1, and one without a command shows up as 0 in the lists below.
    auto commandsOf = [](QMenu* menu) {
        std::vector<int> ids;
        for (QAction* a : menu->actions()) ids.push_back(a->menu() ? -1 : CommandTable::CommandOf(a));
        return ids;
    };
    QMenu* file = menuBar->actions()[0]->menu();
    using namespace res;
    EXPECT_EQ(commandsOf(file),
              (std::vector<int>{ID_FILE_NEW_IMAGE, ID_FILE_OPEN_FILE, ID_PASTE_FROM_PRINT_SCREEN, 0,
                                ID_FILE_PRINT_SETUP, 0, ID_FILE_MRU_FILE1, ID_FILE_MRU_FILE1 + 1, ID_FILE_MRU_FILE1 + 2,
                                ID_FILE_MRU_FILE1 + 3, ID_FILE_MRU_FILE1 + 4, 0, ID_APP_EXIT}));
    // The 0 at index 3 counts as an action too, which puts the print setup at index 4.
    EXPECT_EQ(file->actions()[4]->text(), "P&rint Setup...");
    QMenu* view = menuBar->actions()[1]->menu();
    EXPECT_EQ(commandsOf(view), (std::vector<int>{ID_VIEW_MENUBAR, ID_VIEW_STANDARDBAR, IDR_ZOOMBAR, IDR_TEXTBAR,
                                                  IDR_PATTERNVIEWBAR, ID_VIEW_NAVIGATORBAR, ID_VIEW_STATUS_BAR, 0,
                                                  -1}));
    QMenu* help = menuBar->actions()[3]->menu();
    EXPECT_EQ(commandsOf(help), (std::vector<int>{ID_HELP_CONTENTS, ID_HELP_TUTORIAL, 0, ID_HELP_WEB, 0,
                                                  ID_HELP_DISCLAIMER, ID_APP_ABOUT}));

    // Bars are checked while shown; commands nobody answers yet are disabled.
    CommandTable& commands = frame->GetCommands();
    EXPECT_TRUE(commands.Action(res::ID_VIEW_NAVIGATORBAR)->isChecked());
    EXPECT_TRUE(commands.Action(res::ID_APP_EXIT)->isEnabled());
    EXPECT_TRUE(commands.Action(res::ID_HELP_CONTENTS)->isEnabled());
    EXPECT_FALSE(commands.Action(res::ID_FILE_MRU_FILE1)->isEnabled());
    // The command table is asked directly: ID_FILE_NEW has its shortcut although the File menu
    // above lists ID_FILE_NEW_IMAGE instead.
    EXPECT_EQ(commands.Action(res::ID_FILE_NEW)->shortcut(), QKeySequence("Ctrl+N"));
    Close();
}

TEST_F(MainWindow, FiveToolbarsBelowTheMenuBar) {
    CMainFrame* frame = Start();
    QStringList titles;
    for (QToolBar* bar : TopBarsInOrder(frame)) titles << bar->windowTitle();
    // The menu bar sits in a tool bar of its own, so six titles are expected: that one first, then
    // the five others.
    EXPECT_EQ(titles, (QStringList{"Menu ToolBar", "Standard Toolbar", "Zoom Toolbar", "Text Toolbar",
                                   "Pattern View Toolbar", "Tool Database Toolbar"}));

    auto buttons = [](QToolBar* bar) {
        std::vector<int> ids;
        for (QAction* a : bar->actions()) ids.push_back(CommandTable::CommandOf(a));
        return ids;
    };
    // The buttons are compared with the resource tables themselves, so a change of a table needs
    // no change here. The text toolbar holds edit and combo controls and is checked one by one
    // below.
    EXPECT_EQ(buttons(frame->m_wndToolBar), res::ToolbarButtons(res::IDR_MAINFRAME));
    EXPECT_EQ(buttons(frame->m_wndPatternViewBar), res::ToolbarButtons(res::IDR_PATTERNVIEWBAR));
    EXPECT_EQ(buttons(frame->m_wndToolDatabaseBar), res::ToolbarButtons(res::IDR_TOOLDATABASEBAR));

    // The text toolbar's controls.
    EXPECT_EQ(frame->m_wndTextEdit->text(), "Insert the text in here");
    EXPECT_EQ(frame->m_wndTextEdit->size(), QSize(300, 20));
    QStringList fonts;
    // The names are put in lower case first, so two entries that differ only in case count as
    // duplicates. removeDuplicates gives the number of entries it removed, and 0 means that each
    // font is listed once.
    for (int i = 0; i < frame->m_wndFontCombo->count(); ++i) fonts << frame->m_wndFontCombo->itemText(i).toLower();
    EXPECT_EQ(fonts.removeDuplicates(), 0);
    // MatchFixedString ignores case, so "Arial" is found as well. On a system without that font
    // findText gives -1, and the check then expects that no entry is selected.
    const int arial = frame->m_wndFontCombo->findText("arial", Qt::MatchFixedString);
    EXPECT_EQ(frame->m_wndFontCombo->currentIndex(), arial);
    EXPECT_EQ(CommandTable::CommandOf(frame->m_pLineWidthButton->GetFace()), res::ID_TEXTSIZE_10);
    EXPECT_EQ(CommandTable::CommandOf(frame->m_pFontStyleButton->GetFace()), res::ID_FONTSTYLE_REGULAR);
    EXPECT_EQ(CommandTable::CommandOf(frame->m_pTextAlignButton->GetFace()), res::ID_ALIGN_LEFT);
    EXPECT_EQ(CommandTable::CommandOf(frame->m_pTextAngleButton->GetFace()), res::ID_TEXTANGLE_0);
    EXPECT_EQ(CommandTable::CommandOf(frame->m_pZoomMenuButton->GetFace()), res::ID_ZOOM_OPTION);
    EXPECT_EQ(frame->m_pZoomMenuButton->menu()->actions().size(), 12);
    EXPECT_EQ(frame->m_pTextColorButton->GetColor(), 0u);

    // The buttons start with the faces for size 10 and left alignment. Width 9 leads to the custom
    // entry and alignment 0 to the right-hand one, so both faces have to change for the checks to
    // pass.
    frame->SetLineWidthButton(9);
    frame->SetTextAlignButton(0);
    EXPECT_EQ(CommandTable::CommandOf(frame->m_pLineWidthButton->GetFace()), res::ID_TEXTSIZE_CUSTOM);
    EXPECT_EQ(CommandTable::CommandOf(frame->m_pTextAlignButton->GetFace()), res::ID_ALIGN_RIGHT);
    // With no document the changes go nowhere.
    frame->m_wndTextEdit->setText("abc");
    frame->OnFontComboSelected(0);
    // The handler answers 0 with no document open, yet the button still takes the new colour.
    EXPECT_EQ(frame->OnTextColorChanged(0x0000FF, res::ID_TEXT_COLOR), 0);
    EXPECT_EQ(frame->m_pTextColorButton->GetColor(), 0x0000FFu);
    Close();
}

// A button's tooltip is the tooltip part of its command's string-table entry
// where there is one, otherwise the menu caption without "&".
TEST_F(MainWindow, ToolbarButtonsShowTheirTooltips) {
    CMainFrame* frame = Start();
    const std::pair<int, QString> cases[] = {
        {res::ID_FILE_NEW_IMAGE, "New..."},
        {res::ID_FILE_OPEN_FILE, "Open..."},
        {res::ID_SAVE_IMAGE, "Save Image"},
        {res::ID_SAVE_AS_VLM, "Save As VLM Format"},
        {res::ID_SETTING_PREFERENCE, "Setting Preference"},
        {res::ID_TOOLING_STATISTIC, "Statistic report"},
        {res::ID_PRINT_PREVIEW, "Print"},
        {res::ID_UNDO, "Undo the action"},
        {res::ID_APP_ABOUT, "About Velmora Corvessa"},
        {res::ID_VIEW_FIT_ON_SCREEN, "Fit on Screen"},
        {res::ID_PATTERNVIEW_NORMAL_OUTLINED, "Normal outlined pattern viewing"},
        {res::ID_TOOL_DATABASE_OCTAGON, "Octagon tool database"},
    };
    for (const auto& [id, tip] : cases) {
        SCOPED_TRACE(id);
        QWidget* button = nullptr;
        // Bars share the actions of the command table, and widgetForAction gives null for a bar
        // that does not hold the action. A button can therefore be found without knowing its bar,
        // provided the bar is visible in the top area.
        for (QToolBar* bar : TopBarsInOrder(frame))
            if (QWidget* w = bar->widgetForAction(frame->GetCommands().Action(id))) button = w;
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->toolTip(), tip);
    }
    Close();
}

TEST_F(MainWindow, NavigatorWithItsGroupsDisabledUntilADocumentOpens) {
    CMainFrame* frame = Start();
    QDockWidget* navigator = frame->m_wndNavigatorBar;
    EXPECT_EQ(navigator->windowTitle(), "Navigator Bar");
    EXPECT_EQ(frame->dockWidgetArea(navigator), Qt::LeftDockWidgetArea);
    // isHidden tells whether the bar itself was hidden, whereas isVisible would also depend on the
    // windows around it being shown.
    EXPECT_FALSE(navigator->isHidden());
    QTabWidget* tabs = frame->m_wndNavigatorTabs;
    ASSERT_EQ(tabs->count(), 2);
    EXPECT_EQ(tabs->tabText(0), "Imaging");
    EXPECT_EQ(tabs->tabText(1), "Tooling");
    // Both pages are disabled, yet one of them remains the current page. Code can still switch
    // between them, as the call at the end of this test does.
    EXPECT_FALSE(tabs->isTabEnabled(0));
    EXPECT_FALSE(tabs->isTabEnabled(1));
    EXPECT_EQ(tabs->currentIndex(), 0);
    EXPECT_EQ(ItemTexts(frame->m_wndImagingGroup),
              (QStringList{"Drawing Tool", "Image Adjustment", "Pixel Manipulation", "Pixel Dislocation"}));
    EXPECT_EQ(ItemTexts(frame->m_wndToolingGroup), QStringList{"Velmora Wizard"});
    // Switching groups with no document sends nothing and does not fail.
    tabs->setCurrentIndex(1);
    Close();
}

TEST_F(MainWindow, SixStatusPanesWithTheProgressControl) {
    CMainFrame* frame = Start();
    IndicatorBar* bar = frame->m_wndStatusBar;
    ASSERT_EQ(bar->GetCount(), 6);
    // The position in the list is the pane's index. Pane 0 has no command number of its own and is
    // expected as 0.
    const int indicators[] = {0,
                              res::ID_INDICATOR_PROGRESS,
                              res::ID_INDICATOR_FILETYPE,
                              res::ID_INDICATOR_IMAGESIZE,
                              res::ID_INDICATOR_CURSOR,
                              res::ID_INDICATOR_ZOOM};
    const int widths[] = {0, 225, 150, 240, 150, 35};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(bar->GetItemID(i), indicators[i]);
        // The first entry of widths is only a filler that keeps the indexes equal, so the
        // comparison of widths begins with pane 1.
        if (i > 0) {
            EXPECT_EQ(bar->GetPaneWidth(i), widths[i]) << i;
        }
    }
    // The cast gives null if the pane holds another kind of control, and the assertion stops the
    // test before the pointer is used.
    auto* progress = qobject_cast<QProgressBar*>(bar->GetPaneControl(1));
    ASSERT_NE(progress, nullptr);
    EXPECT_EQ(progress, frame->m_pProgressCtrl);
    EXPECT_EQ(progress->minimum(), 0);
    EXPECT_EQ(progress->maximum(), 300);
    EXPECT_EQ(progress->value(), 0);
    for (int i = 2; i < 6; ++i) EXPECT_TRUE(bar->GetPaneText(i).isEmpty());

    // The factor is shown as a percentage: 0.5 becomes 50, with a leading blank in the text. The
    // panes are read only after an idle pass.
    frame->SetZoomText(0.5f);
    frame->SetCursorPosText(4, 5);
    frame->OnIdle();
    EXPECT_EQ(bar->GetPaneText(5), " 50%");
    EXPECT_EQ(bar->GetPaneText(4), " Cursor(X,Y) is 4 , 5 ");
    Close();
}

// At the navigator's default width the tooling page fits: no horizontal
// scroll bar, and every control of it whole inside the visible area.
TEST_F(MainWindow, ToolingPageFitsTheNavigatorsDefaultWidth) {
    CMainFrame* frame = Start();
    frame->m_wndNavigatorTabs->setCurrentIndex(1);
    // Lets the layout and show events of the newly chosen page run; before that its controls may
    // still have old sizes or count as invisible.
    QApplication::processEvents();
    QWidget* page = frame->m_wndTooling;
    QScrollArea* scroll = nullptr;
    // A scroll area keeps its content inside a viewport widget, so it is not the page's direct
    // parent. The loop climbs until the first scroll area or the top.
    for (QWidget* w = page->parentWidget(); w && !scroll; w = w->parentWidget()) scroll = qobject_cast<QScrollArea*>(w);
    ASSERT_NE(scroll, nullptr);
    EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible());
    const QRect visible = scroll->viewport()->rect();
    int controls = 0;
    for (const QWidget* control : page->findChildren<QWidget*>()) {
        if (!control->isVisible() || qobject_cast<const QScrollBar*>(control)) continue;
        ++controls;
        // Positions are mapped into the viewport's coordinates, where the visible area starts at
        // 0. The right edge of a QRect is left + width - 1: a viewport 200 wide ends at 199, and a
        // control may reach up to and including that.
        const QRect at(control->mapTo(scroll->viewport(), QPoint(0, 0)), control->size());
        EXPECT_GE(at.left(), visible.left()) << control->metaObject()->className();
        EXPECT_LE(at.right(), visible.right()) << control->metaObject()->className() << " "
                                               << control->objectName().toStdString();
        // Lying inside the area is not enough, since a layout could have squeezed the control
        // below the width it needs. A widget without a hint of its own reports -1 and passes.
        EXPECT_GE(control->width(), control->minimumSizeHint().width()) << control->metaObject()->className();
    }
    // Without this count the test would also pass if the page had not been shown and every control
    // had been skipped.
    EXPECT_GT(controls, 20);
    Close();
}

// The status panes grow to show their texts whole.
TEST_F(MainWindow, StatusPanesShowTheirTextsWhole) {
    CMainFrame* frame = Start();
    frame->SetFileTypeText("Punch Pattern");
    // Large values make long texts: 10000 is the greatest side that the dialog for new images
    // accepts, and it is used for the cursor position as well.
    frame->SetImageSizeText(10000, 10000, 1, 1);
    frame->SetCursorPosText(10000, 10000);
    frame->SetZoomText(15.0f);
    frame->OnIdle();
    QApplication::processEvents();
    IndicatorBar* bar = frame->m_wndStatusBar;
    for (int i = 2; i < 6; ++i) {
        const QString text = bar->GetPaneText(i);
        EXPECT_FALSE(text.isEmpty()) << i;
        EXPECT_GE(bar->GetPaneWidth(i), bar->fontMetrics().horizontalAdvance(text)) << text.toStdString();
        for (const QLabel* label : bar->findChildren<QLabel*>()) {
            // The pane's width alone does not prove that the text fits, because frame and margins
            // take their part. The label is therefore found by its text and measured inside its
            // contents area.
            if (label->text() != text) continue;
            EXPECT_GE(label->contentsRect().width(), label->fontMetrics().horizontalAdvance(text)) << text.toStdString();
        }
    }
    Close();
}

TEST_F(MainWindow, BackgroundIsTheEmblemOnGrey) {
    CMainFrame* frame = Start();
    CMDIClient& client = frame->GetMDIClient();
    EXPECT_EQ(client.GetDisplayMode(), 1);
    EXPECT_EQ(client.GetBackgroundColor(), 0x808080u);
    EXPECT_EQ(client.GetBitmapSize(), QSize(350, 350));
    QWidget* viewport = frame->GetMdiArea()->viewport();
    // With this size the 350 x 350 picture starts at (600 - 350) / 2 = 125 and (500 - 350) / 2 =
    // 75. It covers x 125 to 474 and y 75 to 424, so the two corner pixels below lie outside it.
    viewport->resize(600, 500);
    const QImage shot = viewport->grab().toImage();
    EXPECT_EQ(QColor(shot.pixel(2, 2)), QColor(0x80, 0x80, 0x80));
    EXPECT_EQ(QColor(shot.pixel(597, 497)), QColor(0x80, 0x80, 0x80));
    bool emblem = false;
    // The loops cover just the picture's area, and one pixel that is not grey is enough: the test
    // asks whether something is drawn there, not what.
    for (int y = 75; y < 425 && !emblem; ++y)
        for (int x = 125; x < 475; ++x)
            if (QColor(shot.pixel(x, y)) != QColor(0x80, 0x80, 0x80)) emblem = true;
    EXPECT_TRUE(emblem);
    Close();
}

TEST_F(MainWindow, HelpFileThatExistsIsNotReported) {
    // The temporary stream closes the file at the end of this statement, before the application
    // looks for it. Start cannot be used here, since it always expects the message about the
    // missing file.
    std::ofstream(HelpPath()) << "help";
    m_app = std::make_unique<CVelmoraApp>();
    ScopedMessageRecorder messages;
    EXPECT_TRUE(m_app->InitInstance());
    EXPECT_EQ(messages.Texts(), kFirstStartMessages);  // nothing about the help file
    EXPECT_EQ(m_app->GetHelpFilePath(), HelpPath());
    Close();
}

TEST_F(MainWindow, LayoutAndBackgroundSectionSurviveARestart) {
    const QString picture = QString::fromStdString(data_folder::File("ground.bmp").string());
    QImage ground(4, 4, QImage::Format_RGB32);
    ground.fill(Qt::red);
    ASSERT_TRUE(ground.save(picture, "BMP"));
    // The section lives in the application's profile.
    profile::SetNames("Brannock Sefton", "Velmora Corvessa version 7.0.0");
    {
        QSettings settings = profile::Settings();
        settings.beginGroup("MDIClient");
        settings.setValue("DisplayMode", 3);
        settings.setValue("FileName", picture);
        settings.setValue("OriginX", 40);
        settings.setValue("OriginY", 30);
    }

    CMainFrame* frame = Start();
    // The mode 3 from the profile does not hold: the frame shows its background centred, and that
    // is also the mode stored on closing.
    EXPECT_EQ(frame->GetMDIClient().GetDisplayMode(), 1);
    // Each command switches its bar over. Both bars are shown on this first start, so one call
    // hides each.
    frame->GetCommands().Execute(res::ID_VIEW_NAVIGATORBAR);
    frame->GetCommands().Execute(res::ID_VIEW_STATUS_BAR);
    frame->resize(900, 650);
    Close();

    // The section is read only after Close. Mode and colour are now the frame's own, while the
    // picture's name and the origin come through with the values put in above.
    QSettings settings = profile::Settings();
    settings.beginGroup("MDIClient");
    EXPECT_EQ(settings.value("DisplayMode").toInt(), 1);
    EXPECT_EQ(settings.value("BkColor").toUInt(), 0x808080u);
    EXPECT_EQ(settings.value("FileName").toString(), picture);
    EXPECT_EQ(settings.value("OriginX").toInt(), 40);
    EXPECT_EQ(settings.value("OriginY").toInt(), 30);

    frame = Start();
    EXPECT_TRUE(frame->m_wndNavigatorBar->isHidden());
    EXPECT_TRUE(frame->m_wndStatusBar->isHidden());
    EXPECT_FALSE(frame->GetCommands().Action(res::ID_VIEW_NAVIGATORBAR)->isChecked());
    // Size and hidden bars come back from the stored layout. The check that follows shows that the
    // six top bars are all still there, so only the two bars that were switched off are missing.
    EXPECT_EQ(frame->size(), QSize(900, 650));
    EXPECT_EQ(TopBarsInOrder(frame).size(), 6u);
    Close();
}

TEST_F(MainWindow, FirstStartWritesTheDataFilesAndTheNextReadsThemSilently) {
    // Makes sure that the folder is empty of these files, as otherwise the later check would prove
    // nothing about who wrote them.
    for (const char* name : kDataFiles) ASSERT_FALSE(std::filesystem::exists(data_folder::File(name)));
    CMainFrame* frame = Start();  // checks the first-start messages
    for (const char* name : kDataFiles) EXPECT_TRUE(std::filesystem::exists(data_folder::File(name))) << name;
    EXPECT_EQ(frame->m_toolLibrary.GetToolCount(), 17);
    EXPECT_GT(frame->m_materialLibrary.GetMaterialCount(), 0);
    EXPECT_EQ(frame->m_nSystemUnit, 0);
    EXPECT_EQ(frame->m_nTheme, 5);
    // Nothing is selected after a start: -1 is no valid index for a row or a material.
    EXPECT_EQ(frame->m_nSelectedToolRow, -1);
    EXPECT_EQ(frame->m_nSelectedMaterial, -1);
    // A changed preference reaches the file and the next start.
    frame->m_nSystemUnit = 1;
    // Writes the preference while the frame still exists; after Close the pointer must not be
    // used, and Start gives a new one.
    ASSERT_TRUE(frame->SaveInitGUI());
    Close();

    frame = Start();  // only the help-file message
    EXPECT_EQ(frame->m_toolLibrary.GetToolCount(), 17);
    EXPECT_EQ(frame->m_nSystemUnit, 1);
    Close();
}

// Before the data files are read, start-up deals with what interrupted saves
// left in the data folder: the temporary files of saves that are gone go (a
// file of the user's merely named like one stays), a copy of old content
// that its file holds again goes, and the user hears in
// one message where the old content of a file that may be damaged is kept.
// That file, damaged indeed, is then set aside and rebuilt with no further
// word of its copy, which stays the user's: the next start says nothing.
TEST_F(MainWindow, StartTellsWhereAnInterruptedSaveKeptTheOldContent) {
    // This first run leaves a full set of valid data files, which the steps below then damage or
    // supplement one at a time.
    Start();
    Close();
    std::vector<uint8_t> settings;
    ASSERT_TRUE(ReadFileBytes(data_folder::File("InitGUI.d1t"), settings));
    // This copy equals its file byte for byte, so it has nothing more to save and the next start
    // removes it without a message.
    ASSERT_TRUE(WriteFileBytes(data_folder::File("InitGUI.d1t.old-content"), settings));
    // This copy differs from its file, {1, 2, 3} against {9, 9}, so it has to be kept and
    // reported. The two bytes are no material database either, which leads to the second and third
    // message.
    ASSERT_TRUE(WriteFileBytes(data_folder::File("MaterialDatabase.d1t.old-content"), Bytes({1, 2, 3})));
    ASSERT_TRUE(WriteFileBytes(data_folder::File("MaterialDatabase.d1t"), Bytes({9, 9})));
    for (const char* copy : {"InitGUI.d1t.old-content", "MaterialDatabase.d1t.old-content"})
        MarkAsInterruptedCopy(data_folder::File(copy));
    ASSERT_TRUE(WriteFileBytes(data_folder::File(".vlm-0123456789abcdef"), Bytes({4})));
    int ended = -1;
    InChildProcess(
        [] {
            // The child ends through _exit, which runs no destructors, so the temporary file of
            // the open save stays behind as after a crash.
            ReplacingFile dying;
            dying.Open(data_folder::File("Leftover.d1t"), ReplacingFile::Access::asTarget);
            ::_exit(0);
            // Never reached; it only gives the lambda its return type of std::string.
            return std::string();
        },
        ended);
    const auto temporaries = [] {
        int count = 0;
        // starts_with gives a bool, which adds 1 for a match and 0 otherwise.
        for (const auto& entry : std::filesystem::directory_iterator(data_folder::Path()))
            count += entry.path().filename().string().starts_with(".vlm-");
        return count;
    };
    // One is the user's file with the similar name, the other was left by the child. If the child
    // had left none, the count of 1 after the start would prove nothing.
    ASSERT_EQ(temporaries(), 2);

    m_app = std::make_unique<CVelmoraApp>();
    {
        // The block ends this recorder before Start below sets up its own.
        ScopedMessageRecorder messages;
        EXPECT_TRUE(m_app->InitInstance());
        EXPECT_EQ(messages.Texts(),
                  (std::vector<std::string>{"A save of this file was interrupted and it may be damaged:\n" +
                                                data_folder::File("MaterialDatabase.d1t").string() +
                                                "\nIts old content is kept in:\n" +
                                                data_folder::File("MaterialDatabase.d1t.old-content").string(),
                                            "The Material database format is incorrect!\n"
                                            "The default Material database will be loaded.",
                                            "The Default Material Database has been loaded.",
                                            "Help file not found:\r\n" + HelpPath()}));
    }
    EXPECT_TRUE(std::filesystem::exists(data_folder::File("MaterialDatabase.d1t.old-content")));
    EXPECT_TRUE(std::filesystem::exists(data_folder::File("MaterialDatabase.d1t.bad")));
    EXPECT_FALSE(std::filesystem::exists(data_folder::File("InitGUI.d1t.old-content")));
    EXPECT_TRUE(std::filesystem::exists(data_folder::File(".vlm-0123456789abcdef")));
    // The remaining one is the user's file, whose presence was checked just before; the child's
    // file is gone.
    EXPECT_EQ(temporaries(), 1);
    Close();
    // The tool database exists, so Start expects the help message alone. A second word about the
    // kept material copy would fail here.
    Start();  // only the help-file message
    Close();
}
