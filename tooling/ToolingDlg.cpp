/*
 * Builds the tooling page and turns each click into a changed setting, a fresh caption and a
 * message to the active view. Values come in through PushSettings and go out through ApplySettings
 * as one block, so a handler has to update the page's members before it sends. The pattern and
 * material dialogs open with the page's own copy, while those for clearance, non-punch range, data
 * range, pixel calculation and cluster open with the document's template. Tool selections and
 * cluster settings are changed directly in the document. Handlers that need a document do nothing
 * to the settings when none is active.
 */
#include "ToolingDlg.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "DialogCluster.h"
#include "DialogColorCalculation.h"
#include "DialogDataRange.h"
#include "DialogLaserModeTooling.h"
#include "DialogMaterialProp.h"
#include "DialogMinClearance.h"
#include "DialogNonPunchArea.h"
#include "DialogPerfpatternMain.h"
#include "DialogSelectedTool.h"
#include "ToolingFrame.h"
#include "document/VelmoraDoc.h"
#include "platform/core/NumberText.h"
#include "platform/qt/ControlIds.h"
#include "platform/qt/DialogControls.h"
#include "platform/qt/PanelMessages.h"
#include "records/ValueRules.h"

namespace {

// Qt flips a checkable button by itself before it reports the click. The Show methods therefore
// set the check mark again from the stored value, which is what counts.
QPushButton* ToggleButton(const char* text, int id) {
    QPushButton* button = MakeButton(text, id);
    button->setCheckable(true);
    return button;
}

QFormLayout* FormLayout(QWidget* parent) {
    auto* layout = new QFormLayout(parent);
    layout->setRowWrapPolicy(QFormLayout::WrapLongRows);
    layout->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    return layout;
}

QLineEdit* ReadOnlyEdit(int id) {
    QLineEdit* edit = MakeEdit(id);
    edit->setReadOnly(true);
    return edit;
}

// Reads the bytes as UTF-8, which matters for names such as the material's that may hold more than
// ASCII.
QString Text(const std::string& text) { return QString::fromStdString(text); }

// The stippling values go to the dialog's never-shown pages and come back.
void PutStippling(const ToolingPageValues& v, CDialogPerfpatternMain& d) {
    // The stippling pages are plain members of the dialog, reached with a dot, whereas
    // PutPatternPages reaches the other pages through pointers. The values still have to make the
    // trip, as TakeStippling copies all of them back after OK and would otherwise overwrite the
    // page's settings with the dialog's defaults.
    CDialogPerfpatternRandom3& s1 = d.m_pageStipple1;
    s1.m_fVelocity = v.m_fStipple1Velocity;
    s1.m_fDamping = v.m_fStipple1Damping;
    s1.m_fMinForce = v.m_fStipple1MinForce;
    s1.m_nSamples = v.m_nStipple1Samples;
    s1.m_nSeeding = v.m_nStipple1Seeding;
    s1.m_bAdaptive = v.m_bStipple1Adaptive;
    s1.m_nIterations = v.m_nStipple1Iterations;
    s1.m_bReuse = v.m_bStipple1Reuse;
    s1.m_bReverse = v.m_bStipple1Reverse;
    CDialogPerfpatternRandomStippling& s2 = d.m_pageStipple2;
    s2.m_nSamples = v.m_nStipple2Samples;
    s2.m_nIterations = v.m_nStipple2Iterations;
    s2.m_nRotationOffset = v.m_nStipple2RotationOffset;
    s2.m_bReuse = v.m_bStipple2Reuse;
    s2.m_bToolRotation = v.m_bStipple2ToolRotation;
    s2.m_nSeeding = v.m_nStipple2Seeding;
    s2.m_bReverse = v.m_bStipple2Reverse;
}

// The mirror of PutStippling, field for field. A value added to one of the two must be added to
// the other, or it is lost or reset when the pattern dialog closes with OK.
void TakeStippling(const CDialogPerfpatternMain& d, ToolingPageValues& v) {
    const CDialogPerfpatternRandom3& s1 = d.m_pageStipple1;
    v.m_fStipple1Velocity = s1.m_fVelocity;
    v.m_fStipple1Damping = s1.m_fDamping;
    v.m_fStipple1MinForce = s1.m_fMinForce;
    v.m_nStipple1Samples = s1.m_nSamples;
    v.m_nStipple1Seeding = s1.m_nSeeding;
    v.m_bStipple1Adaptive = s1.m_bAdaptive;
    v.m_nStipple1Iterations = s1.m_nIterations;
    v.m_bStipple1Reuse = s1.m_bReuse;
    v.m_bStipple1Reverse = s1.m_bReverse;
    const CDialogPerfpatternRandomStippling& s2 = d.m_pageStipple2;
    v.m_nStipple2Samples = s2.m_nSamples;
    v.m_nStipple2Iterations = s2.m_nIterations;
    v.m_nStipple2RotationOffset = s2.m_nRotationOffset;
    v.m_bStipple2Reuse = s2.m_bReuse;
    v.m_bStipple2ToolRotation = s2.m_bToolRotation;
    v.m_nStipple2Seeding = s2.m_nSeeding;
    v.m_bStipple2Reverse = s2.m_bReverse;
}

// Has to run before the dialog is shown, so that it opens with the page's settings. Every pattern
// page is filled, not just the one of the current type, because the user may switch types and
// TakePatternPages reads them all.
void PutPatternPages(const ToolingPageValues& v, CDialogPerfpatternMain& d) {
    d.m_nPatternType = v.m_nPatternType;
    d.m_pageRect->m_fRectangleRatio = v.m_fRectangleRatio;
    d.m_pageRect->m_nRectInclination = v.m_nRectInclination;
    d.m_pageRect->m_bGapCalculation = v.m_bGapCalculation;
    d.m_pageRect->m_bRectToolRotation = v.m_bRectToolRotation;
    d.m_pageAngle->m_nPatternAngle = v.m_nPatternAngle;
    d.m_pageAngle->m_nAngleInclination = v.m_nAngleInclination;
    d.m_pageAngle->m_bAngleToolRotation = v.m_bAngleToolRotation;
    d.m_pageCircular->m_bCircularCoverage = v.m_bCircularCoverage;
    d.m_pageCircular->m_nCircularAngleDirection = v.m_nCircularAngleDirection;
    d.m_pageCircular->m_nCircularSeedingFactor = v.m_nCircularSeedingFactor;
    d.m_pageSpiral->m_fSpiralAngleFactor = v.m_fSpiralAngleFactor;
    d.m_pageSpiral->m_bSpiralCoverage = v.m_bSpiralCoverage;
    d.m_pageSpiral->m_nSpiralAngleDirection = v.m_nSpiralAngleDirection;
    d.m_pageRandom1->m_nCandidates = v.m_nRandom1Candidates;
    d.m_pageRandom1->m_bReuse = v.m_bRandom1Reuse;
    d.m_pageRandom2->m_nCandidates = v.m_nRandom2Candidates;
    d.m_pageRandom2->m_bReuse = v.m_bRandom2Reuse;
    PutStippling(v, d);
}

// Called only after OK, so a cancelled dialog leaves the copied values alone. The settings of
// pattern types that were not chosen come back as well and are kept for a later switch. Range
// checks are left to the caller.
void TakePatternPages(const CDialogPerfpatternMain& d, ToolingPageValues& v) {
    v.m_nPatternType = d.m_nPatternType;
    v.m_fRectangleRatio = d.m_pageRect->m_fRectangleRatio;
    v.m_nRectInclination = d.m_pageRect->m_nRectInclination;
    v.m_bGapCalculation = d.m_pageRect->m_bGapCalculation;
    v.m_bRectToolRotation = d.m_pageRect->m_bRectToolRotation;
    v.m_nPatternAngle = d.m_pageAngle->m_nPatternAngle;
    v.m_nAngleInclination = d.m_pageAngle->m_nAngleInclination;
    v.m_bAngleToolRotation = d.m_pageAngle->m_bAngleToolRotation;
    v.m_bCircularCoverage = d.m_pageCircular->m_bCircularCoverage;
    v.m_nCircularAngleDirection = d.m_pageCircular->m_nCircularAngleDirection;
    v.m_nCircularSeedingFactor = d.m_pageCircular->m_nCircularSeedingFactor;
    v.m_fSpiralAngleFactor = d.m_pageSpiral->m_fSpiralAngleFactor;
    v.m_bSpiralCoverage = d.m_pageSpiral->m_bSpiralCoverage;
    v.m_nSpiralAngleDirection = d.m_pageSpiral->m_nSpiralAngleDirection;
    v.m_nRandom1Candidates = d.m_pageRandom1->m_nCandidates;
    v.m_bRandom1Reuse = d.m_pageRandom1->m_bReuse;
    v.m_nRandom2Candidates = d.m_pageRandom2->m_nCandidates;
    v.m_bRandom2Reuse = d.m_pageRandom2->m_bReuse;
    TakeStippling(d, v);
}

}  // namespace

