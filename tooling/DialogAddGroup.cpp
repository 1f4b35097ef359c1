#include "DialogAddGroup.h"

CDialogAddGroup::CDialogAddGroup(QWidget* parent) : ToolRangeDialog("Add Tool as Group Range", parent) {}
