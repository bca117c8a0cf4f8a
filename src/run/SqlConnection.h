#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tindrel {

// A value as it goes to or comes from SQL: text, or NULL. Numbers travel as their decimal text.
using SqlValue = std::optional<std::string>;
using SqlRow = std::vector<SqlValue>;

// What a database said when it refused a statement or a connection.
class SqlError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One connection to the records database. Statements are the store's own texts, numbered
// placeholders $1, $2, ...; every value goes in as a bound parameter, never into the text.
// Failures throw SqlError.
class SqlConnection {
public:
    virtual ~SqlConnection() = default;

    virtual std::vector<SqlRow> run(std::string_view sql, const std::vector<SqlValue>& params) = 0;
    std::vector<SqlRow> run(std::string_view sql) { return run(sql, {}); }

    // A transaction that holds the store for writing from its start, so that two stations
    // taking a number never read the same pool state. Only one is open at a time.
    virtual void begin() = 0;
    virtual void commit() = 0;
    virtual void rollback() = 0;

    // The statements that differ between the databases.
    virtual std::string_view identityColumn() const = 0;
    // Inside a transaction: waits until no other connection is changing the schema.
    virtual void lockSchema() = 0;
};

} // namespace tindrel
