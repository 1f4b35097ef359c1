#pragma once
// "Import DXF Geometry": a custom tool just read from a DXF file, with its
// outline drawn, whose name, angle, station, circle centre, unit and colour
// the user sets before it joins the library. Every edit goes into the tool at
// once; the opener appends the tool after "ADD TOOL" and drops it after
// "CANCEL".
//
// A name that another tool bears is replaced by the first free "CUSTOM TOOL
// SHAPE <k>" when the user leaves the name or presses ADD TOOL, not at every
// keystroke, so that a name that begins with a taken one can be typed.

#include <cstdint>
#include <string>

#include "platform/qt/ModalDialog.h"

class CToolDatabase;
class MaterialLibrary;
class NumberEdits;
class QLabel;
class QLineEdit;
class QRadioButton;
class QToolButton;
class ToolLibrary;

class CDialogDXFParser : public ModalDialog {
    Q_OBJECT
public:
    static constexpr int IDC_PREVIEW = 1207;
    static constexpr int IDC_CIRCLE_CENTER = 1208;
    static constexpr int IDC_STATION = 1209;
    static constexpr int IDC_ANGLE = 1210;
    static constexpr int IDC_TOOL_NAME = 1211;
    static constexpr int IDC_TOOL_COLOR = 1212;
    static constexpr int IDC_METRIC = 1213;
    static constexpr int IDC_IMPERIAL = 1214;
    static constexpr int IDC_DIAMETER_MAX = 1065;
    static constexpr int IDC_CUTTING_LENGTH = 1067;

    CDialogDXFParser(const ToolLibrary& tools, const MaterialLibrary& materials, QWidget* parent = nullptr);

    CToolDatabase* m_pTool = nullptr;  // set by the opener, not owned
    std::string m_strToolName;
    float m_fAngle = 0.0f;             // degrees
    int32_t m_nStation = 0;
    float m_fCircleCenter = 0.0f;      // the tool's cluster centre radius
    std::string m_strDiameterMax;
    std::string m_strCuttingLength;

protected:
    void OnInitDialog() override;

private:
    void CreateControls();
    void DrawPreview();
    // Replaces a name another tool bears by a free one, with the message.
    void CheckToolName();
    void OnChangeAngle();
    void OnUnit(int32_t metric);
    void OnToolColor();
    void OnOk();

    const ToolLibrary& m_tools;
    const MaterialLibrary& m_materials;
    NumberEdits* m_pEdits = nullptr;
    QLineEdit* m_pName = nullptr;
    QLineEdit* m_pAngle = nullptr;
    QLineEdit* m_pStation = nullptr;
    QLineEdit* m_pCircleCenter = nullptr;
    QRadioButton* m_pMetric = nullptr;
    QRadioButton* m_pImperial = nullptr;
    QLabel* m_pDiameterMax = nullptr;
    QLabel* m_pCuttingLength = nullptr;
    QToolButton* m_pPreview = nullptr;
};
