#pragma once

#include <QObject>
#include <deque>
#include <functional>
#include <mutex>
#include <string>

namespace tindrel {

// Work handed to the window thread from any thread. The tasks travel in our own queue under our
// own mutex; Qt only carries a plain wake-up event, so the hand-over is a synchronisation that the
// thread sanitizer sees, with no captured data passing through Qt's uninstrumented queue. The
// window thread runs the tasks in order, each behind a barrier that hands what it throws to the
// failure callback. While held (see setHeld), tasks wait in the queue until it is let go.
// Threading rule: post() from any thread; everything else on the window thread.
class WindowThreadQueue : public QObject {
public:
    using FailureHandler = std::function<void(const std::string& what)>;

    explicit WindowThreadQueue(FailureHandler onFailure = {});
    WindowThreadQueue(const WindowThreadQueue&) = delete;
    WindowThreadQueue& operator=(const WindowThreadQueue&) = delete;

    void post(std::function<void()> task);
    // Held, the queue keeps its tasks; let go, it runs them at the next turn of the event loop.
    void setHeld(bool held);

protected:
    bool event(QEvent* event) override;

private:
    void wake();
    void runTasks();

    const FailureHandler onFailure_;
    // Tasks: written by any thread, taken by the window thread, under the mutex.
    std::mutex mutex_;
    std::deque<std::function<void()>> tasks_;
    bool held_ = false;
};

} // namespace tindrel
