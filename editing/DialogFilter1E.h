#pragma once
// "Stripping": the stripe width in pixels (1 .. 100) and the stripes'
// direction. The caller reads m_nPixels and m_nDirection after IDOK.

#include "ParameterDialog.h"

class CDialogFilter1E : public ParameterDialog {
    Q_OBJECT
public:
    static constexpr int IDC_PIXELS = 1055;
    static constexpr int IDC_SLIDER = 1056;
    static constexpr int IDC_HORIZONTAL = 1092;
    static constexpr int IDC_VERTICAL = 1093;

    explicit CDialogFilter1E(QWidget* parent = nullptr);

    int m_nPixels = 1;
    int m_nDirection = 1;  // 1 horizontal, 0 vertical

protected:
    void OnInitDialog() override;

private:
    QRadioButton* m_pHorizontal;
    QRadioButton* m_pVertical;
};
