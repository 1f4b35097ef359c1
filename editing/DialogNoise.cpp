/*
 * Offers the kinds of noise and two linked parameter rows, with the table behind noise::Kinds
 * deciding which rows are enabled and which have defaults. A click on a kind stores its type, and
 * ShowKind then brings radios, rows and sliders in line with it. Changed values and the default
 * button end in ShowSliders as well.
 */
#include "DialogNoise.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "NoiseKinds.h"
#include "platform/qt/ControlIds.h"

CDialogNoise::CDialogNoise(QWidget* parent) : ParameterDialog(parent) {
    setWindowTitle(QStringLiteral("Noise Dialog Box"));
    auto* grid = new QGridLayout;
    m_row1 = AddValueRow(grid, 0, {1057, 1058, IDC_PARAM1_SLIDER, 1059, IDC_PARAM1, IDC_PARAM1_SPIN}, "Parameter 1",
                         "1", "100", 1, 100, 1);
    m_row2 = AddValueRow(grid, 1, {1060, 1114, IDC_PARAM2_SLIDER, 1132, IDC_PARAM2, IDC_PARAM2_SPIN}, "Parameter 2",
                         "1", "100", 1, 100, 1);
    const ValueLimits<float> limits{noise::kLower, noise::kUpper, 1.0f};
    // The addresses of both links are kept for ShowKind, so m_links must not move the first link
    // when the second is added.
    m_pParam1 = &m_links.Add(m_fParam1, limits, m_row1.edit, m_row1.slider, m_row1.spin);
    m_pParam2 = &m_links.Add(m_fParam2, limits, m_row2.edit, m_row2.slider, m_row2.spin);

    std::vector<QRadioButton*> radios;
    for (int k = 0; k < noise::kKindCount; ++k) {
        const noise::Kind& kind = noise::Kinds()[k];
        m_pKinds[k] = NewRadio(kind.caption, kind.control);
        connect(m_pKinds[k], &QRadioButton::clicked, this, [this, type = kind.type] { OnKind(type); });
        radios.push_back(m_pKinds[k]);
    }
    auto* defaults = new QPushButton(QStringLiteral("Default Parameter"));
    SetControlId(defaults, IDC_DEFAULT);
    // Push buttons in a QDialog are auto-default, and Return could then press this one instead of
    // OK.
    defaults->setAutoDefault(false);
    connect(defaults, &QPushButton::clicked, this, [this] { OnDefaultParameter(); });

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(NewRadioGroup("Noise Option", 1115, radios));
    layout->addWidget(defaults, 0, Qt::AlignLeft);
    layout->addWidget(NewButtons());
}

void CDialogNoise::OnInitDialog() {
    ParameterDialog::OnInitDialog();
    ShowKind();
}

void CDialogNoise::ShowKind() {
    // The radio is found through the type of the returned kind and not through m_nNoiseType, so
    // radio and enabled rows always describe the same kind.
    const noise::Kind& kind = noise::KindOf(m_nNoiseType);
    for (int k = 0; k < noise::kKindCount; ++k)
        if (noise::Kinds()[k].type == kind.type) m_pKinds[k]->setChecked(true);
    m_pParam1->SetEnabled(kind.row1Enabled);
    m_pParam2->SetEnabled(kind.row2Enabled);
    ShowSliders();
}

void CDialogNoise::ShowSliders() {
    const noise::Kind& kind = noise::KindOf(m_nNoiseType);
    // This has to come first: it places the sliders by their values and would undo the resets to 1
    // below.
    m_links.ShowPositions();
    if (!kind.row1Enabled) m_row1.slider->setValue(1);
    if (!kind.row2Enabled) m_row2.slider->setValue(1);
}

void CDialogNoise::OnKind(int type) {
    m_nNoiseType = type;
    ShowKind();
}

void CDialogNoise::OnDefaultParameter() {
    const noise::Kind& kind = noise::KindOf(m_nNoiseType);
    // A kind without a default for a row leaves that row's value and edit alone. The member is set
    // before Write, which is given only the edit and takes the number from the link.
    if (kind.default1) {
        m_fParam1 = *kind.default1;
        m_links.Write(m_row1.edit);
    }
    if (kind.default2) {
        m_fParam2 = *kind.default2;
        m_links.Write(m_row2.edit);
    }
    ShowSliders();
}
