#pragma once
// A document window inside the main window's MDI area. It names the targets
// that come before it when a command is routed (its active view and that
// view's document) and the window that receives the private messages.

#include <QMdiSubWindow>

#include "platform/qt/CommandTarget.h"
#include "platform/qt/PanelMessages.h"

class MdiChildFrame : public QMdiSubWindow, public CommandTarget {
    Q_OBJECT
public:
    using QMdiSubWindow::QMdiSubWindow;

    // Null when the frame has none.
    virtual CommandTarget* GetActiveViewTarget() = 0;
    virtual CommandTarget* GetDocumentTarget() = 0;
    // The active view, or else the frame's first pane; null when neither exists.
    virtual PanelMessageTarget* GetPanelTarget() = 0;
};
