#pragma once
// "Perforated Pattern Type": one tab page per pattern type. The tab selected
// when OK is pressed is the chosen type (1 "Rect" .. 6 "Rand 2"); the values
// of every page come back together, and with them those of the two stippling
// pages, which the dialog carries without showing. The caller fills every
// value before the dialog opens; the dialog reads and writes nothing else.

#include <cstdint>

#include <QTabWidget>

#include "PerfpatternPages.h"
#include "StipplingPages.h"
#include "platform/qt/ModalDialog.h"

// The page container; it remembers the tab selected last.
class CMyOverideTabContainer1 : public QTabWidget {
    Q_OBJECT
public:
    explicit CMyOverideTabContainer1(QWidget* parent = nullptr);

    int m_nSelectedPage = 0;  // from 0
};

class CDialogPerfpatternMain : public ModalDialog {
    Q_OBJECT
public:
    // OK and Cancel have numbers of their own in this dialog.
    static constexpr int IDC_OK = 3;
    static constexpr int IDC_CANCEL = 1258;
    static constexpr int IDC_PAGES = 1096;

    explicit CDialogPerfpatternMain(QWidget* parent = nullptr);

    int32_t m_nPatternType = 1;  // 1..6

    CDialogPerfpatternRect* m_pageRect;
    CDialogPerfpatternAngle* m_pageAngle;
    CDialogPerfpatternCircular* m_pageCircular;
    CDialogPerfpatternSpiral* m_pageSpiral;
    CDialogPerfpatternRandom1* m_pageRandom1;
    CDialogPerfpatternRandom2* m_pageRandom2;
    CDialogPerfpatternRandom3 m_pageStipple1;
    CDialogPerfpatternRandomStippling m_pageStipple2;

    CMyOverideTabContainer1* m_pTabs;

protected:
    void OnInitDialog() override;

private:
    void OnOK();
};
