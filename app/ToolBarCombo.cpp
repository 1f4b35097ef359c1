/*
 * Passes the index of a font the user picks to the main frame, if there is one; an index set by
 * code is not passed on.
 */
#include "ToolBarCombo.h"

#include "MainFrame.h"

CToolBarCombo::CToolBarCombo(QWidget* parent) : QComboBox(parent) {
    connect(this, &QComboBox::activated, this, [this] {
        if (CMainFrame* frame = AfxGetMainWnd()) frame->OnFontComboSelected(currentIndex());
    });
}
