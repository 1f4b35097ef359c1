#pragma once
// "Alpha value dialog": the transparency of drawn elements in percent
// (0 .. 100). The caller sets m_nAlpha, runs DoModal and reads it after IDOK.

#include "ParameterDialog.h"

class CDialogAlpha : public ParameterDialog {
    Q_OBJECT
public:
    static constexpr int IDC_VALUE = 1055;
    static constexpr int IDC_SLIDER = 1056;

    explicit CDialogAlpha(QWidget* parent = nullptr);

    int m_nAlpha = 0;  // percent
};
