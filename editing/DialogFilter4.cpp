/*
 * Builds a single row that links m_nSaturation to an edit, a slider and a spin control over a
 * signed range.
 */
#include "DialogFilter4.h"

#include <QGridLayout>
#include <QVBoxLayout>

CDialogFilter4::CDialogFilter4(QWidget* parent) : ParameterDialog(parent) {
    setWindowTitle(QStringLiteral("Saturation"));
    auto* grid = new QGridLayout;
    const ValueRow saturation =
        AddValueRow(grid, 0, {1070, 1072, IDC_SATURATION_SLIDER, 1074, IDC_SATURATION, IDC_SATURATION_SPIN},
                    "Saturation", "-100", "100", -100, 100, 1);
    // The range is symmetric, so 0 sits at the slider's middle; pages move by 5.
    m_links.Add(m_nSaturation, ValueLimits<int>{-100, 100, 5}, saturation.edit, saturation.slider, saturation.spin);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(NewButtons());
}
