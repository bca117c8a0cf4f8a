#pragma once

#include "common/MessageSink.h"

#include <deque>
#include <string>
#include <utility>
#include <vector>

namespace tindrel::test {

// Records every message and question; answers questions from a script (OK/Yes when it runs out).
class RecordingSink : public MessageSink {
public:
    std::vector<std::string> messages;
    std::vector<std::pair<std::string, Buttons>> questions;
    std::deque<Answer> answers;

    void message(const std::string& text) override { messages.push_back(text); }
    Answer ask(const std::string& text, Buttons buttons) override {
        questions.emplace_back(text, buttons);
        if (!answers.empty()) {
            const Answer next = answers.front();
            answers.pop_front();
            return next;
        }
        return buttons == Buttons::OkCancel || buttons == Buttons::Ok ? Answer::Ok : Answer::Yes;
    }
};

} // namespace tindrel::test
