#include "tools/EraseCheck.h"

#include "tools/ToolMessages.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace tindrel {

bool EraseCheck(TindrelLib& lib, MessageSink& sink) {
    std::vector<std::uint8_t> data(kFlashCheckSize);
    if (!lib.ReqToDriver(request::ReadSerialFlash, 0, data)) {
        sink.message(tool_text::RequestFailed);
        return false;
    }
    const auto dirty = std::find_if(data.begin(), data.end(), [](auto b) { return b != 0xFF; });
    if (dirty == data.end())
        return true;
    char text[64];
    std::snprintf(text, sizeof text, "Error! Erase Data[%x]==%x",
                  static_cast<unsigned>(dirty - data.begin()), static_cast<unsigned>(*dirty));
    sink.message(text);
    return false;
}

} // namespace tindrel
