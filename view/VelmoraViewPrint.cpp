// Printing and print preview of the view: the picture page (the pattern in
// pattern mode, the working image in image mode) and the report pages. Every
// page is laid out in device pixels from whole millimetres (PrintLayout) and
// carries the same frame: logo box, the maker's addresses, header and footer
// rules and the generated-by line.

#include <QPainter>
#include <QPrinter>
#include <QTabWidget>
#include <QToolBar>

#include "resources/Artwork.h"
#include "resources/ImageBridge.h"
#include "windowmodel/ResourceTables.h"
#include "document/VelmoraDoc.h"
#include "platform/core/MessageSink.h"
#include "platform/qt/ModalDialog.h"
#include "platform/qt/PrintDialogs.h"
#include "platform/qt/PrintPreviewDialog.h"
#include "view/VelmoraView.h"
#include "view/ViewFrame.h"
#include "ReportSettings.h"

namespace {

constexpr int ID_TOOLING_STATISTIC = 32997;
constexpr int ID_FILE_PRINT_DIRECT = 57608;
constexpr int ID_FILE_PRINT_PREVIEW = 57609;
// No menu, bar or key sends it.
constexpr int ID_SAVE_REPORT = 33125;

// Where a text stands about its x; its y is always the middle of its line.
enum class Anchor { left, right, centre };

void DrawTextAt(QPainter& painter, const QString& text, double x, double y, Anchor anchor) {
    const QFontMetricsF metrics(painter.font(), painter.device());
    const double width = metrics.horizontalAdvance(text);
    if (anchor == Anchor::right) x -= width;
    if (anchor == Anchor::centre) x -= width / 2;
    painter.drawText(QPointF(x, y + (metrics.ascent() - metrics.descent()) / 2), text);
}

QFont Arial(int pixels, bool bold) {
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(std::max(1, pixels));
    font.setBold(bold);
    return font;
}

// The logo, black as its transparent colour.
const QPixmap& Logo() {
    static const QPixmap logo = [] {
        QPixmap pixmap = QPixmap::fromImage(artwork::Emblem());
        pixmap.setMask(pixmap.createMaskFromColor(Qt::black));
        return pixmap;
    }();
    return logo;
}

const QColor kFrameColour(100, 100, 150);
const QColor kTextColour(10, 10, 10);

QString Text(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

void CVelmoraView::RegisterReportCommands() {
    OnCommand(res::ID_PRINT_PREVIEW, [this] { OnFilePrint(); });
    OnCommand(ID_TOOLING_STATISTIC, [this] { OnToolingStatistic(); });
    OnUpdate(ID_TOOLING_STATISTIC, [this](CmdUI& ui) { ui.Enable(IsPatternMode()); });
    OnCommand(res::ID_FILE_PRINT, [this] { OnFilePrintWithDialog(); });
    OnCommand(ID_FILE_PRINT_DIRECT, [this] { OnFilePrintDirect(); });
    OnCommand(ID_FILE_PRINT_PREVIEW, [this] { OnFilePrintPreview(); });
    OnCommand(ID_SAVE_REPORT, [this] { OnSaveReport(); });
}

void CVelmoraView::OnFilePrint() {
    m_bReportMode = false;
    OnFilePrintPreview();
}

void CVelmoraView::OnToolingStatistic() {
    m_bReportMode = true;
    OnFilePrintPreview();
}

// The preview's Print button prints as Ctrl+P does, after the print dialog.
void CVelmoraView::OnFilePrintPreview() {
    PrintPreviewDialog preview(ApplicationPrinter(), [this](QPrinter& printer) { PrintPages(printer); }, this);
    const int result = preview.DoModal();
    OnEndPrinting();
    if (result == ModalDialog::IDOK) OnFilePrintWithDialog();
}

void CVelmoraView::OnFilePrintWithDialog() {
    QPrinter& printer = ApplicationPrinter();
    if (!GetPrintDialogs()->AskPrint(printer)) return;
    PrintPages(printer);
    OnEndPrinting();
}

void CVelmoraView::OnFilePrintDirect() {
    PrintPages(ApplicationPrinter());
    OnEndPrinting();
}

void CVelmoraView::PrintPages(QPrinter& printer) {
    QPainter painter;
    if (!painter.begin(&printer)) {
        ShowMessage("The printer cannot be started.");
        return;
    }
    const int pages = OnBeginPrinting(painter);
    for (int page = 1; page <= pages; ++page) {
        if (page > 1) printer.newPage();
        OnPrint(painter, page);
    }
    painter.end();
}

int CVelmoraView::OnBeginPrinting(QPainter& painter) {
    const QPaintDevice* device = painter.device();
    m_printLayout = PrintLayout::FromDevice(device->widthMM(), device->heightMM(), device->width(), device->height());
    BuildReportData();
    return m_bReportMode ? m_printLayout.ReportPageCount(m_arrReport.size()) : 1;
}

void CVelmoraView::OnPrint(QPainter& painter, int page) {
    EnablePrintingBars(false);
    const QPaintDevice* device = painter.device();
    const QRect draw(0, 0, device->width(), device->height());
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::Antialiasing);
    DrawPageFrame(painter, draw);
    if (m_bReportMode)
        DrawReportPage(painter, draw, page);
    else
        DrawPicturePage(painter, draw);
    painter.restore();
}

// The navigator (through which the mode changes) and, in image mode, the
// text toolbar stay disabled while pages are drawn.
void CVelmoraView::OnEndPrinting() { EnablePrintingBars(true); }

void CVelmoraView::EnablePrintingBars(bool enable) {
    ViewFrame* frame = ViewFrame::Get();
    if (!frame) return;
    if (frame->GetNavigatorTabs()) frame->GetNavigatorTabs()->setEnabled(enable);
    if (!IsPatternMode() && frame->GetTextBar()) frame->GetTextBar()->setEnabled(enable);
}

void CVelmoraView::DrawPageFrame(QPainter& painter, const QRect& draw) {
    const PrintLayout& l = m_printLayout;
    const int pX = l.m_nPrnPxPerMMX, pY = l.m_nPrnPxPerMMY;
    const int W = l.m_nPrnWidthPx, H = l.m_nPrnHeaderHeight, F = l.m_nPrnFooterHeight;
    const int mL = l.m_nPrnMarginLeft, mR = l.m_nPrnMarginRight, mT = l.m_nPrnMarginTop;
    const int L = draw.left(), T = draw.top(), RH = draw.height();
    // Half a millimetre wide.
    painter.setPen(QPen(kFrameColour, pX * 0.5));
    painter.setBrush(Qt::NoBrush);

    painter.drawRect(QRect(W - mR - H, T + mT, H, H));
    // The logo fills the box less a border of 0.2 mm.
    painter.drawPixmap(QRect(static_cast<int>(W + pX * 0.2 - (mR + H)), static_cast<int>(T + mT + pY * 0.2),
                             static_cast<int>(H - pX * 0.4), static_cast<int>(H - pY * 0.4)),
                       Logo());
    painter.drawRect(QRect(L + mL, static_cast<int>(T + mT + H + pY * 2.5), W - (mR + mL), 1));

    painter.setFont(Arial(static_cast<int>(pY * 2.5), false));
    painter.setPen(kFrameColour);
    // Ending one millimetre left of the logo box.
    const int addressRight = W - (mR + H + pX);
    DrawTextAt(painter, QString::fromLatin1(report_settings::kMakerWebAddress), addressRight, T + mT + H - 12 * pY,
               Anchor::right);
    DrawTextAt(painter, QString::fromLatin1(report_settings::kMakerMailAddress), addressRight, T + mT + H - 7 * pY,
               Anchor::right);

    painter.setPen(QPen(kFrameColour, pX * 0.5));
    painter.drawRect(QRect(L + mL, static_cast<int>(RH - (F + pY * 2.5)), W - (mR + mL), 1));
    painter.setPen(kFrameColour);
    DrawTextAt(painter, Text("Generated by Velmora Corvessa version 7.0.0 on " + FormatReportDate()), W / 2, RH - F,
               Anchor::centre);
}

// The title and, below it, the image name in brackets.
void CVelmoraView::DrawPageTitle(QPainter& painter, const QRect& draw, const char* title) {
    const PrintLayout& l = m_printLayout;
    const std::string& imageName = m_pDocument ? m_pDocument->m_strImageName : std::string();
    const size_t dot = imageName.find('.');
    const std::string name = dot == std::string::npos ? std::string() : imageName.substr(0, dot);
    painter.setFont(Arial(static_cast<int>(l.m_nPrnPxPerMMY * 5.5), true));
    painter.setPen(kFrameColour);
    const int x = draw.left() + l.m_nPrnMarginLeft;
    DrawTextAt(painter, QString::fromLatin1(title), x, draw.top() + l.m_nPrnMarginTop, Anchor::left);
    DrawTextAt(painter, Text("( " + name + " )"), x, static_cast<int>(draw.top() + l.m_nPrnMarginTop * 1.5),
               Anchor::left);
}

// The pattern is rendered to fit half the box each way and stretched onto
// the page; the working image is drawn from its own pixels.
void CVelmoraView::DrawPicturePage(QPainter& painter, const QRect& draw) {
    DrawPageTitle(painter, draw, "Perforated Pattern Image");
    const PrintLayout& l = m_printLayout;
    QImage picture;
    if (IsPatternMode()) {
        const int bw = l.PictureBoxWidth(), bh = l.PictureBoxHeight();
        RenderPatternForPrint(ComputeFitScale(bw / 2, bh / 2, static_cast<int>(m_fSheetWidth * m_fDpiFactor),
                                              static_cast<int>(m_fSheetHeight * m_fDpiFactor)));
        // The fourth channel is kept 0, which a 32-bit picture would read as
        // transparent where it is scaled (the preview showed an empty field):
        // the picture takes the three colour channels, in pixels of its own,
        // since the preview draws its pages after this call has returned.
        if (!m_matPrintRaster.empty())
            picture = QImage(m_matPrintRaster.data, m_matPrintRaster.cols, m_matPrintRaster.rows,
                             static_cast<qsizetype>(m_matPrintRaster.step), QImage::Format_RGB32)
                          .convertToFormat(QImage::Format_RGB888);
    } else {
        picture = WrapBgrMat(m_matImage);
    }
    if (picture.isNull()) return;
    const PicturePlacement place = PlacePicture(l, draw.left(), draw.top(), picture.width(), picture.height());
    painter.drawImage(QRect(place.left, place.top, place.width, place.height), picture);
}

void CVelmoraView::DrawReportPage(QPainter& painter, const QRect& draw, int page) {
    DrawPageTitle(painter, draw, "Perforated Pattern Report");
    const PrintLayout& l = m_printLayout;
    const int pX = l.m_nPrnPxPerMMX, pY = l.m_nPrnPxPerMMY;
    const int W = l.m_nPrnWidthPx, mL = l.m_nPrnMarginLeft, mR = l.m_nPrnMarginRight;
    painter.setFont(Arial(static_cast<int>(pY * 2.5), false));
    painter.setPen(kFrameColour);
    DrawTextAt(painter, QStringLiteral("Page %1").arg(page), W - mR, draw.height() - l.m_nPrnFooterHeight,
               Anchor::right);

    // Columns of the tool table, millimetres from the left margin.
    static constexpr int kColumnMM[CReportDataPrinting::kColumns] = {0, 10, 45, 100, 120, 140, 170};
    const QFont label = Arial(pY * 3, false), head = Arial(static_cast<int>(pY * 2.5), true),
                small = Arial(static_cast<int>(pY * 2.5), false);
    const int x0 = draw.left() + mL;
    int k = 0;
    for (size_t i = l.FirstRowOfPage(page); i < l.EndRowOfPage(page, m_arrReport.size()); ++i) {
        const CReportDataPrinting& row = m_arrReport[i];
        const int y = l.RowY(draw.top(), ++k);
        switch (row.m_nKind) {
        case REPORT_ROW_BLANK: break;
        case REPORT_ROW_RULE:
            painter.setPen(QPen(kFrameColour, pX * 0.5));
            painter.drawRect(QRect(x0, y, W - (mR + mL), 1));
            break;
        case REPORT_ROW_ITEM:
            painter.setFont(label);
            painter.setPen(kTextColour);
            DrawTextAt(painter, Text(row.m_strCol[0]), x0, y, Anchor::left);
            DrawTextAt(painter, QStringLiteral(":"), x0 + 70 * pX, y, Anchor::left);
            DrawTextAt(painter, Text(row.m_strCol[1]), x0 + 75 * pX, y, Anchor::left);
            break;
        default:
            painter.setFont(row.m_nKind == REPORT_ROW_TABLE_HEADER ? head : small);
            painter.setPen(kTextColour);
            for (size_t c = 0; c < CReportDataPrinting::kColumns; ++c)
                DrawTextAt(painter, Text(row.m_strCol[c]), x0 + kColumnMM[c] * pX, y, Anchor::left);
            break;
        }
    }
}
