/*
 * Notes events through a filter on the application object and runs the tasks when the event
 * dispatcher is about to block. A direct call, the idle signal and the timer all end in Run, which
 * restarts the interval. The application object must exist before the hook, or no filter is
 * installed.
 */
#include "IdleHook.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEvent>
#include <QThread>

namespace {
constexpr int kMinimumIntervalMs = 100;
}

IdleHook::IdleHook(QObject* parent) : QObject(parent) {
    m_deferred.setSingleShot(true);
    connect(&m_deferred, &QTimer::timeout, this, &IdleHook::Run);
    if (auto* dispatcher = QAbstractEventDispatcher::instance(QThread::currentThread()))
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this,
                &IdleHook::OnAboutToBlock);
    if (QCoreApplication::instance()) QCoreApplication::instance()->installEventFilter(this);
}

bool IdleHook::eventFilter(QObject* watched, QEvent* event) {
    // Painting and the hook's own timer are what a run itself causes; they do
    // not call for another run.
    const QEvent::Type type = event->type();
    if (watched != &m_deferred && type != QEvent::Paint && type != QEvent::UpdateRequest &&
        type != QEvent::UpdateLater)
        m_eventsSinceRun = true;
    return false;
}

void IdleHook::AddTask(std::function<void()> task) { m_tasks.push_back(std::move(task)); }

void IdleHook::Run() {
    // A task that opens a nested event loop can bring control back here.
    if (m_running) return;
    m_running = true;
    m_deferred.stop();
    for (auto& task : m_tasks) task();
    m_sinceLastRun.start();
    // Cleared after the tasks, so events they sent themselves do not ask for another run.
    m_eventsSinceRun = false;
    m_running = false;
}

void IdleHook::OnAboutToBlock() {
    if (m_running || m_deferred.isActive() || !m_eventsSinceRun) return;
    if (!m_sinceLastRun.isValid() || m_sinceLastRun.elapsed() >= kMinimumIntervalMs) {
        Run();
        return;
    }
    // With the last run 30 ms ago the timer waits 70 ms, so the last events of a burst still get
    // their run.
    m_deferred.start(kMinimumIntervalMs - static_cast<int>(m_sinceLastRun.elapsed()));
}
