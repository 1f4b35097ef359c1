/*
 * Asks m_refuseRange at OK; when unset, the answer is an empty string.
 */
#include "DialogAddGroup.h"

CDialogAddGroup::CDialogAddGroup(QWidget* parent) : ToolRangeDialog("Add Tool as Group Range", parent) {}

std::string CDialogAddGroup::RefusalAtOK() const {
    return m_refuseRange ? m_refuseRange(*this) : std::string();
}
