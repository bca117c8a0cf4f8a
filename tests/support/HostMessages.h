#pragma once

#include "dialog/ScriptedHost.h"

#include <string>
#include <vector>

namespace tindrel::test {

// Every message box the scripted host has shown since the last call, in order.
inline std::vector<RecordedMessage> TakeMessages(ScriptedHost& host) {
    std::vector<RecordedMessage> all;
    while (auto message = host.takeMessage())
        all.push_back(*message);
    return all;
}

// The texts of those message boxes.
inline std::vector<std::string> TakeMessageTexts(ScriptedHost& host) {
    std::vector<std::string> texts;
    for (const auto& message : TakeMessages(host))
        texts.push_back(message.text);
    return texts;
}

} // namespace tindrel::test
