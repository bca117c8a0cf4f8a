#pragma once

#include "run/BurnObserver.h"
#include "run/RunSteps.h"

#include <atomic>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace tindrel::test {

inline const char* CaptionName(RunCaption which) {
    switch (which) {
    case RunCaption::Erase:
        return "ERASE";
    case RunCaption::Check:
        return "CHECK";
    case RunCaption::Prog:
        return "PROG";
    case RunCaption::Verify:
        return "VERIFY";
    case RunCaption::Result:
        return "RESULT";
    case RunCaption::Go:
        return "GO";
    case RunCaption::LoopTest:
        return "LOOP";
    }
    return "?";
}

// Records a run's reports in order as short texts ("ERASE=PROG DONE!\n0.00 s", "window off",
// "pos 18", "message Chip Erase Failed!"); the heartbeat's steps, whose number depends on the
// threads' timing, are only counted. callCount, when set, is read at every caption so a test can
// tell which library calls a step made.
class RecordingObserver : public BurnObserver {
public:
    std::vector<std::string> events;
    std::vector<Message> messages;
    std::atomic<int> heartbeatSteps{0};
    std::function<std::size_t()> callCount;
    // The library calls made before each caption was first set.
    std::map<std::string, std::size_t> callsAtCaption;

    void message(const Message& message) override {
        add("message " + message.text);
        messages.push_back(message);
    }
    // The answers to the run's questions in order; OK once they are used up.
    std::deque<Answer> answers;

    Answer ask(const Message& question, Buttons) override {
        add("ask " + question.text);
        if (answers.empty())
            return Answer::Ok;
        const Answer answer = answers.front();
        answers.pop_front();
        return answer;
    }
    void caption(RunCaption which, const std::string& text) override {
        const std::string event = std::string(CaptionName(which)) + "=" + text;
        if (callCount)
            callsAtCaption.emplace(event, callCount());
        add(event);
    }
    void windowEnabled(bool enabled) override { add(enabled ? "window on" : "window off"); }
    void startButtonsEnabled(bool enabled) override { add(enabled ? "buttons on" : "buttons off"); }
    void progressRange(int min, int max, int step) override {
        add("range " + std::to_string(min) + ".." + std::to_string(max) + " step " +
            std::to_string(step));
    }
    void progressPosition(int position) override { add("pos " + std::to_string(position)); }
    void progressStep() override { ++heartbeatSteps; }
    void sensorSourceReset() override { add("sensor source reset"); }
    void notice(const Message& message) override { add("notice " + message.text); }
    // The parts failed passes failed in, apart from the events: not every test follows them.
    std::vector<PassPart> failedParts;
    void passFailed(PassPart part) override { failedParts.push_back(part); }

    std::vector<std::string> messageTexts() const {
        std::vector<std::string> texts;
        for (const auto& m : messages)
            texts.push_back(m.text);
        return texts;
    }

private:
    void add(std::string event) {
        std::lock_guard lock(mutex_);
        events.push_back(std::move(event));
    }
    std::mutex mutex_;
};

} // namespace tindrel::test
