#pragma once
// What the view uses of the main frame: the application-wide data (status
// panes, view modes, the active document, quick links), the command table,
// the progress control, the navigator with its drawing and tooling pages,
// the text toolbar, the cursor and the recent files; as a PatternFrame, what
// generation and rendering use. All of it in plain values: the frame keeps
// its windows to itself. The main frame implements it and registers itself
// while it lives.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "pattern/PatternFrame.h"

class CommandTable;
class CTemplateDatabase;
class MainFrameData;
struct ToolingPagePush;
namespace text_tool {
struct ToolbarState;
}

// The cursors of a view's client area.
enum class ViewCursor { arrow, pan, zoomWindow };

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
    // The cursor that the view shows over its client area for the view mode.
    virtual ViewCursor OnSetCursor() const = 0;

    // The progress control goes back to 0 once the events at hand are
    // handled, not at once (a view asks for it while it paints).
    virtual void ResetProgress() = 0;

    // The navigator: its enabling as a whole, the enabling of its pages, and
    // the page group it shows (0 "Imaging", 1 "Tooling").
    virtual void EnableNavigator(bool enable) = 0;
    virtual void EnableNavigatorPages(bool enable) = 0;
    virtual void ShowNavigatorGroup(int group) = 0;
    // The drawing page of "Imaging": the check of each tool button (a flag
    // per tool code), and a document's pixel size, colours and alpha.
    virtual void SetDrawingToolChecks(const std::vector<uint8_t>& checks) = 0;
    virtual void ShowDrawingSettings(int pixelSize, uint32_t background, uint32_t foreground, int alpha) = 0;
    // The "Tooling" page: a template's settings, the lengths converted after
    // a change of unit, and the page's "Material" dialog.
    virtual void PushToolingSettings(const ToolingPagePush& push) = 0;
    virtual void ShowConvertedLengths(const CTemplateDatabase& t) = 0;
    virtual void ShowMaterialProperty() = 0;

    // The text toolbar: the whole bar disabled and enabled again around
    // printing (each control follows its command's update handler, and so the
    // active document's mode), the settings it shows (without sending them
    // back to the active view), and the name of the font at an entry of its
    // font list, none when the list has no such entry.
    virtual void EnableTextToolbar(bool enable) = 0;
    virtual void ShowTextToolbar(const text_tool::ToolbarState& state) = 0;
    virtual std::optional<std::string> GetFontName(int entry) const = 0;

    virtual void AddToRecentFileList(const std::string& path) = 0;

    // The frame in use; nullptr when none is registered.
    static ViewFrame* Get();
    // Registers `frame`; a frame that goes unregisters itself with nullptr.
    static void Register(ViewFrame* frame);
};
