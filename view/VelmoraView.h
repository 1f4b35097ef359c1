#pragma once
// The view of a document: it holds the working image, a copy of the
// document's source image that every edit changes, and paints it scaled by
// the zoom factor at its origin in the client area. Everything outside the
// image shows the window background.

#include <QWidget>

#include "ImageViewState.h"
#include "platform/qt/CommandTarget.h"
#include "platform/qt/PanelMessages.h"

class CVelmoraDoc;

class CVelmoraView : public QWidget,
                     public ImageViewState,
                     public CommandTarget,
                     public PanelMessageTarget {
    Q_OBJECT
public:
    explicit CVelmoraView(CVelmoraDoc* doc, QWidget* parent = nullptr);

    // The active view of the main frame's active document window; null when
    // there is none.
    static CVelmoraView* GetView();

    // Null once the document went.
    CVelmoraDoc* GetDocument() const { return m_pDocument; }
    void SetDocument(CVelmoraDoc* doc) { m_pDocument = doc; }

    // The first layout once the document holds its image: the working image
    // becomes a copy of the source image, centred in the client area.
    void OnInitialUpdate();

    // Messages that the view does not handle answer 0.
    LRESULT SendPanelMessage(unsigned message, WPARAM wParam, LPARAM lParam) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void OnDraw(QPainter& painter);
    void SetProgress(int position) const;

    CVelmoraDoc* m_pDocument;
};
