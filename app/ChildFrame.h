#pragma once
// The document window in the main window's MDI area: it frames the one view
// of its document and carries the document's title. Closing it closes the
// document.

#include "platform/qt/MdiChildFrame.h"

class CVelmoraDoc;
class CVelmoraView;

class CChildFrame : public MdiChildFrame {
    Q_OBJECT
public:
    // The frame shows view (it takes ownership) of doc.
    CChildFrame(CVelmoraDoc* doc, CVelmoraView* view, QWidget* parent = nullptr);

    // The main frame's active document window; null when none is open.
    static CChildFrame* GetActiveFrame();

    // Null once the document went.
    CVelmoraDoc* GetActiveDocument() const { return m_pDocument; }
    CVelmoraView* GetActiveView() const { return m_pView; }
    // The document is going: the frame and its view let go of it.
    void DetachDocument();

    CommandTarget* GetActiveViewTarget() override;
    CommandTarget* GetDocumentTarget() override;
    PanelMessageTarget* GetPanelTarget() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    CVelmoraDoc* m_pDocument;
    CVelmoraView* m_pView;
};
