#pragma once

#include "device/Backend.h"

#include <span>
#include <vector>

namespace tindrel {

// The editor's pages.
enum class PageKind {
    DevCap,
    DevStrng,
    VideoControlInfo,
    Param,
    Param2,
    Param3,
    DescriptorParam,
    DevCap2,
    Param4,
};

// The pages of a chip and storage kind in the order they are added, and the order in which they
// are made active once (the last stays in front). A compact layout on a storage kind other than
// serial flash or EEPROM has none.
std::vector<PageKind> PagesOf(BackendClass backend, MemoryKind storage);
std::vector<PageKind> ActivationOrder(BackendClass backend, MemoryKind storage);

} // namespace tindrel
