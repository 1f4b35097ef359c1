// Generation of the pattern from the view and its rendering, with the view
// mode commands of the pattern.

#include "VelmoraView.h"
#include "ViewFrame.h"
#include "document/VelmoraDoc.h"
#include "pattern/GenerationDriver.h"
#include "pattern/PatternRenderer.h"
#include "windowmodel/ResourceTables.h"

namespace {

// The pattern view modes 1 .. 5, from res::ID_PATTERNVIEW_NORMAL_OUTLINED on.
constexpr int kPatternViewModes = 5;

}  // namespace

void CVelmoraView::RegisterPatternCommands() {
    for (int mode = 1; mode <= kPatternViewModes; ++mode) {
        const int id = res::ID_PATTERNVIEW_NORMAL_OUTLINED + mode - 1;
        OnCommand(id, [this, mode] { OnPatternViewMode(mode); });
        OnUpdate(id, [this, mode](CmdUI& ui) {
            ui.Enable(IsPatternMode());
            ui.SetCheck(m_nPatternViewMode == mode ? 1 : 0);
        });
    }
}

PatternRenderer CVelmoraView::Renderer() {
    CTaldorPerf& perf = m_pDocument->m_Perf;
    return PatternRenderer(*this, *ViewFrame::Get(), perf.m_listHits, perf.m_vecWorkingTools);
}

// The progress control moves through the stages of the run: tools and
// regions, the pattern, the screen render. Every way out of the run sets it
// back to 0, also one that ends with a message or an exception, without
// waiting for a paint of the view.
void CVelmoraView::OnGeneratePattern() {
    ViewFrame* frame = ViewFrame::Get();
    if (!frame || !m_pDocument) return;
    struct ProgressReset {
        ViewFrame& frame;
        ~ProgressReset() { frame.SetProgressPos(0); }
    } reset{*frame};
    frame->SetProgressRange(0, 300);
    frame->SetProgressPos(100);
    GenerationDriver driver(*this, *frame, {m_pDocument->m_Perf, m_pDocument->m_nSystemUnit});
    driver.OnGeneratePattern(m_matImage, logicalDpiX(), logicalDpiY(), width(), height());
    frame->SetProgressPos(300);
    frame->SetZoomText(m_fZoomPattern);
    update();
}

void CVelmoraView::GeneratePattern() {
    ViewFrame* frame = ViewFrame::Get();
    if (!frame || !m_pDocument) return;
    GenerationDriver driver(*this, *frame, {m_pDocument->m_Perf, m_pDocument->m_nSystemUnit});
    driver.GeneratePattern(m_matImage);
}

void CVelmoraView::GenerateRasterImage(float fZoom) {
    if (!m_pDocument || !ViewFrame::Get()) return;
    Renderer().GenerateRasterImage(fZoom, width(), height());
}

void CVelmoraView::ScaleWorkingTools(float scale) {
    if (!m_pDocument || !ViewFrame::Get()) return;
    Renderer().ScaleWorkingTools(scale);
}

void CVelmoraView::RenderPatternToSize(int nWidth, int nHeight) {
    if (!m_pDocument || !ViewFrame::Get()) return;
    Renderer().RenderPatternToSize(nWidth, nHeight);
}

void CVelmoraView::RenderPatternForPrint(float fScale) {
    if (!m_pDocument || !ViewFrame::Get()) return;
    Renderer().RenderPatternForPrint(fScale);
}

// The outlines keep their scale: only the drawing changes.
void CVelmoraView::OnPatternViewMode(int mode) {
    m_nPatternViewMode = mode;
    GenerateRasterImage(m_fZoomPattern);
    update();
}
