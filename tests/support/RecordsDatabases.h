#pragma once

#include "run/PostgresConnection.h"
#include "run/RecordsLocation.h"

#include <atomic>
#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <unistd.h>

namespace tindrel::test {

// The PostgreSQL server scripts/test starts for the records tests names itself here; with
// TINDREL_REQUIRE_POSTGRES set, a test that needs it fails instead of skipping when it is missing.
inline constexpr const char* kTestPostgresVariable = "TINDREL_TEST_POSTGRES";

// The databases a records test runs against.
inline constexpr const char* kSqlite = "sqlite";
inline constexpr const char* kPostgres = "postgresql";

inline std::string ParamName(const ::testing::TestParamInfo<std::string>& info) {
    return info.param;
}

// The test server, or nothing when scripts/test did not start one (a failure when it must have).
inline std::optional<std::string> TestPostgres() {
    const char* server = std::getenv(kTestPostgresVariable);
    if (server != nullptr && *server != '\0')
        return server;
    if (std::getenv("TINDREL_REQUIRE_POSTGRES") != nullptr)
        ADD_FAILURE() << kTestPostgresVariable << " is not set, yet the server is required";
    return std::nullopt;
}

// A location of the kind named: empty for the working folder's own SQLite file, or a schema of
// its own on the test server, so that tests running at once never see each other's rows. Call
// only when the kind is there (TestPostgres).
inline RecordsLocation FreshLocation(const std::string& kind) {
    if (kind == kSqlite)
        return {};
    static std::atomic<int> counter{0};
    const std::string schema =
        "test_" + std::to_string(::getpid()) + "_" + std::to_string(counter++);
    const std::string base = *TestPostgres();
    auto server = OpenPostgres(base);
    server->run("DROP SCHEMA IF EXISTS " + schema + " CASCADE");
    server->run("CREATE SCHEMA " + schema);
    return {base + (base.find('?') == std::string::npos ? "?" : "&") + "options=-csearch_path%3D" +
            schema};
}

} // namespace tindrel::test
