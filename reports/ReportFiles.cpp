/*
 * Renders finished report rows as plain text or as an HTML page, and derives the default file name
 * and the file format from what the user has open and chooses. Both renderers walk the rows once
 * and append to one string, deciding by the row's kind. The HTML one also depends on the order of
 * the rows: items first, then two heading lines, then the tools.
 */
#include "ReportFiles.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>

namespace {

const char kEol[] = "\r\n";
// Widths in percent of the tool table's seven columns.
constexpr std::array<int, CReportDataPrinting::kColumns> kToolColumnWidths = {3, 10, 51, 9, 6, 12, 9};

std::string Upper(std::string text) {
    // The unsigned char matters: toupper is undefined for negative values, which bytes from 0x80
    // up would be where char is signed.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

std::string Line(const std::string& text) { return text + kEol; }

void AppendToolCells(std::string& out, const CReportDataPrinting& row, const char* cell) {
    // The same index picks the width and the text, so the widths must stay in the order of the
    // row's columns. The percent sign is written as a character reference, which HTML reads inside
    // an attribute too.
    for (size_t i = 0; i < CReportDataPrinting::kColumns; ++i)
        out += std::string("<") + cell + " width=\"" + std::to_string(kToolColumnWidths[i]) + "&#37;\">" +
               EscapeHtml(row.m_strCol[i]) + "</" + cell + ">" + kEol;
}

}  // namespace

std::string DefaultReportFileName(const std::string& title) {
    // plate.v2.png gives Report_plate; a title without a dot gives Report_ alone.
    const size_t dot = title.find('.');
    return "Report_" + (dot == std::string::npos ? std::string() : title.substr(0, dot));
}

ReportFileFormat ReportFileFormatOf(const std::string& path, int filterIndex) {
    std::string extension = std::filesystem::path(path).extension().string();
    // The extension comes with its dot, which is removed before comparing. A name that is only
    // .pdf has no extension by the rules of std::filesystem and so ends up as text.
    if (!extension.empty()) extension.erase(0, 1);
    extension = Upper(extension);
    if (extension == "PDF") return filterIndex == 3 ? ReportFileFormat::pdfCompact : ReportFileFormat::pdfFull;
    if (extension == "HTML") return ReportFileFormat::html;
    return ReportFileFormat::text;
}

std::string EscapeHtml(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    // Going through the source one character at a time keeps the ampersands of the references just
    // added from being escaped again. Bytes of longer UTF-8 characters match no case and pass
    // unchanged.
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

std::string RenderReportText(const std::vector<CReportDataPrinting>& rows, const std::string& footer) {
    const std::string doubleRule(71, '='), singleRule(71, '-');
    std::string out = Line("Perforated Pattern Report") + Line(doubleRule) + Line("");
    for (const CReportDataPrinting& row : rows) {
        switch (row.m_nKind) {
        case REPORT_ROW_BLANK: out += Line(""); break;
        case REPORT_ROW_RULE: out += Line(singleRule); break;
        case REPORT_ROW_ITEM: out += Line(row.m_strCol[0] + " : " + row.m_strCol[1] + " "); break;
        case REPORT_ROW_TOOL: {
            std::string line;
            // The dashes follow each of the seven columns, the last one included.
            for (const std::string& column : row.m_strCol) line += column + "---";
            out += Line(line);
            break;
        }
        // Heading lines of the tool table come here and are left out of the text form.
        default: break;
        }
    }
    return out + Line("") + Line(doubleRule) + Line(footer);
}

std::string RenderReportHtml(const std::vector<CReportDataPrinting>& rows, const std::string& footer,
                             const std::string& webAddress, const std::string& mailAddress) {
    std::string out = Line("<!DOCTYPE html>") + Line("<html>") + Line("<head>");
    out += Line("<title>Velmora Ostrel version 7.0.0</title>");
    out += Line("<style>");
    for (const char* rule :
         {"body {font: 12px  Arial, Verdana, Helvetica}",
          ".tool {border:2px solid #C0C0C0; border-collapse:collapse; padding:5px; width: 640px;}",
          ".tool th {border:1px solid #C0C0C0;padding:5px;background:#F0F0F0;font-size:11px;font-family:Arial;}",
          ".tool td {border:1px solid #C0C0C0;padding:3px;font-size:10px;font-family:Arial;text-align: center}",
          ".content {border:0px solid #C0C0C0;border-collapse:collapse;padding:0px;width: 650px;}",
          ".content td {padding:2px;font-size:11px;font-family:Arial;}"})
        out += Line(std::string("\t") + rule);
    out += Line("</style>") + Line("</head>") + Line("<body>");
    out += Line("<h2 style=\"text-align: center;\">Perforated Pattern Report</h2>");
    // Relies on the first row being the image name item that BuildReport puts there; with no rows
    // the heading stays empty.
    const std::string imageName = rows.empty() ? std::string() : rows.front().m_strCol[1];
    out += Line("<h3 style=\"text-align: center;\">" + EscapeHtml(imageName) + "</h3>");
    out += Line("<h5 style=\"text-align: center;\"><span style=\"color:#000080;\">" + EscapeHtml(webAddress) +
                " - " + EscapeHtml(mailAddress) + " </span></h5>");
    out += Line("<hr/>") + Line("<table class=\"content\">") + Line("<tbody>");

    bool toolTableOpen = false;
    std::string areaUnit;
    for (const CReportDataPrinting& row : rows) {
        switch (row.m_nKind) {
        case REPORT_ROW_BLANK:
        case REPORT_ROW_RULE: break;
        case REPORT_ROW_ITEM:
            out += Line("<tr>");
            out += Line("<td width=\"55 &#37;\">" + EscapeHtml(row.m_strCol[0]) + "</td>");
            out += Line("<td width=\"2 &#37;\">:</td>");
            out += Line("<td width=\"43  &#37;\">" + EscapeHtml(row.m_strCol[1]) + "</td>");
            out += Line("</tr>");
            break;
        case REPORT_ROW_TABLE_HEADER:
            // The first heading line ends the item table and opens the tool table with its column
            // titles. A later one adds no row: only its column 6, such as mm^2, is kept for the
            // note on the total area below the table.
            if (toolTableOpen) {
                areaUnit = row.m_strCol[5];
                break;
            }
            toolTableOpen = true;
            out += Line("</tbody>") + Line("</table>");
            out += Line("<span>&nbsp;</span>") + Line("<table class=\"tool\">") + Line("<thead>") + Line("<tr>");
            AppendToolCells(out, row, "th");
            out += Line("</tr>") + Line("</thead>") + Line("<tbody>");
            break;
        default:
            // Tool rows go into whichever table is open, so they have to come after the first
            // heading line.
            out += Line("<tr>");
            AppendToolCells(out, row, "td");
            out += Line("</tr>");
            break;
        }
    }
    // Closes the tool table, or the item table when no heading line came; both are left open at
    // the same two tags.
    out += Line("</tbody>") + Line("</table>");
    out += Line("<h4 style=\"text-align: left;\"><span style=\"color:#000080;\">Total Area is in " +
                EscapeHtml(areaUnit) + "</span></h4>");
    out += Line("<p></p>") + Line("<hr />");
    out += Line("<h5 style=\"text-align: center;\"><span style=\"color:#000080;\">*** " + EscapeHtml(footer) +
                " ***</span></h5>");
    return out + Line("</body>") + Line("</html>");
}
