#pragma once
// "Dialog Image Diffusion": one of eight error-diffusion kernels or the
// user's own twelve weights, and a weight factor in percent (1 .. 100). The
// caller may set m_nPreset and m_fWeightFactor, runs DoModal and after IDOK
// reads m_fWeightFactor and m_fWeight (in the order of the weight boxes; the
// engine takes diffusion::ToReadingOrder of it). The dialog never writes
// m_nPreset back; the user's own weights last only while it is open.

#include <array>

#include "DiffusionPresets.h"
#include "ParameterDialog.h"

class CDialogDiffusion : public ParameterDialog {
    Q_OBJECT
public:
    static constexpr int IDC_FACTOR = 1065;
    static constexpr int IDC_FACTOR_SLIDER = 1056;
    static constexpr int IDC_FACTOR_SPIN = 1117;

    explicit CDialogDiffusion(QWidget* parent = nullptr);

    float m_fWeightFactor = 80.0f;  // percent
    diffusion::Weights m_fWeight{};
    int m_nPreset = 1;              // 1 .. 8 a kernel, any other number the user's own
    diffusion::Weights m_fCustomWeight{};

protected:
    void OnInitDialog() override;
    void OnValueChanged(QLineEdit* edit) override;

private:
    void OnPresetRadio(int preset);
    void OnCustomRadio();
    void OnChangeWeight(int index);
    // The radio of preset checked, the weight boxes enabled for the user's own kernel only.
    void ShowPreset(int preset);
    void ShowWeights();

    std::array<QRadioButton*, diffusion::kPresetCount> m_pPresets{};
    QRadioButton* m_pCustom = nullptr;
    std::array<QLineEdit*, diffusion::kWeightCount> m_pWeights{};
};
