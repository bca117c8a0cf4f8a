#include "JsonReport.h"

#include <nlohmann/json.hpp>

namespace tindrel {
namespace {

using nlohmann::json;

// Writes each run event as one JSON object per line, with an "event" field naming the event.
// Messages and questions share the text, caption and icon fields, and step events share the step
// name and caption. Questions add the answer, and the result event closes the run with its exit
// code.
void print(std::ostream& out, const json& event) {
    // dump(-1) keeps each event on one line. The replace handler swaps invalid UTF-8 instead of
    // throwing. endl flushes each event as it happens.
    out << event.dump(-1, ' ', false, json::error_handler_t::replace) << std::endl;
}

json messageFields(const char* event, const Message& message) {
    return {{"event", event},
            {"text", message.text},
            {"caption", message.caption},
            {"icon", IconName(message.icon)}};
}

json stepFields(const char* event, PassStep step, const std::string& caption) {
    return {{"event", event}, {"step", StepName(step)}, {"caption", caption}};
}

} // namespace

void JsonReport::passStarted(int left) {
    print(out_, {{"event", "pass"}, {"left", left}});
}

void JsonReport::stepStarted(PassStep step, const std::string& caption) {
    print(out_, stepFields("step-started", step, caption));
}

void JsonReport::stepDone(PassStep step, const std::string& caption,
                          std::optional<double> seconds) {
    json event = stepFields("step-done", step, caption);
    // seconds is null when the step has no time.
    event["seconds"] = seconds ? json(*seconds) : json(nullptr);
    print(out_, event);
}

void JsonReport::stepFailed(PassStep step, const std::string& caption) {
    print(out_, stepFields("step-failed", step, caption));
}

void JsonReport::message(const Message& message) {
    print(out_, messageFields("message", message));
}

void JsonReport::question(const Message& question, Answer answer) {
    json event = messageFields("question", question);
    // Both Yes and Ok are written as "yes"; every other answer is written as "no".
    event["answer"] = answer == Answer::Yes || answer == Answer::Ok ? "yes" : "no";
    print(out_, event);
}

void JsonReport::result(const RunOutcome& outcome) {
    const std::string step = outcome.step();
    // step is null when the outcome names none, and seconds is null when the outcome has no time.
    print(out_, {{"event", "result"},
                 {"result", outcome.success() ? "SUCCESS" : "FAILED"},
                 {"seconds", outcome.seconds ? json(*outcome.seconds) : json(nullptr)},
                 {"exit_code", outcome.exitCode},
                 {"step", step.empty() ? json(nullptr) : json(step)}});
}

} // namespace tindrel
