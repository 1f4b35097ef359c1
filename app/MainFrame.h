#pragma once
// The application's main window and, for the whole run, the holder of the
// application-wide data (MainFrameData). It builds the menu bar, the status
// bar with its progress control, five toolbars, the navigator with its page
// groups and the MDI area, saves their layout when it goes, routes commands
// and passes the text toolbar's and navigator's changes to the active view.

#include <QMainWindow>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "MDIClient.h"
#include "document/DocumentFrame.h"
#include "windowmodel/MainFrameData.h"
#include "RecentFileList.h"
#include "windowmodel/ResourceTables.h"
#include "pattern/PatternFrame.h"
#include "platform/qt/CommandTarget.h"
#include "platform/qt/PanelMessages.h"
#include "tooling/ToolingFrame.h"
#include "view/ViewFrame.h"

class CExtEditToolbar;
class CMyOverideTabContainer;
class CSimpleSplashWnd;
class CTabDislocationDlg;
class CTabDrawingDlg;
class CTabImageDlg;
class CTabPixelDlg;
class CToolBarCombo;
class CToolingDlg;
class ColorButton;
class CommandTable;
class IdleHook;
class IndicatorBar;
class MdiArea;
class QDockWidget;
class QMenu;
class QMenuBar;
class QProgressBar;
class QToolBar;
class QToolBox;
class SplitButton;

