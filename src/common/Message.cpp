/*
 * FormatMessage copies a message's text, and each %s, %d or %x takes the next argument, rendered
 * as text, decimal or hexadecimal.
 */
#include "common/Message.h"

namespace tindrel {
namespace {

// Lowercase hex without leading zeros, built from the lowest digit up; the do loop makes zero "0".
std::string hexText(std::uint64_t value) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    do {
        text.insert(text.begin(), kDigits[value & 0x0F]);
        value >>= 4;
    } while (value != 0);
    return text;
}

} // namespace

// A text argument ignores the letter; a number is hex only under x, so under %s it shows in
// decimal.
std::string MessageArg::render(char placeholder) const {
    if (!isNumber_)
        return text_;
    if (placeholder == 'x')
        return hexText(static_cast<std::uint64_t>(number_));
    return std::to_string(number_);
}

Message FormatMessage(std::string_view text, std::string_view caption, Icon icon,
                      std::initializer_list<MessageArg> args) {
    Message message{std::string(), std::string(caption), icon};
    const MessageArg* next = args.begin();
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A % that ends the text sees '\0' and is copied as it is.
        const char letter = i + 1 < text.size() ? text[i + 1] : '\0';
        const bool placeholder =
            text[i] == '%' && (letter == 's' || letter == 'd' || letter == 'x');
        if (placeholder && next != args.end()) {
            message.text += (next++)->render(letter);
            ++i;
        } else {
            message.text += text[i];
        }
    }
    return message;
}

} // namespace tindrel
