#include "sources/SensorBlanking.h"

#include "sources/SensorText.h"

#include <algorithm>
#include <string_view>

namespace tindrel {
namespace {

constexpr std::string_view kXuMarker = "# XU Information";
constexpr std::string_view kDefectMarker = "[DefectPixel]";

// Lower-casing covers ASCII letters only, so case-insensitive matches do not depend on the locale.
char lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool isLineBreak(char c) {
    return c == '\r' || c == '\n';
}

class Blanker {
public:
    explicit Blanker(std::span<char> text) : text_(text) {}

    SensorBlanking run() {
        SensorBlanking result;
        std::size_t i = 0;
        while (i < text_.size()) {
            switch (text_[i]) {
            case ';':
                // continue skips the ++i below, because blankLine already returns the position of
                // the line break or the text's end.
                i = blankLine(i);
                continue;
            case '/':
                if (at(i + 1) == '/') {
                    i = blankLine(i);
                    continue;
                }
                if (at(i + 1) == '*') {
                    const std::size_t close = find("*/", i + 2);
                    if (close == npos) {
                        result.status = TimingMessage::FileMissClose;
                        return result;
                    }
                    blank(i, close + 2);
                    i = close + 2;
                    continue;
                }
                break;
            case '*':
                if (at(i + 1) == '/') {
                    result.status = TimingMessage::FileMissOpen;
                    return result;
                }
                break;
            case '#':
                // For example, "# XU" has 'X' two places on, so it is kept here and then tested
                // against the XU marker. "# note" has 'n' and 'o' there, so it is blanked to the
                // end of its line.
                if (!keepsHashLine(i)) {
                    i = blankLine(i);
                    continue;
                }
                if (matchesIgnoringCase(i, kXuMarker)) {
                    const std::size_t next = findIgnoringCase(kIspIqMarker, i + kXuMarker.size());
                    // end is next + 1, so only the "#" of the IQ marker is blanked and the rest of
                    // it stays. Without that marker, the block runs to the text's end.
                    const std::size_t end = next == npos ? text_.size() : next + 1;
                    blank(i, end);
                    i = end;
                    continue;
                }
                break;
            case '[':
                // Letter case matters here, unlike for the XU marker. Each match overwrites
                // defectMarkerEnd, so the last one wins.
                if (matches(i, kDefectMarker)) {
                    i += kDefectMarker.size();
                    result.defectMarkerEnd = i;
                    continue;
                }
                break;
            default:
                break;
            }
            ++i;
        }
        return result;
    }

private:
    static constexpr std::size_t npos = std::string_view::npos;

    char at(std::size_t i) const { return i < text_.size() ? text_[i] : '\0'; }
    std::string_view view() const { return {text_.data(), text_.size()}; }

    bool keepsHashLine(std::size_t i) const {
        const char two = at(i + 2);
        const char three = at(i + 3);
        return two == 'X' || two == 'S' || three == 'U' || three == 'W';
    }
    bool matches(std::size_t i, std::string_view word) const {
        return view().substr(i).starts_with(word);
    }
    bool matchesIgnoringCase(std::size_t i, std::string_view word) const {
        // The bounds are checked first so the comparison never reads past the text; a word longer
        // than what remains does not match.
        if (i > text_.size() || text_.size() - i < word.size())
            return false;
        return std::equal(word.begin(), word.end(), text_.begin() + static_cast<std::ptrdiff_t>(i),
                          [](char a, char b) { return lower(a) == lower(b); });
    }
    std::size_t find(std::string_view word, std::size_t from) const {
        return view().find(word, from);
    }
    std::size_t findIgnoringCase(std::string_view word, std::size_t from) const {
        // Candidate positions are those of the word's first character, matched exactly; each one
        // is then compared ignoring case.
        for (std::size_t i = view().find(word.front(), from); i != npos;
             i = view().find(word.front(), i + 1)) {
            if (matchesIgnoringCase(i, word))
                return i;
        }
        return npos;
    }
    // Blanks [from, to) except line breaks.
    void blank(std::size_t from, std::size_t to) {
        // The i < text_.size() test means a `to` past the end does no harm.
        for (std::size_t i = from; i < to && i < text_.size(); ++i) {
            if (!isLineBreak(text_[i]))
                text_[i] = kBlankedCharacter;
        }
    }
    // Blanks to the end of the line; gives where the line break (or the text's end) is.
    std::size_t blankLine(std::size_t from) {
        std::size_t i = from;
        while (i < text_.size() && !isLineBreak(text_[i]))
            text_[i++] = kBlankedCharacter;
        return i;
    }

    std::span<char> text_;
};

} // namespace

SensorBlanking BlankSensorText(std::span<char> text) {
    return Blanker(text).run();
}

} // namespace tindrel
