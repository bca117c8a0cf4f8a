#pragma once

#include <mutex>
#include <thread>

namespace tindrel {

// One user of a device library at a time: a burn run on its worker, or a handler, an editor or
// the start-up on the window thread. A connection takes the lease when it opens and gives it back
// when it closes; while one thread holds it, a connection on any other thread is refused, never
// interleaved with it. The holding thread may take it again (an action that opens a connection
// inside another), as many times as it gives it back.
class DeviceLease {
public:
    // False when another thread holds the lease.
    bool tryAcquire() {
        std::lock_guard lock(mutex_);
        const auto self = std::this_thread::get_id();
        if (depth_ > 0 && holder_ != self)
            return false;
        holder_ = self;
        ++depth_;
        return true;
    }
    void release() {
        std::lock_guard lock(mutex_);
        if (depth_ > 0)
            --depth_;
    }

private:
    std::mutex mutex_;
    std::thread::id holder_;
    int depth_ = 0;
};

} // namespace tindrel
