/*
 * Edits the document's command tables as the table editors do. Clearing zeroes bytes only up to
 * the terminator. Deleting shifts the tables behind the deleted one down, clears the last, and
 * renumbers every config's references. DocumentSubEditors::deleteTable wraps this and keeps the
 * document's counts in step.
 */
#include "timing/SubEditors.h"

#include "timing/CommandTable.h"

#include <algorithm>
#include <utility>

namespace tindrel {

void ClearCommandTable(CommandTableRef table) {
    // run counts consecutive 0xFF bytes. Each byte is zeroed before the check, so the terminator's
    // own bytes are cleared too. Bytes after it stay as they were. With no terminator the whole
    // table is zeroed.
    std::size_t run = 0;
    for (auto& byte : table.bytes) {
        run = byte == 0xFF ? run + 1 : 0;
        byte = 0;
        if (run == kTerminatorLength)
            break;
    }
    table.text.clear();
}

namespace {

// Copies a table's bytes through its terminator (all of them when it has none) and its text.
void CopyCommandTable(ConstCommandTableRef from, CommandTableRef to) {
    // Without a terminator, length stays the full source size. With one, it covers the bytes
    // through the terminator's last 0xFF.
    std::size_t length = from.bytes.size();
    std::size_t run = 0;
    for (std::size_t k = 0; k < from.bytes.size(); ++k) {
        run = from.bytes[k] == 0xFF ? run + 1 : 0;
        if (run == kTerminatorLength) {
            length = k + 1;
            break;
        }
    }
    // Clipped to the destination so a shorter target is never overrun. Destination bytes past
    // length keep their old content.
    length = std::min(length, to.bytes.size());
    std::copy_n(from.bytes.begin(), length, to.bytes.begin());
    to.text = from.text;
}

void MoveTablesDown(TimingTableDocument& document, TableKind kind, std::size_t number,
                    std::size_t last) {
    // Table indices here are 0-based while number is 1-based: deleting number 2 of last 3 copies
    // index 2 to index 1, then clears index 2 (table 3). The copies run upward, so each source is
    // read before it is overwritten.
    for (std::size_t t = number; t < last; ++t)
        CopyCommandTable(std::as_const(document).table(kind, t), document.table(kind, t - 1));
    ClearCommandTable(document.table(kind, last - 1));
}

void RenumberConfigs(TimingTableDocument& document, std::uint8_t ConfigRecord::*field,
                     std::size_t number) {
    // Every config slot up to kConfigCapacity is renumbered, not only those below the document's
    // config count. References are 1-based: with number 2, a reference to 2 becomes 0, 3 becomes
    // 2, and 1 and both "no table" values stay.
    for (std::size_t n = 1; n <= kConfigCapacity; ++n) {
        std::uint8_t& table = document.config(n).*field;
        if (table == number)
            table = 0;
        else if (table > number && table != kNoTable && table != kNoTableAlt)
            --table;
    }
}

} // namespace

void DeleteCommandTable(TimingTableDocument& document, TableKind kind, std::size_t number,
                        std::size_t last) {
    // last is capped first, so a count above the storage cannot move or clear tables that do not
    // exist.
    last = std::min(last, kTablesPerKind);
    if (number == 0 || number > last ||
        (kind != TableKind::Initial && kind != TableKind::FrameRate))
        return;
    // Frame rate tables are referenced only through frameRateTable, so renumbering that field is
    // the whole job.
    MoveTablesDown(document, kind, number, last);
    if (kind == TableKind::FrameRate) {
        RenumberConfigs(document, &ConfigRecord::frameRateTable, number);
        return;
    }
    RenumberConfigs(document, &ConfigRecord::initialTable, number);
    // On Fixed583, IQ table n goes with initial table n: it is deleted at the same position, and
    // the iqTable references are renumbered with the same number.
    if (document.backend == TimingBackend::Fixed583) {
        MoveTablesDown(document, TableKind::Iq, number, last);
        RenumberConfigs(document, &ConfigRecord::iqTable, number);
    }
}

void DocumentSubEditors::deleteTable(TableKind kind, std::size_t number) {
    std::size_t& count =
        kind == TableKind::Initial ? document_.initialTableCount : document_.frameRateTableCount;
    // A number of 0 or past the current count changes nothing, count included.
    if (number == 0 || number > count)
        return;
    DeleteCommandTable(document_, kind, number, count);
    --count;
    // Keeps the IQ count at most the reduced initial count, since the IQ table at the deleted
    // position went with it.
    if (kind == TableKind::Initial && document_.backend == TimingBackend::Fixed583)
        document_.iqTableCount = std::min(document_.iqTableCount, count);
}

} // namespace tindrel
