#pragma once
// The angle dialog, in whole degrees 0 .. 360: "Custom text angle" for the
// text tool (m_bTextAngle 1) or "Rotate image arbitrarily" for the image
// (any other value). The caller sets both members, runs DoModal and reads
// m_nAngle after IDOK. A typed angle above 360 becomes 360; one below 0 is
// kept for the rotation and, for a text, handed back within 0 .. 359.

#include <cstdint>

#include "ParameterDialog.h"

class CDialogTextAngle : public ParameterDialog {
    Q_OBJECT
public:
    static constexpr int IDC_ANGLE = 1055;
    static constexpr int IDC_SLIDER = 1056;

    explicit CDialogTextAngle(QWidget* parent = nullptr);

    int m_nAngle = 0;          // degrees
    uint8_t m_bTextAngle = 1;  // 1 the text tool's angle, otherwise the image's rotation

protected:
    void OnInitDialog() override;
    bool FinishOK() override;
};
