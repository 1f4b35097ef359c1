#pragma once
// "Cluster Selector": the tool library's cluster and custom tools in ten
// groups by shape type (10 to 19), each group in library order. A double
// click on a tool chooses its name and closes the dialog with OK; two tools
// of one name in different groups both appear, and only the name comes back.

#include <string>

#include "platform/qt/ModalDialog.h"

class QTreeWidget;
class QTreeWidgetItem;
class ToolLibrary;

class CDialogClusterSelector : public ModalDialog {
    Q_OBJECT
public:
    static constexpr int IDC_CLUSTER_TREE = 1096;

    explicit CDialogClusterSelector(const ToolLibrary& tools, QWidget* parent = nullptr);

    std::string m_strSelectedName;

protected:
    void OnInitDialog() override;

private:
    void OnItemDoubleClicked(QTreeWidgetItem* item);

    const ToolLibrary& m_tools;
    QTreeWidget* m_pTree = nullptr;
};
