#include "VelmoraDoc.h"

#include <QClipboard>
#include <QGuiApplication>

#include <filesystem>

#include "DocumentFrame.h"
#include "platform/core/MessageSink.h"
#include "platform/core/ShortNames.h"
#include "windowmodel/DocumentImages.h"
#include "windowmodel/MainFrameData.h"
#include "resources/ImageBridge.h"
#include "windowmodel/ToolingPageModel.h"

namespace {

constexpr int kImagingGroup = 0;
constexpr int kToolingGroup = 1;

cv::Mat ClipboardPicture() {
    const QClipboard* clipboard = QGuiApplication::clipboard();
    return clipboard ? MatFromQImage(clipboard->image()) : cv::Mat();
}

// The program writes native pattern files for other programs and reads none:
// one opened is told as what it is, not as a picture it cannot read.
std::string NativePatternFileText(const std::string& path) {
    return "This is a native pattern file (VLM):\n" + QuotedPath(path) +
           "\nThe program writes these files for other programs to convert into drawings, and cannot open them. "
           "Open the picture or the project (VLX) of the pattern instead.";
}

}  // namespace

std::string DiscardEditsQuestion(const std::string& title) {
    return "The image of " + QuotedText(title) + " has been edited and the changes are not saved.\r\n"
           "Close it and discard the changes?";
}

CVelmoraDoc::CVelmoraDoc(MainFrameData& frame) : VelmoraDocData(frame) {
    ++frame.m_nDocCount;
    RegisterTextToolCommands();
    RegisterTemplateCommands();
    ApplyTemplateConfiguration();
}

CVelmoraDoc::~CVelmoraDoc() {
    if (DocumentFrame* frame = DocumentFrame::Get()) {
        --frame->GetFrameData().m_nDocCount;
        // A document that failed to open was never the active one.
        if (frame->GetFrameData().m_pActiveDoc == this) frame->GetFrameData().m_pActiveDoc = nullptr;
    }
}

CChildFrame* CVelmoraDoc::GetFrame() const { return m_pWindow ? m_pFrame : nullptr; }

CVelmoraDoc* CVelmoraDoc::GetActiveDoc() {
    const DocumentFrame* frame = DocumentFrame::Get();
    return frame ? frame->GetActiveDocument() : nullptr;
}

bool CVelmoraDoc::OnNewDocument() {
    DocumentFrame& frame = *DocumentFrame::Get();
    if (frame.GetFrameData().m_bPasteImage == 1)
        TakePastedImage(ClipboardPicture(), frame.GetFrameData());
    else
        MakeBlankImage(frame.GetFrameData());
    EnableNavigatorGroups(frame, true);
    return CheckNewImage();
}

bool CVelmoraDoc::OnOpenDocument(const std::string& path) {
    DocumentFrame& frame = *DocumentFrame::Get();
    frame.SetProgressRange(0, 300);
    SetProgress(frame, 0);
    const std::string extension = doc_images::UpperExtension(path);
    if (extension == "VLM") {
        ShowMessage(NativePatternFileText(path));
        return false;
    }
    // The project's template reaches the tooling page with the document's window.
    const bool bOpened = extension == "VLX" ? OpenProjectFile(path, frame.GetFrameData())
                                            : OpenImageFile(path, frame.GetFrameData());
    if (!bOpened) return false;
    SetProgress(frame, 50);
    m_bPatternMode = 0;
    EnableNavigatorGroups(frame, true);
    SetProgress(frame, 100);
    SetProgress(frame, 150);
    return true;
}

void CVelmoraDoc::OnCloseDocument() {
    DocumentFrame* frame = DocumentFrame::Get();
    if (!frame) return;
    // The window goes, then this document: nothing of it is used below. A
    // frame that went meanwhile has unregistered itself.
    frame->DestroyDocument(this);
    frame = DocumentFrame::Get();
    if (frame && frame->GetFrameData().m_nDocCount <= 0) OnLastDocumentClosed(*frame);
}

bool CVelmoraDoc::CanCloseDiscardingEdits() const {
    if (!HasUnsavedEdits()) return true;
    const Message question{DiscardEditsQuestion(GetTitle()), {}, MsgButtons::yesNo, MsgIcon::question, MsgAnswer::no};
    return GetMessageSink()->Show(question) == MsgAnswer::yes;
}

void CVelmoraDoc::OnLastDocumentClosed(DocumentFrame& frame) {
    frame.ShowNavigatorGroup(kImagingGroup);
    EnableNavigatorGroups(frame, false);
    frame.EnableNavigatorPages(false);
    frame.GetFrameData().ResetStatusTexts();
}

void CVelmoraDoc::EnableNavigatorGroups(DocumentFrame& frame, bool enable) {
    frame.EnableNavigatorGroup(kImagingGroup, enable);
    frame.EnableNavigatorGroup(kToolingGroup, enable);
}

void CVelmoraDoc::SetProgress(DocumentFrame& frame, int position) { frame.SetProgressPos(position); }

// The page shows the job of the document in the active window, and Generate
// and every change on it work on that job: a document without a window (one
// being made, which may still fail to open) leaves the page to it.
void CVelmoraDoc::PushTemplateToPanels() {
    DocumentFrame* frame = DocumentFrame::Get();
    if (!frame || !GetFrame()) return;
    frame->PushToolingSettings(
        PushTemplateToPage(m_Perf.m_template, m_Perf.GetSelectedToolCount(), PatternCaptions::document));
}

void CVelmoraDoc::SetTitle(const std::string& title) {
    m_strTitle = title;
    if (m_pWindow) m_pWindow->setWindowTitle(QString::fromStdString(title));
}

void CVelmoraDoc::SetPathName(const std::string& path) {
    const std::filesystem::path full = std::filesystem::absolute(path).lexically_normal();
    m_strPathName = full.string();
    SetTitle(full.filename().string());
}
