// The view's side of the panels: the private messages of the navigator pages,
// the text toolbar and the tooling page, which the view stores in its
// document; the push of the document's settings into the panels when the
// view gets the focus; and "Material Property ", the tooling page's dialog.

#include "QtTextRasterizer.h"
#include "VelmoraView.h"
#include "ViewFrame.h"

#include "windowmodel/ResourceTables.h"
#include "windowmodel/TextToolCommands.h"
#include "windowmodel/ToolingPageModel.h"
#include "document/VelmoraDoc.h"
#include "windowmodel/ToolingSettings.h"

namespace {

// Kinds of WM_SET_TEXT_TOOL; any other kind carries an angle.
constexpr int kTextSize = 1;
constexpr int kTextStyle = 2;
constexpr int kTextFont = 3;
constexpr int kTextText = 4;
constexpr int kTextColor = 5;
constexpr int kTextAlign = 6;

// wParam points to the kind; lParam to an int, the text (kind 4) or the colour (kind 5).
TextToolChange TextToolChangeOf(WPARAM wParam, LPARAM lParam) {
    TextToolChange change;
    change.kind = *reinterpret_cast<const int*>(wParam);
    if (change.kind == kTextText)
        change.text = *reinterpret_cast<const std::string*>(lParam);
    else if (change.kind == kTextColor)
        change.color = *reinterpret_cast<const uint32_t*>(lParam);
    else
        change.number = *reinterpret_cast<const int*>(lParam);
    return change;
}

text_tool::ToolbarState TextToolbarOf(const CVelmoraDoc& doc) {
    text_tool::ToolbarState state;
    state.font = doc.m_strFontName;
    state.drawnFont = DrawnFontFamily(doc.m_strFontName);
    state.text = doc.m_strText;
    state.color = doc.m_clrText;
    state.style = doc.m_nFontStyle;
    state.lineWidth = doc.m_nLineWidth;
    state.angle = static_cast<int>(doc.m_fTextAngle);
    state.alignment = doc.m_nTextAlign;
    return state;
}

}  // namespace

void CVelmoraView::SetUpPanelExchange() {
    // The view takes the focus when its window is activated or clicked: that
    // is when the panels learn which document they show.
    setFocusPolicy(Qt::StrongFocus);
    OnCommand(res::ID_MATERIAL_PROPERTY, [] {
        if (ViewFrame* frame = ViewFrame::Get()) frame->ShowMaterialProperty();
    });
    OnUpdate(res::ID_MATERIAL_PROPERTY, [this](CmdUI& ui) { ui.Enable(IsPatternMode()); });
}

LRESULT CVelmoraView::SendPanelMessage(unsigned message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_SET_DRAWING_TOOL:
        if (lParam) OnSetDrawingTool(*reinterpret_cast<const int*>(lParam));
        break;
    case WM_APPLY_IMAGE_OPERATION:
        if (lParam) OnApplyImageOperation(*reinterpret_cast<const int*>(lParam));
        break;
    case WM_SET_DRAWING_COLORS:
        if (lParam) OnSetDrawingColors(*reinterpret_cast<const DrawingColors*>(lParam));
        break;
    case WM_SET_TEXT_TOOL:
        if (wParam && lParam) OnSetTextTool(TextToolChangeOf(wParam, lParam));
        break;
    case WM_SET_PATTERN_MODE:
        if (wParam) OnSetPatternMode(*reinterpret_cast<const int*>(wParam));
        break;
    case WM_APPLY_TOOLING_SETTINGS:
        if (lParam) OnApplyToolingSettings(*reinterpret_cast<const CToolingSettings*>(lParam));
        break;
    case WM_GENERATE_PATTERN: OnGeneratePattern(); break;
    default: break;
    }
    return 0;
}

void CVelmoraView::OnSetDrawingColors(const DrawingColors& colors) {
    if (!m_pDocument) return;
    m_pDocument->m_clrBackground = colors.background;
    m_pDocument->m_nAlpha = colors.alpha;
    m_pDocument->m_nPixelSize = colors.pixelSize;
    m_pDocument->m_clrForeground = colors.foreground;
    update();
}

void CVelmoraView::OnSetTextTool(const TextToolChange& change) {
    CVelmoraDoc* doc = m_pDocument;
    if (!doc) return;
    switch (change.kind) {
    case kTextSize: doc->m_nLineWidth = change.number; break;
    case kTextStyle: doc->m_nFontStyle = change.number; break;
    case kTextFont:
        if (ViewFrame* frame = ViewFrame::Get())
            if (std::optional<std::string> font = frame->GetFontName(change.number)) doc->m_strFontName = *font;
        break;
    case kTextText: doc->m_strText = change.text; break;
    case kTextColor: doc->m_clrText = change.color; break;
    case kTextAlign: doc->m_nTextAlign = change.number; break;
    default: doc->m_fTextAngle = static_cast<float>(change.number); break;
    }
    update();
}

// A band of either mode ends here, so no half-drawn band waits in the mode
// the user comes back to.
void CVelmoraView::OnSetPatternMode(int mode) {
    if (!m_pDocument) return;
    CancelRubberBand();
    m_pDocument->m_bPatternMode = mode;
    ShowModePanes();
    RefreshAfterImageChange();
    UpdateToolButtons();
}

void CVelmoraView::OnApplyToolingSettings(const CToolingSettings& settings) {
    if (m_pDocument) ApplyToolingSettings(settings, m_pDocument->m_Perf.m_template);
}

void CVelmoraView::ShowModePanes() {
    ViewFrame* frame = ViewFrame::Get();
    const CVelmoraDoc* doc = m_pDocument;
    if (!frame || !doc) return;
    if (doc->m_bPatternMode != 0) {
        frame->SetFileTypeText("Punch Pattern");
        ShowSheetSize();
        frame->SetZoomText(m_fZoomPattern);
    } else {
        frame->SetFileTypeText(doc->m_strImageType);
        frame->SetImageSizeText(m_sizeImage.width, m_sizeImage.height, 1, doc->m_nSystemUnit);
        frame->SetZoomText(m_fZoomImage);
    }
}

void CVelmoraView::focusInEvent(QFocusEvent* event) {
    OnSetFocus();
    QWidget::focusInEvent(event);
}

void CVelmoraView::OnSetFocus() {
    ViewFrame* frame = ViewFrame::Get();
    if (!frame || !m_pDocument || frame->GetFrameData().m_pActiveDoc == m_pDocument) return;
    PushSettingsToPanels(true);
    frame->GetFrameData().m_pActiveDoc = m_pDocument;
    ShowModePanes();
    UpdateToolButtons();
    CancelRubberBand();
}

void CVelmoraView::PushSettingsToPanels(bool show) {
    ViewFrame* frame = ViewFrame::Get();
    const CVelmoraDoc* doc = m_pDocument;
    if (!frame || !doc) return;
    frame->EnableNavigatorPages(show);
    if (show) {
        frame->ShowTextToolbar(TextToolbarOf(*doc));
        PushDrawingSettings();

        frame->PushToolingSettings(PushTemplateToPage(doc->m_Perf.m_template, doc->m_Perf.GetSelectedToolCount(),
                                                      PatternCaptions::page));
        UpdateToolButtons();
    }
    frame->ShowNavigatorGroup(doc->m_bPatternMode != 0 ? 1 : 0);
    update();
}
