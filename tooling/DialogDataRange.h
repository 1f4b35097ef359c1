#pragma once
// "Data Range Classification": how the grey scale is divided among the
// selected tools (1..7), or classification by tool colour (8) with its
// tolerance in pixels (1..10, kept there with a message as it is typed).

#include <cstdint>
#include <vector>

#include "platform/qt/ModalDialog.h"

class NumberEdits;
class QLabel;
class QLineEdit;
class QRadioButton;

class CDialogDataRange : public ModalDialog {
    Q_OBJECT
public:
    // The radios of the types 1 .. 8.
    static constexpr int IDC_ORDER_PRIORITY_1 = 1092;
    static constexpr int IDC_ORDER_PRIORITY_2 = 1093;
    static constexpr int IDC_ORDER_PRIORITY_3 = 1094;
    static constexpr int IDC_ASCENDING_BY_DIAMETER = 1095;
    static constexpr int IDC_DESCENDING_BY_DIAMETER = 1121;
    static constexpr int IDC_ASCENDING_BY_AREA = 1124;
    static constexpr int IDC_DESCENDING_BY_AREA = 1125;
    static constexpr int IDC_BY_TOOL_COLOR = 1126;
    static constexpr int IDC_TOLERANCE = 1055;
    static constexpr int IDC_TOLERANCE_LABEL = 1057;

    explicit CDialogDataRange(QWidget* parent = nullptr);

    int32_t m_nDataRangeType = 1;
    int32_t m_nColorTolerance = 1;

protected:
    void OnInitDialog() override;

private:
    void OnOption(int index);
    void OnChangeTolerance();
    void OnOK();
    // Checks the button of index alone; the tolerance is enabled for the last one.
    void MarkOption(int index);

    std::vector<QRadioButton*> m_options;
    QLabel* m_pToleranceLabel = nullptr;
    QLineEdit* m_pTolerance = nullptr;
    NumberEdits* m_pEdits = nullptr;
};
