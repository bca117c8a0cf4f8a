#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace tindrel {

// The worker threads a host started. Threading rule: start() and joinAll() are called on the
// window thread; each worker only touches the running count, under the mutex. A worker's
// exception is handed to the failure callback on the worker's own thread, and the finished
// callback runs on the worker after the count went down, so a host can wake its window thread.
class WorkerThreads {
public:
    using FailureHandler = std::function<void(const std::string& what)>;
    using FinishedHandler = std::function<void()>;

    WorkerThreads(FailureHandler onFailure, FinishedHandler onFinished);
    ~WorkerThreads();
    WorkerThreads(const WorkerThreads&) = delete;
    WorkerThreads& operator=(const WorkerThreads&) = delete;

    void start(std::function<void()> work);
    int running() const;
    // Blocks until the running count is 0 or wake() is called.
    void waitUntilIdleOrWoken();
    void wake();
    // Joins every worker started so far; the workers must have finished or be about to.
    void joinAll();

private:
    const FailureHandler onFailure_;
    const FinishedHandler onFinished_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::thread> threads_;
    int running_ = 0;
    bool woken_ = false;
};

} // namespace tindrel
