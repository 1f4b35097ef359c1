/*
 * Builds the main window and links its bars, navigator pages and status bar with the active
 * document. OnCreate makes the parts in a fixed order: the command table first, because menus and
 * toolbars take their actions from it, and the stored layout after the bars are docked. Route()
 * lists the targets of a command from the active view outward to the frame, and idle tasks refresh
 * command states and status panes. Changes in the text toolbar go to the active view as panel
 * messages, while ShowTextToolbar brings a document's text settings back to the controls.
 */
#include "MainFrame.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QDockWidget>
#include <QFontDatabase>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QSignalBlocker>
#include <QStatusTipEvent>
#include <QThread>
#include <QToolBar>
#include <QToolBox>

#include <map>

#include "resources/Artwork.h"
#include "ChildFrame.h"
#include "DocumentTemplate.h"
#include "ExtEditToolbar.h"
#include "MyOverideTabContainer.h"
#include "windowmodel/ResourceTables.h"
#include "SimpleSplashWnd.h"
#include "windowmodel/StatusTexts.h"
#include "windowmodel/TextToolCommands.h"
#include "ToolBarCombo.h"
#include "windowmodel/ViewCommandMenus.h"
#include "VelmoraApp.h"
#include "editing/ImagingPages.h"
#include "platform/qt/ColorButton.h"
#include "platform/qt/CommandTable.h"
#include "platform/core/MessageSink.h"
#include "platform/qt/CommonDialogs.h"
#include "platform/qt/Looks.h"
#include "platform/qt/DesktopLinks.h"
#include "platform/qt/ControlIds.h"
#include "platform/qt/IdleHook.h"
#include "platform/qt/IndicatorBar.h"
#include "platform/qt/MdiArea.h"
#include "platform/qt/MdiChildFrame.h"
#include "platform/qt/Profile.h"
#include "platform/qt/SplitButton.h"
#include "platform/qt/WrappableText.h"
#include "tooling/ToolingDlg.h"

namespace {

// Both waits are in milliseconds and shared by the whole process. OnCreate reads them, so
// SetStartupWaits takes effect only when called before LoadFrame.
int g_navigatorWaitMs = 1000;
int g_readyWaitMs = 1500;

const char* const kBarSection = "BarState";
// QMainWindow's restoreState ignores data saved under another version, so a new number here drops
// the layouts stored so far and the default docking stays.
const int kBarStateVersion = 1;

// The navigator page's controls that EnableNavigatorPages switches, per page.
const std::vector<int>& DrawingControls() {
    // Built once, on the first call. The loop relies on the drawing ids running without gaps from
    // IDC_DRAWING_LINE to IDC_DRAWING_CROP; an id added between them is switched along with the
    // rest.
    static const std::vector<int> ids = [] {
        std::vector<int> v;
        for (int id = res::IDC_DRAWING_LINE; id <= res::IDC_DRAWING_CROP; ++id) v.push_back(id);
        v.insert(v.end(), {CTabDrawingDlg::IDC_BACKGROUND, CTabDrawingDlg::IDC_FOREGROUND, CTabDrawingDlg::IDC_ALPHA,
                           CTabDrawingDlg::IDC_PIXEL_SIZE});
        return v;
    }();
    return ids;
}
const std::vector<int> kImageControls = {
    res::IDC_IMAGE_SATURATION, res::IDC_IMAGE_BRIGHTNESS, res::IDC_IMAGE_GRAYSCALE, res::IDC_IMAGE_BLACK_WHITE,
    res::IDC_IMAGE_INVERT, res::IDC_IMAGE_CONTRAST, res::IDC_IMAGE_COLOR_STRETCH, res::IDC_IMAGE_EQUALIZATION,
    res::IDC_IMAGE_DIFFUSION, res::IDC_IMAGE_SOLARIZE, res::IDC_IMAGE_NOISE, res::IDC_IMAGE_SHARPEN};
const std::vector<int> kPixelControls = {
    res::IDC_PIXEL_BLUR, res::IDC_PIXEL_SHARP, res::IDC_PIXEL_DITHERING, res::IDC_PIXEL_PIXELLATE,
    res::IDC_PIXEL_STRIPPING, res::IDC_PIXEL_EMBOSS, res::IDC_PIXEL_EDGE_HOMOGEN, res::IDC_PIXEL_EDGE_MATRIX};
// Trim and skew stay as they are.
const std::vector<int> kDislocationControls = {
    res::IDC_DISLOCATION_SPHERE, res::IDC_DISLOCATION_SWIRL, res::IDC_DISLOCATION_MOIRE, res::IDC_DISLOCATION_WAVE,
    res::IDC_DISLOCATION_BACKWARP, res::IDC_DISLOCATION_SHEAR, res::IDC_DISLOCATION_ROTATE_90_CW,
    res::IDC_DISLOCATION_ROTATE_90_CCW, res::IDC_DISLOCATION_ROTATE_180, res::IDC_DISLOCATION_ROTATE_ARBITRARY,
    res::IDC_DISLOCATION_FLIP_HORIZONTAL, res::IDC_DISLOCATION_FLIP_VERTICAL};

// Ids that FindControl doesn't find on the page are skipped.
void EnableControls(QWidget* page, const std::vector<int>& ids, bool enable) {
    for (int id : ids)
        if (QWidget* control = FindControl(page, id)) control->setEnabled(enable);
}

// Works recursively: an item with id 0 that isn't a separator is a submenu, built with this menu
// as its parent and so deleted with it. Entries use the command table's own actions, so a command
// shown in a menu and on a toolbar shares one text, icon and state.
QMenu* BuildMenu(const std::vector<res::MenuItem>& items, const QString& title,
                 CommandTable& commands, QWidget* parent) {
    auto* menu = new QMenu(title, parent);
    for (const res::MenuItem& item : items) {
        if (item.IsSeparator())
            menu->addSeparator();
        else if (item.id == 0)
            menu->addMenu(BuildMenu(item.items, QString::fromStdString(item.text), commands, menu));
        else
            menu->addAction(commands.Action(item.id));
    }
    return menu;
}

}  // namespace