// The controls must exist first, since SetToolTips looks them up by number.
CToolingDlg::CToolingDlg(QWidget* parent) : QWidget(parent) {
    CreateControls();
    SetToolTips();
}

// Only controls that are read or changed later are kept in members; the others stay local and are
// owned by their Qt parents once the layouts take them in. The captions given here last until
// PushSettings or a handler replaces them.
void CToolingDlg::CreateControls() {
    QPushButton* selectTools = MakeButton("Select Tools", IDC_SELECT_TOOLS);
    m_pToolingMode = ToggleButton("Punching Mode", IDC_TOOLING_MODE);
    m_pToolOrder = ToggleButton("Reverse Tool Order", IDC_TOOL_ORDER);
    m_pCluster = ToggleButton("Cluster Recognition", IDC_CLUSTER);
    // An explicit hide outlasts the showing of the page: Qt shows only those children that were
    // not hidden this way. The button takes no room in the form, yet its caption, check mark and
    // tip are still kept up to date.
    m_pCluster->hide();
    m_pToolsUsed = ReadOnlyEdit(IDC_TOOLS_USED);
    m_pMinClearance = MakeButton("1.0", IDC_MIN_CLEARANCE);
    m_pPatternType = MakeButton("Pattern Type", IDC_PATTERN_TYPE);
    m_pMappingMode = ToggleButton("Stretching", IDC_MAPPING_MODE);
    m_pSinglePixel = MakeRadio("Single pixel", IDC_SINGLE_PIXEL);
    m_pNeighbouringPixels = MakeRadio("Neighboring pixels", IDC_NEIGHBOURING_PIXELS);
    // Both buttons end up in the same group box, where Qt would by default refuse to uncheck the
    // checked one directly. Switching that off lets ShowPixelSampling set each mark from the
    // value. In return, a click on the checked button unchecks it, so the handlers must call
    // ShowPixelSampling to restore it.
    m_pSinglePixel->setAutoExclusive(false);
    m_pNeighbouringPixels->setAutoExclusive(false);
    QPushButton* pixelCalculation = MakeButton("Pixel Calculation", IDC_PIXEL_CALCULATION);
    QPushButton* dataRange = MakeButton("Punch Data Range", IDC_DATA_RANGE);
    QPushButton* nonPunch = MakeButton("Non Punch Range", IDC_NON_PUNCH);
    m_pMaterial = MakeButton("Material", IDC_MATERIAL);
    m_pThickness = ReadOnlyEdit(IDC_THICKNESS);
    m_pSheetWidth = ReadOnlyEdit(IDC_SHEET_WIDTH);
    m_pSheetHeight = ReadOnlyEdit(IDC_SHEET_HEIGHT);
    QPushButton* materialDatabase = MakeButton("M", IDC_MATERIAL_DATABASE);
    QPushButton* generate = MakeButton("Generate", IDC_GENERATE);

    // A value goes under its label where the two do not fit side by side
    // (the long labels of the tool group always), so the page keeps to the
    // navigator's width.
    QGroupBox* tools = MakeGroup("Tool Selection", 1098);
    QFormLayout* toolsLayout = FormLayout(tools);
    // Replaces the wrapping that FormLayout has just set, for this group only; the material group
    // keeps wrapping long rows alone.
    toolsLayout->setRowWrapPolicy(QFormLayout::WrapAllRows);
    toolsLayout->addRow(selectTools);
    toolsLayout->addRow(m_pToolingMode);
    toolsLayout->addRow(m_pToolOrder);
    toolsLayout->addRow(m_pCluster);
    toolsLayout->addRow(MakeLabel("Number of tools used", 1090), m_pToolsUsed);
    toolsLayout->addRow(MakeLabel("Min. clearance", 1091), m_pMinClearance);

    QGroupBox* pattern = MakeGroup("Perforate Type", 1081);
    auto* patternLayout = new QVBoxLayout(pattern);
    patternLayout->addWidget(m_pPatternType);
    patternLayout->addWidget(m_pMappingMode);

    QGroupBox* input = MakeGroup("Input Data Calculation", 1082);
    auto* inputLayout = new QVBoxLayout(input);
    inputLayout->addWidget(m_pSinglePixel);
    inputLayout->addWidget(m_pNeighbouringPixels);
    inputLayout->addWidget(pixelCalculation);

    QGroupBox* ranges = MakeGroup("Data Range Clasification", 1083);
    auto* rangesLayout = new QVBoxLayout(ranges);
    rangesLayout->addWidget(dataRange);
    rangesLayout->addWidget(nonPunch);

    QGroupBox* material = MakeGroup("Material Property", 1084);
    QFormLayout* materialLayout = FormLayout(material);
    materialLayout->addRow(m_pMaterial);
    materialLayout->addRow(MakeLabel("Thickness:", 1086), m_pThickness);
    materialLayout->addRow(MakeLabel("Width:", 1087), m_pSheetWidth);
    materialLayout->addRow(MakeLabel("Height:", 1088), m_pSheetHeight);
    auto* databaseRow = new QHBoxLayout;
    databaseRow->addStretch();
    databaseRow->addWidget(materialDatabase);
    materialLayout->addRow(databaseRow);

    auto* layout = new QVBoxLayout(this);
    // The groups take the whole width: the longest group title just fits the
    // navigator's default width.
    const QMargins margins = layout->contentsMargins();
    layout->setContentsMargins(0, margins.top(), 0, margins.bottom());
    for (QWidget* part : {static_cast<QWidget*>(tools), static_cast<QWidget*>(pattern), static_cast<QWidget*>(input),
                          static_cast<QWidget*>(ranges), static_cast<QWidget*>(material)})
        layout->addWidget(part);
    layout->addWidget(generate);
    // Takes up the spare height, so the groups and the Generate button stay together at the top.
    layout->addStretch();

    // The clicked signal is used, not toggled, because setChecked does not raise it. The Show
    // methods can thus set check marks while settings are pushed in without starting a handler and
    // sending the settings back.
    connect(m_pToolOrder, &QPushButton::clicked, this, [this] { OnToggleToolOrder(); });
    connect(m_pSinglePixel, &QRadioButton::clicked, this, [this] { OnSinglePixel(); });
    connect(m_pNeighbouringPixels, &QRadioButton::clicked, this, [this] { OnNeighboringPixels(); });
    connect(selectTools, &QPushButton::clicked, this, [this] { OnSelectTools(); });
    connect(m_pMaterial, &QPushButton::clicked, this, [this] { OnMaterialProperty(); });
    connect(generate, &QPushButton::clicked, this, [this] { OnGenerate(); });
    connect(m_pPatternType, &QPushButton::clicked, this, [this] { OnPatternType(); });
    connect(m_pMappingMode, &QPushButton::clicked, this, [this] { OnToggleMappingMode(); });
    connect(m_pToolingMode, &QPushButton::clicked, this, [this] { OnToggleToolingMode(); });
    connect(m_pMinClearance, &QPushButton::clicked, this, [this] { OnMinClearance(); });
    connect(m_pCluster, &QPushButton::clicked, this, [this] { OnClusterRecognition(); });
    connect(nonPunch, &QPushButton::clicked, this, [this] { OnNonPunchArea(); });
    connect(dataRange, &QPushButton::clicked, this, [this] { OnDataRange(); });
    connect(pixelCalculation, &QPushButton::clicked, this, [this] { OnPixelCalculation(); });
    // The material library editor sends nothing to the document.
    connect(materialDatabase, &QPushButton::clicked, this, [] {
        // The frame is looked up at the moment of the click, not when the page is built, and
        // without one the click does nothing.
        if (ToolingFrame* frame = ToolingFrame::Get()) frame->OnMaterialDatabase();
    });
}

