/*
 * Lets the user pick an error-diffusion kernel by radio or type one into boxes laid out around the
 * current pixel. A radio click runs one of two handlers, which check the radio, enable or lock the
 * boxes, load m_fWeight and rewrite the boxes from it. Typed weights go the other way: they arrive
 * in m_fWeight, and OnValueChanged has them copied into m_fCustomWeight. That second array lets
 * the user look at a preset and come back without losing the typed kernel.
 */
#include "DialogDiffusion.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

#include "platform/qt/ControlIds.h"

CDialogDiffusion::CDialogDiffusion(QWidget* parent) : ParameterDialog(parent) {
    setWindowTitle(QStringLiteral("Dialog Image Diffusion"));
    auto* factorGrid = new QGridLayout;
    const ValueRow factor =
        AddValueRow(factorGrid, 0, {1057, 1058, IDC_FACTOR_SLIDER, 1067, IDC_FACTOR, IDC_FACTOR_SPIN}, "Weight Factor",
                    "1%", "100%", 1, 100, 0);
    m_links.Add(m_fWeightFactor, ValueLimits<float>{1.0f, 100.0f, 1.0f}, factor.edit, factor.slider, factor.spin);

    // The kernel's cells around the current pixel, columns -2 .. +2.
    auto* weights = new QGroupBox(QStringLiteral("Constant Variable"));
    SetControlId(weights, 1127);
    auto* cells = new QGridLayout(weights);
    auto* pixel = new QLabel(QStringLiteral("PIXEL"));
    pixel->setAlignment(Qt::AlignCenter);
    cells->addWidget(pixel, 0, 2);
    for (int k = 0; k < diffusion::kWeightCount; ++k) {
        const diffusion::WeightCell& cell = diffusion::WeightCells()[k];
        auto* edit = new QLineEdit;
        SetControlId(edit, cell.control);
        edit->setMaximumWidth(80);
        // The column offset from the current pixel becomes a grid column: -2 lands in column 0 and
        // +2 in column 4.
        cells->addWidget(edit, cell.row, cell.column + 2);
        m_links.AddFloat(edit, m_fWeight[k]);
        m_pWeights[k] = edit;
    }

    std::vector<QRadioButton*> radios;
    for (int k = 0; k < diffusion::kPresetCount; ++k) {
        const diffusion::Preset& preset = diffusion::Presets()[k];
        m_pPresets[k] = NewRadio(preset.caption, preset.control);
        connect(m_pPresets[k], &QRadioButton::clicked, this, [this, number = preset.number] { OnPresetRadio(number); });
        radios.push_back(m_pPresets[k]);
    }
    m_pCustom = NewRadio(diffusion::kCustomCaption, diffusion::IDC_CUSTOM);
    connect(m_pCustom, &QRadioButton::clicked, this, [this] { OnCustomRadio(); });
    radios.push_back(m_pCustom);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(factorGrid);
    layout->addWidget(weights);
    layout->addWidget(NewRadioGroup("Difussion Constant Type", 1115, radios));
    layout->addWidget(NewButtons());
}

// Both branches overwrite m_fWeight, so weights a caller wants to start with belong in
// m_fCustomWeight, with m_nPreset set to a number that is no preset, such as 0.
void CDialogDiffusion::OnInitDialog() {
    ParameterDialog::OnInitDialog();
    if (diffusion::PresetOf(m_nPreset))
        OnPresetRadio(m_nPreset);
    else
        OnCustomRadio();
}

void CDialogDiffusion::ShowPreset(int preset) {
    const diffusion::Preset* shown = diffusion::PresetOf(preset);
    // The match is by address, so PresetOf has to return an element of the Presets() table.
    // setChecked does not emit clicked, so the radio handlers are not entered again from here.
    for (int k = 0; k < diffusion::kPresetCount; ++k)
        if (shown == &diffusion::Presets()[k]) m_pPresets[k]->setChecked(true);
    if (!shown) m_pCustom->setChecked(true);
    for (QLineEdit* edit : m_pWeights) edit->setEnabled(!shown);
}

// The factor's box keeps what was typed into it.
void CDialogDiffusion::ShowWeights() {
    for (QLineEdit* edit : m_pWeights) m_links.Write(edit);
}

void CDialogDiffusion::OnPresetRadio(int preset) {
    ShowPreset(preset);
    // The number must name a preset because the result is dereferenced; OnInitDialog tests it
    // first. The table's reading order is rearranged into the order of the weight boxes.
    m_fWeight = diffusion::FromReadingOrder(diffusion::PresetOf(preset)->readingOrder);
    ShowWeights();
}

// The user's own kernel comes back as it was last typed.
void CDialogDiffusion::OnCustomRadio() {
    ShowPreset(0);
    m_fWeight = m_fCustomWeight;
    ShowWeights();
}

void CDialogDiffusion::OnValueChanged(QLineEdit* edit) {
    for (int k = 0; k < diffusion::kWeightCount; ++k)
        if (m_pWeights[k] == edit) OnChangeWeight(k);
}

// The box's text was read (a text that is no number keeps the weight it
// had), and the user's kernel takes the weight.
void CDialogDiffusion::OnChangeWeight(int index) { m_fCustomWeight[index] = m_fWeight[index]; }
