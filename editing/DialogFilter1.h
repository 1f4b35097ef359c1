#pragma once
// "Filter 1 parameter": the one-slider dialog of ten image operations. The
// caller sets m_nMode to the operation's code, runs DoModal and after IDOK
// reads m_fValue, the slider's whole number mapped by the mode's rule (see
// Filter1Modes.h). Title, captions, range and start follow the mode.

#include "ParameterDialog.h"

class CDialogFilter1 : public ParameterDialog {
    Q_OBJECT
public:
    static constexpr int IDC_VALUE = 1055;
    static constexpr int IDC_SLIDER = 1056;
    static constexpr int IDC_CAPTION = 1118;
    static constexpr int IDC_LOW = 1119;
    static constexpr int IDC_HIGH = 1120;

    explicit CDialogFilter1(QWidget* parent = nullptr);

    int m_nMode = 0;                // image operation code
    float m_fValue = 0.0f;          // the operation's parameter
    float m_fStartPosition = 0.0f;  // written when the dialog opens
    int m_nSliderValue = 0;         // shown by the edit and the slider

    // m_fValue from m_nSliderValue by the mode's rule.
    void UpdateValue();

protected:
    void OnInitDialog() override;
    void OnValueChanged(QLineEdit*) override { UpdateValue(); }

private:
    ValueRow m_row{};
    LinkedValue<int>* m_pValue = nullptr;
};
