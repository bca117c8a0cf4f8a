#pragma once

#include "common/MessageSink.h"

#include <deque>
#include <string>
#include <vector>

namespace tindrel::test {

// Records every message and question; questions take their answers from a queue (OK / Yes when
// the queue is empty).
class RecordingSink : public MessageSink {
public:
    void message(const std::string& text) override { messages.push_back(text); }
    Answer ask(const std::string& text, Buttons buttons) override {
        messages.push_back(text);
        if (!answers.empty()) {
            Answer a = answers.front();
            answers.pop_front();
            return a;
        }
        return buttons == Buttons::OkCancel || buttons == Buttons::Ok ? Answer::Ok : Answer::Yes;
    }

    std::vector<std::string> messages;
    std::deque<Answer> answers;
};

} // namespace tindrel::test
