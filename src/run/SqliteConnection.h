#pragma once

#include "run/SqlConnection.h"

#include <filesystem>
#include <memory>

namespace tindrel {

// The records database of one station: a SQLite file, created when it does not exist. Writers of
// several processes wait for each other (write-ahead log, a busy timeout) instead of failing.
std::unique_ptr<SqlConnection> OpenSqlite(const std::filesystem::path& file);

} // namespace tindrel