void CToolingDlg::SetToolTips() {
    const std::pair<int, const char*> tips[] = {
        {IDC_SELECT_TOOLS, "Select tools from tool database and define the minimum clearance"},
        {IDC_TOOL_ORDER, "Define the tool order"},
        {IDC_GENERATE, "Generate the perforated pattern"},
        {IDC_MATERIAL, "Modify the material property"},
        {IDC_MAPPING_MODE, "Define the mapping mode"},
        {IDC_PATTERN_TYPE, "Define the perforated pattern"},
        {IDC_TOOLING_MODE, "Select the tooling system based on the machine tool"},
        {IDC_MATERIAL_DATABASE, "Modify the Material Database"},
        {IDC_CLUSTER, "An option to cluster recognition"},
        {IDC_PIXEL_CALCULATION, "An option to determine how the color is calculated"},
    };
    // The lookup result is used at once, so each number in the table must belong to a control that
    // CreateControls has made. A control dropped there has to leave this table too.
    for (const auto& [id, tip] : tips) FindControl(this, id)->setToolTip(QString::fromLatin1(tip));
}

// ---- Values in and out ------------------------------------------------------

void CToolingDlg::ApplySettings() {
    // The block lives on this function's stack and only its address travels in the message, so the
    // pointer is good only until this function returns. A receiver has to copy what it needs and
    // must not keep the address.
    CToolingSettings block = MakeToolingSettings(*this);
    SendToActivePanel(WM_APPLY_TOOLING_SETTINGS, 0, reinterpret_cast<LPARAM>(&block));
}

