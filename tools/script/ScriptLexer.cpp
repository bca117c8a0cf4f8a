/*
 * Turns script text into numbered lines of words, splitting lines on '\n' and words on spaces,
 * tabs and carriage returns. Every line gets its one-based number even when it is skipped, so
 * errors point at the right line of the file. ReadQuoted reads a quoted word and its escapes;
 * LexScript rejects a quote inside a bare word and a quoted word with text glued to its end. The
 * first error stops lexing and is returned instead of any lines.
 */
#include "ScriptLexer.h"

namespace tindrel {

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

char Escaped(char c) {
    switch (c) {
    case 'n':
        return '\n';
    case 'r':
        return '\r';
    default:
        return c;
    }
}

// Reads the quoted word that starts at text[at] == '"'; at ends after the closing quote.
bool ReadQuoted(std::string_view text, std::size_t& at, std::string& word) {
    for (++at; at < text.size(); ++at) {
        const char c = text[at];
        if (c == '"') {
            ++at;
            return true;
        }
        // A backslash that is last on the line has no following character, so it is kept as is and
        // the loop then ends without a closing quote.
        const bool escape = c == '\\' && at + 1 < text.size();
        // Only these four characters form escapes; "\t" stays as a backslash followed by t.
        if (escape && std::string_view("nr\"\\").find(text[at + 1]) != std::string_view::npos) {
            word += Escaped(text[++at]);
        } else {
            word += c;
        }
    }
    return false;
}

} // namespace

std::variant<std::vector<ScriptLine>, LexError> LexScript(std::string_view text) {
    std::vector<ScriptLine> lines;
    int number = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        // find gives npos for a last line without '\n', and min clamps it to the end; a trailing
        // '\n' ends the loop, so it adds no extra empty line.
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++number;
        ScriptLine parsed{number, {}};
        std::size_t at = 0;
        while (at < line.size()) {
            if (IsBlank(line[at])) {
                ++at;
                continue;
            }
            // '#' marks a comment only where the first word would start; later on the line it is
            // part of a word.
            if (parsed.words.empty() && line[at] == '#') {
                break;
            }
            Word word;
            if (line[at] == '"') {
                word.quoted = true;
                if (!ReadQuoted(line, at, word.text)) {
                    return LexError{number, "unterminated quoted text"};
                }
                if (at < line.size() && !IsBlank(line[at])) {
                    return LexError{number, "a quoted text must be followed by a blank"};
                }
            } else {
                while (at < line.size() && !IsBlank(line[at])) {
                    if (line[at] == '"') {
                        return LexError{number, "a quote inside a word"};
                    }
                    word.text += line[at++];
                }
            }
            parsed.words.push_back(std::move(word));
        }
        // Lines without words are dropped, but number has already advanced past them.
        if (!parsed.words.empty()) {
            lines.push_back(std::move(parsed));
        }
    }
    return lines;
}

} // namespace tindrel
