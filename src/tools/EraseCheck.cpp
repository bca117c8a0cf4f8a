#include "tools/EraseCheck.h"

#include "device/DeviceMessages.h"
#include "tools/ToolMessages.h"

#include <algorithm>
#include <vector>

namespace tindrel {

bool EraseCheck(TindrelLib& lib, MessageSink& sink) {
    std::vector<std::uint8_t> data(kFlashCheckSize);
    if (!lib.ReqToDriver(request::ReadSerialFlash, 0, data)) {
        sink.message(MessageOf(DeviceMessage::RequestFailed));
        return false;
    }
    const auto dirty = std::find_if(data.begin(), data.end(), [](auto b) { return b != 0xFF; });
    if (dirty == data.end())
        return true;
    sink.message(MessageOf(ToolMessage::EraseDataError, {dirty - data.begin(), *dirty}));
    return false;
}

} // namespace tindrel
