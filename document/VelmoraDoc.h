#pragma once
// The document: one per open image, from File > New, "Paste From Print
// Screen" or File > Open until its child window closes. It keeps the main
// frame's document count, enables the navigator's page groups when it gets
// its image, and when the last document closes returns the navigator and the
// status panes to their state without a document.

#include <QPointer>
#include <QWidget>

#include <string>

#include "windowmodel/VelmoraDocData.h"
#include "platform/qt/CommandTarget.h"

class CChildFrame;
class DocumentFrame;

// The question before a document with unsaved edits of its image closes.
std::string DiscardEditsQuestion(const std::string& title);

class CVelmoraDoc : public VelmoraDocData, public CommandTarget {
public:
    // Counts itself in the main frame and copies the frame's preferences and
    // default template; the tooling page shows the template once the
    // document has its window.
    explicit CVelmoraDoc(MainFrameData& frame);
    ~CVelmoraDoc() override;

    // The document of the main frame's active document window; null when
    // there is none.
    static CVelmoraDoc* GetActiveDoc();

    // Makes the source image of a new document: the clipboard's picture when
    // the frame's request says to paste, a blank image otherwise. False (the
    // document is then discarded) when the image is empty.
    bool OnNewDocument();
    // Reads the image file at path. False (the document is then discarded)
    // after a message when the file cannot be read or decoded.
    bool OnOpenDocument(const std::string& path);
    // Closes the document's window and deletes the document; after the last
    // document the navigator and the status panes are reset. Nothing of the
    // document may be used once this has begun.
    void OnCloseDocument();
    // Whether the document may close: its image holds no unsaved edits, or
    // the user agrees to discard them (DiscardEditsQuestion, Yes or No).
    bool CanCloseDiscardingEdits() const;

    // Writes the template into the tooling page, naming the pattern types
    // the document's way ("Square Pattern" ..); nothing while the document
    // has no window.
    void PushTemplateToPanels();

    // ---- Templates (VelmoraDocProject.cpp) ----
    // Makes the template consistent with the document (unit, tools,
    // material) and shows it on the tooling page (PushTemplateToPanels).
    // Runs when the document is made and when a template is loaded; an
    // opened project's template is made consistent as it is read
    // (OpenProjectFile).
    void ApplyTemplateConfiguration();
    // The template commands of the "Tooling" menu and their file exchange.
    void LoadDefaultTemplate();
    void SetTemplateAsDefault();
    void ExportTemplate();
    void ImportTemplate();
    // ---- Templates: end ----

    void SetTitle(const std::string& title);
    // The full path of the opened file; the title becomes its file name.
    void SetPathName(const std::string& path);

    // The window that shows the document; null before it is made and after it went.
    CChildFrame* GetFrame() const;
    // Takes any window class; the child frame is the one in use.
    template <class Frame>
    void SetFrame(Frame* frame) {
        m_pFrame = frame;
        m_pWindow = frame;
    }

    // ---- Text tool commands (VelmoraDocText.cpp)
    // Sends WM_SET_TEXT_TOOL with kind and value to the main frame's active
    // view; nothing is sent when there is none.
    void SendTextTool(int kind, int value);
    // "Custom pixel" and "Custom Angle": the dialog, then the value is sent.
    void OnTextSizeCustom();
    void OnTextAngleCustom();
    // ---- Text tool commands: end

private:
    void RegisterTemplateCommands();
    static void EnableNavigatorGroups(DocumentFrame& frame, bool enable);
    static void OnLastDocumentClosed(DocumentFrame& frame);
    static void SetProgress(DocumentFrame& frame, int position);
    void RegisterTextToolCommands();

    // The window and the same window as a widget, which tells whether it still lives.
    CChildFrame* m_pFrame = nullptr;
    QPointer<QWidget> m_pWindow;
};
