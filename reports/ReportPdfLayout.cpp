#include "ReportPdfLayout.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "reports/ReportFiles.h"

namespace {

// Tool rows on a page of the table alone.
constexpr int kToolRowsPerPage = 46;
// Tool rows on the compact layout's first page when the label lines leave room.
constexpr int kCompactFirstPageRows = 16;
constexpr double kToolRowPitch = 14;  // points between tool rows
// The footer rule lies this far above the page's foot; a tool row fits on a
// page when it ends on or above it.
constexpr int kFooterRuleFromFoot = 40;

struct ToolColumn {
    double left;
    double width;
    const char* head;  // HTML between the head's font tags
};
constexpr std::array<ToolColumn, CReportDataPrinting::kColumns> kToolColumns = {{
    {55, 25, "No."},
    {80, 60, "Tool Type"},
    {140, 150, "Description"},
    {290, 60, "Tool Hits"},
    {350, 55, "Station"},
    {405, 80, nullptr},  // the area head depends on the unit
    {485, 80, "Open Area <i>(%)</i>"},
}};

struct LabelStyle {
    bool everyRowAdvances;  // full: every row takes a line; compact: rows of kinds 1 to 3
    double lineHeight;
    double labelLeft, labelWidth;
    double colonLeft, colonWidth;
    double valueLeft, valueWidth;
    const char* wrapper;
};
constexpr LabelStyle kFullLabels = {true, 14, 50, 270, 315, 265, 320, 265, "<font size=\"10.5 pt\" color=\"black\">"};
constexpr LabelStyle kCompactLabels = {false, 10, 50, 200, 250, 10, 260, 200, "<font size=\"7.5 pt\" color=\"black\">"};

const char kFontEnd[] = "</p></font>";

bool AdvancesCompactLine(const CReportDataPrinting& row) {
    return row.m_nKind == REPORT_ROW_BLANK || row.m_nKind == REPORT_ROW_RULE || row.m_nKind == REPORT_ROW_ITEM;
}

int ToolRowCount(const std::vector<CReportDataPrinting>& rows) {
    return static_cast<int>(std::count_if(rows.begin(), rows.end(),
                                          [](const CReportDataPrinting& r) { return r.m_nKind == REPORT_ROW_TOOL; }));
}

// Base y of the compact layout's table head on page 1: below every line of
// kinds 1 to 3, wherever in the list they stand.
double CompactTableTop(const std::vector<CReportDataPrinting>& rows) {
    const auto lines = std::count_if(rows.begin(), rows.end(), AdvancesCompactLine);
    return 90 + kCompactLabels.lineHeight * static_cast<double>(lines);
}

double ToolRowTop(double y0, int k) { return y0 + kToolRowPitch * k + 25; }

// A cell of a tool row.
std::string ToolCell(const std::string& text) {
    return "<font size=\"7 pt\" color=\"black\">" + EscapeHtml(text) + kFontEnd;
}

// Tool rows (at most `most`) that fit under a table head at y0 and end above
// the footer rule, each as high as the canvas lays out a one-line cell.
int ToolRowsBelow(const PdfCanvas& canvas, double y0, int pageHeight, int most) {
    const double rowHeight = canvas.HTMLTextHeight(kToolColumns[0].width, ToolCell("1"));
    const double room = pageHeight - kFooterRuleFromFoot - rowHeight - ToolRowTop(y0, 0);
    return std::clamp(static_cast<int>(std::floor(room / kToolRowPitch)), 0, most);
}

int CeilDiv(int a, int b) { return (a + b - 1) / b; }

class PdfReportWriter {
public:
    PdfReportWriter(PdfCanvas& canvas, PdfReportLayout layout, const PdfReportContent& content)
        : m_canvas(canvas), m_layout(layout), m_content(content),
          W(static_cast<int>(canvas.PageWidth())), H(static_cast<int>(canvas.PageHeight())) {}

    void Draw() {
        PageFrame();
        LabelRows();
        ToolTable();
        if (m_layout == PdfReportLayout::full) {
            FullPicture(m_content.workingImage);
            FullPicture(m_content.patternImage);
        } else {
            CompactPictures();
        }
    }

private:
    void NewPage() {
        m_canvas.NewPage();
        ++m_nPage;
        PageFrame();
    }
    void PageFrame();
    void LabelRows();
    void ToolTable();
    void TableHead(double y0);
    void ToolRow(const CReportDataPrinting& row, double y0, int k);
    void FullPicture(int image);
    void CompactPictures();
    void Picture(int image, double top, double height);

