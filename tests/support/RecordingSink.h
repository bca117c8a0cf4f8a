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
    // The texts of the messages, in the order shown.
    std::vector<std::string> messages;
    // The messages as shown, with caption and icon.
    std::vector<Message> shown;
    std::vector<std::pair<std::string, Buttons>> questions;
    std::deque<Answer> answers;

    void message(const Message& message) override {
        messages.push_back(message.text);
        shown.push_back(message);
    }
    Answer ask(const Message& question, Buttons buttons) override {
        questions.emplace_back(question.text, buttons);
        if (!answers.empty()) {
            const Answer next = answers.front();
            answers.pop_front();
            return next;
        }
        return buttons == Buttons::OkCancel || buttons == Buttons::Ok ? Answer::Ok : Answer::Yes;
    }
};

} // namespace tindrel::test
