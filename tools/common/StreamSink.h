#pragma once

#include "common/MessageSink.h"

#include <ostream>

namespace tindrel {

// Prints every message on its own line; answers questions with the chosen answer (OK for the
// OK/Cancel questions unless the answer is Cancel).
class StreamSink : public MessageSink {
public:
    StreamSink(std::ostream& stream, Answer answer) : stream_(stream), answer_(answer) {}
    void message(const Message& message) override { stream_ << message.text << '\n'; }
    Answer ask(const Message& question, Buttons buttons) override {
        stream_ << question.text << '\n';
        if (buttons == Buttons::OkCancel)
            return answer_ == Answer::Cancel ? Answer::Cancel : Answer::Ok;
        return answer_;
    }

private:
    std::ostream& stream_;
    Answer answer_;
};

} // namespace tindrel
