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
