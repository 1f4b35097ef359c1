#pragma once
// "Saturation": the change of saturation (-100 .. 100, page steps of 5). The
// caller reads m_nSaturation after IDOK. The red, green and blue values stay
// at 0: their rows are never shown, so they have no controls.

#include "ParameterDialog.h"

class CDialogFilter4 : public ParameterDialog {
    Q_OBJECT
public:
    static constexpr int IDC_SATURATION = 1071;
    static constexpr int IDC_SATURATION_SLIDER = 1073;
    static constexpr int IDC_SATURATION_SPIN = 1120;

    explicit CDialogFilter4(QWidget* parent = nullptr);

    int m_nRed = 0;
    int m_nGreen = 0;
    int m_nBlue = 0;
    int m_nSaturation = 0;
};
