#pragma once

#include <string>

namespace tindrel {

// The buttons a question offers; a plain message only has OK.
enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel };

enum class Answer { Ok, Cancel, Yes, No };

// How the engine reports to the user. The dialog layer implements it with message boxes;
// tests implement it with a recorder that answers questions from a script.
class MessageSink {
public:
    virtual ~MessageSink() = default;
    virtual void message(const std::string& text) = 0;
    virtual Answer ask(const std::string& text, Buttons buttons) = 0;
};

} // namespace tindrel
