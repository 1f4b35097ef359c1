#pragma once
// One line of the statistics report: its kind and seven columns of finished
// text. The report model writes the lines; the printed pages and the report
// files only lay them out, computing and converting nothing.

#include <array>
#include <cstdint>
#include <string>
#include <utility>

// Kinds of report line and what their columns hold.
enum : int32_t {
    REPORT_ROW_BLANK = 1,         // an empty line; no text
    REPORT_ROW_RULE = 2,          // a horizontal rule; no text
    REPORT_ROW_ITEM = 3,          // column 1 a label, column 2 its value
    REPORT_ROW_TABLE_HEADER = 4,  // a heading line of the tool table
    REPORT_ROW_TOOL = 5,          // number, type, description, hits, station, total area, open-area share
};

class CReportDataPrinting {
public:
    static constexpr size_t kColumns = 7;

    explicit CReportDataPrinting(int32_t kind, std::string col1 = {}, std::string col2 = {},
                                 std::string col3 = {}, std::string col4 = {}, std::string col5 = {},
                                 std::string col6 = {}, std::string col7 = {})
        : m_nKind(kind),
          m_strCol{std::move(col1), std::move(col2), std::move(col3), std::move(col4),
                   std::move(col5), std::move(col6), std::move(col7)} {}

    int32_t m_nKind;
    // Column n (1 to 7) is m_strCol[n - 1]. Texts are UTF-8.
    std::array<std::string, kColumns> m_strCol;
};
