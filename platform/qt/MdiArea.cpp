#include "MdiArea.h"

#include <QEvent>
#include <QMdiSubWindow>
#include <QPainter>
#include <QTabBar>

#include "platform/core/ShortNames.h"
#include "platform/qt/MdiChildFrame.h"
#include "platform/qt/WrappableText.h"

QString MdiArea::ShownTitle(const QString& title) {
    return QString::fromStdString(LiteralAmpersands(LeaveOutMiddle(title.toStdString(), kTabTitleLength)));
}

MdiArea::MdiArea(QWidget* parent) : QMdiArea(parent) {
    setViewMode(QMdiArea::TabbedView);
    setTabsClosable(true);
    setTabsMovable(true);
    setDocumentMode(true);
}

MdiArea::~MdiArea() {
    if (m_onDestroy) m_onDestroy();
}

void MdiArea::SetBackgroundPainter(BackgroundPainter painter) {
    m_painter = std::move(painter);
    viewport()->update();
}

void MdiArea::SetDestroyHandler(std::function<void()> handler) { m_onDestroy = std::move(handler); }

MdiChildFrame* MdiArea::GetActiveChild() const {
    // The current window stays the active document while another application has the focus.
    return qobject_cast<MdiChildFrame*>(currentSubWindow());
}

// The area gives a window's tab the whole title when the window shows and
// whenever the title changes; the tab then takes its shortened title.
bool MdiArea::eventFilter(QObject* object, QEvent* event) {
    const bool filtered = QMdiArea::eventFilter(object, event);
    const QEvent::Type type = event->type();
    if (type == QEvent::Show || type == QEvent::WindowTitleChange || type == QEvent::ModifiedChange)
        if (auto* window = qobject_cast<QMdiSubWindow*>(object)) ShowTabTitle(window);
    return filtered;
}

// The tabs stand in the order of the windows' creation, which moving a tab changes too.
void MdiArea::ShowTabTitle(QMdiSubWindow* window) {
    auto* tabs = findChild<QTabBar*>(QString(), Qt::FindDirectChildrenOnly);
    const qsizetype index = subWindowList(QMdiArea::CreationOrder).indexOf(window);
    if (!tabs || index < 0 || index >= tabs->count()) return;
    const QString title = window->windowTitle();
    tabs->setTabText(static_cast<int>(index), ShownTitle(title));
    tabs->setTabToolTip(static_cast<int>(index), WrappableText(title));
}

void MdiArea::paintEvent(QPaintEvent* event) {
    if (!m_painter) {
        QMdiArea::paintEvent(event);
        return;
    }
    QPainter painter(viewport());
    m_painter(painter, viewport()->size());
}
