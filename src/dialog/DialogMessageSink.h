#pragma once

#include "common/MessageSink.h"
#include "dialog/DialogHost.h"

namespace tindrel {

// Lets the engine report through message boxes owned by a window: plain messages carry the
// warning icon, questions the question icon.
class DialogMessageSink : public MessageSink {
public:
    DialogMessageSink(DialogHost& host, const Dialog* owner) : host_(host), owner_(owner) {}

    void message(const std::string& text) override;
    Answer ask(const std::string& text, Buttons buttons) override;

private:
    DialogHost& host_;
    const Dialog* owner_;
};

} // namespace tindrel
