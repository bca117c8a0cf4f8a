#pragma once

#include <condition_variable>
#include <functional>
#include <list>
#include <mutex>
#include <string>
#include <thread>

namespace tindrel {

// The worker threads a host started. Threading rule: start(), held() and joinAll() are called on
// the window thread; a worker touches only its own entry's finished mark and the running count,
// under the mutex. Every worker runs behind a barrier: whatever it throws is handed to the
// failure callback on the worker's own thread, and the finished callback runs on the worker after
// the count went down, so a host can wake its window thread. Finished workers are joined at the
// next start(), so a long session keeps no more threads than are running.
class WorkerThreads {
public:
    using FailureHandler = std::function<void(const std::string& what)>;
    using FinishedHandler = std::function<void()>;

    WorkerThreads(FailureHandler onFailure, FinishedHandler onFinished);
    ~WorkerThreads();
    WorkerThreads(const WorkerThreads&) = delete;
    WorkerThreads& operator=(const WorkerThreads&) = delete;

    // Throws std::system_error when no thread can be started; nothing is counted then.
    void start(std::function<void()> work);
    int running() const;
    // The threads not joined yet: the running ones and those finished since the last start().
    std::size_t held() const;
    // Blocks until the running count is 0 or wake() is called.
    void waitUntilIdleOrWoken();
    void wake();
    // Joins every worker started so far; the workers must have finished or be about to.
    void joinAll();

private:
    struct Worker {
        std::thread thread;
        bool finished = false;
    };
    void run(Worker& self, const std::function<void()>& work);
    void joinFinished();

    const FailureHandler onFailure_;
    const FinishedHandler onFinished_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    // A list, so that an entry stays where it is while others come and go.
    std::list<Worker> workers_;
    int running_ = 0;
    bool woken_ = false;
};

} // namespace tindrel
