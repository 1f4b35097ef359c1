#include "ChildFrame.h"

#include <QCloseEvent>

#include "MainFrame.h"
#include "document/VelmoraDoc.h"
#include "view/VelmoraView.h"
#include "platform/qt/MdiArea.h"

CChildFrame::CChildFrame(CVelmoraDoc* doc, CVelmoraView* view, QWidget* parent)
    : MdiChildFrame(parent), m_pDocument(doc), m_pView(view) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWidget(view);
    setWindowTitle(QString::fromStdString(doc->GetTitle()));
}

CChildFrame* CChildFrame::GetActiveFrame() {
    CMainFrame* frame = AfxGetMainWnd();
    MdiArea* area = frame ? frame->GetMdiArea() : nullptr;
    return area ? qobject_cast<CChildFrame*>(area->GetActiveChild()) : nullptr;
}

void CChildFrame::DetachDocument() {
    m_pDocument = nullptr;
    m_pView->SetDocument(nullptr);
}

CommandTarget* CChildFrame::GetActiveViewTarget() { return m_pView; }

CommandTarget* CChildFrame::GetDocumentTarget() { return m_pDocument; }

PanelMessageTarget* CChildFrame::GetPanelTarget() { return m_pView; }

// Every way of closing the window ends here (its close box, its tab's close
// button, its own menu); a document that closes with the application was
// asked already and has left its frame.
void CChildFrame::closeEvent(QCloseEvent* event) {
    if (m_pDocument && !m_pDocument->CanCloseDiscardingEdits()) {
        event->ignore();
        return;
    }
    MdiChildFrame::closeEvent(event);
    if (event->isAccepted() && m_pDocument) m_pDocument->OnCloseDocument();
}
