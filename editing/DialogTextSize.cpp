#include "DialogTextSize.h"

#include <QGridLayout>
#include <QVBoxLayout>

// A click in the slider's channel moves the size by the slider's own page,
// a fifth of its range.
CDialogTextSize::CDialogTextSize(QWidget* parent) : ParameterDialog(parent) {
    setWindowTitle(QStringLiteral("Custom text size"));
    auto* grid = new QGridLayout;
    const ValueRow row = AddValueRow(grid, 0, {1057, IDC_LOW, IDC_SLIDER, IDC_HIGH, IDC_VALUE, 0}, "Custom Size", "1 px",
                                     "500 px", 1, 500, 1);
    m_links.Add(m_nTextSize, ValueLimits<int>{1, 500, (500 - 1) / 5}, row.edit, row.slider)
        .SetRangeMessage(kRangeMessage);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(NewButtons());
}
