#pragma once

#include "run/BurnObserver.h"

#include <string>
#include <utility>
#include <vector>

namespace tindrel {

// Passes every report on to the run's observer and notes the texts of the messages, so that the
// run log can name what a failing step showed. Threads: the noted texts are the worker's alone
// (messages come from the worker thread); progressStep, which the heartbeat's thread calls, only
// passes on and touches nothing here.
class NotingObserver final : public BurnObserver {
public:
    explicit NotingObserver(BurnObserver& to) : to_(to) {}

    // The texts shown since the last call, which forgets them.
    std::vector<std::string> takeNoted() { return std::exchange(noted_, {}); }

    void message(const Message& message) override {
        noted_.push_back(message.text);
        to_.message(message);
    }
    Answer ask(const Message& question, Buttons buttons) override {
        return to_.ask(question, buttons);
    }
    void caption(RunCaption which, const std::string& text) override { to_.caption(which, text); }
    void windowEnabled(bool enabled) override { to_.windowEnabled(enabled); }
    void startButtonsEnabled(bool enabled) override { to_.startButtonsEnabled(enabled); }
    void progressRange(int min, int max, int step) override { to_.progressRange(min, max, step); }
    void progressPosition(int position) override { to_.progressPosition(position); }
    void progressStep() override { to_.progressStep(); }
    void sensorSourceReset() override { to_.sensorSourceReset(); }
    void notice(const Message& message) override { to_.notice(message); }

private:
    BurnObserver& to_;
    std::vector<std::string> noted_;
};

} // namespace tindrel
