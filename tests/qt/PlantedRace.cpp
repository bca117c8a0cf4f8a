// A race planted on purpose, for the thread-sanitizer build: a worker writes a plain int that a
// task it posted to the window thread reads, with nothing ordering the two (the flag between them
// is relaxed). The sanitizer must report it; a test expects the report, which shows that the
// suppressions hide nothing of ours in the host's hand-overs. The sanitizer misses such a race in
// about one run of three (seen on this test), so it is planted five times, each on an int of its
// own; the first report ends the program.
#include "qt/QtHost.h"

#include <QApplication>
#include <atomic>
#include <cstdio>
#include <thread>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    tindrel::QtHost host;
    constexpr int kPlantings = 5;
    int values[kPlantings] = {};
    for (int& value : values) {
        std::atomic<bool> read{false};
        host.startThread([&] {
            host.postToWindowThread([&] {
                std::printf("read %d\n", value);
                read.store(true, std::memory_order_relaxed);
            });
            while (!read.load(std::memory_order_relaxed))
                std::this_thread::yield();
            value = 1;
        });
        host.finishThreads();
    }
    return 0;
}
