#pragma once

#include "common/MessageSink.h"
#include "dialog/DialogHost.h"

namespace tindrel {

// Lets the engine report through message boxes owned by a window, each with its message's text,
// caption and icon.
class DialogMessageSink : public MessageSink {
public:
    DialogMessageSink(DialogHost& host, const Dialog* owner) : host_(host), owner_(owner) {}

    void message(const Message& message) override;
    Answer ask(const Message& question, Buttons buttons) override;

private:
    DialogHost& host_;
    const Dialog* owner_;
};

} // namespace tindrel
