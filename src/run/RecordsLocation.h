#pragma once

#include "common/Result.h"
#include "run/RecordsStore.h"

#include <filesystem>
#include <memory>
#include <string>

namespace tindrel {

// The records store of a working folder when none is named: one SQLite file beside the run log.
inline constexpr const char* kDefaultRecordsFile = "log/records.sqlite";

// Where the records live, as the user names it: empty for the working folder's own SQLite file;
// a "postgresql://" (or "postgres://") URI for a line's server; anything else is the path of a
// SQLite file, taken relative to the working folder.
struct RecordsLocation {
    std::string text;
    bool postgres() const;
};

// The location as messages and logs show it (the default file's name when empty): a URI's password
// (user:PASSWORD@, or a password= parameter) reads "***".
std::string ShownLocation(const std::string& location);
// The text with every occurrence of the location's password replaced by "***": what a database
// says about a connection string may quote it.
std::string WithoutPassword(std::string text, const std::string& location);

// Opens the store and brings its schema up to date. Fails with "The records store ... cannot be
// reached: ...", the password hidden.
Result<std::unique_ptr<RecordsStore>> OpenRecordsStore(const RecordsLocation& location,
                                                       const std::filesystem::path& workingFolder);

} // namespace tindrel
