#include "DialogTextAngle.h"

#include <QGridLayout>
#include <QVBoxLayout>

#include "ParameterRules.h"

CDialogTextAngle::CDialogTextAngle(QWidget* parent) : ParameterDialog(parent) {
    setWindowTitle(QStringLiteral("Custom Text Angle"));
    auto* grid = new QGridLayout;
    const ValueRow row =
        AddValueRow(grid, 0, {1057, 1058, IDC_SLIDER, 1059, IDC_ANGLE, 0}, "Custom Angle", "0", "360", 0, 360, 0);
    ValueLimits<int> limits{0, 360, 1};
    limits.clampTypedBelow = false;
    m_links.Add(m_nAngle, limits, row.edit, row.slider);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(NewButtons());
}

void CDialogTextAngle::OnInitDialog() {
    ParameterDialog::OnInitDialog();
    setWindowTitle(m_bTextAngle == 1 ? QStringLiteral("Custom text angle")
                                     : QStringLiteral("Rotate image arbitrarily"));
}

// Below 0 the text's box and its place in the image would be turned the
// wrong way while the letters turn right: a text takes the same angle
// within one turn.
bool CDialogTextAngle::FinishOK() {
    if (m_bTextAngle == 1) m_nAngle = text_angle::Normalized(m_nAngle);
    return true;
}
