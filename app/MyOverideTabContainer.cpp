/*
 * Reports each change of the selected tab to the active view, and can enable or disable a tab
 * without such a report.
 */
#include "MyOverideTabContainer.h"

#include <QSignalBlocker>

#include "MainFrame.h"
#include "platform/qt/PanelMessages.h"

CMyOverideTabContainer::CMyOverideTabContainer(QWidget* parent) : QTabWidget(parent) {
    setTabPosition(QTabWidget::North);
    connect(this, &QTabWidget::currentChanged, this, &CMyOverideTabContainer::OnTabSelected);
}

void CMyOverideTabContainer::EnableGroup(int index, bool enable) {
    const int selected = currentIndex();
    // Qt moves the selection away from a tab being disabled; with signals blocked, neither that
    // move nor the move back reaches OnTabSelected.
    const QSignalBlocker quiet(this);
    setTabEnabled(index, enable);
    setCurrentIndex(selected);
}

void CMyOverideTabContainer::OnTabSelected(int index) {
    CMainFrame* frame = AfxGetMainWnd();
    if (!frame) return;
    // The address of this local is sent, so a receiver may read it only during the call.
    int group = index;
    frame->SendToActiveView(WM_SET_PATTERN_MODE, reinterpret_cast<WPARAM>(&group), 0);
}
