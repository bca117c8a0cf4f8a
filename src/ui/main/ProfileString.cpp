/*
 * Reads and edits INI-style text while keeping every untouched byte, line endings included.
 * splitLines cuts the text into body and ending views that still point into the original, so
 * WriteProfileString can copy the text around a replaced or inserted line by pointer offsets.
 * sectionName and isKeyLine classify lines with blanks trimmed and names compared case-blind in
 * ASCII. ReadProfileString uses the same classifiers, and RecordsSettings reads the two [Records]
 * keys from the settings file.
 */
#include "ui/main/ProfileString.h"

#include "common/FileAccess.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace tindrel {
namespace {

struct Line {
    std::string_view body;   // without its line ending
    std::string_view ending; // "\r\n", "\n" or "" for a last line without one
};

// For "a\r\nb" the result is {"a", "\r\n"} and {"b", ""}; empty text gives no lines, and a text
// ending in a newline gives no empty last line.
std::vector<Line> splitLines(std::string_view text) {
    std::vector<Line> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const auto newline = text.find('\n', start);
        if (newline == std::string_view::npos) {
            lines.push_back({text.substr(start), text.substr(text.size())});
            break;
        }
        // The newline > start test keeps an empty "\n" line from reading the previous line's last
        // character.
        const bool crlf = newline > start && text[newline - 1] == '\r';
        const auto bodyEnd = crlf ? newline - 1 : newline;
        lines.push_back(
            {text.substr(start, bodyEnd - start), text.substr(bodyEnd, newline + 1 - bodyEnd)});
        start = newline + 1;
    }
    return lines;
}

std::string_view trim(std::string_view s) {
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    const auto last = s.find_last_not_of(" \t");
    return s.substr(first, last - first + 1);
}

// Only A to Z are folded, so the result does not depend on the locale.
bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               auto lower = [](char c) {
                   return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
               };
               return lower(x) == lower(y);
           });
}

// The name of a "[name]" line, if it is one.
std::optional<std::string_view> sectionName(std::string_view body) {
    const auto t = trim(body);
    // Any text after the first ']' is ignored, and "[]" gives an empty name.
    if (t.size() < 2 || t.front() != '[')
        return std::nullopt;
    const auto close = t.find(']');
    if (close == std::string_view::npos)
        return std::nullopt;
    return trim(t.substr(1, close - 1));
}

bool isKeyLine(std::string_view body, std::string_view key) {
    const auto t = trim(body);
    // Lines starting with ';' are comments and never match a key.
    if (t.empty() || t.front() == ';')
        return false;
    const auto equals = t.find('=');
    return equals != std::string_view::npos && equalsIgnoringCase(trim(t.substr(0, equals)), key);
}

// The first ending found sets the style of added lines; a text with none, including empty text,
// gets "\r\n".
std::string_view lineEndingOf(const std::vector<Line>& lines) {
    for (const auto& line : lines) {
        if (!line.ending.empty())
            return line.ending;
    }
    return "\r\n";
}

} // namespace

std::string WriteProfileString(std::string_view text, std::string_view section,
                               std::string_view key, std::string_view value) {
    const auto lines = splitLines(text);
    const std::string eol(lineEndingOf(lines));
    const std::string entry = std::string(key) + "=" + std::string(value);

    std::optional<std::size_t> sectionStart;
    std::size_t sectionEnd = lines.size(); // one past its last non-blank line
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const auto name = sectionName(lines[i].body);
        if (!sectionStart) {
            if (name && equalsIgnoringCase(*name, section)) {
                sectionStart = i;
                sectionEnd = i + 1;
            }
            continue;
        }
        // The next header ends the first matching section, so a later repeat of the same section
        // is not searched.
        if (name)
            break;
        if (isKeyLine(lines[i].body, key)) {
            // Only the body is swapped: the original ending and everything before and after it
            // stay as they were.
            std::string out(text.substr(0, lines[i].body.data() - text.data()));
            out += entry;
            out += text.substr(lines[i].ending.data() - text.data());
            return out;
        }
        if (!trim(lines[i].body).empty())
            sectionEnd = i + 1;
    }

    if (!sectionStart) {
        std::string out(text);
        // A last line without an ending gets one first, so the new header starts on its own line.
        if (!lines.empty() && lines.back().ending.empty())
            out += eol;
        return out + "[" + std::string(section) + "]" + eol + entry + eol;
    }
    // Insert the new key after the section's last non-blank line.
    const Line& last = lines[sectionEnd - 1];
    const auto insertAt = static_cast<std::size_t>(last.ending.data() - text.data());
    std::string out(text.substr(0, insertAt));
    // When the section's last non-blank line ends the text without a newline, the entry is
    // appended after a new line ending and gets no ending of its own; for example, "[S]\r\nA=1"
    // with key B and value 2 gives "[S]\r\nA=1\r\nB=2".
    if (last.ending.empty())
        return out + eol + entry;
    out += last.ending;
    out += entry;
    out += eol;
    out += text.substr(insertAt + last.ending.size());
    return out;
}

bool WriteProfileStringToFile(const std::filesystem::path& file, std::string_view section,
                              std::string_view key, std::string_view value) {
    const auto content = ReadWholeFile(file);
    if (!content)
        return false;
    return WriteWholeFileAtomically(file, WriteProfileString(*content, section, key, value)).ok();
}

} // namespace tindrel

namespace tindrel {

std::optional<std::string> ReadProfileString(std::string_view text, std::string_view section,
                                             std::string_view key) {
    // Unlike WriteProfileString, every header with the matching name reopens the search, so a key
    // in a later repeat of the section is found too.
    bool inSection = false;
    for (const auto& line : splitLines(text)) {
        if (const auto name = sectionName(line.body)) {
            inSection = equalsIgnoringCase(*name, section);
        } else if (inSection && isKeyLine(line.body, key)) {
            const auto body = trim(line.body);
            return std::string(trim(body.substr(body.find('=') + 1)));
        }
    }
    return std::nullopt;
}

RecordsOptions RecordsSettings(const std::filesystem::path& workingFolder) {
    const auto text = ReadWholeFile(workingFolder / kSettingsFile);
    if (!text)
        return {};
    // A missing file gives default options, and a missing key gives an empty string.
    return {{ReadProfileString(*text, "Records", "Store").value_or("")},
            ReadProfileString(*text, "Records", "SerialPool").value_or(""),
            ""};
}

} // namespace tindrel
