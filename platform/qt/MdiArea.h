#pragma once
// The MDI area: the document windows as tabs over a background that the
// application paints. The painter, when set, draws the whole background of the
// visible area; a handler learns when the area goes, before its window does.
// A tab shows its window's title, a long one with its middle left out so that
// one tab does not push the others out of sight, and the whole title as its
// tooltip; an "&" in it shows as itself.

#include <QMdiArea>

#include <cstddef>
#include <functional>

class MdiChildFrame;
class QMdiSubWindow;

class MdiArea : public QMdiArea {
    Q_OBJECT
public:
    // The characters of a title a tab shows whole.
    static constexpr size_t kTabTitleLength = 32;

    // A window's title as its tab and the Window menu show it: shortened to
    // kTabTitleLength characters, each "&" standing for itself.
    static QString ShownTitle(const QString& title);

    explicit MdiArea(QWidget* parent = nullptr);
    ~MdiArea() override;

    using BackgroundPainter = std::function<void(QPainter&, const QSize&)>;
    void SetBackgroundPainter(BackgroundPainter painter);
    void SetDestroyHandler(std::function<void()> handler);

    // The active document window; null when none is open.
    MdiChildFrame* GetActiveChild() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    void ShowTabTitle(QMdiSubWindow* window);

    BackgroundPainter m_painter;
    std::function<void()> m_onDestroy;
};
