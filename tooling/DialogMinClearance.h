#pragma once
// "Minimum Clearance ": the least distance between neighbouring hits, in the
// document's unit (0 to 100 in either unit). The dialog converts nothing.

#include <cstdint>

#include "platform/qt/ModalDialog.h"

class NumberEdits;
class QLabel;
class QLineEdit;

class CDialogMinClearance : public ModalDialog {
    Q_OBJECT
public:
    static constexpr int IDC_CLEARANCE = 1055;
    static constexpr int IDC_CLEARANCE_LABEL = 1174;
    static constexpr int IDC_UNIT_NOTE = 1196;

    explicit CDialogMinClearance(QWidget* parent = nullptr);

    float m_fMinClearance = 0.0f;
    int32_t m_nSystemUnit = 1;  // 1 millimetres, otherwise inches

protected:
    void OnInitDialog() override;

private:
    void OnOK();

    QLabel* m_pLabel = nullptr;
    QLabel* m_pNote = nullptr;
    QLineEdit* m_pClearance = nullptr;
    NumberEdits* m_pEdits = nullptr;
};
