#pragma once
// "Trimming": how many pixel rows or columns to cut from one side of the
// image. The caller sets m_nImageWidth and m_nImageHeight (pixels) and reads
// m_nSide and m_nPixels after IDOK. At most all rows or columns but one can
// go; a side whose dimension is under 2 pixels cannot be trimmed, and OK then
// says so and keeps the dialog open.

#include <array>
#include <string>

#include "ParameterDialog.h"

class CDialogFilter1C : public ParameterDialog {
    Q_OBJECT
public:
    static constexpr int IDC_PIXELS = 1055;
    static constexpr int IDC_SLIDER = 1056;
    static constexpr int IDC_LOW = 1119;
    static constexpr int IDC_HIGH = 1120;
    // Top, Bottom, Left, Right: sides 1 .. 4.
    static constexpr std::array<int, 4> IDC_SIDES = {1092, 1093, 1094, 1095};

    explicit CDialogFilter1C(QWidget* parent = nullptr);

    int m_nPixels = 1;
    int m_nSide = 1;  // 1 top, 2 bottom, 3 left, 4 right
    int m_nImageWidth = 1;
    int m_nImageHeight = 1;
    std::string m_strMaxLabel;  // the largest trim as label IDC_HIGH shows it

protected:
    void OnInitDialog() override;
    bool FinishOK() override;

private:
    void OnSide(int side);
    // Radio, bounds and labels of the side m_nSide.
    void ShowSide();

    std::array<QRadioButton*, 4> m_pSides{};
    ValueRow m_row{};
    LinkedValue<int>* m_pPixels = nullptr;
};
