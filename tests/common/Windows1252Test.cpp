#include "common/Windows1252.h"

#include <gtest/gtest.h>
#include <optional>
#include <set>

namespace tindrel {
namespace {

// The code point of a text that holds exactly one well-formed UTF-8 character, else nothing.
std::optional<char32_t> soleCharacter(const std::string& text) {
    if (text.empty())
        return std::nullopt;
    const auto lead = static_cast<unsigned char>(text[0]);
    const std::size_t length = lead < 0x80             ? 1
                               : (lead & 0xE0) == 0xC0 ? 2
                               : (lead & 0xF0) == 0xE0 ? 3
                                                       : 0;
    if (length == 0 || text.size() != length)
        return std::nullopt;
    char32_t c = length == 1 ? lead : length == 2 ? (lead & 0x1F) : (lead & 0x0F);
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[i]);
        if ((next & 0xC0) != 0x80)
            return std::nullopt;
        c = (c << 6) | (next & 0x3F);
    }
    const char32_t shortest = length == 1 ? 0 : length == 2 ? 0x80 : 0x800;
    return c >= shortest ? std::optional(c) : std::nullopt;
}

// Each byte becomes one well-formed character of its own, never the replacement character:
// ASCII and 0xA0..0xFF keep their number, 0x80..0x9F take the code page's letters and signs except
// the five bytes it leaves open.
TEST(Windows1252Test, EveryByteIsOneCharacterOfItsOwn) {
    const std::set<int> open{0x81, 0x8D, 0x8F, 0x90, 0x9D};
    std::set<char32_t> seen;
    for (int byte = 0; byte < 256; ++byte) {
        SCOPED_TRACE(byte);
        const std::string text = Windows1252ToUtf8(std::string(1, static_cast<char>(byte)));
        const auto c = soleCharacter(text);
        ASSERT_TRUE(c);
        EXPECT_NE(*c, U'\uFFFD');
        if (byte < 0x80 || byte >= 0xA0 || open.count(byte) != 0)
            EXPECT_EQ(*c, static_cast<char32_t>(byte));
        else
            EXPECT_GE(*c, 0x100u);
        seen.insert(*c);
    }
    EXPECT_EQ(seen.size(), 256u);
}

TEST(Windows1252Test, KnownCharactersAndWholeTexts) {
    const struct {
        const char* bytes;
        const char* utf8;
    } cases[] = {
        {"\x80", "\u20AC"},
        {"\x99", "\u2122"},
        {"\xE9", "\u00E9"},
        {"\x8A", "\u0160"},
        {"\x9F", "\u0178"},
        {"\x85", "\u2026"},
        {"\x96", "\u2013"},
        {"\xA0", "\u00A0"},
        {"\xFF", "\u00FF"},
        {"V1.0\x99 Caf\xE9 \x80"
         "5",
         "V1.0\u2122 Caf\u00E9 \u20AC"
         "5"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Windows1252ToUtf8(c.bytes), c.utf8) << c.bytes;
    EXPECT_EQ(Windows1252ToUtf8(std::string_view("a\0b", 3)), std::string("a\0b", 3));
}

} // namespace
} // namespace tindrel
