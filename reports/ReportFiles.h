#pragma once
// The report as a text file or an HTML page, and the choices of the report
// file command: its default file name and the format that the chosen name
// and filter stand for. The texts end their lines with "\r\n", as files
// written in text mode do.

#include <string>
#include <vector>

#include "reports/ReportDataPrinting.h"

enum class ReportFileFormat { text, html, pdfCompact, pdfFull };

// "Report_" and the part of the document's title before its first ".".
std::string DefaultReportFileName(const std::string& title);

// By the chosen file's extension, ignoring case: "pdf" is one of the PDF
// formats, compact for the third filter entry (from 1) and full otherwise;
// "html" is HTML; anything else, "htm" included, is text.
ReportFileFormat ReportFileFormatOf(const std::string& path, int filterIndex);

// & < > and " as character references, for text that goes into HTML.
std::string EscapeHtml(const std::string& text);

// `footer` is the generated-by line; `webAddress` and `mailAddress` are the maker's.
std::string RenderReportText(const std::vector<CReportDataPrinting>& rows, const std::string& footer);
std::string RenderReportHtml(const std::vector<CReportDataPrinting>& rows, const std::string& footer,
                             const std::string& webAddress, const std::string& mailAddress);
