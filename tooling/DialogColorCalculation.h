#pragma once
// "Pixel Calculation": how the grey value of a pixel is made from its red,
// green and blue (1..8), or from three custom weights (9), which the pattern
// engine divides by their sum. The dialog keeps the weights as typed; a sum
// of 0 or less would leave the engine nothing to divide by, so OK refuses it
// while the custom weights are chosen.

#include <cstdint>
#include <vector>

#include "platform/qt/ModalDialog.h"

class NumberEdits;
class QLineEdit;
class QRadioButton;

class CDialogColorCalculation : public ModalDialog {
    Q_OBJECT
public:
    // The radios of the calculations 1 .. 9.
    static constexpr int IDC_AVERAGING = 1092;
    static constexpr int IDC_LUMINANCE = 1093;
    static constexpr int IDC_DESATURATION = 1094;
    static constexpr int IDC_DECOMPOSITION_MAX = 1095;
    static constexpr int IDC_DECOMPOSITION_MIN = 1121;
    static constexpr int IDC_RED_COMPONENT = 1124;
    static constexpr int IDC_GREEN_COMPONENT = 1125;
    static constexpr int IDC_BLUE_COMPONENT = 1126;
    static constexpr int IDC_CUSTOM_RGB = 1151;
    // The custom weights.
    static constexpr int IDC_RED = 1281;
    static constexpr int IDC_GREEN = 1056;
    static constexpr int IDC_BLUE = 1057;

    explicit CDialogColorCalculation(QWidget* parent = nullptr);

    int32_t m_nPixelCalculation = 1;
    float m_fCustomRed = 0.33f;
    float m_fCustomGreen = 0.33f;
    float m_fCustomBlue = 0.33f;

protected:
    void OnInitDialog() override;

private:
    void OnOption(int index);
    void OnOK();
    // Checks the button of index alone; the weights are enabled for the last one.
    void MarkOption(int index);

    std::vector<QRadioButton*> m_options;
    std::vector<QLineEdit*> m_weights;
    NumberEdits* m_pEdits = nullptr;
};
