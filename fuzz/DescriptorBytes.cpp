/*
 * Rebuilds the raw bytes a descriptor walk decoded by re-encoding each field in walk order. KindOf
 * finds a field's kind from its descriptor's layout, or falls back to the fixed head names. GUID
 * fields are parsed back from their text by PutGuid. Every other field is written as FieldWidth
 * bytes of its value, least significant first. An unknown field name or malformed GUID text
 * discards everything and yields nullopt.
 */
#include "DescriptorBytes.h"

#include "common/TextNumber.h"

#include <array>
#include <string_view>

namespace tindrel::fuzz {
namespace {

// The width of a field of the descriptor's layout; the head fields and the bytes behind the
// layout's fields are single bytes.
std::optional<FieldKind> KindOf(const DecodedDescriptor& descriptor, std::string_view name) {
    // The layout is searched first, so a layout field that shares a head field's name gets the
    // layout's kind.
    if (descriptor.layout != nullptr) {
        for (const FieldLayout& field : descriptor.layout->fields)
            if (field.name == name)
                return field.kind;
    }
    for (std::string_view head : {"bLength", "bDescriptorType", "bDescriptorSubtype", "extra"})
        if (name == head)
            return FieldKind::Hex8;
    return std::nullopt;
}

// "{xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}", the first three groups least significant byte first.
bool PutGuid(std::string_view text, std::vector<std::uint8_t>& out) {
    // kPlace[k] is where the k-th byte of the text lands. For "{00112233-4455-6677-...}", byte
    // 0x00 goes to raw[3] and 0x33 to raw[0], 0x44 and 0x55 swap, and from the fourth group on
    // bytes stay in order.
    constexpr std::array<std::size_t, 16> kPlace{3, 2, 1,  0,  5,  4,  7,  6,
                                                 8, 9, 10, 11, 12, 13, 14, 15};
    std::vector<int> digits;
    for (char c : text) {
        // Braces and dashes are skipped wherever they appear. Only the count of hex digits is
        // checked, not the grouping.
        if (c == '{' || c == '}' || c == '-')
            continue;
        const int digit = HexDigitValue(c);
        if (digit < 0)
            return false;
        digits.push_back(digit);
    }
    if (digits.size() != 32)
        return false;
    std::array<std::uint8_t, 16> raw{};
    for (std::size_t k = 0; k < 16; ++k)
        raw[kPlace[k]] = static_cast<std::uint8_t>(digits[2 * k] << 4 | digits[2 * k + 1]);
    out.insert(out.end(), raw.begin(), raw.end());
    return true;
}

} // namespace

std::optional<std::vector<std::uint8_t>> WalkedBytes(const DescriptorSetWalk& walk) {
    std::vector<std::uint8_t> out;
    for (const DecodedDescriptor& descriptor : walk.descriptors) {
        for (const DecodedField& field : descriptor.fields) {
            const auto kind = KindOf(descriptor, field.name);
            if (!kind)
                return std::nullopt;
            if (*kind == FieldKind::Guid) {
                if (!PutGuid(field.text, out))
                    return std::nullopt;
                continue;
            }
            // Least significant byte first: a two-byte field of 0x1234 appends 0x34 then 0x12.
            for (std::size_t k = 0; k < FieldWidth(*kind); ++k)
                out.push_back(static_cast<std::uint8_t>(field.value >> (8 * k)));
        }
    }
    return out;
}

} // namespace tindrel::fuzz
