#pragma once

#include "timing/TimingTableDocument.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tindrel {

using GuidBytes = std::array<std::uint8_t, 16>;

// The 16 bytes of a GUID text, in text order, or nothing when the text gives other than 16.
// First form: from each "0x", pairs of hexadecimal digits up to a ",", a blank, a "}" or the
// end ("0x28f03370, 0x6311, 0x4a2e ,0xba ,..."). Otherwise the second form: from the first
// hexadecimal digit, pairs of digits with "-" skipped, up to "}" or the end
// ("{28F03370-6311-4A2E-BA2C-6890EB334016}").
std::optional<GuidBytes> ParseGuidText(std::string_view text);

// The text the XU editor shows for a GUID; it parses back to the same fields by the first form.
std::string GuidText(const XuGuid& guid);

// The fields of a GUID whose bytes are in text order: the u32 and the two u16 most significant
// byte first, then the eight bytes.
XuGuid GuidFromBytes(const GuidBytes& bytes);

} // namespace tindrel
