/*
 * Runs tasks handed over from any thread on the thread that owns this object. post() appends under
 * the mutex and posts a custom wake event, and event() drains the queue when it arrives. Each wake
 * drains everything, so later wakes find the queue empty and return.
 */
#include "qt/WindowThreadQueue.h"

#include "common/Barrier.h"

#include <QCoreApplication>
#include <QEvent>

namespace tindrel {
namespace {

const QEvent::Type kRunTasks = static_cast<QEvent::Type>(QEvent::registerEventType());

} // namespace

WindowThreadQueue::WindowThreadQueue(FailureHandler onFailure) : onFailure_(std::move(onFailure)) {}

void WindowThreadQueue::post(std::function<void()> task) {
    {
        std::lock_guard lock(mutex_);
        tasks_.push_back(std::move(task));
    }
    wake();
}

void WindowThreadQueue::setHeld(bool held) {
    // Letting go posts a wake, because the wakes sent while held were consumed without running
    // anything.
    held_ = held;
    if (!held)
        wake();
}

void WindowThreadQueue::wake() {
    QCoreApplication::postEvent(this, new QEvent(kRunTasks));
}

bool WindowThreadQueue::event(QEvent* event) {
    if (event->type() != kRunTasks)
        return QObject::event(event);
    runTasks();
    return true;
}

void WindowThreadQueue::runTasks() {
    while (!held_) {
        std::function<void()> task;
        {
            std::lock_guard lock(mutex_);
            // The lock is released before the task runs, so a task may post more work, which this
            // same loop picks up. A task that holds the queue stops the loop before the next task.
            if (tasks_.empty())
                return;
            task = std::move(tasks_.front());
            tasks_.pop_front();
        }
        if (const auto failure = FailureOf(task); failure && onFailure_)
            onFailure_(*failure);
    }
}

} // namespace tindrel
