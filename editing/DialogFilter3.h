#pragma once
// "Emboss": the pixel range (0 .. 256) and the light's elevation and azimuth
// in degrees (0 .. 180), page steps of 5. The caller reads m_nRange,
// m_nElevation and m_nAzimuth after IDOK.

#include "ParameterDialog.h"

class CDialogFilter3 : public ParameterDialog {
    Q_OBJECT
public:
    static constexpr int IDC_RANGE = 1055;
    static constexpr int IDC_RANGE_SLIDER = 1056;
    static constexpr int IDC_RANGE_SPIN = 1117;
    static constexpr int IDC_ELEVATION = 1061;
    static constexpr int IDC_ELEVATION_SLIDER = 1063;
    static constexpr int IDC_ELEVATION_SPIN = 1118;
    static constexpr int IDC_AZIMUTH = 1066;
    static constexpr int IDC_AZIMUTH_SLIDER = 1068;
    static constexpr int IDC_AZIMUTH_SPIN = 1119;

    explicit CDialogFilter3(QWidget* parent = nullptr);

    int m_nRange = 100;
    int m_nElevation = 30;  // degrees
    int m_nAzimuth = 150;   // degrees
};
