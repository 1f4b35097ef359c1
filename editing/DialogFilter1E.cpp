/*
 * Combines a linked stripe width with a pair of radios that stand for the values 1 and 0 of
 * m_nDirection.
 */
#include "DialogFilter1E.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QVBoxLayout>

CDialogFilter1E::CDialogFilter1E(QWidget* parent)
    : ParameterDialog(parent), m_pHorizontal(NewRadio("Horizontal", IDC_HORIZONTAL)),
      m_pVertical(NewRadio("Vertical", IDC_VERTICAL)) {
    setWindowTitle(QStringLiteral("Stripping"));
    auto* grid = new QGridLayout;
    const ValueRow row = AddValueRow(grid, 0, {1118, 1119, IDC_SLIDER, 1120, IDC_PIXELS, 0}, "Pixel Number", "1",
                                     "100", 1, 100, 1);
    m_links.Add(m_nPixels, ValueLimits<int>{1, 100, 1}, row.edit, row.slider);
    LinkChoice(m_nDirection, {{m_pHorizontal, 1}, {m_pVertical, 0}});
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(NewRadioGroup("", 1135, {m_pHorizontal, m_pVertical}));
    layout->addWidget(NewButtons());
}

// Checks the radio that matches the direction the caller left in the field after construction. A
// nonzero value shows as Horizontal, which is also the default, and 0 as Vertical.
void CDialogFilter1E::OnInitDialog() {
    ParameterDialog::OnInitDialog();
    (m_nDirection != 0 ? m_pHorizontal : m_pVertical)->setChecked(true);
}
