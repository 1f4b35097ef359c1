#pragma once
// "Grayscale": the scaling constant in percent (100 .. 500, page steps of 2,
// set by the slider only) and the method. The caller reads m_nScaling and
// m_nMethod after IDOK.

#include <array>

#include "ParameterDialog.h"

class CDialogFilterGrayscale : public ParameterDialog {
    Q_OBJECT
public:
    static constexpr int IDC_SCALING = 1055;
    static constexpr int IDC_SLIDER = 1056;
    // Grayscale, luminosity, desaturation: methods 1 .. 3.
    static constexpr std::array<int, 3> IDC_METHODS = {1092, 1093, 1094};

    explicit CDialogFilterGrayscale(QWidget* parent = nullptr);

    int m_nScaling = 100;  // percent
    int m_nMethod = 1;     // 1 grayscale, 2 luminosity, 3 desaturation

protected:
    void OnInitDialog() override;

private:
    std::array<QRadioButton*, 3> m_pMethods{};
};
