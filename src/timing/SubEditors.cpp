#include "timing/SubEditors.h"

#include "timing/CommandTable.h"

#include <algorithm>

namespace tindrel {

void ClearCommandTable(CommandTableRef table) {
    std::size_t run = 0;
    for (auto& byte : table.bytes) {
        run = byte == 0xFF ? run + 1 : 0;
        byte = 0;
        if (run == kTerminatorLength)
            break;
    }
    table.text.clear();
}

void DocumentSubEditors::deleteTable(TableKind kind, std::size_t number) {
    std::size_t& count =
        kind == TableKind::Initial ? document_.initialTableCount : document_.frameRateTableCount;
    if (number == 0 || number != count)
        return; // only the last table is removed here; nothing moves
    ClearCommandTable(document_.table(kind, number - 1));
    if (kind == TableKind::Initial && document_.backend == TimingBackend::Fixed583) {
        ClearCommandTable(document_.table(TableKind::Iq, number - 1));
        document_.iqTableCount = std::min(document_.iqTableCount, number - 1);
    }
    --count;
}

} // namespace tindrel