CMainFrame::CMainFrame() {
    // The frame goes with its window, as the framework's frames do.
    setAttribute(Qt::WA_DeleteOnClose);
    // Before any window exists, so that the bars made later take the look.
    LoadDataFiles([](int look) { looks::Apply(look); });
}

CMainFrame::~CMainFrame() {
    // A registration is withdrawn only while it still names this frame, so one made since by
    // another frame stays. Members are destroyed before the QWidget base deletes its children,
    // hence the explicit delete below; after DestroyWindow the pointer is null and that delete
    // does nothing.
    if (ActiveViewFinder::Get() == this) ActiveViewFinder::Register(nullptr);
    if (ToolingFrame::Get() == this) ToolingFrame::Register(nullptr);
    if (ViewFrame::Get() == this) ViewFrame::Register(nullptr);
    if (DocumentFrame::Get() == this) DocumentFrame::Register(nullptr);
    // The MDI area reports its end to m_wndMDIClient, which must still exist then.
    delete m_wndMdiTabs;
}

void CMainFrame::SetStartupWaits(int navigatorMs, int readyMs) {
    g_navigatorWaitMs = navigatorMs;
    g_readyWaitMs = readyMs;
}

bool CMainFrame::LoadFrame() {
    setWindowTitle(QStringLiteral("Velmora Corvessa"));
    setWindowIcon(QIcon(QPixmap::fromImage(artwork::Emblem())));
    // This size holds until ActivateFrame applies a stored placement, if there is one.
    resize(1200, 800);
    return OnCreate() == 0;
}

void CMainFrame::SetSplashText(const char* text) {
    // m_pSplash is set only while OnCreate shows the splash; at other times the text is dropped.
    if (m_pSplash) m_pSplash->SetStatusText(text);
}

void CMainFrame::Wait(int ms) {
    // Sleeps on the calling thread, so the window handles no events meanwhile. Zero or a negative
    // value skips the wait, which also keeps a negative number from turning into a huge unsigned
    // one.
    if (ms > 0) QThread::msleep(static_cast<unsigned long>(ms));
}

int CMainFrame::OnCreate() {
    m_wndMdiTabs = new MdiArea(this);
    setCentralWidget(m_wndMdiTabs);
    CSimpleSplashWnd splash(this);
    // The splash is a local object, so m_pSplash has to be null again before this function
    // returns.
    m_pSplash = &splash;
    SetSplashText("Initializing the Command Manager ...");
    // Comes before the menus, toolbars and split buttons, as they all fetch actions through
    // m_commands.
    SetupCommandManager();

    SetSplashText("Initializing standard menu toolbar ...");
    CreateMenuBar();
    SetSplashText("Initializing status toolbar ...");
    CreateStatusBar();
    m_wndToolBar = CreateToolBar("Standard Toolbar", res::ID_VIEW_STANDARDBAR, res::IDR_MAINFRAME);
    SetSplashText("Initializing zooming toolbar ...");
    m_wndZoomBar = CreateToolBar("Zoom Toolbar", res::IDR_ZOOMBAR, res::IDR_ZOOMBAR);
    SetSplashText("Initializing text toolbar ...");
    m_wndTextBar = CreateToolBar("Text Toolbar", res::IDR_TEXTBAR, res::IDR_TEXTBAR);
    SetSplashText("Initializing pattern view toolbar ...");
    m_wndPatternViewBar =
        CreateToolBar("Pattern View Toolbar", res::IDR_PATTERNVIEWBAR, res::IDR_PATTERNVIEWBAR);
    SetSplashText("Initializing tool database toolbar ...");
    m_wndToolDatabaseBar =
        CreateToolBar("Tool Database Toolbar", res::IDR_TOOLDATABASEBAR, res::IDR_TOOLDATABASEBAR);
    SetSplashText("Initializing navigator docking bar ...");
    Wait(g_navigatorWaitMs);
    CreateNavigatorBar();
    AttachMDIClient();
    CreateZoomOption();
    CreateTextControls();
    // The bars must exist by now, because the handlers made here capture their pointers.
    MapBarCommands();
    MapLibraryCommands();
    OnCommand(res::ID_HELP_CONTENTS, [this] { OnHelpContents(); });
    SetupShellCommands();
    // DockBars lays out the defaults, and LoadBarState then rearranges them. The other way round,
    // docking would undo the restored layout.
    DockBars();
    LoadBarState();

    SetSplashText("Refresh all the button ...");
    // No document is open yet, so the page controls and both navigator groups start disabled.
    EnableNavigatorPages(false);
    m_wndNavigatorTabs->EnableGroup(0, false);
    m_wndNavigatorTabs->EnableGroup(1, false);
    SetSplashText("Application is ready ...");
    Wait(g_readyWaitMs);
    splash.DestroyWindow();
    m_pSplash = nullptr;
    return 0;
}

