#pragma once
// Work that runs when the event loop has nothing else to do: the update
// handlers of toolbar buttons and status panes. The loop announces that it is
// about to wait; when events other than painting arrived since the last run,
// the hook runs its tasks, at most once per interval so that a stream of mouse
// moves does not run them for every event.

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <functional>
#include <vector>

class IdleHook : public QObject {
    Q_OBJECT
public:
    explicit IdleHook(QObject* parent = nullptr);

    void AddTask(std::function<void()> task);
    // Runs every task now (also what the event loop triggers).
    void Run();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnAboutToBlock();

    std::vector<std::function<void()>> m_tasks;
    QElapsedTimer m_sinceLastRun;
    QTimer m_deferred;
    bool m_running = false;
    bool m_eventsSinceRun = true;
};