void CToolingDlg::PushSettings(const ToolingPagePush& push) {
    // Assigns only the base class that holds the values; the widgets are untouched. It has to come
    // first, since the calls below take their captions and check marks from these members. Nothing
    // is sent from here, so a push cannot echo back to the document.
    static_cast<ToolingPageValues&>(*this) = push.values;
    SetClearanceCaption();
    SetMaterialCaption();
    ShowToolOrder();
    ShowToolingMode();
    ShowClusterRecognition();
    ShowMappingMode();
    ShowPixelSampling();
    // The one caption that arrives ready made with the push; the others are derived from the
    // values. OnPatternType works it out itself after its dialog.
    SetPatternCaption(push.patternCaption);
    RefreshFields();
}

void CToolingDlg::RefreshFields() {
    // Shows four values only. It reads the page's members, not the document, so callers must
    // update those first.
    m_pToolsUsed->setText(QString::number(m_nToolsUsed));
    m_pThickness->setText(Text(FormatFloat(m_fThickness)));
    m_pSheetWidth->setText(Text(FormatFloat(m_fSheetWidth)));
    m_pSheetHeight->setText(Text(FormatFloat(m_fSheetHeight)));
}

void CToolingDlg::ShowConvertedLengths(const CTemplateDatabase& t) {
    m_fThickness = t.m_fThickness;
    m_fSheetWidth = t.m_fSheetWidth;
    m_fSheetHeight = t.m_fSheetHeight;
    RefreshFields();
    m_fMinClearance = t.m_fMinClearance;
    SetClearanceCaption();
    // No control on this page shows the borders, but they must follow the unit as well:
    // OnMaterialProperty opens its dialog with them, and the next ApplySettings would otherwise
    // send lengths in the old unit.
    m_fBorderTop = t.m_fBorderTop;
    m_fBorderBottom = t.m_fBorderBottom;
    m_fBorderLeft = t.m_fBorderLeft;
    m_fBorderRight = t.m_fBorderRight;
}