void CMainFrame::SetupCommandManager() {
    m_commands = new CommandTable(this);
    // A function is handed over instead of a finished list, so that the route can follow the
    // active document as it changes.
    m_commands->SetRoute([this] { return Route(); });
    for (const res::CommandString& s : res::CommandStrings()) {
        QAction* action = m_commands->Define(s.id, s.text, s.prompt);
        action->setIcon(artwork::CommandIcon(s.id));
    }
    for (const res::CommandString& s : res::ViewCommandStrings()) m_commands->Define(s.id, s.text, s.prompt);
    // Shortcuts are gathered by command first because setShortcuts replaces the whole list: a
    // command with two accelerators would otherwise keep just the second.
    std::map<int, QList<QKeySequence>> shortcuts;
    for (const res::Accelerator& a : res::Accelerators())
        shortcuts[a.id] << QKeySequence(QString::fromLatin1(a.keys));
    for (auto& [id, keys] : shortcuts) m_commands->Action(id)->setShortcuts(keys);

    m_idle = new IdleHook(this);
    m_idle->AddTask([this] { m_commands->UpdateAll(); });
    m_idle->AddTask([this] { UpdateStatusPanes(); });
}

void CMainFrame::CreateMenuBar() {
    m_wndMenuBar = new QToolBar(QStringLiteral("Menu ToolBar"), this);
    m_wndMenuBar->setObjectName(QStringLiteral("MenuToolBar"));
    // The menu bar sits inside a toolbar so that it can be docked like the other bars. Turning the
    // native menu bar off keeps it there on platforms that would show it outside the window.
    m_menuBar = new QMenuBar(m_wndMenuBar);
    m_menuBar->setNativeMenuBar(false);
    // Both sets are built once and kept, owned by m_menuBar; UpdateFrameMenu just changes which of
    // them the bar shows.
    m_noDocumentMenus = BuildMenus(res::NoDocumentMenu());
    m_documentMenus = BuildMenus(res::DocumentMenu());
    SetupRecentFileList();
    AddRecentFileItems(m_noDocumentMenus);
    AddRecentFileItems(m_documentMenus);
    for (QMenu* menu : m_noDocumentMenus) m_menuBar->addMenu(menu);
    m_wndMenuBar->addWidget(m_menuBar);
}

std::vector<QMenu*> CMainFrame::BuildMenus(const std::vector<res::MenuItem>& popups) {
    std::vector<QMenu*> menus;
    for (const res::MenuItem& popup : popups) {
        QMenu* menu = BuildMenu(popup.items, QString::fromStdString(popup.text), *m_commands, m_menuBar);
        // The mnemonic mark is removed before comparing, so "&File" would compare as "File". The
        // window popup gets its entries anew whenever it is about to show, since they depend on
        // the open documents; other popups have fixed entries and refresh their command states.
        if (QString(menu->title()).remove('&') == QLatin1String(res::kWindowPopupName))
            connect(menu, &QMenu::aboutToShow, this, [this, menu] { FillWindowMenu(menu); });
        else
            m_commands->UpdateBeforeShowing(menu);
        menus.push_back(menu);
    }
    return menus;
}

void CMainFrame::UpdateFrameMenu(bool documentOpen) {
    // Leaves the bar alone when the wanted set already shows. Clearing the bar takes the menus off
    // it without deleting them, so they can be added again later.
    if (documentOpen == m_bDocumentMenu) return;
    m_bDocumentMenu = documentOpen;
    m_menuBar->clear();
    for (QMenu* menu : documentOpen ? m_documentMenus : m_noDocumentMenus) m_menuBar->addMenu(menu);
}

// The documents' titles show as their tabs do, the whole title as the tooltip.
void CMainFrame::FillWindowMenu(QMenu* menu) {
    // Clearing deletes the entries of the previous opening, which this menu owns, together with
    // their connections. So no entry keeps a pointer to a window that has closed since.
    menu->clear();
    menu->setToolTipsVisible(true);
    const QList<QMdiSubWindow*> windows = m_wndMdiTabs->subWindowList();
    for (int i = 0; i < windows.size(); ++i) {
        QMdiSubWindow* window = windows[i];
        // Numbers start at 1 and carry the mnemonic: the first window's entry begins with "&1 ".
        QAction* item = menu->addAction(QStringLiteral("&%1 ").arg(i + 1) + MdiArea::ShownTitle(window->windowTitle()));
        item->setToolTip(WrappableText(window->windowTitle()));
        item->setCheckable(true);
        item->setChecked(window == m_wndMdiTabs->currentSubWindow());
        connect(item, &QAction::triggered, this, [this, window] { m_wndMdiTabs->setActiveSubWindow(window); });
    }
}

void CMainFrame::UpdateFrameTitle() {
    const QString title = QStringLiteral("Velmora Corvessa");
    // The MDI area is null before OnCreate and after DestroyWindow; the title is then the bare
    // program name, as it is with no active document.
    MdiChildFrame* child = m_wndMdiTabs ? m_wndMdiTabs->GetActiveChild() : nullptr;
    setWindowTitle(child ? title + QStringLiteral(" - ") + child->windowTitle() : title);
}

void CMainFrame::CreateStatusBar() {
    m_wndStatusBar = new IndicatorBar(this);
    setStatusBar(m_wndStatusBar);
    // Pane 0 has no command id and takes messages and status tips. The loop below matches the
    // others by index, so StatusPanes() has to list them in this same order; it starts at 1 to
    // leave pane 0 as it is.
    m_wndStatusBar->SetIndicators({0, res::ID_INDICATOR_FILETYPE, res::ID_INDICATOR_IMAGESIZE,
                                   res::ID_INDICATOR_CURSOR, res::ID_INDICATOR_ZOOM,
                                   res::ID_INDICATOR_PROGRESS});
    const auto& panes = res::StatusPanes();
    for (size_t i = 1; i < panes.size(); ++i)
        m_wndStatusBar->SetPaneInfo(static_cast<int>(i), panes[i].indicator, panes[i].width);

    m_pProgressCtrl = new QProgressBar;
    m_pProgressCtrl->setTextVisible(false);
    m_pProgressCtrl->setRange(0, 300);
    m_pProgressCtrl->setValue(0);
    m_wndStatusBar->SetPaneControl(m_wndStatusBar->CommandToIndex(res::ID_INDICATOR_PROGRESS),
                                   m_pProgressCtrl);
}

