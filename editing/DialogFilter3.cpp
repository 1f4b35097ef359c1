/*
 * Builds three independent rows for range, elevation and azimuth, and links each field to its
 * row's edit, slider and spin control. The values do not limit one another.
 */
#include "DialogFilter3.h"

#include <QGridLayout>
#include <QVBoxLayout>

CDialogFilter3::CDialogFilter3(QWidget* parent) : ParameterDialog(parent) {
    setWindowTitle(QStringLiteral("Emboss"));
    auto* grid = new QGridLayout;
    const ValueRow range = AddValueRow(grid, 0, {1057, 1058, IDC_RANGE_SLIDER, 1059, IDC_RANGE, IDC_RANGE_SPIN},
                                       "Pixel Range", "0", "256", 0, 256, 1);
    const ValueRow elevation =
        AddValueRow(grid, 1, {1060, 1062, IDC_ELEVATION_SLIDER, 1064, IDC_ELEVATION, IDC_ELEVATION_SPIN},
                    "Elevation angle", "0", "180", 0, 180, 1);
    const ValueRow azimuth = AddValueRow(grid, 2, {1065, 1067, IDC_AZIMUTH_SLIDER, 1069, IDC_AZIMUTH, IDC_AZIMUTH_SPIN},
                                         "Azimuth", "0", "180", 0, 180, 1);
    // The bounds repeat those given to the rows above, so a new range has to be entered in the
    // row's labels, its slider range and the link. The 5 is the page step.
    m_links.Add(m_nRange, ValueLimits<int>{0, 256, 5}, range.edit, range.slider, range.spin);
    m_links.Add(m_nElevation, ValueLimits<int>{0, 180, 5}, elevation.edit, elevation.slider, elevation.spin);
    m_links.Add(m_nAzimuth, ValueLimits<int>{0, 180, 5}, azimuth.edit, azimuth.slider, azimuth.spin);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(NewButtons());
}
