#pragma once
// "Pixellate": the height and width of the blocks in pixels (1 .. 100, page
// steps of 2). The caller reads m_nPixelHeight and m_nPixelWidth after IDOK.

#include "ParameterDialog.h"

class CDialogFilter2 : public ParameterDialog {
    Q_OBJECT
public:
    static constexpr int IDC_HEIGHT = 1055;
    static constexpr int IDC_HEIGHT_SLIDER = 1056;
    static constexpr int IDC_HEIGHT_SPIN = 1117;
    static constexpr int IDC_WIDTH = 1061;
    static constexpr int IDC_WIDTH_SLIDER = 1063;
    static constexpr int IDC_WIDTH_SPIN = 1118;

    explicit CDialogFilter2(QWidget* parent = nullptr);

    int m_nPixelHeight = 1;
    int m_nPixelWidth = 1;
};
