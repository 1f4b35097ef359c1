/*
 * Builds a percentage dialog from one labelled row and one link that ties m_nAlpha to both the
 * edit and the slider.
 */
#include "DialogAlpha.h"

#include <QGridLayout>
#include <QVBoxLayout>

// A typed number under 0 becomes 0 like one over 100 becomes 100.
CDialogAlpha::CDialogAlpha(QWidget* parent) : ParameterDialog(parent) {
    setWindowTitle(QStringLiteral("Alpha value dialog"));
    auto* grid = new QGridLayout;
    const ValueRow row = AddValueRow(grid, 0, {1057, 1058, IDC_SLIDER, 1059, IDC_VALUE, 0},
                                     "Alpha value percentage (%)", "0%", "100%", 0, 100, 1);
    // These limits repeat the 0 to 100 range of the row above; change both together.
    m_links.Add(m_nAlpha, ValueLimits<int>{0, 100, 1}, row.edit, row.slider);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(NewButtons());
}
