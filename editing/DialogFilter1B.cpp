/*
 * Combines a linked pixel count with a pair of radios that stand for the values 1 and 0 of
 * m_bGrayscale.
 */
#include "DialogFilter1B.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QVBoxLayout>

CDialogFilter1B::CDialogFilter1B(QWidget* parent)
    : ParameterDialog(parent), m_pGrayscale(NewRadio("Grayscale", IDC_GRAYSCALE)),
      m_pColorize(NewRadio("Colorize", IDC_COLORIZE)) {
    setWindowTitle(QStringLiteral("Dithering"));
    auto* grid = new QGridLayout;
    const ValueRow row = AddValueRow(grid, 0, {1118, 1119, IDC_SLIDER, 1120, IDC_PIXELS, 0}, "Pixel Number", "1",
                                     "20", 1, 20, 1);
    m_links.Add(m_nPixels, ValueLimits<int>{1, 20, 1}, row.edit, row.slider);
    LinkChoice(m_bGrayscale, {{m_pGrayscale, 1}, {m_pColorize, 0}});
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(NewRadioGroup("", 1135, {m_pGrayscale, m_pColorize}));
    layout->addWidget(NewButtons());
}

// Checks the radio that matches the caller's m_bGrayscale, which is known only after construction.
// A nonzero value shows as Grayscale, and the default 0 as Colorize.
void CDialogFilter1B::OnInitDialog() {
    ParameterDialog::OnInitDialog();
    (m_bGrayscale != 0 ? m_pGrayscale : m_pColorize)->setChecked(true);
}
