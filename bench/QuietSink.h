#pragma once

#include "common/MessageSink.h"

namespace tindrel::bench {

// Shows nothing and answers every question with OK: a benchmark measures the work, not the
// messages.
class QuietSink : public MessageSink {
public:
    void message(const Message&) override {}
    Answer ask(const Message&, Buttons) override { return Answer::Ok; }
};

} // namespace tindrel::bench