QToolBar* CMainFrame::CreateToolBar(const char* title, int id, int resource) {
    auto* bar = new QToolBar(QString::fromLatin1(title), this);
    // saveState and restoreState recognise a bar by its object name, here the title without
    // spaces: "Zoom Toolbar" becomes "ZoomToolbar". Changing a title therefore loses that bar's
    // stored position.
    bar->setObjectName(QString::fromLatin1(title).remove(' '));
    bar->setProperty("barId", id);
    bar->setIconSize(QSize(16, 16));
    // A 0 in the button list stands for a separator.
    for (int button : res::ToolbarButtons(resource)) {
        if (button == 0)
            bar->addSeparator();
        else
            bar->addAction(m_commands->Action(button));
    }
    return bar;
}

void CMainFrame::CreateNavigatorBar() {
    m_wndNavigatorBar = new QDockWidget(QStringLiteral("Navigator Bar"), this);
    m_wndNavigatorBar->setObjectName(QStringLiteral("NavigatorBar"));
    m_wndNavigatorTabs = new CMyOverideTabContainer(m_wndNavigatorBar);

    // The pages and both tool boxes are created without a parent; addItem and addTab give them
    // one, which then deletes them.
    m_wndImagingGroup = new QToolBox;
    m_wndTabDrawing = new CTabDrawingDlg;
    m_wndTabImage = new CTabImageDlg;
    m_wndTabPixel = new CTabPixelDlg;
    m_wndTabDislocation = new CTabDislocationDlg;
    m_wndImagingGroup->addItem(m_wndTabDrawing, QStringLiteral("Drawing Tool"));
    m_wndImagingGroup->addItem(m_wndTabImage, QStringLiteral("Image Adjustment"));
    m_wndImagingGroup->addItem(m_wndTabPixel, QStringLiteral("Pixel Manipulation"));
    m_wndImagingGroup->addItem(m_wndTabDislocation, QStringLiteral("Pixel Dislocation"));

    m_wndToolingGroup = new QToolBox;
    m_wndTooling = new CToolingDlg;
    m_wndToolingGroup->addItem(m_wndTooling, QStringLiteral("Velmora Wizard"));

    // The tab order sets the index that ShowNavigatorGroup takes: 0 is Imaging, 1 is Tooling.
    m_wndNavigatorTabs->addTab(m_wndImagingGroup, QStringLiteral("Imaging"));
    m_wndNavigatorTabs->addTab(m_wndToolingGroup, QStringLiteral("Tooling"));
    m_wndNavigatorBar->setWidget(m_wndNavigatorTabs);
}

void CMainFrame::AttachMDIClient() {
    // A document can be activated many times; Qt::UniqueConnection keeps a single title connection
    // for it. That needs a member function as the slot, since Qt can't compare lambdas.
    connect(m_wndMdiTabs, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* window) {
        // The title follows the document's title too when it changes (Save As Image renames it).
        if (window)
            connect(window, &QWidget::windowTitleChanged, this, &CMainFrame::UpdateFrameTitle, Qt::UniqueConnection);
        UpdateFrameTitle();
    });
    m_wndMDIClient.SubclassWindow(m_wndMdiTabs);
    m_wndMDIClient.SetBackgroundBitmap(artwork::Emblem());
    m_wndMDIClient.SetBackgroundColor(0x808080);
    m_wndMDIClient.SetDisplayMode(1);
}

SplitButton* CMainFrame::CreateSplitButton(QToolBar* bar, int button, int menuResource, int face,
                                           bool faceFollowsChoice) {
    auto* menu = new QMenu(this);
    for (const res::MenuItem& item : res::DropDownMenu(menuResource)) {
        if (item.IsSeparator())
            menu->addSeparator();
        else
            menu->addAction(m_commands->Action(item.id));
    }
    m_commands->UpdateBeforeShowing(menu);
    auto* split = new SplitButton(menu, m_commands->Action(face), faceFollowsChoice, bar);
    // The toolbar table holds a plain action where the split button belongs. The widget is
    // inserted in front of it while it is still on the bar, and then it is taken off, so the
    // button gets exactly its place. The action itself stays in the command table.
    QAction* plain = m_commands->Action(button);
    bar->insertWidget(plain, split);
    bar->removeAction(plain);
    return split;
}

void CMainFrame::CreateZoomOption() {
    // The face stays the zoom option command whatever is chosen from the menu; the text toolbar's
    // split buttons pass true instead.
    m_pZoomMenuButton = CreateSplitButton(m_wndZoomBar, res::ID_ZOOM_OPTION, res::IDR_ZOOM_MENU,
                                          res::ID_ZOOM_OPTION, false);
}

