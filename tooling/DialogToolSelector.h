#pragma once
// "Tool Selector": the library tools of the nine basic shapes, grouped by
// shape in library order (cluster and custom tools are not offered). A double
// click on a tool ends the dialog with OK and its name; Cancel picks nothing.

#include <string>

#include "platform/qt/ModalDialog.h"

class QTreeWidget;
class ToolLibrary;

class CDialogToolSelector : public ModalDialog {
    Q_OBJECT
public:
    static constexpr int IDC_TOOL_TREE = 1096;

    explicit CDialogToolSelector(const ToolLibrary& library, QWidget* parent = nullptr);

    std::string m_strSelectedToolName;  // the tool picked, valid after OK

protected:
    void OnInitDialog() override;

private:
    void OnGridItemSelected(const std::string& name);

    const ToolLibrary& m_library;
    QTreeWidget* m_pTree = nullptr;
};
