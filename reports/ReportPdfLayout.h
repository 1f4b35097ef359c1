#pragma once
// The two PDF layouts of the report, drawn on a PdfCanvas whose first page is
// begun:
// - full: the label lines in large type on page 1, the tool table on pages of
//   its own (46 tools a page), then one page for each picture;
// - compact: the label lines in small type, the tool table beginning under
//   them on page 1 (at most 16 tools there, fewer when the lines leave less
//   room above the footer for rows as high as the canvas lays them out),
//   then one page with both pictures.
// Every page carries the same frame: title, logo, rules, the maker's
// addresses, the page number and the generated-by line.

#include <string>
#include <vector>

#include "reports/PdfCanvas.h"
#include "reports/ReportDataPrinting.h"

enum class PdfReportLayout { compact, full };

struct PdfReportContent {
    std::vector<CReportDataPrinting> rows;
    std::string generatedBy;  // the footer text
    std::string webAddress;   // the maker's
    std::string mailAddress;
    int unit = 1;             // 1 millimetre, otherwise inch: the area column's head
    // Images added to the canvas.
    int logoImage = 0;
    int workingImage = 0;
    int patternImage = 0;
};

void DrawPdfReport(PdfCanvas& canvas, PdfReportLayout layout, const PdfReportContent& content);

// The pages DrawPdfReport makes for these rows on the canvas's pages.
int PdfReportPageCount(const PdfCanvas& canvas, PdfReportLayout layout, const std::vector<CReportDataPrinting>& rows);

// Width in pixels of the pattern picture `height` pixels high, at the sheet's
// width-to-height ratio in single precision; a sheet without a positive
// width and height gives a square picture.
int PatternPictureWidth(float sheetWidth, float sheetHeight, int height);
