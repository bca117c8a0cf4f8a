#pragma once

#include <string>
#include <string_view>

namespace tindrel {

// Texts that come as 8-bit bytes from a camera or a file, read in the Windows-1252 code page of
// the desktop platform the tool comes from, as the UTF-8 the program keeps its texts in. Every byte
// has a character, so no text ever shows a replacement character: the five bytes the code page
// leaves open (0x81, 0x8D, 0x8F, 0x90, 0x9D) become the control characters of the same number, as
// the platform reads them.
std::string Windows1252ToUtf8(std::string_view bytes);

} // namespace tindrel
