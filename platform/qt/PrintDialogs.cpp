/*
 * Hands out the provider that asks the print questions and the one QPrinter the application prints
 * on. GetPrintDialogs prefers the installed provider and falls back to a built-in Qt one; that
 * fallback and the printer are built on first use.
 */
#include "PrintDialogs.h"

#include <QApplication>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>

#include <memory>

namespace {

class QtPrintDialogs : public PrintDialogs {
public:
    bool AskPrint(QPrinter& printer) override {
        QPrintDialog dialog(&printer, QApplication::activeWindow());
        return dialog.exec() == QDialog::Accepted;
    }
    bool AskPageSetup(QPrinter& printer) override {
        QPageSetupDialog dialog(&printer, QApplication::activeWindow());
        return dialog.exec() == QDialog::Accepted;
    }
};

PrintDialogs* g_dialogs = nullptr;

// Owns the printer and goes with the application object.
class PrinterHolder : public QObject {
public:
    explicit PrinterHolder(QObject* parent) : QObject(parent), m_printer(QPrinter::HighResolution) {}
    QPrinter m_printer;
};

}  // namespace

void SetPrintDialogs(PrintDialogs* dialogs) { g_dialogs = dialogs; }

PrintDialogs* GetPrintDialogs() {
    static QtPrintDialogs qtDialogs;
    return g_dialogs ? g_dialogs : &qtDialogs;
}

QPrinter& ApplicationPrinter() {
    // The static pointer is not cleared when the application object deletes its child, so the
    // reference must not be used after that.
    static PrinterHolder* holder = new PrinterHolder(QCoreApplication::instance());
    return holder->m_printer;
}
