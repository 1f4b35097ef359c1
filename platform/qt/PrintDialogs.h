#pragma once
// The application's printer and the print and page setup dialogs on it. The
// printer is made on first use and kept for the whole run, so that the
// choices of File > Print Setup hold for every later print and preview. The
// program installs nothing and gets Qt's dialogs; tests install a provider
// that answers them.

class QPrinter;

class PrintDialogs {
public:
    virtual ~PrintDialogs() = default;
    // The print dialog: true when the user chose to print, with the choices in printer.
    virtual bool AskPrint(QPrinter& printer) = 0;
    // The page setup dialog: true on OK, with the choices in printer.
    virtual bool AskPageSetup(QPrinter& printer) = 0;
};

// Installs a provider (not owned); null restores Qt's dialogs.
void SetPrintDialogs(PrintDialogs* dialogs);
PrintDialogs* GetPrintDialogs();

// Needs the application object; lives as long as it does.
QPrinter& ApplicationPrinter();
