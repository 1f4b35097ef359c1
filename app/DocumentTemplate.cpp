#include "DocumentTemplate.h"

#include <algorithm>
#include <filesystem>

#include "ChildFrame.h"
#include "MainFrame.h"
#include "document/VelmoraDoc.h"
#include "view/VelmoraView.h"
#include "platform/qt/MdiArea.h"

namespace {

// The same file has the same canonical path, however the path was written.
std::string ComparablePath(const std::string& path) {
    std::error_code ec;
    const std::filesystem::path canonical = std::filesystem::weakly_canonical(path, ec);
    return ec ? std::filesystem::absolute(path).lexically_normal().string() : canonical.string();
}

}  // namespace

DocumentTemplate::DocumentTemplate() = default;

DocumentTemplate::~DocumentTemplate() = default;

CVelmoraDoc* DocumentTemplate::OpenNewDocument() {
    auto doc = std::make_unique<CVelmoraDoc>(*AfxGetMainWnd());
    if (!doc->OnNewDocument()) {
        // The failed document goes through the close step: when it was the
        // only one, the navigator and the status panes return to their state
        // without a document (it had already enabled the navigator's groups).
        m_documents.push_back(std::move(doc));
        m_documents.back()->OnCloseDocument();
        return nullptr;
    }
    return ShowDocument(std::move(doc));
}

CVelmoraDoc* DocumentTemplate::OpenDocumentFile(const std::string& path) {
    if (CVelmoraDoc* open = FindOpenDocument(path)) {
        if (CChildFrame* frame = open->GetFrame()) frame->mdiArea()->setActiveSubWindow(frame);
        return open;
    }
    auto doc = std::make_unique<CVelmoraDoc>(*AfxGetMainWnd());
    if (!doc->OnOpenDocument(path)) return nullptr;
    doc->SetPathName(path);
    return ShowDocument(std::move(doc));
}

CVelmoraDoc* DocumentTemplate::FindOpenDocument(const std::string& path) const {
    const std::string wanted = ComparablePath(path);
    for (const auto& doc : m_documents)
        if (!doc->GetPathName().empty() && ComparablePath(doc->GetPathName()) == wanted) return doc.get();
    return nullptr;
}

CVelmoraDoc* DocumentTemplate::ShowDocument(std::unique_ptr<CVelmoraDoc> doc) {
    CMainFrame* mainFrame = AfxGetMainWnd();
    auto* view = new CVelmoraView(doc.get());
    auto* frame = new CChildFrame(doc.get(), view);
    doc->SetFrame(frame);
    // Only now, with a window that will hold it, does the document's job
    // take the tooling page from the job of the window active until now.
    doc->PushTemplateToPanels();
    mainFrame->GetMdiArea()->addSubWindow(frame);
    frame->show();
    view->OnInitialUpdate();
    mainFrame->GetMdiArea()->setActiveSubWindow(frame);
    m_documents.push_back(std::move(doc));
    mainFrame->UpdateFrameMenu(true);
    return m_documents.back().get();
}

bool DocumentTemplate::CanCloseAllDocuments() const {
    return std::all_of(m_documents.begin(), m_documents.end(),
                       [](const auto& doc) { return doc->CanCloseDiscardingEdits(); });
}

void DocumentTemplate::CloseAllDocuments() {
    while (!m_documents.empty()) m_documents.back()->OnCloseDocument();
}

void DocumentTemplate::DestroyDocument(CVelmoraDoc* doc) {
    if (CChildFrame* frame = doc->GetFrame()) {
        frame->DetachDocument();
        frame->close();
    }
    auto it = std::find_if(m_documents.begin(), m_documents.end(),
                           [doc](const auto& owned) { return owned.get() == doc; });
    if (it != m_documents.end()) m_documents.erase(it);
    if (CMainFrame* mainFrame = AfxGetMainWnd()) mainFrame->UpdateFrameMenu(!m_documents.empty());
}