void CToolingDlg::ShowToolsUsed(const CVelmoraDoc& doc) {
    // The count is taken from the document each time instead of being adjusted here, so it is
    // right whichever way the selection was changed.
    m_nToolsUsed = doc.m_Perf.GetSelectedToolCount();
    RefreshFields();
}

void CToolingDlg::ShowToolOrder() {
    m_pToolOrder->setText(Text(ToolOrderCaption(m_nToolOrder)));
    // Any value other than 0 shows as checked, in line with OnToggleToolOrder, which turns any
    // such value back to 0.
    m_pToolOrder->setChecked(m_nToolOrder != 0);
}

// Checked while laser tooling is on.
void CToolingDlg::ShowToolingMode() {
    m_pToolingMode->setText(Text(ToolingModeCaption(m_nToolingMode)));
    m_pToolingMode->setChecked(m_nToolingMode != 1);
}

void CToolingDlg::ShowMappingMode() {
    m_pMappingMode->setText(Text(MappingModeCaption(m_nMappingMode)));
    // Here 1 is the checked state, while for the tooling mode 1 is the unchecked one. A value such
    // as 2 shows unchecked, and the next click makes it 1.
    m_pMappingMode->setChecked(m_nMappingMode == 1);
}

void CToolingDlg::ShowClusterRecognition() {
    m_pCluster->setText(Text(ClusterRecognitionCaption(m_bClusterRecognition)));
    m_pCluster->setChecked(m_bClusterRecognition != 0);
}

