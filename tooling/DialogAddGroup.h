#pragma once
// "Add Tool as Group Range", opened by the punch-mode selection's "Add Group":
// the shape, the smallest and largest tool and the number of tools of a group
// that the selection takes from the tool library. The caller fills the values
// from the template's group range and stores them back after OK.

#include "ToolRangeDialog.h"

class CDialogAddGroup : public ToolRangeDialog {
    Q_OBJECT
public:
    explicit CDialogAddGroup(QWidget* parent = nullptr);
};
