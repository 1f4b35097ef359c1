#include "VelmoraDoc.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QProgressBar>

#include <filesystem>

#include "app/ChildFrame.h"
#include "windowmodel/DocumentImages.h"
#include "app/DocumentTemplate.h"
#include "resources/ImageBridge.h"
#include "app/MainFrame.h"
#include "app/MyOverideTabContainer.h"
#include "app/VelmoraApp.h"
#include "tooling/ToolingDlg.h"

namespace {

constexpr int kImagingGroup = 0;
constexpr int kToolingGroup = 1;

cv::Mat ClipboardPicture() {
    const QClipboard* clipboard = QGuiApplication::clipboard();
    return clipboard ? MatFromQImage(clipboard->image()) : cv::Mat();
}

}  // namespace

CVelmoraDoc::CVelmoraDoc(CMainFrame& frame) : VelmoraDocData(frame) {
    ++frame.m_nDocCount;
    RegisterTextToolCommands();
    RegisterTemplateCommands();
    ApplyTemplateConfiguration();
}

CVelmoraDoc::~CVelmoraDoc() {
    if (CMainFrame* frame = AfxGetMainWnd()) {
        --frame->m_nDocCount;
        frame->m_pActiveDoc = nullptr;
    }
}

CChildFrame* CVelmoraDoc::GetFrame() const { return m_pFrame.data(); }

void CVelmoraDoc::SetFrame(CChildFrame* frame) { m_pFrame = frame; }

CVelmoraDoc* CVelmoraDoc::GetActiveDoc() {
    CChildFrame* child = CChildFrame::GetActiveFrame();
    return child ? child->GetActiveDocument() : nullptr;
}

bool CVelmoraDoc::OnNewDocument() {
    CMainFrame& frame = *AfxGetMainWnd();
    if (frame.m_bPasteImage == 1)
        TakePastedImage(ClipboardPicture(), frame);
    else
        MakeBlankImage(frame);
    EnableNavigatorGroups(frame, true);
    return CheckNewImage();
}

bool CVelmoraDoc::OnOpenDocument(const std::string& path) {
    CMainFrame& frame = *AfxGetMainWnd();
    frame.m_pProgressCtrl->setRange(0, 300);
    SetProgress(frame, 0);
    if (doc_images::UpperExtension(path) == "VLX") {
        if (!OpenProjectFile(path, frame)) return false;
        PushTemplateToPanels();
    } else if (!OpenImageFile(path, frame)) {
        return false;
    }
    SetProgress(frame, 50);
    m_bPatternMode = 0;
    EnableNavigatorGroups(frame, true);
    SetProgress(frame, 100);
    SetProgress(frame, 150);
    return true;
}

void CVelmoraDoc::OnCloseDocument() {
    const QPointer<CMainFrame> frame = AfxGetMainWnd();
    // The window goes, then this document: nothing of it is used below.
    AfxGetApp()->GetDocumentTemplate().DestroyDocument(this);
    if (frame && frame->m_nDocCount <= 0) OnLastDocumentClosed(*frame);
}

void CVelmoraDoc::OnLastDocumentClosed(CMainFrame& frame) {
    CMyOverideTabContainer* tabs = frame.m_wndNavigatorTabs;
    if (tabs->currentIndex() != kImagingGroup) tabs->setCurrentIndex(kImagingGroup);
    EnableNavigatorGroups(frame, false);
    frame.EnableNavigatorPages(false);
    frame.ResetStatusTexts();
}

void CVelmoraDoc::EnableNavigatorGroups(CMainFrame& frame, bool enable) {
    frame.m_wndNavigatorTabs->EnableGroup(kImagingGroup, enable);
    frame.m_wndNavigatorTabs->EnableGroup(kToolingGroup, enable);
}

void CVelmoraDoc::SetProgress(CMainFrame& frame, int position) { frame.m_pProgressCtrl->setValue(position); }

void CVelmoraDoc::PushTemplateToPanels() {
    CMainFrame* frame = AfxGetMainWnd();
    if (!frame || !frame->m_wndTooling) return;
    frame->m_wndTooling->PushSettings(
        PushTemplateToPage(m_Perf.m_template, m_Perf.GetSelectedToolCount(), PatternCaptions::document));
}

void CVelmoraDoc::SetTitle(const std::string& title) {
    m_strTitle = title;
    if (m_pFrame) m_pFrame->setWindowTitle(QString::fromStdString(title));
}

void CVelmoraDoc::SetPathName(const std::string& path) {
    const std::filesystem::path full = std::filesystem::absolute(path).lexically_normal();
    m_strPathName = full.string();
    SetTitle(full.filename().string());
}
