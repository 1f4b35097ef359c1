#pragma once
// The statistics report of the last generation as report lines: the image,
// the sheet and its material, the borders, the job settings with the
// parameters of the pattern type, the times, the totals (hits, cutting
// length, open area, weight) and a table of the tools.
//
// Every setting comes from the snapshot of the last generation, except the
// template name and the spiral angle factor, which are the document's current
// ones. Lengths are never converted: the snapshot's unit (1 millimetre, any
// other value inch) only chooses the texts, and in inch mode the density and
// weight figures.

#include <chrono>
#include <ctime>
#include <span>
#include <string>
#include <vector>

#include "pattern/SettingsSnapshot.h"
#include "pattern/ToolDataPrint.h"
#include "records/MaterialDatabase.h"
#include "records/RenderData.h"
#include "records/ToolDatabase.h"
#include "reports/ReportDataPrinting.h"

struct ReportInputs {
    SettingsSnapshot snap;
    float fSheetWidth = 0.0f;  // of the snapshot, in its unit
    float fSheetHeight = 0.0f;
    std::string strImageName;  // the document's name and image type joined by a full stop
    int nImageWidth = 0;       // working image, pixels
    int nImageHeight = 0;
    // The hits of the last generation; a hit's tool index points into workingTools.
    std::span<const CRenderData> hits;
    std::span<CToolDatabase* const> workingTools;
    std::span<const CToolDataPrint> toolRows;  // the statistics rows
    std::vector<const CMaterialDatabase*> materials;  // the material list in its order
    std::string strTemplateName;  // the document template's current values
    float fSpiralAngleFactor = 0.0f;
    std::chrono::seconds regionTime{0};
    std::chrono::seconds patternTime{0};
    std::chrono::seconds clusterTime{0};
};

// The report lines in order. A snapshot material missing from a non-empty
// list is reported, and the first material stands in for it.
std::vector<CReportDataPrinting> BuildReport(const ReportInputs& inputs);

// "3 March 2014 (9:5)": day, English month name, year, hour and minute,
// without leading zeros.
std::string FormatReportDate(const std::tm& when);
