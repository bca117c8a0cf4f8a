/*
 * Turns timing-table text into bytes and finds positions in it. BlankComments replaces comments
 * with spaces but keeps line breaks, so offsets and lines stay as in the original text.
 * TokenCursor then walks hex runs that start at "0x" and yields each byte with its text position.
 * The finders, ending with the table-end, terminator-run, marker and separator searches, work on
 * text that has already been blanked. TextToBytes and FindTableEnd blank a copy first, so callers'
 * text is left untouched.
 */
#include "timing/TimingText.h"

#include "timing/CommandTable.h"

#include <algorithm>
#include <array>

namespace tindrel {

// The two rule sets differ in their two flags and in which pair of missing-comment messages they
// report.
const CommentRules kFileComments{true, false, TimingMessage::FileMissClose,
                                 TimingMessage::FileMissOpen};
const CommentRules kTableEditComments{false, true, TimingMessage::TableEditMissClose,
                                      TimingMessage::TableEditMissOpen};

namespace {

bool isHex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

std::uint8_t hexValue(char c) {
    if (c >= '0' && c <= '9')
        return static_cast<std::uint8_t>(c - '0');
    if (c >= 'a' && c <= 'f')
        return static_cast<std::uint8_t>(c - 'a' + 10);
    return static_cast<std::uint8_t>(c - 'A' + 10);
}

bool startsWith(std::string_view text, std::size_t position, std::string_view prefix) {
    return position <= text.size() && text.substr(position).starts_with(prefix);
}

// The returned length is only tested for non-zero; the caller always blanks to the end of the
// line.
std::size_t lineCommentLength(std::string_view text, std::size_t i, const CommentRules& rules) {
    if (text[i] == ';' || startsWith(text, i, "//") || (rules.hash && text[i] == '#'))
        return 1;
    if (rules.fullWidthSemicolon && startsWith(text, i, "\xA3\xBB"))
        return 2;
    return 0;
}

// Line breaks survive blanking, so a multi-line block comment keeps the line structure.
void blank(std::string& text, std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to; ++i) {
        if (text[i] != '\r' && text[i] != '\n')
            text[i] = ' ';
    }
}

constexpr std::uint8_t kBackendInfoFirstBytes[] = {0x36, 0x35, 0x34}; // "6", "5", "4"
constexpr std::size_t kBackendInfoItemLength = 8;

// The listed lead bytes take a fixed 8-character length here; any other byte takes its command
// item length, and 0 means unknown.
std::size_t itemLengthInText(std::uint8_t first) {
    for (std::uint8_t b : kBackendInfoFirstBytes) {
        if (first == b)
            return kBackendInfoItemLength;
    }
    return CommandItemLength(first);
}

} // namespace

bool TokenCursor::next(std::uint8_t& byte, std::size_t& last) {
    std::size_t start = 0;
    return next(byte, start, last);
}

// Digits after "0x" pair up as one run, so "0x1234" yields 0x12 and then 0x34. The first byte's
// start points at the "0x" and later bytes start at their own digits. A lone trailing digit ends
// the run. The search for "0x" is case-sensitive.
bool TokenCursor::next(std::uint8_t& byte, std::size_t& start, std::size_t& last) {
    while (true) {
        if (inRun_ && position_ + 1 < text_.size() && isHex(text_[position_]) &&
            isHex(text_[position_ + 1])) {
            byte = static_cast<std::uint8_t>(hexValue(text_[position_]) << 4 |
                                             hexValue(text_[position_ + 1]));
            start = position_ == runStart_ + 2 ? runStart_ : position_;
            last = position_ + 1;
            position_ += 2;
            return true;
        }
        inRun_ = false;
        const std::size_t found = text_.find("0x", position_);
        if (found == std::string_view::npos) {
            position_ = text_.size();
            return false;
        }
        runStart_ = found;
        position_ = found + 2;
        inRun_ = true;
    }
}

bool BlankComments(std::string& text, const CommentRules& rules, MessageSink& sink) {
    std::size_t i = 0;
    while (i < text.size()) {
        if (startsWith(text, i, "/*")) {
            const std::size_t close = text.find("*/", i + 2);
            if (close == std::string::npos) {
                sink.message(MessageOf(rules.missClose));
                return false;
            }
            blank(text, i, close + 2);
            i = close + 2;
        } else if (startsWith(text, i, "*/")) {
            sink.message(MessageOf(rules.missOpen));
            return false;
        } else if (lineCommentLength(text, i, rules) != 0) {
            const std::size_t end = text.find_first_of("\r\n", i);
            const std::size_t stop = end == std::string::npos ? text.size() : end;
            blank(text, i, stop);
            i = stop;
        } else {
            ++i;
        }
    }
    return true;
}