void CToolingDlg::ShowPixelSampling() {
    // Exactly one of the two is checked after this, whatever the value: 1 marks the single pixel,
    // and 0, 2 or anything else marks the neighbouring pixels.
    m_pSinglePixel->setChecked(m_nPixelSampling == 1);
    m_pNeighbouringPixels->setChecked(m_nPixelSampling != 1);
}

void CToolingDlg::SetPatternCaption(const std::string& caption) { m_pPatternType->setText(Text(caption)); }

void CToolingDlg::SetClearanceCaption() { m_pMinClearance->setText(Text(ClearanceCaption(m_fMinClearance))); }

void CToolingDlg::SetMaterialCaption() { m_pMaterial->setText(Text(m_strMaterialName)); }

// ---- Buttons ----------------------------------------------------------------

void CToolingDlg::OnToggleToolOrder() {
    // The new state comes from the stored value, not from the button's check mark, which Qt has
    // already flipped. ShowToolOrder then brings the two together before the settings go out.
    m_nToolOrder = m_nToolOrder == 0 ? 1 : 0;
    ShowToolOrder();
    ApplySettings();
}

// Any mode other than stretching is shown, and generated, as proportional.
void CToolingDlg::OnToggleMappingMode() {
    m_nMappingMode = m_nMappingMode == 1 ? 0 : 1;
    ShowMappingMode();
    ApplySettings();
}

void CToolingDlg::OnSinglePixel() {
    // Also runs when this button was already chosen. The value stays 1, and the call below puts
    // back the mark that the click has just removed.
    m_nPixelSampling = 1;
    ShowPixelSampling();
    ApplySettings();
}

void CToolingDlg::OnNeighboringPixels() {
    m_nPixelSampling = 2;
    ShowPixelSampling();
    ApplySettings();
}

// Punch tooling parks the selection while laser tooling works with automatic tools.
void CToolingDlg::OnToggleToolingMode() {
    CVelmoraDoc* doc = CVelmoraDoc::GetActiveDoc();
    if (!doc) {
        // The click has already flipped the check mark although the mode stays as it was; this
        // sets it back from the unchanged value.
        ShowToolingMode();
        return;
    }
    // The page's own mode decides the direction. Any value other than 1 counts as laser tooling
    // and returns to punching, so the selection is parked on the way out of mode 1 and restored on
    // the way in. Both calls work directly on the document, as the tool selection is not among the
    // page's values.
    if (m_nToolingMode == 1) {
        m_nToolingMode = 0;
        ParkPunchSelection(doc->m_Perf);
    } else {
        m_nToolingMode = 1;
        RestorePunchSelection(doc->m_Perf);
    }
    ShowToolingMode();
    ApplySettings();
    // Must follow the parking or restoring above, because the count is read from the document's
    // selection as it stands now.
    ShowToolsUsed(*doc);
}

// The document's template, not the page, tells punch from laser tooling.
// However the punch selection closes, its changes are made: the count and
// the settings follow them.
void CToolingDlg::OnSelectTools() {
    CVelmoraDoc* doc = CVelmoraDoc::GetActiveDoc();
    ToolingFrame* frame = ToolingFrame::Get();
    // Both are needed: the document for its tools and unit, the frame for the tool library that
    // the punch selection is handed.
    if (!doc || !frame) return;
    if (doc->m_Perf.m_template.m_nToolingMode == 1)
        RunPunchToolSelection(doc->m_Perf, frame->GetFrameData().m_toolLibrary, doc->m_nSystemUnit, this);
    else
        RunLaserModeTooling(doc->m_Perf, doc->m_nSystemUnit, this);
    ShowToolsUsed(*doc);
    ApplySettings();
}

