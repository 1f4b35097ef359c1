#pragma once
// The page "Velmora Wizard" of the navigator's "Tooling" group: the job
// settings of the active document in short form (buttons whose captions name
// the current choice, read-only fields), the buttons that open the dialogs of
// the settings, and "Generate". The page keeps its own copy of the settings
// (ToolingPageValues); after every change made on it or in one of its
// dialogs it sends all of them to the active view, which stores them in its
// document. Documents and views write their settings into the page
// (PushSettings) when the page has to show them.

#include <string>

#include <QWidget>

#include "windowmodel/ToolingPageModel.h"

class CTemplateDatabase;
class CVelmoraDoc;
class QLineEdit;
class QPushButton;
class QRadioButton;

class CToolingDlg : public QWidget, public ToolingPageValues {
    Q_OBJECT
public:
    // Control numbers.
    static constexpr int IDC_SELECT_TOOLS = 1018;
    static constexpr int IDC_GENERATE = 1019;
    static constexpr int IDC_PATTERN_TYPE = 1020;
    static constexpr int IDC_TOOLING_MODE = 1021;
    static constexpr int IDC_NON_PUNCH = 1022;
    static constexpr int IDC_DATA_RANGE = 1023;
    static constexpr int IDC_SINGLE_PIXEL = 1067;
    static constexpr int IDC_NEIGHBOURING_PIXELS = 1069;
    static constexpr int IDC_MATERIAL = 1074;
    static constexpr int IDC_THICKNESS = 1076;
    static constexpr int IDC_SHEET_WIDTH = 1077;
    static constexpr int IDC_SHEET_HEIGHT = 1078;
    static constexpr int IDC_TOOLS_USED = 1080;
    static constexpr int IDC_TOOL_ORDER = 1092;
    static constexpr int IDC_CLUSTER = 1093;
    static constexpr int IDC_MAPPING_MODE = 1165;
    static constexpr int IDC_PIXEL_CALCULATION = 1166;
    static constexpr int IDC_MIN_CLEARANCE = 1173;
    static constexpr int IDC_MATERIAL_DATABASE = 1189;

    explicit CToolingDlg(QWidget* parent = nullptr);

    // Sends every value to the active view, which copies them into its
    // document's template; nothing is sent while no document window is open.
    void ApplySettings();
    // What the "Material" button does; the view's "Material Property" command runs it.
    void ShowMaterialProperty();
    // Shows what a document's or a view's template puts on the page: every
    // value, the captions and check marks, then the read-only fields.
    void PushSettings(const ToolingPagePush& push);
    // Shows the values in the read-only fields.
    void RefreshFields();
    // After a change of unit: the template's converted sheet and clearance
    // show at once; its borders show at the page's next refresh.
    void ShowConvertedLengths(const CTemplateDatabase& t);

private:
    void CreateControls();
    void SetToolTips();

    // One handler per button.
    void OnToggleToolOrder();
    void OnToggleMappingMode();
    void OnSinglePixel();
    void OnNeighboringPixels();
    void OnToggleToolingMode();
    // Opens the tool selection of the document's tooling mode: the punch-mode
    // selection or the laser-mode tooling.
    void OnSelectTools();
    // Generates the active view's pattern from the settings its document
    // holds; nothing is sent first, every change was sent when it was made.
    void OnGenerate();
    void OnPatternType();
    void OnMinClearance();
    void OnNonPunchArea();
    void OnDataRange();
    void OnPixelCalculation();
    void OnMaterialProperty();
    void OnClusterRecognition();

    // The selection's size after the document's tools changed, then the fields.
    void ShowToolsUsed(const CVelmoraDoc& doc);
    void ShowToolOrder();
    void ShowToolingMode();
    void ShowMappingMode();
    void ShowClusterRecognition();
    void ShowPixelSampling();
    void SetPatternCaption(const std::string& caption);
    void SetClearanceCaption();
    void SetMaterialCaption();

    QPushButton* m_pToolOrder = nullptr;
    QPushButton* m_pToolingMode = nullptr;
    QPushButton* m_pCluster = nullptr;
    QPushButton* m_pMinClearance = nullptr;
    QPushButton* m_pPatternType = nullptr;
    QPushButton* m_pMappingMode = nullptr;
    QPushButton* m_pMaterial = nullptr;
    QRadioButton* m_pSinglePixel = nullptr;
    QRadioButton* m_pNeighbouringPixels = nullptr;
    QLineEdit* m_pToolsUsed = nullptr;
    QLineEdit* m_pThickness = nullptr;
    QLineEdit* m_pSheetWidth = nullptr;
    QLineEdit* m_pSheetHeight = nullptr;
};