void CMainFrame::CreateTextControls() {
    m_wndTextEdit = new CExtEditToolbar(m_wndTextBar);
    m_wndTextEdit->setFixedSize(300, 20);
    // This raises textChanged, but with no document open yet SendToActiveView finds no target and
    // the text goes nowhere.
    m_wndTextEdit->setText(QStringLiteral("Insert the text in here"));
    QAction* editButton = m_commands->Action(res::ID_TEXT_EDIT);
    m_wndTextBar->insertWidget(editButton, m_wndTextEdit);
    m_wndTextBar->removeAction(editButton);
    // The action is off the bar but still in the command table, and the edit takes its enabled
    // state from it.
    CommandTable::FollowEnabled(m_wndTextEdit, editButton);

    m_wndFontCombo = new CToolBarCombo(m_wndTextBar);
    m_wndFontCombo->setFixedWidth(200);
    m_wndFontCombo->setMaxVisibleItems(20);
    // MatchFixedString ignores case, so families that differ only in case get one entry: after
    // "Arial", "ARIAL" would be skipped.
    for (const QString& family : QFontDatabase::families())
        if (m_wndFontCombo->findText(family, Qt::MatchFixedString) < 0) m_wndFontCombo->addItem(family);
    // Without such a font findText gives -1, which leaves the combo with nothing selected.
    m_wndFontCombo->setCurrentIndex(m_wndFontCombo->findText(QStringLiteral("Arial"), Qt::MatchFixedString));
    QAction* comboButton = m_commands->Action(res::ID_FONT_COMBO);
    m_wndTextBar->insertWidget(comboButton, m_wndFontCombo);
    m_wndTextBar->removeAction(comboButton);
    CommandTable::FollowEnabled(m_wndFontCombo, comboButton);

    m_pLineWidthButton = CreateSplitButton(m_wndTextBar, res::ID_TEXT_SIZE, res::IDR_TEXTSIZE_MENU,
                                           res::ID_TEXTSIZE_10, true);
    // "Custom pixel" shows the size it ends with, also after Cancel.
    m_pLineWidthButton->LeaveFaceTo(m_commands->Action(res::ID_TEXTSIZE_CUSTOM));
    m_pFontStyleButton = CreateSplitButton(m_wndTextBar, res::ID_FONT_STYLE, res::IDR_FONTSTYLE_MENU,
                                           res::ID_FONTSTYLE_REGULAR, true);
    m_pTextAlignButton = CreateSplitButton(m_wndTextBar, res::ID_TEXT_ALIGN, res::IDR_TEXTALIGN_MENU,
                                           res::ID_ALIGN_LEFT, true);
    m_pTextAngleButton = CreateSplitButton(m_wndTextBar, res::ID_TEXT_ANGLE, res::IDR_TEXTANGLE_MENU,
                                           res::ID_TEXTANGLE_0, true);
    CreateTextColorButton();
}

void CMainFrame::CreateTextColorButton() {
    QAction* plain = m_commands->Action(res::ID_TEXT_COLOR);
    m_pTextColorButton = new ColorButton(plain, 0x000000, 0x000000, QStringLiteral("Default Text Color"),
                                         QStringLiteral("Custom Text Color"), m_wndTextBar);
    // Takes the place of the plain action in the same way as CreateSplitButton: insert before it,
    // then remove it.
    m_wndTextBar->insertWidget(plain, m_pTextColorButton);
    m_wndTextBar->removeAction(plain);
    connect(m_pTextColorButton, &ColorButton::ColorChosen, this,
            [this](uint32_t color, int command) { OnTextColorChanged(color, command); });
    connect(m_pTextColorButton, &ColorButton::CustomColorRequested, this, [this] { OnTextCustomColor(); });
}

void CMainFrame::DockBars() {
    m_wndMenuBar->setAllowedAreas(Qt::TopToolBarArea | Qt::BottomToolBarArea);
    m_wndTextBar->setAllowedAreas(Qt::TopToolBarArea | Qt::BottomToolBarArea);
    m_wndPatternViewBar->setAllowedAreas(Qt::TopToolBarArea | Qt::BottomToolBarArea);
    m_wndNavigatorBar->setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);

    // The breaks make three rows: the menu, then the standard and zoom bars, then the text,
    // pattern view and tool database bars.
    addToolBar(Qt::TopToolBarArea, m_wndMenuBar);
    addToolBarBreak(Qt::TopToolBarArea);
    addToolBar(Qt::TopToolBarArea, m_wndToolBar);
    addToolBar(Qt::TopToolBarArea, m_wndZoomBar);
    addToolBarBreak(Qt::TopToolBarArea);
    addToolBar(Qt::TopToolBarArea, m_wndTextBar);
    addToolBar(Qt::TopToolBarArea, m_wndPatternViewBar);
    addToolBar(Qt::TopToolBarArea, m_wndToolDatabaseBar);
    addDockWidget(Qt::LeftDockWidgetArea, m_wndNavigatorBar);
    resizeDocks({m_wndNavigatorBar}, {200}, Qt::Horizontal);
}

void CMainFrame::LoadBarState() {
    QSettings settings = profile::Settings();
    settings.beginGroup(kBarSection);
    // On a first start there is no stored layout and the one from DockBars stays. The status bar
    // has a key of its own because saveState covers toolbars and dock widgets but not the status
    // bar.
    const QByteArray bars = settings.value("Bars").toByteArray();
    if (!bars.isEmpty()) restoreState(bars, kBarStateVersion);
    if (settings.contains("StatusBar")) m_wndStatusBar->setVisible(settings.value("StatusBar").toBool());
    // Only read here; ActivateFrame applies it just before the window is shown.
    m_dataFrameWP = settings.value("Placement").toByteArray();
}

void CMainFrame::SaveBarState() {
    m_dataFrameWP = saveGeometry();
    QSettings settings = profile::Settings();
    settings.beginGroup(kBarSection);
    settings.setValue("Bars", saveState(kBarStateVersion));
    // isHidden tells whether the bar itself was hidden. isVisible would also be false whenever the
    // main window isn't showing, and a bar the user wants would be stored as hidden.
    settings.setValue("StatusBar", !m_wndStatusBar->isHidden());
    settings.setValue("Placement", m_dataFrameWP);
}

