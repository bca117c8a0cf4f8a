#pragma once

#include "common/MessageSink.h"
#include "timing/TimingMessages.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tindrel {

// Which comments a reader blanks and how it names a broken block comment. The file reader knows
// ";", "//", "#" and "/* */"; the sub-editors' table validation knows ";", "//", the full-width
// semicolon (A3 BB) and "/* */".
struct CommentRules {
    bool hash;
    bool fullWidthSemicolon;
    TimingMessage missClose;
    TimingMessage missOpen;
};

extern const CommentRules kFileComments;
extern const CommentRules kTableEditComments;

// Replaces every comment character by a blank, keeping line breaks and positions. Reports a
// "/*" that is never closed or a "*/" without "/*" and stops blanking there (returns false).
bool BlankComments(std::string& text, const CommentRules& rules, MessageSink& sink);

// Walks the tokens of a blanked text: each yields one byte, where its text begins (its "0x" for
// the first byte of a run, else its pair of digits) and the index of its last character.
class TokenCursor {
public:
    TokenCursor(std::string_view text, std::size_t position) : text_(text), position_(position) {}
    bool next(std::uint8_t& byte, std::size_t& last);
    bool next(std::uint8_t& byte, std::size_t& start, std::size_t& last);

private:
    std::string_view text_;
    std::size_t position_;
    std::size_t runStart_ = 0;
    bool inRun_ = false;
};

struct TextBytes {
    std::vector<std::uint8_t> bytes; // the text's length plus one, bytes first, then 0xFF
    std::size_t count = 0;           // bytes the tokens gave
    bool commentsOk = true;
};

// Converts an already blanked text: every "0x" starts a run of two-hex-digit pairs.
TextBytes TokensToBytes(std::string_view blanked);
// Blanks the file comments of a copy of the text, then converts it.
TextBytes TextToBytes(std::string_view text, MessageSink& sink);

// Index of the last character of the table that starts at `start` of an already blanked text;
// from 0 the end of the configuration table (the fourth "0xff" in a row).
std::size_t FindTableEndBlanked(std::string_view blanked, std::size_t start);
// The same on a raw text: blanks its comments first and fails after reporting a comment error.
std::optional<std::size_t> FindTableEnd(std::string_view text, std::size_t start,
                                        MessageSink& sink);

// Where the last run of four 0xff bytes of an already blanked text begins, if it has one.
std::optional<std::size_t> FindLastTerminatorRun(std::string_view blanked);

// The line the writer ends a text with when its configs inherit from the VGA config.
inline constexpr std::string_view kInheritFromVgaMarker = "# Inherit From VGA";
// Where a marker line first occurs at or after `from`, ignoring letter case; npos when it does not.
std::size_t FindMarker(std::string_view text, std::string_view marker, std::size_t from = 0);

// The position after the separators that follow a table end.
std::size_t SkipSeparators(std::string_view text, std::size_t position);

} // namespace tindrel