void CToolingDlg::OnGenerate() {
    SendToActivePanel(WM_GENERATE_PATTERN, 0, 0);
}

void CToolingDlg::OnPatternType() {
    // Works on the page's own values before the dialog sees them, with the limit for stippling
    // samples that the dialog is given. Whatever it changes stays changed after Cancel too and
    // goes out with the next send.
    ClampPatternValues(*this, value_rules::kStipple2SamplesShown);
    CDialogPerfpatternMain dialog;
    PutPatternPages(*this, dialog);
    if (dialog.DoModal() != CDialogPerfpatternMain::IDOK) return;
    TakePatternPages(dialog, *this);
    // The values just taken over are checked before anything uses them. The second clamp takes the
    // upper end of the samples' range as its limit, not the limit used for showing them. Both
    // checks must stay ahead of the caption and of ApplySettings, so that neither works with an
    // unchecked value.
    CheckRectangleRatio(m_fRectangleRatio);
    ClampPatternValues(*this, value_rules::kStipple2Samples.upper);
    SetPatternCaption(PatternTypeCaption(m_nPatternType, m_nPatternAngle, PatternCaptions::page));
    RefreshFields();
    ApplySettings();
}

void CToolingDlg::OnMinClearance() {
    const CVelmoraDoc* doc = CVelmoraDoc::GetActiveDoc();
    if (!doc) return;
    CDialogMinClearance dialog;
    // Opens with the document's clearance, not the page's copy, together with the unit it is
    // measured in. The result goes to the page, and from there ApplySettings carries it to the
    // document; the document is const here and is not written directly.
    dialog.m_fMinClearance = doc->m_Perf.m_template.m_fMinClearance;
    dialog.m_nSystemUnit = doc->m_nSystemUnit;
    if (dialog.DoModal() != CDialogMinClearance::IDOK) return;
    m_fMinClearance = dialog.m_fMinClearance;
    SetClearanceCaption();
    ApplySettings();
}

void CToolingDlg::OnNonPunchArea() {
    const CVelmoraDoc* doc = CVelmoraDoc::GetActiveDoc();
    if (!doc) return;
    CDialogNonPunchArea dialog;
    // The template keeps the percentage as a float, while the dialog and the page work with whole
    // numbers. After OK the whole number is what gets sent, even if the user changed nothing.
    dialog.m_nNonPunchPercent = WholePercent(doc->m_Perf.m_template.m_fNonPunchPercent);
    if (dialog.DoModal() != CDialogNonPunchArea::IDOK) return;
    m_nNonPunchPercent = dialog.m_nNonPunchPercent;
    ApplySettings();
}

void CToolingDlg::OnDataRange() {
    const CVelmoraDoc* doc = CVelmoraDoc::GetActiveDoc();
    if (!doc) return;
    CDialogDataRange dialog;
    // Both values are taken from the template and come back to the page only after OK. No control
    // on the page shows them, so there is nothing to refresh before sending.
    dialog.m_nDataRangeType = doc->m_Perf.m_template.m_nDataRangeType;
    dialog.m_nColorTolerance = doc->m_Perf.m_template.m_nColorTolerance;
    if (dialog.DoModal() != CDialogDataRange::IDOK) return;
    m_nDataRangeType = dialog.m_nDataRangeType;
    m_nColorTolerance = dialog.m_nColorTolerance;
    ApplySettings();
}

void CToolingDlg::OnPixelCalculation() {
    const CVelmoraDoc* doc = CVelmoraDoc::GetActiveDoc();
    if (!doc) return;
    const CTemplateDatabase& templ = doc->m_Perf.m_template;
    CDialogColorCalculation dialog;
    // The three custom colour values travel along with the chosen calculation whichever one it is,
    // so they are kept when another is picked.
    dialog.m_nPixelCalculation = templ.m_nPixelCalculation;
    dialog.m_fCustomRed = templ.m_fCustomRed;
    dialog.m_fCustomGreen = templ.m_fCustomGreen;
    dialog.m_fCustomBlue = templ.m_fCustomBlue;
    if (dialog.DoModal() != CDialogColorCalculation::IDOK) return;
    m_nPixelCalculation = dialog.m_nPixelCalculation;
    m_fCustomRed = dialog.m_fCustomRed;
    m_fCustomGreen = dialog.m_fCustomGreen;
    m_fCustomBlue = dialog.m_fCustomBlue;
    ApplySettings();
}

