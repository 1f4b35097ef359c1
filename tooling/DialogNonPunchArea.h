#pragma once
// "Non Punch Data Range": the share of the grey scale, in whole percent, that
// gets no hits. Edit and slider follow each other; a value beyond 0..100 is
// brought back silently, and a click in the slider's channel moves it by one.

#include <cstdint>

#include "platform/qt/ModalDialog.h"

class NumberEdits;
class QLineEdit;
class QSlider;

class CDialogNonPunchArea : public ModalDialog {
    Q_OBJECT
public:
    static constexpr int IDC_PERCENT = 1055;
    static constexpr int IDC_PERCENT_SLIDER = 1056;

    explicit CDialogNonPunchArea(QWidget* parent = nullptr);

    int32_t m_nNonPunchPercent = 0;

protected:
    void OnInitDialog() override;

private:
    void OnChangePercent();
    void OnSliderMoved(int position);
    void OnOK();
    void SetSlider();

    QLineEdit* m_pPercent = nullptr;
    QSlider* m_pSlider = nullptr;
    NumberEdits* m_pEdits = nullptr;
};
