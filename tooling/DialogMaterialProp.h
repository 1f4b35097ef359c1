#pragma once
// "Material Property": the sheet of the job (width, height and thickness),
// the four borders that get no hits, and the material, chosen among the
// material list. Lengths stay in the document's unit. The material list is
// filled with its defaults when it is empty, and a material name the list
// does not hold is replaced by its first material.
//
// A sheet width or height of 0 or less is refused at OK: a sheet without
// area leaves the report, the picture and the PDF nothing to divide by.

#include <cstdint>
#include <string>

#include "platform/qt/ModalDialog.h"

class MaterialLibrary;
class NumberEdits;
class QLabel;
class QLineEdit;
class QPushButton;

class CDialogMaterialProp : public ModalDialog {
    Q_OBJECT
public:
    static constexpr int IDC_SHEET_WIDTH = 1008;
    static constexpr int IDC_SHEET_HEIGHT = 1009;
    static constexpr int IDC_THICKNESS = 1112;
    static constexpr int IDC_BORDER_TOP = 1264;
    static constexpr int IDC_BORDER_BOTTOM = 1056;
    static constexpr int IDC_BORDER_LEFT = 1057;
    static constexpr int IDC_BORDER_RIGHT = 1058;
    static constexpr int IDC_SELECT_MATERIAL = 1172;
    static constexpr int IDC_WIDTH_LABEL = 1014;
    static constexpr int IDC_HEIGHT_LABEL = 1015;
    static constexpr int IDC_THICKNESS_LABEL = 1114;
    static constexpr int IDC_UNIT_NOTE = 1196;

    explicit CDialogMaterialProp(MaterialLibrary& materials, QWidget* parent = nullptr);

    float m_fSheetWidth = 0.0f;
    float m_fSheetHeight = 0.0f;
    float m_fThickness = 0.0f;  // 0.001 .. 10
    float m_fBorderTop = 0.0f;
    float m_fBorderBottom = 0.0f;
    float m_fBorderLeft = 0.0f;
    float m_fBorderRight = 0.0f;
    std::string m_strMaterialName;
    int32_t m_nSystemUnit = 1;  // 1 millimetres, otherwise inches

protected:
    void OnInitDialog() override;

private:
    void ShowUnit();
    // The name must be one of the list's (exactly, letter case counts).
    void CheckMaterialName();
    void OnChangeSheetSize();
    void OnSelectMaterial();
    void OnOK();

    MaterialLibrary& m_materials;
    QLabel* m_pWidthLabel = nullptr;
    QLabel* m_pHeightLabel = nullptr;
    QLabel* m_pThicknessLabel = nullptr;
    QLabel* m_pNote = nullptr;
    QLineEdit* m_pWidth = nullptr;
    QLineEdit* m_pHeight = nullptr;
    QPushButton* m_pMaterial = nullptr;
    NumberEdits* m_pEdits = nullptr;
};
