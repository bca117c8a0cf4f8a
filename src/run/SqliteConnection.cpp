#include "run/SqliteConnection.h"

#include <SQLiteCpp/SQLiteCpp.h>
#include <string>

namespace tindrel {
namespace {

// How long a writer waits for another process's transaction before it gives up.
constexpr int kBusyTimeoutMs = 60'000;

// Runs f; what SQLite throws becomes an SqlError.
template <typename F> auto guarded(F&& f) {
    try {
        return f();
    } catch (const SQLite::Exception& e) {
        throw SqlError(e.what());
    }
}

class SqliteConnection final : public SqlConnection {
public:
    explicit SqliteConnection(const std::filesystem::path& file)
        : db_(file.string(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE, kBusyTimeoutMs) {
        db_.exec("PRAGMA journal_mode=WAL");
        db_.exec("PRAGMA synchronous=FULL");
    }

    std::vector<SqlRow> run(std::string_view sql, const std::vector<SqlValue>& params) override {
        return guarded([&] {
            SQLite::Statement statement(db_, sqliteText(sql));
            for (std::size_t i = 0; i < params.size(); ++i) {
                const int index = static_cast<int>(i + 1);
                if (params[i])
                    statement.bind(index, *params[i]);
                else
                    statement.bind(index);
            }
            std::vector<SqlRow> rows;
            while (statement.executeStep()) {
                SqlRow row;
                for (int column = 0; column < statement.getColumnCount(); ++column) {
                    const auto value = statement.getColumn(column);
                    row.push_back(value.isNull() ? SqlValue{} : SqlValue{value.getString()});
                }
                rows.push_back(std::move(row));
            }
            return rows;
        });
    }

    void begin() override {
        guarded([&] { return db_.exec("BEGIN IMMEDIATE"); });
    }
    void commit() override {
        guarded([&] { return db_.exec("COMMIT"); });
    }
    void rollback() override {
        guarded([&] { return db_.exec("ROLLBACK"); });
    }
    std::string_view identityColumn() const override { return "INTEGER PRIMARY KEY AUTOINCREMENT"; }
    // BEGIN IMMEDIATE already holds the whole file.
    void lockSchema() override {}

private:
    // The store writes $N; SQLite's numbered placeholder is ?N. No statement of the store holds a
    // '$' anywhere else.
    static std::string sqliteText(std::string_view sql) {
        std::string text(sql);
        for (auto& c : text)
            if (c == '$')
                c = '?';
        return text;
    }

    SQLite::Database db_;
};

} // namespace

std::unique_ptr<SqlConnection> OpenSqlite(const std::filesystem::path& file) {
    return guarded([&] { return std::make_unique<SqliteConnection>(file); });
}

} // namespace tindrel
