/*
 * Wraps a text in double quotes, escaping line feed, carriage return, quote and backslash; other
 * bytes, tabs included, pass unchanged, so a"b becomes "a\"b".
 */
#include "dialog/Quote.h"

namespace tindrel {

std::string Quote(std::string_view text) {
    std::string quoted = "\"";
    for (char c : text) {
        switch (c) {
        case '\n':
            quoted += "\\n";
            break;
        case '\r':
            quoted += "\\r";
            break;
        case '"':
            quoted += "\\\"";
            break;
        case '\\':
            quoted += "\\\\";
            break;
        default:
            quoted += c;
        }
    }
    return quoted + "\"";
}

} // namespace tindrel