void CToolingDlg::ShowMaterialProperty() { OnMaterialProperty(); }

// The settings are sent however the dialog ends.
void CToolingDlg::OnMaterialProperty() {
    ToolingFrame* frame = ToolingFrame::Get();
    const CVelmoraDoc* doc = CVelmoraDoc::GetActiveDoc();
    if (!frame || !doc) return;
    CDialogMaterialProp dialog(frame->GetFrameData().m_materialLibrary);
    // Starts from the page's copy, not from the template; only the unit comes from the document.
    // The page's lengths must therefore already be in that unit, which ShowConvertedLengths sees
    // to after a change.
    dialog.m_fSheetWidth = m_fSheetWidth;
    dialog.m_fSheetHeight = m_fSheetHeight;
    dialog.m_fThickness = m_fThickness;
    dialog.m_strMaterialName = m_strMaterialName;
    dialog.m_fBorderTop = m_fBorderTop;
    dialog.m_fBorderBottom = m_fBorderBottom;
    dialog.m_fBorderLeft = m_fBorderLeft;
    dialog.m_fBorderRight = m_fBorderRight;
    dialog.m_nSystemUnit = doc->m_nSystemUnit;
    // Cancel skips the copying only. The send below then carries the page's values as they were
    // before the dialog.
    if (dialog.DoModal() == CDialogMaterialProp::IDOK) {
        m_fSheetWidth = dialog.m_fSheetWidth;
        m_fSheetHeight = dialog.m_fSheetHeight;
        m_fThickness = dialog.m_fThickness;
        m_strMaterialName = dialog.m_strMaterialName;
        m_fBorderTop = dialog.m_fBorderTop;
        m_fBorderBottom = dialog.m_fBorderBottom;
        m_fBorderLeft = dialog.m_fBorderLeft;
        m_fBorderRight = dialog.m_fBorderRight;
        SetMaterialCaption();
        RefreshFields();
    }
    ApplySettings();
}

// The cluster settings go into the document's template at once; they do not
// travel with the page's values.
void CToolingDlg::OnClusterRecognition() {
    ToolingFrame* frame = ToolingFrame::Get();
    CVelmoraDoc* doc = CVelmoraDoc::GetActiveDoc();
    if (!frame || !doc) return;
    CTemplateDatabase& templ = doc->m_Perf.m_template;
    CDialogCluster dialog(frame->GetFrameData().m_toolLibrary);
    dialog.m_strClusterToolName = templ.m_strClusterToolName;
    // The template holds the switch as a number and the dialog as a bool: 0 is off and any other
    // value on. On the way back it becomes exactly 0 or 1.
    dialog.m_bClusterRecognition = templ.m_bClusterRecognition != 0;
    dialog.m_nClusterSegmentsH = templ.m_nClusterSegmentsH;
    dialog.m_nClusterSegmentsV = templ.m_nClusterSegmentsV;
    if (dialog.DoModal() != CDialogCluster::IDOK) return;
    templ.m_strClusterToolName = dialog.m_strClusterToolName;
    templ.m_bClusterRecognition = dialog.m_bClusterRecognition ? 1 : 0;
    templ.m_nClusterSegmentsH = dialog.m_nClusterSegmentsH;
    templ.m_nClusterSegmentsV = dialog.m_nClusterSegmentsV;
    // The page's copy follows the template, so that the caption, the check mark and the tip below
    // agree with what was stored. After Cancel none of this runs.
    m_bClusterRecognition = templ.m_bClusterRecognition;
    ShowClusterRecognition();
    // Replaces the general tip that SetToolTips gave the button: with recognition on it names the
    // chosen tool, otherwise it says that the mode is off.
    m_pCluster->setToolTip(m_bClusterRecognition ? Text("The cluster tool is " + templ.m_strClusterToolName)
                                                 : QStringLiteral("Cluster Recognition Mode is OFF"));
}
