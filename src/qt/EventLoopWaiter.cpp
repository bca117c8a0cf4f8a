/*
 * Waits out a duration against the given clock. On the window thread it runs a nested event loop
 * per timer slice until the deadline passes; on any other thread it sleeps.
 */
#include "qt/EventLoopWaiter.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <thread>

namespace tindrel {

void EventLoopWaiter::wait(std::chrono::microseconds duration) {
    const auto deadline = clock_.now() + duration;
    const QCoreApplication* application = QCoreApplication::instance();
    const bool windowThread =
        application != nullptr && QThread::currentThread() == application->thread();
    if (windowThread) {
        // However short the wait, what is pending (a caption just set) gets painted.
        QCoreApplication::processEvents();
    }
    for (auto left = deadline - clock_.now(); left.count() > 0; left = deadline - clock_.now()) {
        if (!windowThread) {
            std::this_thread::sleep_for(left);
            continue;
        }
        QEventLoop loop;
        // The slice is rounded up to whole milliseconds so the timer does not fire before the
        // deadline; the clock is read again after each slice.
        QTimer::singleShot(std::chrono::ceil<std::chrono::milliseconds>(left), Qt::PreciseTimer,
                           &loop, &QEventLoop::quit);
        loop.exec();
    }
}

} // namespace tindrel