void CMainFrame::MapBarCommands() {
    const std::pair<int, QWidget*> bars[] = {
        {res::ID_VIEW_MENUBAR, m_wndMenuBar},       {res::ID_VIEW_STANDARDBAR, m_wndToolBar},
        {res::IDR_ZOOMBAR, m_wndZoomBar},           {res::IDR_TEXTBAR, m_wndTextBar},
        {res::IDR_PATTERNVIEWBAR, m_wndPatternViewBar}, {res::IDR_TOOLDATABASEBAR, m_wndToolDatabaseBar},
        {res::ID_VIEW_NAVIGATORBAR, m_wndNavigatorBar}, {res::ID_VIEW_STATUS_BAR, m_wndStatusBar},
    };
    for (const auto& [id, bar] : bars) {
        // The pointer is copied to a plain variable because C++17 doesn't let a lambda capture a
        // structured binding. The lambdas run long after this loop, so they hold the bar's pointer
        // by value.
        QWidget* w = bar;
        // Toggles on isHidden, the bar's own setting, which is also what the check mark shows.
        OnCommand(id, [w] { w->setVisible(w->isHidden()); });
        OnUpdate(id, [w](CmdUI& ui) { ui.SetCheck(w->isHidden() ? 0 : 1); });
    }
}

CommandRoute CMainFrame::Route() const {
    CommandRoute route;
    // With a document active the route has five targets: view, document, child frame, application,
    // main frame. Without one only the last two remain.
    if (MdiChildFrame* child = m_wndMdiTabs ? m_wndMdiTabs->GetActiveChild() : nullptr) {
        route.push_back(child->GetActiveViewTarget());
        route.push_back(child->GetDocumentTarget());
        route.push_back(child);
    }
    route.push_back(AfxGetApp());
    // Route() is const, while the route holds pointers to targets that handle commands and may
    // change.
    route.push_back(const_cast<CMainFrame*>(this));
    return route;
}

void CMainFrame::OnIdle() {
    // The hook is null until SetupCommandManager has made it.
    if (m_idle) m_idle->Run();
}

void CMainFrame::UpdateStatusPanes() {
    // Pointers to the members are listed, so their current text is read on each pass. Code that
    // changes one of these strings doesn't have to touch the status bar; the next idle pass shows
    // it.
    const std::pair<int, const std::string*> panes[] = {
        {res::ID_INDICATOR_FILETYPE, &m_strFileTypeText},
        {res::ID_INDICATOR_IMAGESIZE, &m_strImageSizeText},
        {res::ID_INDICATOR_CURSOR, &m_strCursorText},
        {res::ID_INDICATOR_ZOOM, &m_strZoomText},
    };
    for (const auto& [indicator, text] : panes)
        m_wndStatusBar->SetPaneText(m_wndStatusBar->CommandToIndex(indicator),
                                    QString::fromStdString(*text));
}

void CMainFrame::ActivateFrame() {
    // The stored placement is used once and then cleared, so activating the window again doesn't
    // move it back from where the user put it.
    if (!m_dataFrameWP.isEmpty()) {
        restoreGeometry(m_dataFrameWP);
        m_dataFrameWP.clear();
    }
    show();
    raise();
    activateWindow();
}

void CMainFrame::DestroyWindow() {
    // Saves first, while the bars are still as the user left them. Deleting the MDI area then
    // makes m_wndMDIClient save its own section, and the null pointer tells later calls that no
    // document can be active.
    SaveBarState();
    delete m_wndMdiTabs;
    m_wndMdiTabs = nullptr;
}

// File > Exit closes the window too. A document whose edits the user keeps
// stops the quit with every document still open.
void CMainFrame::closeEvent(QCloseEvent* event) {
    if (CVelmoraApp* app = AfxGetApp()) {
        // Asking is separate from closing: the first call only finds out whether all documents may
        // go, so a refusal leaves none of them closed.
        if (!app->CanCloseAllDocuments()) {
            event->ignore();
            return;
        }
        app->CloseAllDocuments();
    }
    // The layout has to be saved before the event is accepted, because the accepted close deletes
    // the frame (WA_DeleteOnClose).
    DestroyWindow();
    event->accept();
}

bool CMainFrame::event(QEvent* event) {
    // Menus and toolbars send these tips as the pointer moves over their entries, and an empty one
    // when it leaves; the idle message then returns. Returning true keeps QMainWindow from also
    // showing the tip as a temporary status bar message.
    if (event->type() == QEvent::StatusTip && m_wndStatusBar) {
        const QString tip = static_cast<QStatusTipEvent*>(event)->tip();
        m_wndStatusBar->SetPaneText(0, tip.isEmpty() ? IndicatorBar::IdleMessage() : tip);
        return true;
    }
    return QMainWindow::event(event);
}

void CMainFrame::SetFontStyleButton(int style) {
    // The style is turned into the id of a menu command, and that command's action becomes the
    // face. Before CreateTextControls has made the button nothing happens.
    if (m_pFontStyleButton) m_pFontStyleButton->SetFace(m_commands->Action(text_faces::FontStyle(style)));
}

// A size of no fixed choice shows its number on the face of "Custom pixel".
void CMainFrame::SetLineWidthButton(int pixels) {
    if (!m_pLineWidthButton) return;
    // Only the custom face gets an icon drawn for this size; a fixed choice passes an empty icon.
    const int face = text_faces::LineWidth(pixels);
    m_pLineWidthButton->SetFace(m_commands->Action(face),
                                face == res::ID_TEXTSIZE_CUSTOM ? artwork::TextSizeIcon(pixels) : QIcon());
}

