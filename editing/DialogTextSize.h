#pragma once
// "Custom text size": a text size in pixels (1 .. 500). The caller sets
// m_nTextSize, runs DoModal and reads it after IDOK. A typed size outside
// 1 .. 500 brings the range message (one above 500 then becomes 500), and OK
// refuses it the same way.

#include "ParameterDialog.h"

class CDialogTextSize : public ParameterDialog {
    Q_OBJECT
public:
    static constexpr int IDC_VALUE = 1055;
    static constexpr int IDC_SLIDER = 1056;
    static constexpr int IDC_LOW = 1058;  // the slider's ends
    static constexpr int IDC_HIGH = 1059;
    static constexpr const char* kRangeMessage = "Please enter an integer between 1 and 500.";

    explicit CDialogTextSize(QWidget* parent = nullptr);

    int m_nTextSize = 1;  // pixels
};
