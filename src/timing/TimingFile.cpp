/*
 * Loads, switches and saves timing table texts kept in the document's composite set. A loaded text
 * becomes texts[0], or for a device tagged "471R" is split into several texts by the composite
 * header and partition steps. The current text is then read into the document for editing.
 * Switching tables or saving first compiles the document back into the current text, so edits
 * survive. A save writes the composite file or texts[0], then clears the document as new.
 */
#include "timing/TimingFile.h"

#include "common/FileAccess.h"
#include "timing/CompositeFile.h"
#include "timing/TimingCompiler.h"
#include "timing/TimingMessages.h"
#include "timing/TimingTextReader.h"

#include <algorithm>
#include <optional>
#include <string>

namespace tindrel {
namespace {

// The reader leaves the composite set alone, so the current text is read in place.
bool readCurrent(TimingTableDocument& document, MessageSink& sink) {
    const CompositeTableSet& set = document.composite;
    return ReadTimingTableTextToEdit(set.texts[set.current], document, sink);
}

} // namespace

bool LoadTimingTableFile(const std::filesystem::path& path, const RomVersion& device,
                         TimingTableDocument& document, MessageSink& sink) {
    auto text = ReadWholeFile(path);
    if (!text) {
        sink.message(MessageOf(TimingMessage::LoadFileFailed));
        return false;
    }
    return LoadTimingTableText(std::move(*text), device, document, sink);
}

bool LoadTimingTableText(std::string text, const RomVersion& device, TimingTableDocument& document,
                         MessageSink& sink) {
    CompositeTableSet set;
    if (!IsTag(device, "471R")) {
        set.texts[0] = std::move(text);
    } else {
        // The text is not moved here because the partition step still needs all of it.
        if (const auto header = CompositeTableHeaderProcess(text, set, sink); !header) {
            sink.message(header.message());
            return false;
        }
        if (const auto parts = CompositeTablePartitionProcess(std::move(text), set, sink); !parts) {
            sink.message(parts.message());
            return false;
        }
    }
    // The document's set is replaced only after both composite steps succeed, so a failed parse
    // leaves the earlier set in place.
    document.composite = std::move(set);
    if (!readCurrent(document, sink))
        return false;
    sink.message(MessageOf(TimingMessage::LoadFileOk));
    return true;
}

bool SelectTimingTable(std::size_t index, TimingTableDocument& document, TimingSubEditors& editors,
                       MessageSink& sink) {
    CompositeTableSet& set = document.composite;
    // The index must be below both the set's count and kCompositeCapacity.
    if (index >= std::min(set.count, kCompositeCapacity))
        return false;
    if (index == set.current)
        return true;
    // When compiling fails, the current table and its text stay as they were and nothing is read.
    if (!CompileTimingTable(document, editors, sink))
        return false;
    // The current index changes before reading, so it stays on the new table even when reading
    // fails.
    set.current = index;
    const bool ok = readCurrent(document, sink);
    sink.message(MessageOf(ok ? TimingMessage::LoadFileOk : TimingMessage::LoadFileFailed));
    return ok;
}

std::string SavedTimingTableText(const RomVersion& device, TimingTableDocument& document) {
    return IsTag(device, "471R") ? WriteCompositeFile(document.composite)
                                 : document.composite.texts[0];
}

void WriteSavedTimingTables(const std::optional<std::filesystem::path>& path,
                            const RomVersion& device, TimingTableDocument& document,
                            MessageSink& sink) {
    const bool composite = IsTag(device, "471R");
    if (!path) {
        // A composite file's save dialog says nothing when it is cancelled.
        if (!composite)
            sink.message(MessageOf(TimingMessage::SaveFailed));
    } else if (!WriteWholeFileAtomically(*path, SavedTimingTableText(device, document))) {
        sink.message(MessageOf(TimingMessage::SaveFailed));
    } else if (!composite) {
        sink.message(MessageOf(TimingMessage::SaveOk));
    }
    // The document is cleared in every case, including a cancelled dialog or a failed write.
    document.ClearAsNew();
}

bool SaveAllTimingTables(const std::optional<std::filesystem::path>& path, const RomVersion& device,
                         TimingTableDocument& document, TimingSubEditors& editors,
                         MessageSink& sink) {
    // A failed compile returns before anything is written or cleared.
    if (!CompileTimingTable(document, editors, sink))
        return false;
    WriteSavedTimingTables(path, device, document, sink);
    return true;
}

} // namespace tindrel
