// The view's tool and image commands of the document's menu, from the
// command table: a tool command selects its tool, an image command runs its
// operation (the geometric ones without the selection). The same tools and
// operations from the navigator's imaging pages, and the drawing page's
// side of the settings push.

#include "VelmoraView.h"
#include "ViewFrame.h"
#include "windowmodel/ViewCommands.h"
#include "document/VelmoraDoc.h"

void CVelmoraView::RegisterViewCommands() {
    for (const viewcmd::ViewCommand& command : viewcmd::ViewCommands()) {
        OnCommand(command.id, [this, &command] { OnViewCommand(command.id); });
        OnUpdate(command.id, [this, &command](CmdUI& ui) {
            const viewcmd::CommandState state =
                viewcmd::EvaluateCommand(command, IsPatternMode(), m_bImageTool, m_bPatternTool);
            if (state.setsEnabled) ui.Enable(state.enabled);
            if (state.check >= 0) ui.SetCheck(state.check);
        });
    }
}

void CVelmoraView::OnViewCommand(int id) {
    const viewcmd::ViewCommand* command = viewcmd::FindViewCommand(id);
    if (!command) return;
    if (command->rule != viewcmd::Rule::image) {
        SelectTool(command->code);
        return;
    }
    if (command->dropsSelection && m_pSelection) {
        m_pSelection.reset();
        update();
    }
    ApplyImageOperation(command->code);
}

void CVelmoraView::OnSetDrawingTool(int code) {
    if (code < 0 || code >= kToolCount) return;
    CancelRubberBand();
    m_bImageTool[static_cast<size_t>(m_nImageTool)] = 0;
    m_bImageTool[static_cast<size_t>(code)] = 1;
    UpdateToolButtons();
    m_nImageTool = code;
}

void CVelmoraView::OnApplyImageOperation(int code) { ApplyImageOperation(code); }

// In pattern mode the selection buttons stay unchecked.
void CVelmoraView::UpdateDrawingPageButtons() {
    ViewFrame* frame = ViewFrame::Get();
    if (!frame) return;
    const auto& flags = IsPatternMode() ? m_bPatternTool : m_bImageTool;
    std::vector<uint8_t> checks(flags.begin(), flags.end());
    if (IsPatternMode()) checks[overlay::kCodeRectSelection] = checks[overlay::kCodeCircleSelection] = 0;
    frame->SetDrawingToolChecks(checks);
}

void CVelmoraView::PushDrawingSettings() {
    ViewFrame* frame = ViewFrame::Get();
    const CVelmoraDoc* doc = m_pDocument;
    if (!frame || !doc) return;
    frame->ShowDrawingSettings(doc->m_nPixelSize, doc->m_clrBackground, doc->m_clrForeground, doc->m_nAlpha);
}
