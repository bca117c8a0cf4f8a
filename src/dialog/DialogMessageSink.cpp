#include "dialog/DialogMessageSink.h"

namespace tindrel {

void DialogMessageSink::message(const std::string& text) {
    host_.messageBox(owner_, {text, {}, Icon::Warning, Buttons::Ok});
}

Answer DialogMessageSink::ask(const std::string& text, Buttons buttons) {
    const bool yesNo = buttons == Buttons::YesNo || buttons == Buttons::YesNoCancel;
    return host_.messageBox(owner_, {text, {}, yesNo ? Icon::Question : Icon::Warning, buttons});
}

} // namespace tindrel
