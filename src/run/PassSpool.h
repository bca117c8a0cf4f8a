#pragma once

#include "run/RecordsStore.h"

#include <filesystem>
#include <string>

namespace tindrel {

// The passes a station could not write to its records store, each a file in log/spool of the
// working folder, flushed to the disk, until they are written to the store.
inline constexpr const char* kSpoolFolder = "log/spool";

// The pass as its spool file holds it, and back; nothing when the text is not such a pass.
std::string SpooledPassText(const PassRow& pass);
std::optional<PassRow> SpooledPass(const std::string& text);

// Keeps the pass in the spool; false when it could not be written.
bool SpoolPass(const std::filesystem::path& workingFolder, const PassRow& pass);
// Writes every spooled pass to the store, deleting each file once the store holds it; a file
// that is not a pass is left for a person to look at. Throws SqlError when the store refuses.
// Several stations may flush one spool at once: a pass written twice is kept once.
void FlushSpool(const std::filesystem::path& workingFolder, RecordsStore& store);

} // namespace tindrel