void CMainFrame::SetTextAngleButton(int degrees) {
    if (m_pTextAngleButton) m_pTextAngleButton->SetFace(m_commands->Action(text_faces::TextAngle(degrees)));
}

void CMainFrame::SetTextAlignButton(int alignment) {
    if (m_pTextAlignButton)
        m_pTextAlignButton->SetFace(m_commands->Action(text_faces::TextAlign(alignment)));
}

PanelMessageTarget* CMainFrame::GetActivePanelTarget() const {
    // Null without an active document, so callers have to check the result.
    MdiChildFrame* child = m_wndMdiTabs ? m_wndMdiTabs->GetActiveChild() : nullptr;
    return child ? child->GetPanelTarget() : nullptr;
}

// The font's entry is matched exactly. A font the list lacks shows the face
// that draws the text in its place, and none when the list lacks that too,
// never the font of the document shown before. The combo's selection sends
// nothing (only a choice of the user does), and the edit's change is kept quiet.
void CMainFrame::ShowTextToolbar(const text_tool::ToolbarState& state) {
    const auto entry = [this](const std::string& name) {
        return m_wndFontCombo->findText(QString::fromStdString(name), Qt::MatchExactly | Qt::MatchCaseSensitive);
    };
    // The lookup gives -1 for a name that isn't in the list, and passing -1 on to setCurrentIndex
    // clears the selection.
    const int font = entry(state.font);
    m_wndFontCombo->setCurrentIndex(font >= 0 ? font : entry(state.drawnFont));
    SetLineWidthButton(state.lineWidth);
    SetFontStyleButton(state.style);
    SetTextAngleButton(state.angle);
    SetTextAlignButton(state.alignment);
    {
        // Otherwise setText would raise textChanged and send the document's own text back to it as
        // if the user had typed it. Signals work again at the end of this block.
        const QSignalBlocker quiet(m_wndTextEdit);
        m_wndTextEdit->setText(QString::fromStdString(state.text));
    }
    m_pTextColorButton->SetColor(state.color);
}

std::optional<std::string> CMainFrame::GetFontName(int entry) const {
    // The entry is a combo index as sent by OnFontComboSelected; -1, meaning no selection, and
    // indexes past the end give nullopt.
    if (entry < 0 || entry >= m_wndFontCombo->count()) return std::nullopt;
    return m_wndFontCombo->itemText(entry).toStdString();
}

void CMainFrame::EnableTextToolbar(bool enable) {
    if (m_wndTextBar) m_wndTextBar->setEnabled(enable);
}

void CMainFrame::EnableNavigator(bool enable) {
    if (m_wndNavigatorTabs) m_wndNavigatorTabs->setEnabled(enable);
}

void CMainFrame::ShowNavigatorGroup(int group) { m_wndNavigatorTabs->setCurrentIndex(group); }

void CMainFrame::EnableNavigatorGroup(int group, bool enable) { m_wndNavigatorTabs->EnableGroup(group, enable); }

CVelmoraDoc* CMainFrame::GetActiveDocument() const {
    CChildFrame* child = CChildFrame::GetActiveFrame();
    return child ? child->GetActiveDocument() : nullptr;
}

void CMainFrame::DestroyDocument(CVelmoraDoc* doc) { AfxGetApp()->GetDocumentTemplate().DestroyDocument(doc); }

void CMainFrame::PushToolingSettings(const ToolingPagePush& push) {
    // The page pointers are checked here and in the functions below because the pages exist only
    // once CreateNavigatorBar has run.
    if (m_wndTooling) m_wndTooling->PushSettings(push);
}

void CMainFrame::SetDrawingToolChecks(const std::vector<uint8_t>& checks) {
    if (m_wndTabDrawing) m_wndTabDrawing->SetToolChecks(checks);
}

void CMainFrame::ShowDrawingSettings(int pixelSize, uint32_t background, uint32_t foreground, int alpha) {
    if (m_wndTabDrawing) m_wndTabDrawing->ShowDrawingSettings(pixelSize, background, foreground, alpha);
}

void CMainFrame::ShowConvertedLengths(const CTemplateDatabase& t) {
    if (m_wndTooling) m_wndTooling->ShowConvertedLengths(t);
}

void CMainFrame::ShowMaterialProperty() {
    if (m_wndTooling) m_wndTooling->ShowMaterialProperty();
}

void CMainFrame::SendToActiveView(unsigned message, WPARAM wParam, LPARAM lParam) {
    // The text toolbar's handlers pass addresses of their local variables, so a receiver has to
    // read or copy the values before SendPanelMessage returns and must not keep the pointers.
    // Without an active document the message is dropped.
    if (PanelMessageTarget* target = GetActivePanelTarget())
        target->SendPanelMessage(message, wParam, lParam);
}

namespace {
// Kinds of WM_SET_TEXT_TOOL sent by the text toolbar.
constexpr int kTextToolFont = 3;
// The kind decides what lParam points to: an int for the font, a std::string for the text, a
// uint32_t for the colour. The receiver casts accordingly, so a new kind has to be added on both
// sides.
constexpr int kTextToolText = 4;
constexpr int kTextToolColor = 5;
}  // namespace

void CMainFrame::OnFontComboSelected(int index) {
    int kind = kTextToolFont;
    // Sends the index of the combo entry, not the font's name; GetFontName turns the index into
    // the name.
    SendToActiveView(WM_SET_TEXT_TOOL, reinterpret_cast<WPARAM>(&kind), reinterpret_cast<LPARAM>(&index));
}

