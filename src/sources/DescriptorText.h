#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace tindrel {

// The bytes of a descriptor dump (".sdat"), from the first "Configuration Descriptor" on, in the
// order met:
// - a value: "0x" not directly after "[" and not two places after "," or "=", then hex digits
//   up to a carriage return, the text's end, or a blank followed by a carriage return, "=", a
//   blank, "0" or "(". D digits give D / 2 bytes, least significant first (the leading digit of an
//   odd count is dropped).
// - a GUID: "guid", then the next "{...}" holding the 36-character form
//   xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx: the first three groups least significant byte first,
//   the last two in text order.
// Nothing when a value holds another character, or a GUID is missing its braces or is not of
// that form.
std::optional<std::vector<std::uint8_t>> ParseDescriptorText(std::string_view text);

} // namespace tindrel
