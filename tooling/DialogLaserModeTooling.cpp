#include "DialogLaserModeTooling.h"

#include "pattern/TaldorPerf.h"

CDialogLaserModeTooling::CDialogLaserModeTooling(QWidget* parent)
    : ToolRangeDialog("Tooling Selection - Laser Mode", parent) {
    AddSizeField("Angle Rotation", IDC_ANGLE_LABEL, IDC_ANGLE, m_fAngle, size_range::kMinAngle, size_range::kMaxAngle);
}

bool RunLaserModeTooling(CTaldorPerf& perf, int32_t systemUnit, QWidget* parent) {
    CTemplateDatabase& t = perf.m_template;
    CDialogLaserModeTooling dialog(parent);
    static_cast<ToolSizeRange&>(dialog) = LaserRangeOf(t);
    dialog.m_fAngle = t.m_fLaserToolAngle;
    dialog.m_nUnitSystem = systemUnit;
    const bool ok = dialog.DoModal() == ModalDialog::IDOK;
    if (ok) {
        StoreLaserRange(dialog, t);
        t.m_fLaserToolAngle = dialog.m_fAngle;
    }
    perf.CreateAutoTools();
    return ok;
}
