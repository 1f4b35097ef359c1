#pragma once
// The form shared by the group range dialog and the laser tooling dialog: the
// nine basic shape buttons with a picture of the chosen shape, the smallest
// and the largest tool (diameters, widths, heights: only those of the shape
// are enabled) and the number of tools. Every change of a size edit reads all
// edits back with their range checks; OK first checks the smallest against the
// largest tool, then reads the edits once more.

#include <string>

#include "ToolSizeRange.h"
#include "platform/qt/NumberEdits.h"
#include "platform/qt/ModalDialog.h"

class QAbstractButton;
class QGridLayout;
class QLabel;
class QLineEdit;
class QToolButton;

class ToolRangeDialog : public ModalDialog, public ToolSizeRange {
    Q_OBJECT
public:
    // Control numbers.
    static constexpr int IDC_FIRST_SHAPE = 1175;  // shapes 1..9 on 1175..1183
    static constexpr int IDC_PICTURE = 1102;
    static constexpr int IDC_TOTAL_TOOLS = 1186;
    static constexpr int IDC_MIN_WIDTH = 1184;
    static constexpr int IDC_MIN_HEIGHT = 1056;
    static constexpr int IDC_MIN_DIAMETER = 1057;
    static constexpr int IDC_MAX_WIDTH = 1185;
    static constexpr int IDC_MAX_HEIGHT = 1058;
    static constexpr int IDC_MAX_DIAMETER = 1059;
    static constexpr int IDC_MIN_WIDTH_LABEL = 1085;
    static constexpr int IDC_MIN_HEIGHT_LABEL = 1086;
    static constexpr int IDC_MIN_DIAMETER_LABEL = 1087;
    static constexpr int IDC_MAX_WIDTH_LABEL = 1088;
    static constexpr int IDC_MAX_HEIGHT_LABEL = 1188;
    static constexpr int IDC_MAX_DIAMETER_LABEL = 1089;
    static constexpr int IDC_UNIT_NOTE = 1196;

    int32_t m_nUnitSystem = 1;  // the document's unit: 1 millimetres, any other value inches

protected:
    ToolRangeDialog(const char* caption, QWidget* parent);

    // Adds a labelled edit below the number of tools, bound to `value` within
    // minimum..maximum; its changes read the edits back like the sizes' do.
    QLineEdit* AddSizeField(const char* label, int labelId, int editId, float& value, float minimum,
                            float maximum);

    void OnInitDialog() override;
    // Asked at OK once the values passed their checks: a message that keeps
    // the dialog open, or nothing.
    virtual std::string RefusalAtOK() const { return {}; }

private:
    void CreateControls();
    QLineEdit* AddEdit(int id);
    void BindEdits();
    void ShowUnit();
    void ShowShape();
    void OnShapeButton(int shape);
    void OnOK();

    NumberEdits m_exchange;
    QToolButton* m_pShapeButtons[9] = {};
    QToolButton* m_pPicture = nullptr;
    QLineEdit* m_pTotalTools = nullptr;
    QLineEdit* m_pMinWidth = nullptr;
    QLineEdit* m_pMinHeight = nullptr;
    QLineEdit* m_pMinDiameter = nullptr;
    QLineEdit* m_pMaxWidth = nullptr;
    QLineEdit* m_pMaxHeight = nullptr;
    QLineEdit* m_pMaxDiameter = nullptr;
    QLabel* m_pUnitNote = nullptr;
    QLabel* m_pWidthLabels[2] = {};
    QLabel* m_pHeightLabels[2] = {};
    QLabel* m_pDiameterLabels[2] = {};
    QGridLayout* m_pCountLayout = nullptr;
};
