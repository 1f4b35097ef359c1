/*
 * Puts six pattern pages into tabs and takes the selected tab as the pattern type. OnInitDialog
 * passes the start to every page and then selects the tab of m_nPatternType; OnOK checks the two
 * pages with typed numbers before it stores the type and closes. The tab index plus 1 is the type
 * throughout, so the order of the tabs is part of the data's meaning.
 */
#include "DialogPerfpatternMain.h"

#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/qt/ControlIds.h"
#include "platform/qt/DialogControls.h"

CMyOverideTabContainer1::CMyOverideTabContainer1(QWidget* parent) : QTabWidget(parent) {
    // Follows the user's clicks as well as tab changes made by the code, such as those in OnOK.
    connect(this, &QTabWidget::currentChanged, this, [this](int index) { m_nSelectedPage = index; });
}

// The pages start without a parent; addTab below hands them to the tab widget, which then deletes
// them with itself.
CDialogPerfpatternMain::CDialogPerfpatternMain(QWidget* parent)
    : ModalDialog(parent),
      m_pageRect(new CDialogPerfpatternRect),
      m_pageAngle(new CDialogPerfpatternAngle),
      m_pageCircular(new CDialogPerfpatternCircular),
      m_pageSpiral(new CDialogPerfpatternSpiral),
      m_pageRandom1(new CDialogPerfpatternRandom1),
      m_pageRandom2(new CDialogPerfpatternRandom2),
      m_pTabs(WithId(new CMyOverideTabContainer1, IDC_PAGES)) {
    setWindowTitle(QStringLiteral("Perforated Pattern Type"));
    // The order of these calls sets the type numbers: "Rect" at index 0 is type 1 and "Rand 2" at
    // index 5 is type 6. A page put in between would renumber those behind it.
    m_pTabs->addTab(m_pageRect, QStringLiteral("Rect"));
    m_pTabs->addTab(m_pageAngle, QStringLiteral("Angle"));
    m_pTabs->addTab(m_pageCircular, QStringLiteral("Circular"));
    m_pTabs->addTab(m_pageSpiral, QStringLiteral("Spiral"));
    m_pTabs->addTab(m_pageRandom1, QStringLiteral("Rand 1"));
    m_pTabs->addTab(m_pageRandom2, QStringLiteral("Rand 2"));

    QLabel* noteTitle = MakeLabel("Important Note :", 1057);
    QLabel* note = MakeLabel("The Minimum Clearance becomes guidance factor only on Random Patterns and Stippling", 1058);
    for (QLabel* label : {noteTitle, note}) {
        QFont bold = label->font();
        bold.setBold(true);
        label->setFont(bold);
        label->setAlignment(Qt::AlignHCenter);
    }
    QPushButton* cancel = MakeButton("Cancel", IDC_CANCEL);
    QPushButton* ok = MakeButton("OK", IDC_OK);
    ok->setDefault(true);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cancel);
    buttons->addStretch();
    buttons->addWidget(ok);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pTabs);
    layout->addWidget(noteTitle);
    layout->addWidget(note);
    layout->addLayout(buttons);
}

void CDialogPerfpatternMain::OnInitDialog() {
    // The pages are not run as dialogs of their own, so their initialisation is called from here.
    m_pageRect->OnInitDialog();
    m_pageAngle->OnInitDialog();
    m_pageCircular->OnInitDialog();
    m_pageSpiral->OnInitDialog();
    m_pageRandom1->OnInitDialog();
    m_pageRandom2->OnInitDialog();
    // A value outside 1..5 opens the last tab: 0 and 9 both become 6, and 6 stays 6.
    if (m_nPatternType < 1 || m_nPatternType > 5) m_nPatternType = 6;
    m_pTabs->setCurrentIndex(m_nPatternType - 1);
    // currentChanged is not emitted when the tab is already current, as for type 1 on a new
    // container, so the remembered page is set directly.
    m_pTabs->m_nSelectedPage = m_pTabs->currentIndex();
}

// A typed ratio or factor that is no number keeps the dialog open, with its
// page shown.
void CDialogPerfpatternMain::OnOK() {
    if (!m_pageRect->IsValid()) {
        // The page is brought to the front first, so Validate runs with the refused edit in view.
        m_pTabs->setCurrentWidget(m_pageRect);
        m_pageRect->Validate();
        return;
    }
    if (!m_pageSpiral->IsValid()) {
        m_pTabs->setCurrentWidget(m_pageSpiral);
        m_pageSpiral->Validate();
        return;
    }
    // With "Spiral" selected the index is 3 and the type becomes 4.
    m_nPatternType = m_pTabs->m_nSelectedPage + 1;
    accept();
}
