/*
 * Lets the user move tree items with a mouse drag that the control runs itself. A press remembers
 * the item, and enough movement turns it into a drag through OnBeginDrag; from then on moves go to
 * OnMouseMove and the release to OnLButtonUp instead of QTreeWidget. m_bDragging and m_hDragItem
 * carry the drag between these steps. One timer serves both edge scrolling and expanding, and a
 * move stops it and starts it again where needed.
 */
#include "DragDropTreeCtrl.h"

#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>

#include "platform/core/MessageSink.h"

CDragDropTreeCtrl::CDragDropTreeCtrl(QWidget* parent) : QTreeWidget(parent) {
    // The drag is the control's own: Qt's drag and drop stays off.
    setDragEnabled(false);
    m_timer.setSingleShot(false);
    connect(&m_timer, &QTimer::timeout, this, [this] { OnTimer(); });
}

CDragDropTreeCtrl::~CDragDropTreeCtrl() = default;

std::string CDragDropTreeCtrl::DropRefusal(const QTreeWidgetItem* dragged, const QTreeWidgetItem* target) {
    if (target == dragged) return "An item can't be dropped onto itself";
    if (target == dragged->parent()) return "An item can't be dropped onto its parent";
    // Walks up from the target: meeting the dragged item there means the target lies in its
    // subtree, and the move would hang the item below itself.
    for (const QTreeWidgetItem* up = target->parent(); up; up = up->parent())
        if (up == dragged) return "An item can't be dropped onto one of its children";
    return {};
}

void CDragDropTreeCtrl::MoveItem(QTreeWidgetItem* item, QTreeWidgetItem* target) {
    QTreeWidgetItem* oldParent = item->parent();
    // Taking an item out doesn't delete it, so it can be inserted again with its children. For
    // siblings A, B, C, moving A after C leaves B, C; C now has index 1 and A goes in at 2.
    if (oldParent)
        oldParent->removeChild(item);
    else
        takeTopLevelItem(indexOfTopLevelItem(item));
    // The target's place is taken after the item left: both may share a parent.
    if (QTreeWidgetItem* parent = target->parent())
        parent->insertChild(parent->indexOfChild(target) + 1, item);
    else
        insertTopLevelItem(indexOfTopLevelItem(target) + 1, item);
    setCurrentItem(item);
}

void CDragDropTreeCtrl::OnBeginDrag(QTreeWidgetItem* item) {
    if (!item || !item->parent()) return;
    m_hDragItem = item;
    m_bDragging = 1;
    // With the grab, moves and the release reach the viewport even when the pointer is outside it.
    viewport()->grabMouse();
}

void CDragDropTreeCtrl::OnMouseMove(const QPoint& point) {
    if (!m_bDragging) return;
    m_timer.stop();
    QTreeWidgetItem* item = itemAt(point);
    SetDropTarget(item);
    viewport()->setCursor(item ? Qt::ArrowCursor : Qt::ForbiddenCursor);
    if (BandAt(point) != Band::none || IsCollapsedParent(item)) m_timer.start(m_nExpandDelay);
}

void CDragDropTreeCtrl::OnTimer() {
    // The first tick comes after m_nExpandDelay; restarting here gives the following ticks the
    // scroll pace.
    m_timer.start(m_nScrollInterval);
    const QPoint point = viewport()->mapFromGlobal(QCursor::pos());
    if (const Band band = BandAt(point); band != Band::none) {
        // The content moved under a still pointer, so the drop target is looked up again. At the
        // end of the scroll range the code goes on to the expand check.
        if (ScrollLine(band)) {
            SetDropTarget(itemAt(point));
            return;
        }
        m_timer.stop();
    }
    QTreeWidgetItem* item = itemAt(point);
    if (IsCollapsedParent(item)) {
        item->setExpanded(true);
        m_timer.stop();
    }
}

void CDragDropTreeCtrl::OnLButtonUp(const QPoint& point) {
    if (!m_bDragging) return;
    m_timer.stop();
    viewport()->releaseMouse();
    viewport()->unsetCursor();
    m_bDragging = 0;
    SetDropTarget(nullptr);
    // The drag state is cleared before any message shows, and the target is taken from the release
    // point.
    QTreeWidgetItem* dragged = m_hDragItem;
    m_hDragItem = nullptr;
    QTreeWidgetItem* target = itemAt(point);
    if (!target || !dragged) return;
    const std::string refusal = DropRefusal(dragged, target);
    if (!refusal.empty()) {
        ShowMessage(refusal);
        return;
    }
    MoveItem(dragged, target);
}

void CDragDropTreeCtrl::mousePressEvent(QMouseEvent* event) {
    QTreeWidget::mousePressEvent(event);
    if (event->button() != Qt::LeftButton) return;
    m_ptPress = event->position().toPoint();
    m_pPressedItem = itemAt(m_ptPress);
}

void CDragDropTreeCtrl::mouseMoveEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    if (!m_bDragging && m_pPressedItem && (event->buttons() & Qt::LeftButton) &&
        (point - m_ptPress).manhattanLength() >= QApplication::startDragDistance()) {
        OnBeginDrag(m_pPressedItem);
        // Forgetting the item means a refused top-level item isn't tried again during the same
        // press.
        m_pPressedItem = nullptr;
    }
    if (m_bDragging) {
        OnMouseMove(point);
        return;
    }
    QTreeWidget::mouseMoveEvent(event);
}

void CDragDropTreeCtrl::mouseReleaseEvent(QMouseEvent* event) {
    m_pPressedItem = nullptr;
    if (m_bDragging && event->button() == Qt::LeftButton) {
        OnLButtonUp(event->position().toPoint());
        return;
    }
    QTreeWidget::mouseReleaseEvent(event);
}

CDragDropTreeCtrl::Band CDragDropTreeCtrl::BandAt(const QPoint& point) const {
    const int height = viewport()->height();
    // Both limits count: with a margin of 10 and a height of 200, y from 0 to 10 is top and from
    // 190 to 200 bottom.
    if (point.y() >= 0 && point.y() <= m_nScrollMargin) return Band::top;
    if (point.y() >= height - m_nScrollMargin && point.y() <= height) return Band::bottom;
    return Band::none;
}

bool CDragDropTreeCtrl::IsCollapsedParent(const QTreeWidgetItem* item) {
    return item && item->childCount() > 0 && !item->isExpanded();
}

void CDragDropTreeCtrl::SetDropTarget(QTreeWidgetItem* item) {
    if (m_hDropTarget == item) return;
    m_hDropTarget = item;
    // The drop target is shown as the current item while dragging.
    if (item) setCurrentItem(item);
}

bool CDragDropTreeCtrl::ScrollLine(Band band) {
    QScrollBar* bar = verticalScrollBar();
    const int before = bar->value();
    bar->setValue(before + (band == Band::top ? -1 : 1));
    // setValue clamps to the bar's range, so an unchanged value means the end was reached.
    return bar->value() != before;
}