    PdfCanvas& m_canvas;
    const PdfReportLayout m_layout;
    const PdfReportContent& m_content;
    const int W;  // page width and height, points
    const int H;
    int m_nPage = 1;
};

void PdfReportWriter::PageFrame() {
    PdfCanvas& c = m_canvas;
    c.SetTextSize(18);
    c.SetTextColor(0.25, 0.25, 1.0);
    c.DrawText(50, 70, "Perforated Pattern Report");
    c.SelectImage(m_content.logoImage);
    c.CompressImages(1);
    c.FitImage(W - 102, 25, 50, 50, 0, 0, 0);
    // The outline stands one point taller than the logo's box.
    c.SetLineColor(0.5, 0.5, 0.5);
    c.DrawBox(W - 102, 25, 50, 51, 0);
    c.SetLineColor(0, 0, 0);
    c.DrawLine(50, 85, W - 50, 85);
    c.DrawLine(50, H - 40, W - 50, H - 40);
    const std::string address = "<font size=\"6.5pt\"  color=\"gray\"><p align=\"right\">";
    c.DrawHTMLText(W - 513, 48, 400, address + EscapeHtml(m_content.webAddress) + kFontEnd);
    c.DrawHTMLText(W - 513, 58, 400, address + EscapeHtml(m_content.mailAddress) + kFontEnd);
    c.SetTextColor(0.25, 0.25, 0.25);
    c.SetTextSize(8);
    c.SetTextAlign(2);
    c.DrawText(W - 50, H - 30, "Page " + std::to_string(m_nPage));
    c.SetTextAlign(0);
    c.DrawText(50, H - 30, m_content.generatedBy);
}

// Only items are drawn; blank and rule lines (and, in the full layout, every
// other row) leave an empty line. All of them go on page 1.
void PdfReportWriter::LabelRows() {
    const LabelStyle& style = m_layout == PdfReportLayout::full ? kFullLabels : kCompactLabels;
    const std::string colon = std::string(style.wrapper) + ":" + kFontEnd;
    int line = 0;
    for (const CReportDataPrinting& row : m_content.rows) {
        if (style.everyRowAdvances || AdvancesCompactLine(row)) ++line;
        if (row.m_nKind != REPORT_ROW_ITEM) continue;
        const double top = 90 + style.lineHeight * line;
        m_canvas.DrawHTMLText(style.labelLeft, top, style.labelWidth,
                              style.wrapper + EscapeHtml(row.m_strCol[0]) + kFontEnd);
        m_canvas.DrawHTMLText(style.colonLeft, top, style.colonWidth, colon);
        m_canvas.DrawHTMLText(style.valueLeft, top, style.valueWidth,
                              style.wrapper + EscapeHtml(row.m_strCol[1]) + kFontEnd);
    }
}

void PdfReportWriter::TableHead(double y0) {
    for (size_t i = 0; i < kToolColumns.size(); ++i) {
        const ToolColumn& column = kToolColumns[i];
        const std::string head = column.head ? column.head
                                 : m_content.unit == 1 ? "Total Area <i>(mm<sup>2</sup>)</i>"
                                                       : "Total Area <i>(inch<sup>2</sup>)</i>";
        m_canvas.DrawHTMLText(column.left, y0 + 20, column.width,
                              "<font size=\"8 pt\" color=\"black\">" + head + kFontEnd);
    }
    m_canvas.SetLineColor(0.8, 0.8, 0.8);
    m_canvas.DrawLine(55, y0 + 35, W - 55, y0 + 35);
}

void PdfReportWriter::ToolRow(const CReportDataPrinting& row, double y0, int k) {
    for (size_t i = 0; i < kToolColumns.size(); ++i)
        m_canvas.DrawHTMLText(kToolColumns[i].left, ToolRowTop(y0, k), kToolColumns[i].width,
                              ToolCell(row.m_strCol[i]));
}

void PdfReportWriter::ToolTable() {
    double y0 = 90;
    int k = 0;         // rows on the current page
    int capacity = 0;  // rows the current page takes; 0 before the first
    if (m_layout == PdfReportLayout::compact && ToolRowCount(m_content.rows) > 0) {
        y0 = CompactTableTop(m_content.rows);
        capacity = ToolRowsBelow(m_canvas, y0, H, kCompactFirstPageRows);
        if (capacity > 0) TableHead(y0);
    }
    for (const CReportDataPrinting& row : m_content.rows) {
        if (row.m_nKind != REPORT_ROW_TOOL) continue;
        if (k == capacity) {
            NewPage();
            y0 = 90;
            TableHead(y0);
            k = 0;
            capacity = kToolRowsPerPage;
        }
        ToolRow(row, y0, ++k);
    }
}

void PdfReportWriter::Picture(int image, double top, double height) {
    m_canvas.SelectImage(image);
    m_canvas.CompressImages(1);
    m_canvas.FitImage(50, top, W - 100, height, 1, 0, 0);
    m_canvas.DrawBox(50, top, W - 100, height, 0);
}

void PdfReportWriter::FullPicture(int image) {
    NewPage();
    m_canvas.SelectImage(image);
    m_canvas.CompressImages(1);
    m_canvas.FitImage(50, 100, W - 100, H - 200, 1, 0, 0);
    m_canvas.SetLineColor(0, 0, 0);
    m_canvas.DrawBox(50, 100, W - 100, H - 200, 0);
}

void PdfReportWriter::CompactPictures() {
    NewPage();
    m_canvas.SetLineColor(0, 0, 0);
    Picture(m_content.workingImage, 100, 340);
    Picture(m_content.patternImage, 450, 340);
}

}  // namespace

void DrawPdfReport(PdfCanvas& canvas, PdfReportLayout layout, const PdfReportContent& content) {
    PdfReportWriter(canvas, layout, content).Draw();
}

int PdfReportPageCount(const PdfCanvas& canvas, PdfReportLayout layout, const std::vector<CReportDataPrinting>& rows) {
    const int tools = ToolRowCount(rows);
    if (layout == PdfReportLayout::full) return 1 + CeilDiv(tools, kToolRowsPerPage) + 2;
    const int pageHeight = static_cast<int>(canvas.PageHeight());
    const int firstPage =
        tools > 0 ? ToolRowsBelow(canvas, CompactTableTop(rows), pageHeight, kCompactFirstPageRows) : 0;
    return 1 + CeilDiv(std::max(0, tools - firstPage), kToolRowsPerPage) + 1;
}

int PatternPictureWidth(float sheetWidth, float sheetHeight, int height) {
    if (!(sheetWidth > 0.0f && sheetHeight > 0.0f)) return height;
    const float ratio = sheetWidth / sheetHeight;
    return std::max(1, static_cast<int>(static_cast<float>(height) * ratio));
}
