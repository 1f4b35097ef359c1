#pragma once
// The navigator's page groups as tabs ("Imaging", "Tooling"). Choosing a group
// tells the active view which one is selected: 1 shows the pattern while
// "Tooling" is selected, 0 the image.

#include <QTabWidget>

class CMyOverideTabContainer : public QTabWidget {
    Q_OBJECT
public:
    explicit CMyOverideTabContainer(QWidget* parent = nullptr);

    // Enables or disables a page group; the selected group stays selected
    // (disabling it does not move the selection to another group).
    void EnableGroup(int index, bool enable);

private:
    void OnTabSelected(int index);
};
