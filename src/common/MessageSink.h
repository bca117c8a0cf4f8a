#pragma once

#include "common/Message.h"

namespace tindrel {

// The buttons a question offers; a plain message only has OK.
enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel };

enum class Answer { Ok, Cancel, Yes, No };

// How the engine reports to the user while it works. The dialog layer implements it with message
// boxes showing each message's text, caption and icon; tests implement it with a recorder that
// answers questions from a script.
class MessageSink {
public:
    virtual ~MessageSink() = default;
    virtual void message(const Message& message) = 0;
    virtual Answer ask(const Message& question, Buttons buttons) = 0;
};

// For a reader whose messages nobody shows: says nothing and cancels every question.
class DiscardingSink : public MessageSink {
public:
    void message(const Message&) override {}
    Answer ask(const Message&, Buttons) override { return Answer::Cancel; }
};

} // namespace tindrel
