#include "run/PostgresConnection.h"

#include <optional>
#include <pqxx/pqxx>

namespace tindrel {
namespace {

// Any number that no other user of the server takes for its own advisory lock.
constexpr long kSchemaLock = 0x54696E64;
// Without a limit of its own, a connection to a server that is down waits for the system's, which
// can take minutes on every pass of a run that spools.
constexpr const char* kConnectTimeout = "connect_timeout=5";

std::string withConnectTimeout(const std::string& connection) {
    if (connection.find("connect_timeout=") != std::string::npos)
        return connection;
    return connection + (connection.find('?') == std::string::npos ? "?" : "&") + kConnectTimeout;
}

class PostgresConnection final : public SqlConnection {
    // Runs f; what the server or libpqxx throws becomes an SqlError, and the transaction open
    // is gone with it.
    template <typename F> auto guarded(F&& f) {
        try {
            return f();
        } catch (const pqxx::failure& e) {
            work_.reset();
            throw SqlError(e.what());
        } catch (const pqxx::usage_error& e) {
            work_.reset();
            throw SqlError(e.what());
        }
    }

public:
    explicit PostgresConnection(const std::string& connection)
        : connection_(withConnectTimeout(connection)) {}

    std::vector<SqlRow> run(std::string_view sql, const std::vector<SqlValue>& params) override {
        return guarded([&] {
            const std::string text(sql);
            const auto dynamic = pqxx::prepare::make_dynamic_params(params);
            if (work_)
                return rowsOf(work_->exec_params(text, dynamic));
            pqxx::nontransaction alone(connection_);
            return rowsOf(alone.exec_params(text, dynamic));
        });
    }

    void begin() override {
        guarded([&] { return work_.emplace(connection_), 0; });
    }
    void commit() override {
        guarded([&] {
            work_->commit();
            work_.reset();
            return 0;
        });
    }
    void rollback() override {
        guarded([&] {
            work_->abort();
            work_.reset();
            return 0;
        });
    }
    std::string_view identityColumn() const override { return "BIGSERIAL PRIMARY KEY"; }
    void lockSchema() override {
        run("SELECT pg_advisory_xact_lock($1)", {std::to_string(kSchemaLock)});
    }

private:
    static std::vector<SqlRow> rowsOf(const pqxx::result& result) {
        std::vector<SqlRow> rows;
        for (const auto& tuple : result) {
            SqlRow row;
            for (const auto& field : tuple)
                row.push_back(field.is_null() ? SqlValue{} : SqlValue{field.c_str()});
            rows.push_back(std::move(row));
        }
        return rows;
    }

    pqxx::connection connection_;
    std::optional<pqxx::work> work_;
};

} // namespace

std::unique_ptr<SqlConnection> OpenPostgres(const std::string& connection) {
    try {
        return std::make_unique<PostgresConnection>(connection);
    } catch (const pqxx::failure& e) {
        throw SqlError(e.what());
    }
}

} // namespace tindrel
