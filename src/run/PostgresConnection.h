#pragma once

#include "run/SqlConnection.h"

#include <memory>
#include <string>

namespace tindrel {

// The records database of a whole line: a PostgreSQL server, reached with a libpq URI. A password
// may come from the standard password file instead of the URI. A URI without a connect_timeout
// gives up after 5 seconds.
std::unique_ptr<SqlConnection> OpenPostgres(const std::string& connection);

} // namespace tindrel
