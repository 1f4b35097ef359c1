/*
 * Connects textChanged, which setText raises too, to the main frame; without one nothing happens.
 */
#include "ExtEditToolbar.h"

#include "MainFrame.h"

CExtEditToolbar::CExtEditToolbar(QWidget* parent) : QLineEdit(parent) {
    connect(this, &QLineEdit::textChanged, this, [](const QString& text) {
        if (CMainFrame* frame = AfxGetMainWnd()) frame->OnTextEditChanged(text.toStdString());
    });
}
