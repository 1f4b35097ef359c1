#pragma once
// The print preview: the pages of a print job as they will come out of the
// printer, drawn by the caller's page painter, with page buttons, the page
// count, Print and Close. DoModal ends with IDOK when the user pressed Print
// (the caller then prints) and with IDCANCEL when the preview was closed.
//
// The preview shows a page far smaller than the printer draws it, and shrinks
// a picture on the page by sampling it, which breaks up lines a printer pixel
// or two wide. So the page painter learns the scale at which the pages are
// shown, to shrink its pictures smoothly to it first, and the pages are drawn
// anew whenever that scale changes (the preview is resized).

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
    // starting a new page after each but the last; `shownScale` is the
    // preview's screen pixels per printer pixel.
    using PagePainter = std::function<void(QPrinter& printer, double shownScale)>;
    PrintPreviewDialog(QPrinter& printer, PagePainter paint, QWidget* parent = nullptr);

    int PageCount() const;
    int CurrentPage() const;

protected:
    void OnInitDialog() override;

private:
    void ShowPageNumber();
    // Screen pixels per printer pixel at the preview's zoom.
    double ShownScale() const;
    // Draws the pages again when they were drawn for another scale than
    // the one they are shown at now.
    void RedrawAtShownScale();

    QPrinter& m_printer;
    QPrintPreviewWidget* m_pPreview = nullptr;
    QLabel* m_pPages = nullptr;
    double m_fDrawnScale = 0;  // the scale the pages were drawn for
};