class CMainFrame : public QMainWindow,
                   public MainFrameData,
                   public CommandTarget,
                   public ViewFrame,
                   public ActiveViewFinder,
                   public ToolingFrame,
                   public DocumentFrame {
    Q_OBJECT
public:
    CMainFrame();
    ~CMainFrame() override;

    // Builds the window; false when a stage failed (the window is then unusable).
    bool LoadFrame();
    // Shows the window; the first call restores the placement saved in the profile.
    void ActivateFrame();
    // Saves the layout of the bars and the window placement, then lets the
    // MDI area go (it saves its own section).
    void DestroyWindow();

    // The waits of the start-up picture in milliseconds: when the navigator
    // stage begins and after the last stage. Tests set them to 0.
    static void SetStartupWaits(int navigatorMs, int readyMs);

    CMDIClient& GetMDIClient() { return m_wndMDIClient; }
    MdiArea* GetMdiArea() const { return m_wndMdiTabs; }
    CommandTable& GetCommands() const override { return *m_commands; }
    // Runs the idle updates of buttons and panes now.
    void OnIdle();

    // Shows the menu of an open document (res::IDR_VELMOTYPE) or the menu
    // without one (res::IDR_MAINFRAME).
    void UpdateFrameMenu(bool documentOpen);

    // Text toolbar faces.
    void SetFontStyleButton(int style);
    void SetLineWidthButton(int pixels) override;
    void SetTextAngleButton(int degrees);
    void SetTextAlignButton(int alignment);

    // Changes of the text toolbar, passed to the active view.
    void OnFontComboSelected(int index);
    void OnTextEditChanged(const std::string& text);
    LRESULT OnTextColorChanged(uint32_t color, int command);
    LRESULT OnTextCustomColor();

    void EnableNavigatorPages(bool enable) override;

    // The cursor of the view-mode flags over a view's client area: the
    // normal pointer, the pan hand or the zoom-window cross.
    ViewCursor OnSetCursor() const override;

    // What the pattern generation and its renderers use of the frame.
    ToolPosition GetToolHeadPosition() const override;
    const CToolDatabase* GetNextTool(ToolPosition& pos) const override;
    MaterialPosition GetMaterialHeadPosition() const override;
    const CMaterialDatabase* GetNextMaterial(MaterialPosition& pos) const override;
    void SetGenerateCaption(const std::string& caption) override;
    void ShowSelectedToolCount(int count) override;
    void SetStatusText(const std::string& text) override;
    void SetProgressRange(int lower, int upper) override;
    void SetProgressPos(int position) override;
    void ResetProgress() override;
    void SetImageSizeText(int width, int height, int imageFlag, int unit) override;

    // ---- Looks and Help (MainFrameShell.cpp)
    // A look command: m_nTheme takes number, then SetTheme.
    void OnLook(int number);
    // The look's menu entry carries the check mark exactly when m_nTheme is number.
    void OnUpdateLook(CmdUI& ui, int number) const;
    // Writes the preferences file with m_nTheme as it is, then shows look
    // number (look 9 for a number outside 1..14).
    void SetTheme(int number);
    void OnHelpTutorial();
    void OnHelpWeb();
    // A page of the maker's site in the desktop's browser; without one, a
    // message gives its address.
    void OnHelpDisclaimer();
    // ---- Looks and Help: end

    // The library editors, with or without a document: the tool library
    // editor of one shape type (1..19), the material library editor, and a
    // custom tool shape imported from a DXF file into the tool library.
    void OnToolDatabase(int toolType);
    void OnMaterialDatabase() override;
    void ImportCustomToolShape();

    // The active document window's active view, or else its first pane; null
    // when no document is open.
    PanelMessageTarget* GetActivePanelTarget() const override;
    // Sends message to that window, if any; the result is not used.
    void SendToActiveView(unsigned message, WPARAM wParam, LPARAM lParam) override;

    // What the document uses of the frame (see DocumentFrame).
    void ShowNavigatorGroup(int group) override;
    void EnableNavigatorGroup(int group, bool enable) override;
    CVelmoraDoc* GetActiveDocument() const override;
    void DestroyDocument(CVelmoraDoc* doc) override;
    void PushToolingSettings(const ToolingPagePush& push) override;

    MainFrameData& GetFrameData() override { return *this; }

    // What the view uses of the frame (see ViewFrame).
    void SetFileTypeText(const std::string& type) override { MainFrameData::SetFileTypeText(type); }
    void SetCursorPosText(int x, int y) override { MainFrameData::SetCursorPosText(x, y); }
    void SetZoomText(float zoom) override { MainFrameData::SetZoomText(zoom); }
    void SetNormalViewMode() override { MainFrameData::SetNormalViewMode(); }
    void SetPanViewMode() override { MainFrameData::SetPanViewMode(); }
    void SetZoomWindowViewMode() override { MainFrameData::SetZoomWindowViewMode(); }
    void EnableNavigator(bool enable) override;
    void SetDrawingToolChecks(const std::vector<uint8_t>& checks) override;
    void ShowDrawingSettings(int pixelSize, uint32_t background, uint32_t foreground, int alpha) override;
    void ShowConvertedLengths(const CTemplateDatabase& t) override;
    void ShowMaterialProperty() override;
    void EnableTextToolbar(bool enable) override;
    void ShowTextToolbar(const text_tool::ToolbarState& state) override;
    std::optional<std::string> GetFontName(int entry) const override;

    // ---- Recent files (MainFrameRecentFiles.cpp) ----
    // The File menu's list of the five files opened or saved last, kept in
    // the profile; each change is saved at once.
    void AddToRecentFileList(const std::string& path) override;
    void RemoveFromRecentFileList(int index);
    const RecentFileList& GetRecentFileList() const { return m_recentFiles; }
    // ---- Recent files: end ----

    // Windows, filled by LoadFrame.
    SplitButton* m_pZoomMenuButton = nullptr;
    SplitButton* m_pLineWidthButton = nullptr;
    SplitButton* m_pTextAlignButton = nullptr;
    SplitButton* m_pFontStyleButton = nullptr;
    SplitButton* m_pTextAngleButton = nullptr;
    ColorButton* m_pTextColorButton = nullptr;
    CExtEditToolbar* m_wndTextEdit = nullptr;
    CToolBarCombo* m_wndFontCombo = nullptr;
    MdiArea* m_wndMdiTabs = nullptr;
    QToolBar* m_wndMenuBar = nullptr;
    IndicatorBar* m_wndStatusBar = nullptr;
    QToolBar* m_wndToolBar = nullptr;
    QToolBar* m_wndZoomBar = nullptr;
    QToolBar* m_wndTextBar = nullptr;
    QToolBar* m_wndToolDatabaseBar = nullptr;
    QToolBar* m_wndPatternViewBar = nullptr;
    QDockWidget* m_wndNavigatorBar = nullptr;
    CMyOverideTabContainer* m_wndNavigatorTabs = nullptr;
    QToolBox* m_wndImagingGroup = nullptr;
    QToolBox* m_wndToolingGroup = nullptr;
    QProgressBar* m_pProgressCtrl = nullptr;
    CTabDrawingDlg* m_wndTabDrawing = nullptr;
    CTabImageDlg* m_wndTabImage = nullptr;
    CTabPixelDlg* m_wndTabPixel = nullptr;
    CTabDislocationDlg* m_wndTabDislocation = nullptr;
    CToolingDlg* m_wndTooling = nullptr;

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    int OnCreate();
    void SetupCommandManager();
    void CreateMenuBar();
    std::vector<QMenu*> BuildMenus(const std::vector<res::MenuItem>& popups);
    void FillWindowMenu(QMenu* menu);
    // The window title names the active document.
    void UpdateFrameTitle();
    void CreateStatusBar();
    QToolBar* CreateToolBar(const char* title, int id, int resource);
    void CreateNavigatorBar();
    void AttachMDIClient();
    void CreateZoomOption();
    void CreateTextControls();
    // Replaces the toolbar's plain button by a split button over its drop-down menu.
    SplitButton* CreateSplitButton(QToolBar* bar, int button, int menu, int face, bool faceFollowsChoice);
    void CreateTextColorButton();
    void DockBars();
    void LoadBarState();
    void SaveBarState();
    void MapBarCommands();
    void MapLibraryCommands();
    void UpdateStatusPanes();
    void OnHelpContents();
    void SetupShellCommands();
    CommandRoute Route() const;
    // Recent files: the commands, the menu items after the first one, and the profile.
    void SetupRecentFileList();
    void AddRecentFileItems(const std::vector<QMenu*>& menus);
    void UpdateRecentFileItems();
    void OpenRecentFile(int index);
    void SaveRecentFileList() const;
    RecentFileList m_recentFiles;
    void SetSplashText(const char* text);
    void Wait(int ms);

    QByteArray m_dataFrameWP;  // placement loaded from the profile, applied once
    CMDIClient m_wndMDIClient;
    CommandTable* m_commands = nullptr;
    IdleHook* m_idle = nullptr;
    QMenuBar* m_menuBar = nullptr;
    std::vector<QMenu*> m_noDocumentMenus;  // menu res::IDR_MAINFRAME
    std::vector<QMenu*> m_documentMenus;    // menu res::IDR_VELMOTYPE
    bool m_bDocumentMenu = false;
    CSimpleSplashWnd* m_pSplash = nullptr;  // during LoadFrame only
};

// The running application's main frame; null before it exists and after it went.
CMainFrame* AfxGetMainWnd();
