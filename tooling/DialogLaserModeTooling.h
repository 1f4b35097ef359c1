#pragma once
// "Tooling Selection - Laser Mode": the base shape, the smallest and largest
// tool, the number of automatic tools and their rotation angle in laser
// tooling mode.

#include "ToolRangeDialog.h"

class CTaldorPerf;

class CDialogLaserModeTooling : public ToolRangeDialog {
    Q_OBJECT
public:
    static constexpr int IDC_ANGLE = 1189;
    static constexpr int IDC_ANGLE_LABEL = 1091;

    explicit CDialogLaserModeTooling(QWidget* parent = nullptr);

    float m_fAngle = 0.0f;  // rotation of the tools, degrees
};

// The laser tooling of a document: the dialog shows the template's laser
// tool range (radii as diameters) in the document's unit and, after OK,
// stores it back. Either way the automatic tools are then made again from the
// template, replacing the selection. True when the dialog ended with OK.
bool RunLaserModeTooling(CTaldorPerf& perf, int32_t systemUnit, QWidget* parent);
