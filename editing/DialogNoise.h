#pragma once
// "Noise Dialog Box": the kind of noise and up to two parameters (floats,
// 1 .. 100). The caller sets m_nNoiseType to 5 and both parameters to 50,
// and reads all three after IDOK. The kind decides which rows can be used;
// a row that cannot rests its slider at 1 but keeps its value.

#include <array>

#include "ParameterDialog.h"

class QPushButton;

class CDialogNoise : public ParameterDialog {
    Q_OBJECT
public:
    static constexpr int IDC_PARAM1 = 1055;
    static constexpr int IDC_PARAM1_SLIDER = 1056;
    static constexpr int IDC_PARAM1_SPIN = 1117;
    static constexpr int IDC_PARAM2 = 1061;
    static constexpr int IDC_PARAM2_SLIDER = 1063;
    static constexpr int IDC_PARAM2_SPIN = 1118;
    static constexpr int IDC_DEFAULT = 1018;

    explicit CDialogNoise(QWidget* parent = nullptr);

    float m_fParam1 = 1.0f;
    float m_fParam2 = 1.0f;
    int m_nNoiseType = 5;  // 1 random, 2 salt and pepper, 3 gamma, 4 uniform, 5 Gaussian

protected:
    void OnInitDialog() override;
    void OnValueChanged(QLineEdit*) override { ShowSliders(); }

private:
    // Radio, slider positions and enabled rows of m_nNoiseType.
    void ShowKind();
    void ShowSliders();
    void OnKind(int type);
    void OnDefaultParameter();

    std::array<QRadioButton*, 5> m_pKinds{};
    ValueRow m_row1{};
    ValueRow m_row2{};
    LinkedValueBase* m_pParam1 = nullptr;
    LinkedValueBase* m_pParam2 = nullptr;
};
