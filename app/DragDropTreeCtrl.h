#pragma once
// A tree whose items can be moved with the mouse. Only items with a parent
// are dragged. While dragging, the item under the pointer is the drop target;
// holding the pointer within m_nScrollMargin pixels of the top or bottom edge
// scrolls a line every m_nScrollInterval ms, and holding it over a collapsed
// item with children expands it after m_nExpandDelay ms. Dropping moves the
// dragged item with its whole subtree next to the target (after it, under the
// target's parent). An item is never dropped onto itself, its parent or one
// of its descendants: each refusal is said in a message and changes nothing.

#include <QPoint>
#include <QTimer>
#include <QTreeWidget>

#include <string>

class CDragDropTreeCtrl : public QTreeWidget {
    Q_OBJECT
public:
    explicit CDragDropTreeCtrl(QWidget* parent = nullptr);
    ~CDragDropTreeCtrl() override;

    // The message that refuses dropping dragged onto target; empty when the
    // drop is allowed.
    static std::string DropRefusal(const QTreeWidgetItem* dragged, const QTreeWidgetItem* target);
    // Moves item with its subtree to just after target, under target's
    // parent (at the top level when it has none); the moved item is selected.
    void MoveItem(QTreeWidgetItem* item, QTreeWidgetItem* target);

    // The steps of a drag, at points of the viewport: the mouse events call
    // them. A top-level item does not begin a drag.
    void OnBeginDrag(QTreeWidgetItem* item);
    void OnMouseMove(const QPoint& point);
    void OnLButtonUp(const QPoint& point);
    void OnTimer();

    QTreeWidgetItem* GetDropTarget() const { return m_hDropTarget; }
    bool IsTimerRunning() const { return m_timer.isActive(); }
    int TimerInterval() const { return m_timer.interval(); }

    int m_nExpandDelay = 500;     // ms before the item under the pointer expands
    int m_nScrollMargin = 10;     // pixels of the bands that scroll
    int m_nScrollInterval = 200;  // ms between scrolled lines
    int m_bDragging = 0;
    QTreeWidgetItem* m_hDragItem = nullptr;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    enum class Band { none, top, bottom };
    Band BandAt(const QPoint& point) const;
    static bool IsCollapsedParent(const QTreeWidgetItem* item);
    void SetDropTarget(QTreeWidgetItem* item);
    // Scrolls one line toward band; true when the first visible item changed.
    bool ScrollLine(Band band);

    QTimer m_timer;
    QTreeWidgetItem* m_hDropTarget = nullptr;
    QTreeWidgetItem* m_pPressedItem = nullptr;
    QPoint m_ptPress;
};
