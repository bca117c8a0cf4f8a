#pragma once

#include "common/MessageSink.h"

#include <ostream>

namespace tindrel {

// Prints every message on its own line; answers questions with the chosen answer (OK for the
// OK/Cancel questions unless the answer is Cancel).
class StreamSink : public MessageSink {
public:
    StreamSink(std::ostream& stream, Answer answer) : stream_(stream), answer_(answer) {}
    void message(const std::string& text) override { stream_ << text << '\n'; }
    Answer ask(const std::string& text, Buttons buttons) override {
        stream_ << text << '\n';
        if (buttons == Buttons::OkCancel)
            return answer_ == Answer::Cancel ? Answer::Cancel : Answer::Ok;
        return answer_;
    }

private:
    std::ostream& stream_;
    Answer answer_;
};

} // namespace tindrel
