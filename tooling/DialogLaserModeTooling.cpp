/*
 * Adds a rotation angle to the common tool range dialog and runs it on a document's template:
 * values are copied in, edited, and copied back on OK.
 */
#include "DialogLaserModeTooling.h"

#include "pattern/TaldorPerf.h"
#include "records/ValueRules.h"

CDialogLaserModeTooling::CDialogLaserModeTooling(QWidget* parent)
    : ToolRangeDialog("Tooling Selection - Laser Mode", parent) {
    AddSizeField("Angle Rotation", IDC_ANGLE_LABEL, IDC_ANGLE, m_fAngle, value_rules::kLaserToolAngle.lower,
                 value_rules::kLaserToolAngle.upper);
}

bool RunLaserModeTooling(CTaldorPerf& perf, int32_t systemUnit, QWidget* parent) {
    CTemplateDatabase& t = perf.m_template;
    CDialogLaserModeTooling dialog(parent);
    // Assigns just the range part of the dialog; the angle is copied separately.
    static_cast<ToolSizeRange&>(dialog) = LaserRangeOf(t);
    dialog.m_fAngle = t.m_fLaserToolAngle;
    dialog.m_nUnitSystem = systemUnit;
    const bool ok = dialog.DoModal() == ModalDialog::IDOK;
    if (ok) {
        StoreLaserRange(dialog, t);
        t.m_fLaserToolAngle = dialog.m_fAngle;
    }
    // Must follow the store, so that the tools are made from the new values.
    perf.CreateAutoTools();
    return ok;
}
