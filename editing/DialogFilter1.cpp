/*
 * Serves several image operations with one slider by taking its texts, range and start from the
 * mode when it opens. Each reported edit then maps the slider's whole number to m_fValue by the
 * same mode.
 */
#include "DialogFilter1.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "Filter1Modes.h"

CDialogFilter1::CDialogFilter1(QWidget* parent) : ParameterDialog(parent) {
    setWindowTitle(QStringLiteral("Filter 1 parameter"));
    auto* grid = new QGridLayout;
    m_row = AddValueRow(grid, 0, {IDC_CAPTION, IDC_LOW, IDC_SLIDER, IDC_HIGH, IDC_VALUE, 0}, "parameter", "0%",
                        "100%", 0, 100, 1);
    // The 0 to 100 limits are placeholders; the pointer is kept so that OnInitDialog can replace
    // them once m_nMode is known.
    m_pValue = &m_links.Add(m_nSliderValue, ValueLimits<int>{0, 100, 1}, m_row.edit, m_row.slider);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(NewButtons());
}

void CDialogFilter1::OnInitDialog() {
    const filter1::Mode& mode = filter1::ModeOf(m_nMode);
    setWindowTitle(QString::fromLatin1(mode.title));
    m_row.caption->setText(QString::fromLatin1(mode.caption));
    m_row.low->setText(QString::fromLatin1(mode.lowLabel));
    m_row.high->setText(QString::fromLatin1(mode.highLabel));
    m_row.slider->setRange(mode.lower, mode.upper);
    m_pValue->SetLimits({mode.lower, mode.upper, 1});
    m_fStartPosition = mode.startPosition;
    // A caller's m_nSliderValue is overwritten here, and a fractional start is cut: 2.5 would
    // become 2.
    m_nSliderValue = static_cast<int>(m_fStartPosition);
    ParameterDialog::OnInitDialog();
    // Gives m_fValue a valid result even if the user accepts the start unchanged.
    UpdateValue();
}

void CDialogFilter1::UpdateValue() { m_fValue = filter1::Value(filter1::ModeOf(m_nMode), m_nSliderValue); }