void CMainFrame::OnTextEditChanged(const std::string& text) {
    int kind = kTextToolText;
    // The message takes a non-const address, so a local copy is sent rather than the caller's
    // string.
    std::string value = text;
    SendToActiveView(WM_SET_TEXT_TOOL, reinterpret_cast<WPARAM>(&kind), reinterpret_cast<LPARAM>(&value));
}

LRESULT CMainFrame::OnTextColorChanged(uint32_t color, int command) {
    // Colours reported for another command change neither the button nor the document.
    if (command != res::ID_TEXT_COLOR) return 0;
    m_pTextColorButton->SetColor(color);
    int kind = kTextToolColor;
    SendToActiveView(WM_SET_TEXT_TOOL, reinterpret_cast<WPARAM>(&kind), reinterpret_cast<LPARAM>(&color));
    return 0;
}

LRESULT CMainFrame::OnTextCustomColor() {
    // The dialog starts at white, whatever colour the button shows. Cancelling gives no value and
    // leaves both the button and the document unchanged.
    std::optional<uint32_t> chosen = ChooseColor(0xFFFFFF);
    if (!chosen) return 0;
    uint32_t color = *chosen;
    m_pTextColorButton->SetColor(color);
    int kind = kTextToolColor;
    SendToActiveView(WM_SET_TEXT_TOOL, reinterpret_cast<WPARAM>(&kind), reinterpret_cast<LPARAM>(&color));
    return 0;
}

void CMainFrame::EnableNavigatorPages(bool enable) {
    // Disabling also unchecks the pan, normal and zoom window commands and the drawing tools, so
    // no mode looks active without a usable page. Enabling doesn't check any of them again.
    if (!enable) {
        for (int id : {res::ID_VIEW_PAN, res::ID_VIEW_NORMAL, res::ID_VIEW_ZOOMWINDOW})
            m_commands->Action(id)->setChecked(false);
        for (int id = res::IDC_DRAWING_LINE; id <= res::IDC_DRAWING_CROP; ++id)
            if (auto* button = qobject_cast<QAbstractButton*>(FindControl(m_wndTabDrawing, id)))
                button->setChecked(false);
    }
    EnableControls(m_wndTabDrawing, DrawingControls(), enable);
    EnableControls(m_wndTabImage, kImageControls, enable);
    EnableControls(m_wndTabPixel, kPixelControls, enable);
    EnableControls(m_wndTabDislocation, kDislocationControls, enable);
}

ViewCursor CMainFrame::OnSetCursor() const {
    // Pan is tested first and wins if both modes are set.
    if (m_bPanMode) return ViewCursor::pan;
    if (m_bZoomWindowMode) return ViewCursor::zoomWindow;
    return ViewCursor::arrow;
}

PatternFrame::ToolPosition CMainFrame::GetToolHeadPosition() const { return m_toolLibrary.GetToolHeadPosition(); }

// Callers start from GetToolHeadPosition and pass the same pos again for each further tool; it
// goes to the library by reference. Materials work the same way.
const CToolDatabase* CMainFrame::GetNextTool(ToolPosition& pos) const { return m_toolLibrary.GetNextTool(pos); }

PatternFrame::MaterialPosition CMainFrame::GetMaterialHeadPosition() const {
    return m_materialLibrary.GetMaterialHeadPosition();
}

const CMaterialDatabase* CMainFrame::GetNextMaterial(MaterialPosition& pos) const {
    return m_materialLibrary.GetNextMaterial(pos);
}

// The Generate button names the running stage; it repaints at once, since
// the stages run without returning to the event loop.
void CMainFrame::SetGenerateCaption(const std::string& caption) {
    if (auto* button = qobject_cast<QAbstractButton*>(FindControl(m_wndTooling, CToolingDlg::IDC_GENERATE))) {
        button->setText(QString::fromStdString(caption));
        button->repaint();
    }
}

void CMainFrame::ShowSelectedToolCount(int count) {
    // Setting the field doesn't change the page by itself; RefreshFields brings the new count to
    // the screen.
    m_wndTooling->m_nToolsUsed = count;
    m_wndTooling->RefreshFields();
}

void CMainFrame::SetStatusText(const std::string& text) {
    // Pane 0 is shared with the status tips, so this text stays only until the next tip event
    // replaces it.
    if (m_wndStatusBar) m_wndStatusBar->SetPaneText(0, QString::fromStdString(text));
}

void CMainFrame::SetProgressRange(int lower, int upper) { m_pProgressCtrl->setRange(lower, upper); }

void CMainFrame::SetProgressPos(int position) { m_pProgressCtrl->setValue(position); }

void CMainFrame::ResetProgress() {
    QProgressBar* progress = m_pProgressCtrl;
    // Queued, so the bar keeps its last position until control is back in the event loop. The bar
    // is also the call's context object: if it is deleted first, Qt drops the call.
    QMetaObject::invokeMethod(progress, [progress] { progress->setValue(0); }, Qt::QueuedConnection);
}

void CMainFrame::SetImageSizeText(int width, int height, int imageFlag, int unit) {
    // The class name is needed: without it the function would call itself without end.
    MainFrameData::SetImageSizeText(width, height, imageFlag, unit);
}

void CMainFrame::OnHelpContents() {
    const std::string& path = AfxGetApp()->GetHelpFilePath();
    // Success shows nothing. A missing file and one that the system wouldn't open get different
    // messages, the second as a warning.
    switch (OpenHelpFile(path)) {
    case HelpFileOpening::opened: break;
    case HelpFileOpening::missing: ShowMessage(HelpFileMissingText(path)); break;
    case HelpFileOpening::refused: ShowMessage(HelpFileNotOpenedText(path), MsgButtons::ok, MsgIcon::warning); break;
    }
}
