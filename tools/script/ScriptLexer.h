#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace tindrel {

// One argument of a script line. Quoted words may hold blanks and escapes; bare words may not.
struct Word {
    std::string text;
    bool quoted = false;

    bool operator==(const Word&) const = default;
};

struct ScriptLine {
    int number = 0;
    std::vector<Word> words;
};

struct LexError {
    int line = 0;
    std::string message;
};

// Splits a script into its command lines: blank lines and lines whose first non-blank character
// is '#' are skipped. Inside double quotes \n, \r, \" and \\ are escapes and any other backslash is
// a plain character.
std::variant<std::vector<ScriptLine>, LexError> LexScript(std::string_view text);

} // namespace tindrel
