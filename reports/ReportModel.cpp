/*
 * Turns settings, hits and tools into the ordered lines of the statistics report, with the figures
 * already formatted as text, and formats the report's date. BuildReport runs one ReportBuilder
 * once: Build first works out the sheet area, the summed cut length and open area, and the
 * material; then the line methods append to the shared row list in the order they are called.
 * Those methods read the results, so the calculations must stay in front. Lengths and areas are
 * labelled with the chosen unit, not converted between millimetres and inches.
 */
#include "ReportModel.h"

#include <algorithm>
#include <array>

#include "platform/core/MessageSink.h"
#include "platform/core/NumberText.h"

namespace {

const char kMaterialMissing[] =
    "The Material is not in the database!\nThe first material on the Material Database will be used!";
// A density in g/cc times this is in lb/inch^3.
constexpr double kPoundsPerCubicInchPerGramPerCc = 0.03612729;
// This is 2.54 cubed. The sheet weight in inch units needs it to bring a volume in cubic inches
// together with a density in g/cc.
constexpr double kCubicCentimetresPerCubicInch = 16.387064;
constexpr double kPoundsPerKilogram = 2.20462;
// A description of this many characters or more is cut to them and "..." added.
constexpr size_t kDescriptionLength = 22;

std::string Int(long long value) { return std::to_string(value); }

// "%.<decimals>f" of a float widened to double, in the C locale.
std::string Fixed(double value, int decimals) { return FormatFixed(value, decimals); }

// The first `count` characters of a UTF-8 text, or the whole text when it is
// shorter; the number of its characters goes to `length`.
std::string FirstCharacters(const std::string& text, size_t count, size_t& length) {
    length = 0;
    size_t cut = text.size();
    for (size_t i = 0; i < text.size(); ++i) {
        // Bytes of the form 10xxxxxx continue a UTF-8 character and are not counted, so the cut
        // falls on the first byte of a character. With count 2 and the text aéb, é takes bytes 1
        // and 2, the cut is set at byte 3 and length ends as 3.
        const bool continuation = (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80;
        if (continuation) continue;
        if (length == count) cut = std::min(cut, i);
        ++length;
    }
    return text.substr(0, cut);
}

std::string Description(const std::string& name) {
    size_t length = 0;
    std::string head = FirstCharacters(name, kDescriptionLength, length);
    // The length is that of the whole name, not of the head: 30 characters become 22 and the dots,
    // while 21 stay as they are.
    return length >= kDescriptionLength ? head + "..." : name;
}

class ReportBuilder {
public:
    // Unit 1 is metric and any other value means inches. The builder keeps references to the
    // inputs, which must outlive it.
    explicit ReportBuilder(const ReportInputs& in) : m_in(in), m_snap(in.snap), m_bMetric(in.snap.m_nUnit == 1) {}

    std::vector<CReportDataPrinting> Build();

private:
    void Item(std::string label, std::string value) {
        m_rows.emplace_back(REPORT_ROW_ITEM, std::move(label), std::move(value));
    }
    void Blank() { m_rows.emplace_back(REPORT_ROW_BLANK); }
    // The millimetre or the inch form.
    const char* Unit(const char* mm, const char* inch) const { return m_bMetric ? mm : inch; }

    void ImageLines();
    void SheetLines();
    void BorderLines();
    void JobLines();
    void PatternParameterLines();
    void RectangularLines();
    void StipplingSeedingLine(int32_t seeding);
    void ClusterLines();
    void TotalLines();
    void ToolTable();
    const CMaterialDatabase* FindMaterial() const;
    // N/A when the sheet has no area.
    std::string Share(double area) const;

    const ReportInputs& m_in;
    const SettingsSnapshot& m_snap;
    const bool m_bMetric;
    const CMaterialDatabase* m_pMaterial = nullptr;  // null when the list is empty
    float m_fSheetArea = 0.0f;  // A
    // Summed hit by hit in double: in single precision the sums of tens of
    // thousands of hits drift from the tool table's figures in the fifth digit.
    double m_fCutLength = 0.0;  // L
    double m_fOpenArea = 0.0;   // O
    std::vector<CReportDataPrinting> m_rows;
};

std::vector<CReportDataPrinting> ReportBuilder::Build() {
    m_fSheetArea = m_in.fSheetWidth * m_in.fSheetHeight;
    for (const CRenderData& hit : m_in.hits) {
        const int32_t index = hit.m_nToolIndex;
        // A hit whose index lies outside the working tools adds no length or area, though
        // TotalLines still counts it among the hits.
        if (index < 0 || static_cast<size_t>(index) >= m_in.workingTools.size()) continue;
        const CToolDatabase* tool = m_in.workingTools[static_cast<size_t>(index)];
        m_fCutLength += tool->GetPerimeter();
        m_fOpenArea += tool->GetArea();
    }
    // Looked up once and kept: SheetLines and TotalLines both need it, and each search for a
    // missing name would show the message again.
    m_pMaterial = FindMaterial();
    // The image name has to be the first row, because RenderReportHtml takes its subheading from
    // column 2 of that row.
    ImageLines();
    Blank();
    SheetLines();
    Blank();
    BorderLines();
    Blank();
    JobLines();
    TotalLines();
    m_rows.emplace_back(REPORT_ROW_RULE);
    m_rows.emplace_back(REPORT_ROW_TABLE_HEADER, "No.", "Tool Type", "Description", "Tool Hits", "Station",
                        "Total Area", "Open Area");
    // RenderReportHtml reads the area unit from column 6 of this second heading line, so it has to
    // follow the first one and keep the unit in that column.
    m_rows.emplace_back(REPORT_ROW_TABLE_HEADER, "", "", "", "", "", Unit("mm^2", "inch^2"), "(%)");
    m_rows.emplace_back(REPORT_ROW_RULE);
    ToolTable();
    // A member is not moved on return by itself. The move hands the rows over without copying them
    // and leaves the builder used up, so Build serves for one call.
    return std::move(m_rows);
}

void ReportBuilder::ImageLines() {
    const std::string& name = m_in.strImageName;
    const size_t first = name.find('.');
    const size_t last = name.rfind('.');
    // plate.v2.png gives the name plate and the type png. Without a dot the name is empty and the
    // whole text stands as the type.
    Item("Image name", first == std::string::npos ? std::string() : name.substr(0, first));
    Item("Image type", last == std::string::npos ? name : name.substr(last + 1));
    Item("Image size (pixel)", Int(m_in.nImageWidth) + " X " + Int(m_in.nImageHeight) + " (Width X Height)");
}

const CMaterialDatabase* ReportBuilder::FindMaterial() const {
    // The first material with exactly this name wins. An empty list gives null without a message;
    // otherwise a failed search shows the message and falls back to the first entry.
    for (const CMaterialDatabase* material : m_in.materials)
        if (material->m_strName == m_snap.m_strMaterialName) return material;
    if (m_in.materials.empty()) return nullptr;
    ShowMessage(kMaterialMissing);
    return m_in.materials.front();
}

void ReportBuilder::SheetLines() {
    Item("Measurement unit", Unit("Millimeter (mm)", "Inch"));
    Item(Unit("Sheet size (mm)", "Sheet size (inch)"),
         Fixed(m_in.fSheetWidth, 3) + " X " + Fixed(m_in.fSheetHeight, 3) + " (Width X Height)");
    const float A = m_fSheetArea;
    // A sheet of 1000 x 500 mm reads 500000.000 mm2 (0.500 m2).
    Item("Sheet area", m_bMetric ? Fixed(A, 3) + " mm2 (" + Fixed(A / 1000000, 3) + " m2)"
                                 : Fixed(A, 3) + " inch^2");
    Item("Thickness", Fixed(m_snap.m_fThickness, 3) + Unit(" mm", " inch"));

    const CMaterialDatabase* material = m_pMaterial;
    if (!material) {
        Item("Material type", "No material");
        return;
    }
    // The density is held in g/cc whatever the unit, and only the inch text converts it: 7.85 x
    // 0.03612729 = 0.2836, shown as 0.284.
    const float rho = material->m_fDensity;
    Item("Material type", material->m_strName + " (density = " +
                              (m_bMetric ? Fixed(rho, 3) + " g/cc)"
                                         : Fixed(rho * kPoundsPerCubicInchPerGramPerCc, 3) + " lb/inch^3)"));
}

void ReportBuilder::BorderLines() {
    const auto border = [this](const char* label, float value, int inchDecimals) {
        Item(label, m_bMetric ? Fixed(value, 2) + " mm" : Fixed(value, inchDecimals) + " inch");
    };
    border("Border Top", m_snap.m_fBorderTop, 3);
    border("Border Bottom", m_snap.m_fBorderBottom, 3);
    border("Border Left", m_snap.m_fBorderLeft, 3);
    border("Border Right", m_snap.m_fBorderRight, 2);
}

std::string PatternTypeText(const SettingsSnapshot& snap) {
    switch (snap.m_nPatternType) {
    case 1: return "Rectangle Pattern";
    case 2: return Int(snap.m_nPatternAngle) + " Degree Pattern";
    case 3: return "Circular Pattern";
    case 4: return "Spiral Pattern";
    case 5: return "Random 1 Pattern";
    default: return "Random 2 Pattern";
    }
}

const char* ClassificationText(int32_t type) {
    static constexpr std::array<const char*, 7> kTexts = {
        "Order Priority by equal spacing",          "Order Priority by Proportional Diameter",
        "Order Priority by Proportional Tool Area", "Sorting by Diameter (Ascending)",
        "Sorting by Diameter (Descending)",         "Sorting by Tool Area (Ascending)",
        "Sorting by Tool Area (Descending)"};
    // Types 1 to 7 are entries 0 to 6 of the table. The check keeps the index inside it and gives
    // every other value the tool colour text.
    if (type < 1 || type > 7) return "Selecting by Tool Color";
    return kTexts[static_cast<size_t>(type - 1)];
}

std::string Seconds(std::chrono::seconds time) { return Int(time.count()) + " second(s)"; }

void ReportBuilder::JobLines() {
    Item("Tool Template Name", m_in.strTemplateName);
    Item("Minimum clearance", Fixed(m_snap.m_fMinClearance, 3) + Unit(" mm", " inch"));
    // Counts the same rows that ToolTable lists, so this figure equals the last number in the
    // table.
    Item("Total tools used", Int(static_cast<long long>(m_in.toolRows.size())) + " ");
    Blank();
    Item("Perforated pattern type", PatternTypeText(m_snap));
    PatternParameterLines();
    Blank();
    Item("Mapping pattern", m_snap.m_nMappingMode == 1 ? "Stretching mode" : "Proportional mode");
    Item("Data Range Classification", ClassificationText(m_snap.m_nDataRangeType));
    Blank();
    Item("Tooling Mode", m_snap.m_nToolingMode == 1 ? "Punch Mode Tooling" : "Laser Mode Tooling");
    Item("Region Distribution Time", Seconds(m_in.regionTime));
    Item("Pattern Generation Time", Seconds(m_in.patternTime));
    ClusterLines();
}

const char* Coverage(int32_t coverage) { return coverage == 1 ? "Circular coverage" : "Rectangular coverage"; }

void ReportBuilder::PatternParameterLines() {
    // Each pattern type reports only its own settings. A type outside 1 to 8 adds no line, and the
    // blank lines that JobLines puts before and after remain.
    switch (m_snap.m_nPatternType) {
    case 1:
        RectangularLines();
        break;
    case 2:
        Item("Inclination Pattern Angle", Int(m_snap.m_nAngleInclination) + " Degree Pattern");
        Item("Tool Rotation Style", m_snap.m_nAngleToolRotation == 1 ? "Tools Rotate based on Inclination Angle Pattern "
                                                                : "Tools Rotate based on its own Pattern");
        break;
    case 3:
        Item("Perforating area type", Coverage(m_snap.m_nCircularCoverage));
        Item("Angle Direction", m_snap.m_nCircularAngleDirection == 1   ? "Local Rotation"
                                : m_snap.m_nCircularAngleDirection == 2 ? "Global Rotation to Center"
                                                                   : "N/A");
        Item("Circular Seeding Factor", Int(m_snap.m_nCircularSeedingFactor) + " ");
        break;
    case 4:
        Item("Incremental angle factor (Spiral)", Fixed(m_in.fSpiralAngleFactor, 3) + " times");
        Item("Perforating area type", Coverage(m_snap.m_nSpiralCoverage));
        Item("Angle Direction", m_snap.m_nSpiralAngleDirection == 1   ? "Local Rotation"
                                : m_snap.m_nSpiralAngleDirection == 2 ? "Global Rotation to Center"
                                : m_snap.m_nSpiralAngleDirection == 3 ? "Tangential Rotation"
                                                                 : "N/A");
        break;
    case 5:
        Item("Maximum Candidate Points", Int(m_snap.m_nRandom1Candidates));
        break;
    case 6:
        Item("Maximum Candidate Points", Int(m_snap.m_nRandom2Candidates));
        break;
    case 7:
        Item("Velocity Factor (1.0 - 10.0)", Fixed(m_snap.m_fStipple1Velocity, 6));
        Item("Damping Factor (0.1 - 1.0)", Fixed(m_snap.m_fStipple1Damping, 6));
        Item("Min. Force factor (1.0 - 10.0)", Fixed(m_snap.m_fStipple1MinForce, 6));
        Item("Maximum Data Point (2 - 100000)", Int(m_snap.m_nStipple1Samples));
        Item("Maximum Iteration Process", Int(m_snap.m_nStipple1Iterations));
        StipplingSeedingLine(m_snap.m_nStipple1Seeding);
        break;
    case 8:
        Item("Maximum Data Samples (10 - 50000)", Int(m_snap.m_nStipple2Samples));
        Item("Maximum Iteration (2 - 100)", Int(m_snap.m_nStipple2Iterations));
        Item("Tool Rotation Type", m_snap.m_bStipple2ToolRotation == 1 ? "Tool Rotation is ON" : "Tool Rotation is OFF");
        if (m_snap.m_bStipple2ToolRotation == 1) Item("Tool Rotation Offset (0 - 90)", Int(m_snap.m_nStipple2RotationOffset));
        StipplingSeedingLine(m_snap.m_nStipple2Seeding);
        break;
    default:
        break;
    }
}

// The centre distances follow the ratio whatever the gap calculation style:
// the longer side of the cell is the pitch times the ratio (or divided by it).
void ReportBuilder::RectangularLines() {
    // The pitch is the clearance plus the largest tool, for example 2 + 8 = 10. A ratio of 1.5
    // then gives V = 15 and H = 10, a ratio of 0.5 gives H = 20 and V = 10, and a ratio of 1
    // leaves both at 10.
    const float P = m_snap.m_fMinClearance + m_snap.m_fLargestTool;
    const float R = m_snap.m_fRectangleRatio;
    float H = P, V = P;
    if (R > 1.0f)
        V = P * R;
    else if (R < 1.0f)
        H = P / R;
    const auto distance = [this](float value) {
        return m_bMetric ? Fixed(value, 2) + " mm(Center to Center)" : Fixed(value, 3) + " inch(Center to Center)";
    };
    Item("Rectangle Ratio", Fixed(R, 3));
    Item("Horizontal Distance", distance(H));
    Item("Vertical Distance", distance(V));
    Item("Inclination Pattern Angle", Int(m_snap.m_nRectInclination) + " Degree Pattern");
    Item("Tool Rotation Style", m_snap.m_nRectToolRotation == 1 ? "Tools Rotate based on Inclination Angle Pattern"
                                                           : "Tools Rotate based on its own Pattern");
    Item("Gap Calculation Style",
         m_snap.m_nGapCalculation == 1 ? "Based on Diameter Maximum" : "Based on Maximum Width and Height");
}

void ReportBuilder::StipplingSeedingLine(int32_t seeding) {
    Item("Seeding Type", seeding == 1   ? "Square/Rectangular"
                         : seeding == 2 ? "Circular"
                         : seeding == 3 ? "Importance Sampling Random"
                                        : "Unknown - Err");
}

void ReportBuilder::ClusterLines() {
    // Cluster recognition is reported for pattern types 1 and 2 only; the others get no line at
    // all, not even OFF.
    if (m_snap.m_nPatternType != 1 && m_snap.m_nPatternType != 2) return;
    if (m_snap.m_bClusterRecognition != 1) {
        Item("Cluster Recognition Mode", "OFF");
        return;
    }
    Item("Cluster Recognition Time", Seconds(m_in.clusterTime));
    Item("Cluster Recognition Mode", "ON");
    Item("Cluster Tool Used", m_snap.m_strClusterToolName);
    Item("Total Tool hits elimination", Int(m_snap.m_nElimHitsA));
}

std::string ReportBuilder::Share(double area) const {
    // The negated comparison catches a NaN area as well as zero, so the division below has a
    // positive divisor. An area of 2000 on a sheet of 10000 gives 20.000 %.
    if (!(m_fSheetArea > 0.0f)) return "N/A";
    const float share = static_cast<float>(area / m_fSheetArea * 100);
    return Fixed(share, 3) + " %";
}

void ReportBuilder::TotalLines() {
    const double L = m_fCutLength, O = m_fOpenArea;
    Item("Total tool hits", Int(static_cast<long long>(m_in.hits.size())) + " times");
    Item("Total profiling length",
         m_bMetric ? Fixed(L, 3) + " mm (" + Fixed(L / 1000, 3) + " m)" : Fixed(L, 3) + " inch");
    Blank();
    Item("Total open area", m_bMetric ? Fixed(O, 3) + " mm^2 (" + Fixed(O / 1000000, 3) + " m^2)"
                                      : Fixed(O, 3) + " inch^2");
    Item("Percentages of total open area", Share(O));
    // Int takes a whole number, so a fraction would be dropped here, not rounded.
    Item("Non-Punch Area Allocation ", Int(m_snap.m_fNonPunchPercent) + " %");
    Blank();

    // The solid that remains, times the density in g/cc (never converted).
    if (!m_pMaterial) {
        Item("Perforated sheet weight", "N/A");
    } else {
        // The volume is in cubic millimetres or cubic inches, as the settings are. O is a double,
        // so the difference is taken in double and only the result is narrowed to float.
        const float volume = static_cast<float>((m_fSheetArea - O) * m_snap.m_fThickness);
        const float rho = m_pMaterial->m_fDensity;
        if (m_bMetric) {
            // A cubic millimetre at 1 g/cc weighs a thousandth of a gram, hence 1,000,000 to the
            // kilogram: 1,600,000 mm^3 at 7.85 g/cc gives 12.560 Kg.
            const float kilograms = volume * rho / 1000000;
            Item("Perforated sheet weight", "(approximate) " + Fixed(kilograms, 3) + " Kg");
        } else {
            // Cubic inches become cubic centimetres, then grams, then kilograms: 100 inch^3 at
            // 7.85 g/cc gives 12.864 kg, and times 2.20462 that is shown as 28.360 lbs.
            const float kilograms = static_cast<float>(volume * kCubicCentimetresPerCubicInch * rho / 1000);
            Item("Perforated sheet weight", "(approximate) " + Fixed(kilograms * kPoundsPerKilogram, 3) + " lbs");
        }
    }
    Blank();
}

void ReportBuilder::ToolTable() {
    int number = 0;
    for (const CToolDataPrint& row : m_in.toolRows) {
        // The hits are widened first, so the product is taken in double: 250 hits of area 12.5
        // give 3125.000. The share is of the sheet's area, not of the open area, so on a sheet of
        // 100000 it is 3.125 %.
        const double total = static_cast<double>(row.m_nHits) * row.m_fArea;
        m_rows.emplace_back(REPORT_ROW_TOOL, Int(++number), row.GetToolTypeName(), Description(row.m_strToolName),
                            Int(row.m_nHits), Int(row.m_nStation), Fixed(total, 3), Share(total));
    }
}

}  // namespace

// The builder lasts only for this statement, so its references to the inputs stay valid, and the
// rows returned own their texts.
std::vector<CReportDataPrinting> BuildReport(const ReportInputs& inputs) { return ReportBuilder(inputs).Build(); }

std::string FormatReportDate(const std::tm& when) {
    static constexpr std::array<const char*, 12> kMonths = {"January", "February", "March",     "April",
                                                           "May",     "June",     "July",      "August",
                                                           "September", "October", "November", "December"};
    // tm_mon runs from 0 to 11, and the clamp keeps any other value inside the table; tm_year
    // counts from 1900. Day 3, month 4 and year 124 at 14:30 give 3 May 2024 (14:30).
    const size_t month = static_cast<size_t>(std::clamp(when.tm_mon, 0, 11));
    return Int(when.tm_mday) + " " + kMonths[month] + " " + Int(when.tm_year + 1900) + " (" + Int(when.tm_hour) +
           ":" + Int(when.tm_min) + ")";
}
