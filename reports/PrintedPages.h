#pragma once
// The printed pages: the picture page (one picture fitted into the picture
// box) and the report pages (the report's lines, a page of rows at a time).
// Every page carries the same frame: logo box, the maker's addresses, header
// and footer rules and the generated-by line, and below the header its title
// with the image's name. Everything is placed in device pixels from the
// print layout's whole millimetres.

#include <string>
#include <vector>

#include "reports/PrintLayout.h"
#include "reports/ReportDataPrinting.h"

class QImage;
class QPainter;
class QRect;

class PrintedPages {
public:
    // imageName as the document holds it (the title shows it up to its first
    // dot); date as the footer shows it.
    PrintedPages(const PrintLayout& layout, std::string imageName, std::string date);

    // A null picture leaves the page with its frame and title only.
    // `shownScale` is the pixels per page pixel where the page is seen: 1 on
    // the printer, less in a preview, where the picture is first shrunk to
    // the size it is shown at, each shown pixel the average of the pixels it
    // covers, so that lines thinner than a shown pixel stay as grey lines.
    void DrawPicturePage(QPainter& painter, const QRect& draw, const QImage& picture, double shownScale = 1) const;
    // Page `page` (from 1) of the report of these lines.
    void DrawReportPage(QPainter& painter, const QRect& draw, int page,
                        const std::vector<CReportDataPrinting>& rows) const;

private:
    void DrawPageFrame(QPainter& painter, const QRect& draw) const;
    void DrawPageTitle(QPainter& painter, const QRect& draw, const char* title) const;

    PrintLayout m_layout;
    std::string m_strImageName;
    std::string m_strDate;
};
