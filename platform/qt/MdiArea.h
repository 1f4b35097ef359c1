#pragma once
// The MDI area: the document windows as tabs over a background that the
// application paints. The painter, when set, draws the whole background of the
// visible area; a handler learns when the area goes, before its window does.

#include <QMdiArea>

#include <functional>

class MdiChildFrame;

class MdiArea : public QMdiArea {
    Q_OBJECT
public:
    explicit MdiArea(QWidget* parent = nullptr);
    ~MdiArea() override;

    using BackgroundPainter = std::function<void(QPainter&, const QSize&)>;
    void SetBackgroundPainter(BackgroundPainter painter);
    void SetDestroyHandler(std::function<void()> handler);

    // The active document window; null when none is open.
    MdiChildFrame* GetActiveChild() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    BackgroundPainter m_painter;
    std::function<void()> m_onDestroy;
};
