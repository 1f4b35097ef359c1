#pragma once
// "Dithering": the dot size in pixels (1 .. 20) and grey or colour dots. The
// caller reads m_nPixels and m_bGrayscale after IDOK.

#include <cstdint>

#include "ParameterDialog.h"

class CDialogFilter1B : public ParameterDialog {
    Q_OBJECT
public:
    static constexpr int IDC_PIXELS = 1055;
    static constexpr int IDC_SLIDER = 1056;
    static constexpr int IDC_GRAYSCALE = 1092;
    static constexpr int IDC_COLORIZE = 1093;

    explicit CDialogFilter1B(QWidget* parent = nullptr);

    int m_nPixels = 1;
    uint8_t m_bGrayscale = 0;  // 1 grey dots, 0 coloured

protected:
    void OnInitDialog() override;

private:
    QRadioButton* m_pGrayscale;
    QRadioButton* m_pColorize;
};
