/*
 * Links the scaling value to a slider with a read-only edit, and the method to three radio buttons
 * numbered from 1. OnInitDialog then checks the radio that belongs to the caller's m_nMethod.
 */
#include "DialogFilterGrayscale.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {
const char* const kMethodCaptions[] = {"Grayscale Method", "luminosity method", "Desaturation Method"};
}

CDialogFilterGrayscale::CDialogFilterGrayscale(QWidget* parent) : ParameterDialog(parent) {
    setWindowTitle(QStringLiteral("Grayscale"));
    auto* grid = new QGridLayout;
    const ValueRow row = AddValueRow(grid, 0, {1057, 1058, IDC_SLIDER, 1059, IDC_SCALING, 0}, "Scaling Constant",
                                     "100%", "500%", 100, 500, 10);
    // The edit only displays the number, so no text outside 100 .. 500 can be typed into it.
    row.edit->setReadOnly(true);
    m_links.Add(m_nScaling, ValueLimits<int>{100, 500, 2}, row.edit, row.slider);
    for (int k = 0; k < 3; ++k) m_pMethods[k] = NewRadio(kMethodCaptions[k], IDC_METHODS[k]);
    LinkChoice(m_nMethod, {{m_pMethods[0], 1}, {m_pMethods[1], 2}, {m_pMethods[2], 3}});
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(NewRadioGroup("", 1060, {m_pMethods.begin(), m_pMethods.end()}));
    layout->addWidget(NewButtons());
}

void CDialogFilterGrayscale::OnInitDialog() {
    ParameterDialog::OnInitDialog();
    // Method 2 checks index 1; a number other than 1 and 2 checks the third radio, which keeps the
    // index within the array.
    m_pMethods[m_nMethod == 1 || m_nMethod == 2 ? m_nMethod - 1 : 2]->setChecked(true);
}
