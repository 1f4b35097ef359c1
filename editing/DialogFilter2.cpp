/*
 * Builds two independent rows, height above width, each linking one field to an edit, a slider and
 * a spin control.
 */
#include "DialogFilter2.h"

#include <QGridLayout>
#include <QVBoxLayout>

CDialogFilter2::CDialogFilter2(QWidget* parent) : ParameterDialog(parent) {
    setWindowTitle(QStringLiteral("Pixellate"));
    auto* grid = new QGridLayout;
    const ValueRow height = AddValueRow(grid, 0, {1057, 1058, IDC_HEIGHT_SLIDER, 1059, IDC_HEIGHT, IDC_HEIGHT_SPIN},
                                        "Pixel Height", "1", "100", 1, 100, 1);
    const ValueRow width = AddValueRow(grid, 1, {1060, 1114, IDC_WIDTH_SLIDER, 1132, IDC_WIDTH, IDC_WIDTH_SPIN},
                                       "Pixel Width", "1", "100", 1, 100, 1);
    // The third limit is the page step, so a page moves the value by 2. The bounds repeat the 1 to
    // 100 given to the rows and must change with them.
    m_links.Add(m_nPixelHeight, ValueLimits<int>{1, 100, 2}, height.edit, height.slider, height.spin);
    m_links.Add(m_nPixelWidth, ValueLimits<int>{1, 100, 2}, width.edit, width.slider, width.spin);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(NewButtons());
}
