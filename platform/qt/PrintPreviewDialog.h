#pragma once
// The print preview: the pages of a print job as they will come out of the
// printer, drawn by the caller's page painter, with page buttons, the page
// count, Print and Close. DoModal ends with IDOK when the user pressed Print
// (the caller then prints) and with IDCANCEL when the preview was closed.

#include <functional>

#include "platform/qt/ModalDialog.h"

class QLabel;
class QPrintPreviewWidget;
class QPrinter;

class PrintPreviewDialog : public ModalDialog {
    Q_OBJECT
public:
    static constexpr int IDC_PRINT = IDOK;
    static constexpr int IDC_CLOSE = IDCANCEL;
    static constexpr int IDC_PREVIOUS_PAGE = 101;
    static constexpr int IDC_NEXT_PAGE = 102;
    static constexpr int IDC_PAGES = 103;

    // `paint` draws every page of the job on the printer it is given,
    // starting a new page after each but the last.
    PrintPreviewDialog(QPrinter& printer, std::function<void(QPrinter&)> paint, QWidget* parent = nullptr);

    int PageCount() const;
    int CurrentPage() const;

protected:
    void OnInitDialog() override;

private:
    void ShowPageNumber();

    QPrintPreviewWidget* m_pPreview = nullptr;
    QLabel* m_pPages = nullptr;
};
