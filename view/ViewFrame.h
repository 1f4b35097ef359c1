#pragma once
// What the view uses of the main frame: the application-wide data (status
// panes, view modes, the active document, quick links), the command table,
// the progress control, the navigator with its drawing and tooling pages,
// the text toolbar, the cursor and the recent files; as a PatternFrame, what
// generation and rendering use. The main frame implements it and registers
// itself while it lives.

#include <cstdint>
#include <string>
#include <vector>

#include "pattern/PatternFrame.h"

class ColorButton;
class CommandTable;
class CTemplateDatabase;
class MainFrameData;
class QComboBox;
class QLineEdit;
class QProgressBar;
class QTabWidget;
class QToolBar;
class QWidget;
struct ToolingPagePush;

class ViewFrame : public PatternFrame {
public:
    virtual MainFrameData& GetFrameData() = 0;
    virtual CommandTable& GetCommands() const = 0;

    // Status panes and the view modes of the toolbar.
    virtual void SetFileTypeText(const std::string& type) = 0;
    virtual void SetCursorPosText(int x, int y) = 0;
    virtual void SetZoomText(float zoom) = 0;
    virtual void SetNormalViewMode() = 0;
    virtual void SetPanViewMode() = 0;
    virtual void SetZoomWindowViewMode() = 0;
    // The cursor of the view's mouse tool.
    virtual void OnSetCursor(QWidget* view) const = 0;

    virtual QProgressBar* GetProgressCtrl() const = 0;

    // The navigator: its tabs and the enabling of its pages.
    virtual QTabWidget* GetNavigatorTabs() const = 0;
    virtual void EnableNavigatorPages(bool enable) = 0;
    // The drawing page of "Imaging": the check of each tool button (a flag
    // per tool code), and a document's pixel size, colours and alpha.
    virtual void SetDrawingToolChecks(const std::vector<uint8_t>& checks) = 0;
    virtual void ShowDrawingSettings(int pixelSize, uint32_t background, uint32_t foreground, int alpha) = 0;
    // The "Tooling" page: a template's settings, the lengths converted after
    // a change of unit, and the page's "Material" dialog.
    virtual void PushToolingSettings(const ToolingPagePush& push) = 0;
    virtual void ShowConvertedLengths(const CTemplateDatabase& t) = 0;
    virtual void ShowMaterialProperty() = 0;

    // The text toolbar.
    virtual QToolBar* GetTextBar() const = 0;
    virtual QComboBox* GetFontCombo() const = 0;
    virtual QLineEdit* GetTextEdit() const = 0;
    virtual ColorButton* GetTextColorButton() const = 0;
    virtual void SetFontStyleButton(int style) = 0;
    virtual void SetLineWidthButton(int pixels) = 0;
    virtual void SetTextAngleButton(int degrees) = 0;
    virtual void SetTextAlignButton(int alignment) = 0;

    virtual void AddToRecentFileList(const std::string& path) = 0;

    // The frame in use; nullptr when none is registered.
    static ViewFrame* Get();
    // Registers `frame`; a frame that goes unregisters itself with nullptr.
    static void Register(ViewFrame* frame);
};