// The buffer holds more bytes than the text can yield and reads 0xFF past count.
TextBytes TokensToBytes(std::string_view blanked) {
    TextBytes result;
    result.bytes.assign(blanked.size() + 1, 0xFF);
    TokenCursor cursor(blanked, 0);
    std::uint8_t byte = 0;
    std::size_t last = 0;
    while (cursor.next(byte, last))
        result.bytes[result.count++] = byte;
    return result;
}

// Bytes are produced even when the comments fail. commentsOk records the failure for the caller.
TextBytes TextToBytes(std::string_view text, MessageSink& sink) {
    std::string copy(text);
    const bool ok = BlankComments(copy, kFileComments, sink);
    TextBytes result = TokensToBytes(copy);
    result.commentsOk = ok;
    return result;
}

// From offset 0 this finds the first run of kTerminatorLength 0xFF bytes anywhere. From a later
// offset it steps item by item and counts a terminator only when the whole item is 0xFF. Either
// way it returns the run's last character, or the text's last index when nothing is found.
std::size_t FindTableEndBlanked(std::string_view blanked, std::size_t start) {
    const std::size_t textEnd = blanked.empty() ? 0 : blanked.size() - 1;
    TokenCursor cursor(blanked, start);
    std::uint8_t byte = 0;
    std::size_t last = 0;
    if (start == 0) {
        std::size_t run = 0;
        while (cursor.next(byte, last)) {
            run = byte == 0xFF ? run + 1 : 0;
            if (run == kTerminatorLength)
                return last;
        }
        return textEnd;
    }
    while (cursor.next(byte, last)) {
        const std::size_t length = itemLengthInText(byte);
        if (length == 0)
            return textEnd;
        bool terminator = byte == 0xFF;
        for (std::size_t k = 1; k < length; ++k) {
            if (!cursor.next(byte, last))
                return textEnd;
            terminator = terminator && byte == 0xFF;
        }
        if (terminator)
            return last;
    }
    return textEnd;
}

std::optional<std::size_t> FindTableEnd(std::string_view text, std::size_t start,
                                        MessageSink& sink) {
    std::string copy(text);
    if (!BlankComments(copy, kFileComments, sink))
        return std::nullopt;
    return FindTableEndBlanked(copy, start);
}

// The ring holds the starts of the latest kTerminatorLength bytes. On each full 0xFF window it
// records the start of that window's first byte, so the last window in the text wins.
std::optional<std::size_t> FindLastTerminatorRun(std::string_view blanked) {
    TokenCursor cursor(blanked, 0);
    std::array<std::size_t, kTerminatorLength> starts{};
    std::size_t run = 0;
    std::optional<std::size_t> found;
    std::uint8_t byte = 0;
    std::size_t start = 0;
    std::size_t last = 0;
    while (cursor.next(byte, start, last)) {
        run = byte == 0xFF ? run + 1 : 0;
        starts[run % kTerminatorLength] = start;
        if (run >= kTerminatorLength)
            found = starts[(run + 1) % kTerminatorLength];
    }
    return found;
}

// Compares ASCII letters case-insensitively, and a start past the end finds nothing.
std::size_t FindMarker(std::string_view text, std::string_view marker, std::size_t from) {
    if (from > text.size())
        return std::string_view::npos;
    const auto lower = [](char c) {
        return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    };
    const auto it =
        std::search(text.begin() + static_cast<std::ptrdiff_t>(from), text.end(), marker.begin(),
                    marker.end(), [&](char a, char b) { return lower(a) == lower(b); });
    return it == text.end() ? std::string_view::npos : static_cast<std::size_t>(it - text.begin());
}

// Candidates are tried longest first, so ", \r\n" wins over ", ". Only one separator is skipped
// per call.
std::size_t SkipSeparators(std::string_view text, std::size_t position) {
    static constexpr std::array<std::string_view, 8> kSeparators{", \r\n", ",\r\n", " \r\n", "\r\n",
                                                                 ", ",     " ,",    ",",     " "};
    for (std::string_view separator : kSeparators) {
        if (startsWith(text, position, separator))
            return position + separator.size();
    }
    return position;
}

} // namespace tindrel
