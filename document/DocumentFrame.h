#pragma once
// What the document uses of the main frame: the application-wide data, the
// progress control, the navigator's page groups and pages, the tooling page,
// the active view and document, the text toolbar's line width, and the
// closing of a document's window, all of it in plain values. The main frame
// implements it and registers itself while it lives.

#include "platform/qt/PanelMessages.h"

class CVelmoraDoc;
class MainFrameData;
struct ToolingPagePush;

class DocumentFrame {
public:
    virtual ~DocumentFrame() = default;

    virtual MainFrameData& GetFrameData() = 0;
    // The progress control's range and position.
    virtual void SetProgressRange(int lower, int upper) = 0;
    virtual void SetProgressPos(int position) = 0;

    // The navigator: the page group it shows (0 "Imaging", 1 "Tooling"), the
    // enabling of one of its groups and of its pages.
    virtual void ShowNavigatorGroup(int group) = 0;
    virtual void EnableNavigatorGroup(int group, bool enable) = 0;
    virtual void EnableNavigatorPages(bool enable) = 0;
    // Shows the settings on the tooling page; nothing when the frame has none.
    virtual void PushToolingSettings(const ToolingPagePush& push) = 0;

    virtual void SendToActiveView(unsigned message, WPARAM wParam, LPARAM lParam) = 0;
    virtual void SetLineWidthButton(int pixels) = 0;

    // The document of the active document window; null when there is none.
    virtual CVelmoraDoc* GetActiveDocument() const = 0;
    // Closes the document's window and deletes the document.
    virtual void DestroyDocument(CVelmoraDoc* doc) = 0;

    // The frame in use; nullptr when none is registered.
    static DocumentFrame* Get();
    // Registers `frame`; a frame that goes unregisters itself with nullptr.
    static void Register(DocumentFrame* frame);
};
