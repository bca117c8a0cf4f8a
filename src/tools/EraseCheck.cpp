/*
 * Reads the first kFlashCheckSize bytes of the flash and checks that each is the erased value
 * 0xFF.
 */
#include "tools/EraseCheck.h"

#include "device/DeviceMessages.h"
#include "tools/ToolMessages.h"

#include <algorithm>
#include <vector>

namespace tindrel {

Result<void> EraseCheck(TindrelLib& lib) {
    std::vector<std::uint8_t> data(kFlashCheckSize);
    if (!lib.ReqToDriver(request::ReadSerialFlash, 0, data))
        return Fail(MessageOf(DeviceMessage::RequestFailed));
    const auto dirty = std::find_if(data.begin(), data.end(), [](auto b) { return b != 0xFF; });
    if (dirty == data.end())
        return Done();
    // The failure names the offset and value of the first byte that differs. For example, 0x12 at
    // offset 0x200 reports 0x200 and 0x12.
    return Fail(MessageOf(ToolMessage::EraseDataError, {dirty - data.begin(), *dirty}));
}

} // namespace tindrel
