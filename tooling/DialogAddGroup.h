#pragma once
// "Add Tool as Group Range", opened by the punch-mode selection's "Add Group":
// the shape, the smallest and largest tool and the number of tools of a group
// that the selection takes from the tool library. The caller fills the values
// from the template's group range and stores them back after OK.

#include <functional>
#include <string>

#include "ToolRangeDialog.h"

class CDialogAddGroup : public ToolRangeDialog {
    Q_OBJECT
public:
    explicit CDialogAddGroup(QWidget* parent = nullptr);

    // When set, asked at OK with the values checked: a range that would add
    // no tool is told by the message it returns, and the dialog stays open.
    std::function<std::string(const ToolSizeRange&)> m_refuseRange;

protected:
    std::string RefusalAtOK() const override;
};
