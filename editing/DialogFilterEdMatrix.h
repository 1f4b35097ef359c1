#pragma once
// "Edge detection Matrix Convolution": the edge detector's mask and the
// direction of the edges. The caller reads m_nDirection and m_nMask after
// IDOK. The threshold row is never shown, so it has no controls and
// m_nThreshold stays as it is.

#include <array>

#include "ParameterDialog.h"

class CDialogFilterEdMatrix : public ParameterDialog {
    Q_OBJECT
public:
    // Sobel, Prewitt, Kirsch, Roberts, Frei-Chen: masks 1 .. 5.
    static constexpr std::array<int, 5> IDC_MASKS = {1095, 1121, 1124, 1125, 1126};
    // Horizontal, Vertical, Both direction: directions 1 .. 3.
    static constexpr std::array<int, 3> IDC_DIRECTIONS = {1092, 1093, 1094};

    explicit CDialogFilterEdMatrix(QWidget* parent = nullptr);

    int m_nThreshold = 0;
    int m_nDirection = 2;  // 1 horizontal, 2 vertical, 3 both
    int m_nMask = 1;       // 1 Sobel, 2 Prewitt, 3 Kirsch, 4 Roberts, 5 Frei-Chen

    // Selects the radio of mask (any number above 4: Frei-Chen).
    void ShowMask(int mask);
    // Selects the radio of direction (any number but 1 and 2: both).
    void ShowDirection(int direction);

protected:
    void OnInitDialog() override;

private:
    std::array<QRadioButton*, 5> m_pMasks{};
    std::array<QRadioButton*, 3> m_pDirections{};
};
