#pragma once
// The view of a document: it holds the working image, a copy of the
// document's source image that every edit changes, and paints it scaled by
// the zoom factor at its origin in the client area. Everything outside the
// image shows the window background.

#include <QWidget>

#include <cstdint>
#include <string>

#include "ImageViewState.h"
#include "platform/qt/CommandTarget.h"
#include "platform/qt/PanelMessages.h"

class CVelmoraDoc;
struct CToolingSettings;

// WM_SET_TEXT_TOOL as the view takes it: the kind and its value.
struct TextToolChange {
    int kind = 0;          // 1 size, 2 style, 3 font entry, 4 text, 5 colour, 6 alignment; any other: angle
    int32_t number = 0;    // kinds 1, 2, 3 (the font combo's entry), 6 and the angle in degrees
    std::string text;      // kind 4
    uint32_t color = 0;    // kind 5, 0x00BBGGRR
};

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

    // ---- The panels' messages and the settings exchange (VelmoraViewPanels.cpp)
    // Every message answers 0; those the view does not handle do nothing.
    LRESULT SendPanelMessage(unsigned message, WPARAM wParam, LPARAM lParam) override;
    // The drawing page's colours, alpha and pen size into the document.
    void OnSetDrawingColors(const DrawingColors& colors);
    // The text toolbar's and the document's text settings into the document.
    void OnSetTextTool(const TextToolChange& change);
    // The navigator's group: 1 "Tooling" shows the pattern, 0 "Imaging" the image.
    void OnSetPatternMode(int mode);
    // The tooling page's values into the document's template; nothing is
    // checked, repainted or generated.
    void OnApplyToolingSettings(const CToolingSettings& settings);
    // The document's settings into the text toolbar and the tooling page, with
    // the navigator pages enabled and its group chosen by the document's mode;
    // with show false the pages are only disabled.
    void PushSettingsToPanels(bool show);

protected:
    void focusInEvent(QFocusEvent* event) override;

private:
    void SetUpPanelExchange();
    // When the panels show another document's settings: this document's
    // settings into them, and its mode's texts into the status panes.
    void OnSetFocus();
    // File type, size and zoom of the document's mode in the status panes.
    void ShowModePanes();
    // ---- end of the panels' messages and the settings exchange

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void OnDraw(QPainter& painter);
    void SetProgress(int position) const;

    CVelmoraDoc* m_pDocument;
};
