/*
 * Routes each message or question to the host's message box, owned by the stored window.
 */
#include "dialog/DialogMessageSink.h"

namespace tindrel {

void DialogMessageSink::message(const Message& message) {
    // Plain messages always show just OK, and the answer is ignored.
    host_.messageBox(owner_, {message.text, message.caption, message.icon, Buttons::Ok});
}

Answer DialogMessageSink::ask(const Message& question, Buttons buttons) {
    return host_.messageBox(owner_, {question.text, question.caption, question.icon, buttons});
}

} // namespace tindrel
