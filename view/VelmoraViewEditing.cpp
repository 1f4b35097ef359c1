// Editing of the working image from the view: undo and redo, the quick
// filters, and the active selection on the screen. The editing itself is
// ImageEditor's.

#include <QPainter>

#include "QtElementCanvas.h"
#include "VelmoraView.h"
#include "ViewFrame.h"
#include "windowmodel/ResourceTables.h"
#include "document/VelmoraDoc.h"
#include "windowmodel/QuickFilters.h"
#include "platform/qt/CommandTable.h"

VelmoraDocData* CVelmoraView::EditedDocument() const { return m_pDocument; }

void CVelmoraView::OnWorkingImageChanged() { RefreshAfterImageChange(); }

void CVelmoraView::RegisterEditingCommands() {
    OnCommand(res::ID_UNDO, [this] { OnUndo(); });
    OnUpdate(res::ID_UNDO,
             [this](CmdUI& ui) { ui.Enable(!IsPatternMode() && m_pDocument && m_pDocument->m_nUndoCount != 0); });
    OnCommand(res::ID_REDO, [this] { OnRedo(); });
    OnUpdate(res::ID_REDO,
             [this](CmdUI& ui) { ui.Enable(!IsPatternMode() && m_pDocument && m_pDocument->m_nRedoCount != 0); });
    for (const QuickFilter& filter : QuickFilters()) {
        OnCommand(filter.command, [this, command = filter.command] { OnQuickFilter(command); });
        OnUpdate(filter.command, [this](CmdUI& ui) { OnUpdateQuickFilter(ui); });
    }
}

void CVelmoraView::OnUndo() {
    CancelRubberBand();
    UndoEdit();
    RefitAfterHistoryStep();
}

void CVelmoraView::OnRedo() {
    CancelRubberBand();
    RedoEdit();
    RefitAfterHistoryStep();
}

// The size of the image may have changed: it is fitted again, and the panes
// show its size and zoom.
void CVelmoraView::RefitAfterHistoryStep() {
    RefitToClient(width(), height());
    RefreshAfterImageChange();
}

void CVelmoraView::OnQuickFilter(int command) { ApplyQuickFilter(command); }

void CVelmoraView::OnUpdateQuickFilter(CmdUI& ui) const { ui.Enable(!IsPatternMode()); }

void CVelmoraView::DrawSelection(QPainter& painter) {
    if (!m_pSelection) return;
    painter.save();
    QtElementCanvas canvas(painter);
    m_pSelection->DrawOnDC(canvas, m_fZoomImage, m_ptDrawOrigin, cv::Point(0, 0));
    painter.restore();
}
