// Printing and print preview of the view: the picture page (the pattern in
// pattern mode, the working image in image mode) and the report pages, laid
// out for the device (PrintLayout) and drawn by PrintedPages.

#include <QPainter>
#include <QPrinter>

#include <opencv2/core.hpp>

#include "resources/ImageBridge.h"
#include "windowmodel/ResourceTables.h"
#include "document/VelmoraDoc.h"
#include "platform/core/MessageSink.h"
#include "platform/qt/ModalDialog.h"
#include "platform/qt/PrintDialogs.h"
#include "platform/qt/PrintPreviewDialog.h"
#include "view/VelmoraView.h"
#include "view/ViewFrame.h"
#include "reports/PrintedPages.h"

void CVelmoraView::RegisterReportCommands() {
    OnCommand(res::ID_PRINT_PREVIEW, [this] { OnFilePrint(); });
    OnCommand(res::ID_TOOLING_STATISTIC, [this] { OnToolingStatistic(); });
    OnUpdate(res::ID_TOOLING_STATISTIC, [this](CmdUI& ui) { ui.Enable(IsPatternMode()); });
    OnCommand(res::ID_FILE_PRINT, [this] { OnFilePrintWithDialog(); });
    OnCommand(res::ID_FILE_PRINT_DIRECT, [this] { OnFilePrintDirect(); });
    OnCommand(res::ID_FILE_PRINT_PREVIEW, [this] { OnFilePrintPreview(); });
}

void CVelmoraView::OnFilePrint() {
    m_bReportMode = false;
    OnFilePrintPreview();
}

void CVelmoraView::OnToolingStatistic() {
    m_bReportMode = true;
    OnFilePrintPreview();
}

// The preview's Print button prints as Ctrl+P does, after the print dialog,
// from the picture the preview showed.
void CVelmoraView::OnFilePrintPreview() {
    m_printPictureScale.reset();
    PrintPreviewDialog preview(
        ApplicationPrinter(), [this](QPrinter& printer, double shownScale) { PrintPages(printer, shownScale); }, this);
    const int result = preview.DoModal();
    OnEndPrinting();
    if (result == ModalDialog::IDOK) PrintWithDialog();
}

void CVelmoraView::OnFilePrintWithDialog() {
    m_printPictureScale.reset();
    PrintWithDialog();
}

void CVelmoraView::PrintWithDialog() {
    QPrinter& printer = ApplicationPrinter();
    if (!GetPrintDialogs()->AskPrint(printer)) return;
    PrintPages(printer);
    OnEndPrinting();
}

void CVelmoraView::OnFilePrintDirect() {
    m_printPictureScale.reset();
    PrintPages(ApplicationPrinter());
    OnEndPrinting();
}

void CVelmoraView::PrintPages(QPrinter& printer, double shownScale) {
    QPainter painter;
    if (!painter.begin(&printer)) {
        ShowMessage("The printer cannot be started.");
        return;
    }
    const int pages = OnBeginPrinting(painter);
    for (int page = 1; page <= pages; ++page) {
        if (page > 1) printer.newPage();
        OnPrint(painter, page, shownScale);
    }
    painter.end();
}

int CVelmoraView::OnBeginPrinting(QPainter& painter) {
    const QPaintDevice* device = painter.device();
    m_printLayout = PrintLayout::FromDevice(device->widthMM(), device->heightMM(), device->width(), device->height());
    BuildReportData();
    return m_bReportMode ? m_printLayout.ReportPageCount(m_arrReport.size()) : 1;
}

void CVelmoraView::OnPrint(QPainter& painter, int page, double shownScale) {
    EnablePrintingBars(false);
    const QPaintDevice* device = painter.device();
    const QRect draw(0, 0, device->width(), device->height());
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::Antialiasing);
    const PrintedPages pages(m_printLayout, m_pDocument ? m_pDocument->m_strImageName : std::string(),
                             FormatReportDate());
    if (m_bReportMode)
        pages.DrawReportPage(painter, draw, page, m_arrReport);
    else
        pages.DrawPicturePage(painter, draw, PrintPicture(), shownScale);
    painter.restore();
}

// The navigator (through which the mode changes) and the text toolbar stay
// disabled while pages are drawn.
void CVelmoraView::OnEndPrinting() { EnablePrintingBars(true); }

void CVelmoraView::EnablePrintingBars(bool enable) {
    ViewFrame* frame = ViewFrame::Get();
    if (!frame) return;
    frame->EnableNavigator(enable);
    frame->EnableTextToolbar(enable);
}

// The pattern is rendered to fit half the picture box each way and stretched
// onto the page; the working image is printed from its own pixels. One
// command renders the pattern once: the preview draws its page again as it
// is resized, and its Print button prints the same page, each from the
// picture kept while the scale stays.
QImage CVelmoraView::PrintPicture() {
    if (!IsPatternMode()) return WrapBgrMat(m_matImage);
    const PrintLayout& l = m_printLayout;
    const float scale = ComputeFitScale(l.PictureBoxWidth() / 2, l.PictureBoxHeight() / 2,
                                        static_cast<int>(m_fSheetWidth * m_fDpiFactor),
                                        static_cast<int>(m_fSheetHeight * m_fDpiFactor));
    if (m_printPictureScale != scale) {
        RenderPatternForPrint(scale);
        // The fourth channel comes out 0, which a 32-bit picture would read
        // as transparent where it is scaled (the preview showed an empty field).
        if (!m_matPrintRaster.empty())
            cv::bitwise_or(m_matPrintRaster, cv::Scalar(0, 0, 0, 255), m_matPrintRaster);
        m_printPictureScale = scale;
    }
    // Shared, not copied: the preview keeps the picture to draw its pages
    // after this call, and a raster rendered meanwhile does not overwrite it.
    return ShareBgrxMat(m_matPrintRaster);
}
