/*
 * Keeps passes and serial number pools in SQL through an SqlConnection, sending the same statement
 * text, with $n parameters and ON CONFLICT ... RETURNING, to whichever connection it holds. The
 * constructor migrates the schema before any other call can run; writes that touch several rows go
 * through inTransaction, which commits, or rolls back and rethrows. Passes go out through
 * passValues and come back through passOf, both tied to the column order of kPassColumns; pools do
 * the same through kPoolColumns and poolOf. Numbers travel as decimal text and a null as an empty
 * SqlValue, and each text of a pass and its sources goes through validText first.
 */
#include "run/RecordsStore.h"

#include <charconv>
#include <cstdio>
#include <span>
#include <string_view>

namespace tindrel {
namespace {

// The schema, one step per version. A later change adds a step; a store opened by a newer
// program has the steps it lacks applied, in order, in one transaction. "{id}" is the database's
// own auto-numbered key.
struct Migration {
    int version;
    std::span<const std::string_view> statements;
};

constexpr std::string_view kVersion1[] = {
    "CREATE TABLE passes ("
    " id {id}, pass_id TEXT NOT NULL UNIQUE, start_time TEXT NOT NULL,"
    " duration_ms BIGINT NOT NULL, rom_version TEXT NOT NULL, backend TEXT NOT NULL,"
    " storage TEXT NOT NULL, serial_number TEXT NOT NULL, serial_pool TEXT NOT NULL,"
    " result TEXT NOT NULL, passed INTEGER NOT NULL, image_crc16 TEXT NOT NULL,"
    " recovery_file TEXT NOT NULL, recovery_state TEXT NOT NULL, host TEXT NOT NULL,"
    " port INTEGER, tool_version TEXT NOT NULL, device_library TEXT NOT NULL,"
    " erase_ms BIGINT, check_ms BIGINT, prog_ms BIGINT, verify_ms BIGINT)",
    "CREATE INDEX passes_start ON passes (start_time)",
    "CREATE INDEX passes_serial ON passes (serial_number)",
    "CREATE TABLE pass_sources (pass_id TEXT NOT NULL, part TEXT NOT NULL, name TEXT NOT NULL,"
    " sha256 TEXT NOT NULL, PRIMARY KEY (pass_id, part))",
    "CREATE TABLE serial_pools (name TEXT PRIMARY KEY, prefix TEXT NOT NULL,"
    " width INTEGER NOT NULL, first_number BIGINT NOT NULL, last_number BIGINT NOT NULL,"
    " next_number BIGINT NOT NULL)",
    "CREATE TABLE serial_numbers (serial TEXT PRIMARY KEY, pool TEXT NOT NULL,"
    " number BIGINT NOT NULL, taken_at TEXT NOT NULL, host TEXT NOT NULL, port INTEGER,"
    " pass_id TEXT NOT NULL)",
};
// Steps must stay in ascending version order: migrate takes the last entry as the latest version
// and applies steps in array order.
constexpr Migration kMigrations[] = {{1, kVersion1}};

// This order is the order of passValues and of passOf's indexes; a column moved here must move in
// both.
constexpr std::string_view kPassColumns =
    "pass_id, start_time, duration_ms, rom_version, backend, storage, serial_number, serial_pool,"
    " result, passed, image_crc16, recovery_file, recovery_state, host, port, tool_version,"
    " device_library, erase_ms, check_ms, prog_ms, verify_ms";
// The 17 pass fields plus the 4 step times.
constexpr std::size_t kPassColumnCount = 21;

// The text as a database's text column takes it: a byte that is not part of valid UTF-8, and a
// NUL, read '?'. Texts from a camera or a file name may hold either, and a server refuses them.
std::string validText(const std::string& text) {
    std::string valid;
    for (std::size_t at = 0; at < text.size();) {
        const auto lead = static_cast<unsigned char>(text[at]);
        // The lead byte gives the length: below 0x80 one byte, 110xxxxx two, 1110xxxx three,
        // 11110xxx four; a lone continuation byte (10xxxxxx) or a byte from 0xF8 up gets 0 and
        // becomes '?'.
        const std::size_t length = lead < 0x80           ? 1
                                   : (lead >> 5) == 0x6  ? 2
                                   : (lead >> 4) == 0xE  ? 3
                                   : (lead >> 3) == 0x1E ? 4
                                                         : 0;
        // A sequence cut off by the end of the text is replaced too.
        bool whole = length > 0 && at + length <= text.size() && lead != 0;
        // Each following byte must have the form 10xxxxxx: "\xC3\xA9" is kept, while "\xC3A" fails
        // because 'A' (0x41) shifted right by 6 is 1, so '?' is written and 'A' is read again as a
        // byte of its own.
        for (std::size_t k = 1; whole && k < length; ++k)
            whole = (static_cast<unsigned char>(text[at + k]) >> 6) == 0x2;
        if (whole) {
            valid.append(text, at, length);
            at += length;
        } else {
            valid += '?';
            ++at;
        }
    }
    return valid;
}

SqlValue number(std::int64_t value) {
    return std::to_string(value);
}
// An absent value goes as SQL NULL.
SqlValue optionalNumber(const std::optional<std::int64_t>& value) {
    return value ? number(*value) : SqlValue{};
}
std::int64_t numberOf(const SqlValue& value) {
    std::int64_t parsed = 0;
    const auto text = value.value_or("");
    // The whole text must parse: a null, "" or "12x" throws, so a damaged row stops the read
    // rather than reading as 0.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        throw SqlError("the records store holds a number that is not one: " + text);
    return parsed;
}
std::optional<std::int64_t> optionalNumberOf(const SqlValue& value) {
    return value ? std::optional(numberOf(value)) : std::nullopt;
}
// A null reads as "".
std::string textOf(const SqlValue& value) {
    return value.value_or("");
}

std::vector<SqlValue> passValues(const PassRow& pass) {
    std::vector<SqlValue> values{validText(pass.passId),
                                 validText(pass.start),
                                 number(pass.durationMs),
                                 validText(pass.romVersion),
                                 validText(pass.backend),
                                 validText(pass.storage),
                                 validText(pass.serialNumber),
                                 validText(pass.serialPool),
                                 validText(pass.result),
                                 number(pass.passed ? 1 : 0),
                                 validText(pass.imageCrc),
                                 validText(pass.recoveryFile),
                                 validText(pass.recoveryState),
                                 validText(pass.host),
                                 pass.port ? number(*pass.port) : SqlValue{},
                                 validText(pass.toolVersion),
                                 validText(pass.deviceLibrary)};
    // The four step times follow the 17 fields, making kPassColumnCount values; a step that did
    // not run goes as NULL.
    for (const auto& ms : pass.stepMs)
        values.push_back(optionalNumber(ms));
    return values;
}

PassRow passOf(const SqlRow& row) {
    // The count is checked first because row[] below does not check its index.
    if (row.size() != kPassColumnCount)
        throw SqlError("the records store gave a pass of the wrong shape");
    PassRow pass;
    pass.passId = textOf(row[0]);
    pass.start = textOf(row[1]);
    pass.durationMs = numberOf(row[2]);
    pass.romVersion = textOf(row[3]);
    pass.backend = textOf(row[4]);
    pass.storage = textOf(row[5]);
    pass.serialNumber = textOf(row[6]);
    pass.serialPool = textOf(row[7]);
    pass.result = textOf(row[8]);
    pass.passed = numberOf(row[9]) != 0;
    pass.imageCrc = textOf(row[10]);
    pass.recoveryFile = textOf(row[11]);
    pass.recoveryState = textOf(row[12]);
    pass.host = textOf(row[13]);
    // A NULL port leaves port empty.
    if (const auto port = optionalNumberOf(row[14]))
        pass.port = static_cast<int>(*port);
    pass.toolVersion = textOf(row[15]);
    pass.deviceLibrary = textOf(row[16]);
    // Step times sit in columns 17 to 20.
    for (std::size_t i = 0; i < pass.stepMs.size(); ++i)
        pass.stepMs[i] = optionalNumberOf(row[17 + i]);
    return pass;
}

// "$1, $2, ..., $n".
std::string placeholders(std::size_t n) {
    std::string text;
    // placeholders(3) gives "$1, $2, $3".
    for (std::size_t i = 1; i <= n; ++i)
        text += (i > 1 ? ", $" : "$") + std::to_string(i);
    return text;
}

// The row is read in kPoolColumns order; at() throws std::out_of_range, not SqlError, on a shorter
// row.
SerialPool poolOf(const SqlRow& row) {
    return {textOf(row.at(0)),   textOf(row.at(1)),   static_cast<int>(numberOf(row.at(2))),
            numberOf(row.at(3)), numberOf(row.at(4)), numberOf(row.at(5))};
}
constexpr std::string_view kPoolColumns =
    "name, prefix, width, first_number, last_number, next_number";

// The longest serial number a string descriptor holds.
constexpr std::size_t kMaxSerialCharacters = 30;

} // namespace

std::string SerialText(const SerialPool& pool, std::int64_t number) {
    char digits[32];
    // Prefix "CAM-", width 6 and number 42 give "CAM-000042"; a number with more digits than the
    // width comes out longer, not cut.
    std::snprintf(digits, sizeof digits, "%0*lld", pool.width, static_cast<long long>(number));
    return pool.prefix + digits;
}

std::optional<std::string> PoolProblem(const SerialPool& pool) {
    if (pool.name.empty())
        return "the pool has no name";
    for (const char c : pool.prefix)
        if (c < 0x20 || c > 0x7E)
            return "the prefix holds a character outside printable ASCII";
    // Up to 18 digits, every number of that width fits in std::int64_t.
    if (pool.width < 1 || pool.width > 18)
        return "the width must be 1 to 18 digits";
    if (pool.first < 0 || pool.last < pool.first)
        return "the numbers must run from a first of 0 or more to a last no smaller";
    // With width 6, a last of 999999 passes and 1000000, 7 digits, is refused.
    if (std::to_string(pool.last).size() > static_cast<std::size_t>(pool.width))
        return "the last number has more digits than the width";
    // A prefix of 13 characters with width 18 makes 31 and is refused.
    if (pool.prefix.size() + static_cast<std::size_t>(pool.width) > kMaxSerialCharacters)
        return "prefix and width make more than 30 characters, more than a serial number holds";
    return std::nullopt;
}

RecordsStore::RecordsStore(std::unique_ptr<SqlConnection> connection) : db_(std::move(connection)) {
    // An SqlError from migrate leaves the constructor, so no store object exists whose schema was
    // not brought up to date.
    migrate();
}

template <typename F> auto RecordsStore::inTransaction(F&& f) {
    db_->begin();
    try {
        // f must return a value, since it is held until the commit succeeds; the bodies below that
        // have nothing to give return 0.
        auto value = f();
        db_->commit();
        return value;
    } catch (...) {
        // A failing rollback is swallowed so that the caller gets the first error, not the
        // rollback's.
        try {
            db_->rollback();
        } catch (const SqlError&) {
            // The connection is gone; the database drops the transaction itself.
        }
        throw;
    }
}

void RecordsStore::migrate() {
    // Opening an up-to-date store only reads: a station opens it for every run.
    const int latest = std::end(kMigrations)[-1].version;
    try {
        // Any SqlError here, such as a missing schema_version table, falls through to the
        // migration.
        if (schemaVersion() == latest)
            return;
    } catch (const SqlError&) {
        // No schema yet: the transaction below makes it.
    }
    inTransaction([&] {
        // Locked before the version is read again; on PostgreSQL the advisory lock waits and is
        // held until commit, so a station that waited reads the version the first one wrote and
        // applies nothing.
        db_->lockSchema();
        db_->run("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)");
        const auto rows = db_->run("SELECT version FROM schema_version");
        // A table with no row counts as version 0; the row is added so the UPDATE below has one to
        // set.
        int version = rows.empty() ? 0 : static_cast<int>(numberOf(rows.front().at(0)));
        if (rows.empty())
            db_->run("INSERT INTO schema_version (version) VALUES (0)");
        for (const auto& step : kMigrations) {
            if (step.version <= version)
                continue;
            for (const auto statement : step.statements) {
                std::string text(statement);
                // Only the first "{id}" of a statement is replaced.
                if (const auto at = text.find("{id}"); at != std::string::npos)
                    text.replace(at, 4, db_->identityColumn());
                db_->run(text);
            }
            version = step.version;
        }
        // A store at version 0 runs step 1 and is set to 1.
        db_->run("UPDATE schema_version SET version = $1", {number(version)});
        return 0;
    });
}

int RecordsStore::schemaVersion() {
    const auto rows = db_->run("SELECT version FROM schema_version");
    return rows.empty() ? 0 : static_cast<int>(numberOf(rows.front().at(0)));
}

void RecordsStore::addPass(const PassRow& pass) {
    inTransaction([&] {
        // RETURNING gives no row when the pass_id is already stored.
        const auto inserted = db_->run("INSERT INTO passes (" + std::string(kPassColumns) +
                                           ") VALUES (" + placeholders(kPassColumnCount) +
                                           ") ON CONFLICT (pass_id) DO NOTHING RETURNING pass_id",
                                       passValues(pass));
        // Sources are written only with a new pass, so a pass written twice keeps its first
        // sources; the transaction keeps a pass and its sources together.
        if (!inserted.empty())
            for (const auto& source : pass.sources)
                db_->run("INSERT INTO pass_sources (pass_id, part, name, sha256)"
                         " VALUES ($1, $2, $3, $4) ON CONFLICT DO NOTHING",
                         {validText(pass.passId), validText(source.part), validText(source.name),
                          validText(source.sha256)});
        return 0;
    });
}

std::vector<PassRow> RecordsStore::passes(const PassQuery& query) {
    // "1 = 1" lets every condition below start with AND.
    std::string sql = "SELECT " + std::string(kPassColumns) + " FROM passes WHERE 1 = 1";
    std::vector<SqlValue> params;
    const auto where = [&](std::string_view condition, SqlValue value) {
        params.push_back(std::move(value));
        // Placeholders are numbered by the parameter count: from and serialNumber give "start_time
        // >= $1 AND serial_number = $2".
        sql += " AND " + std::string(condition) + " $" + std::to_string(params.size());
    };
    // Start times compare as text, so a bound given as a date alone sorts before every start time
    // of that day.
    if (!query.from.empty())
        where("start_time >=", query.from);
    if (!query.to.empty())
        where("start_time <=", query.to);
    if (!query.serialNumber.empty())
        where("serial_number =", query.serialNumber);
    if (query.passed)
        where("passed =", number(*query.passed ? 1 : 0));
    // id orders passes that share a start time.
    sql += " ORDER BY start_time, id";
    std::vector<PassRow> passes;
    for (const auto& row : db_->run(sql, params))
        passes.push_back(passOf(row));
    // Sources take one query per pass, ordered by part.
    for (auto& pass : passes)
        for (const auto& source : db_->run("SELECT part, name, sha256 FROM pass_sources"
                                           " WHERE pass_id = $1 ORDER BY part",
                                           {pass.passId}))
            pass.sources.push_back(
                {textOf(source.at(0)), textOf(source.at(1)), textOf(source.at(2))});
    return passes;
}

std::optional<PassRow> RecordsStore::pass(const std::string& passId) {
    const auto rows = db_->run(
        "SELECT " + std::string(kPassColumns) + " FROM passes WHERE pass_id = $1", {passId});
    // Nothing when no pass has that id.
    if (rows.empty())
        return std::nullopt;
    PassRow found = passOf(rows.front());
    for (const auto& source :
         db_->run("SELECT part, name, sha256 FROM pass_sources WHERE pass_id = $1 ORDER BY part",
                  {passId}))
        found.sources.push_back({textOf(source.at(0)), textOf(source.at(1)), textOf(source.at(2))});
    return found;
}

bool RecordsStore::addPool(const SerialPool& pool) {
    return inTransaction([&] {
        // next_number starts at first; a name already taken makes ON CONFLICT return no row, so
        // false.
        return !db_->run("INSERT INTO serial_pools (" + std::string(kPoolColumns) +
                             ") VALUES ($1, $2, $3, $4, $5, $6) ON CONFLICT DO NOTHING"
                             " RETURNING name",
                         {pool.name, pool.prefix, number(pool.width), number(pool.first),
                          number(pool.last), number(pool.first)})
                    .empty();
    });
}

std::vector<SerialPool> RecordsStore::pools() {
    std::vector<SerialPool> pools;
    // Ordered by name.
    for (const auto& row :
         db_->run("SELECT " + std::string(kPoolColumns) + " FROM serial_pools ORDER BY name"))
        pools.push_back(poolOf(row));
    return pools;
}

std::optional<SerialPool> RecordsStore::pool(const std::string& name) {
    const auto rows = db_->run(
        "SELECT " + std::string(kPoolColumns) + " FROM serial_pools WHERE name = $1", {name});
    return rows.empty() ? std::nullopt : std::optional(poolOf(rows.front()));
}

std::optional<TakenSerial> RecordsStore::takeSerial(const std::string& name,
                                                    const SerialTaker& taker) {
    return inTransaction([&]() -> std::optional<TakenSerial> {
        // Each turn spends one number; the loop ends with a recorded number or when the pool is
        // used up.
        for (;;) {
            // One statement moves the pool on: two stations never read the same next number.
            const auto moved =
                db_->run("UPDATE serial_pools SET next_number = next_number + 1"
                         " WHERE name = $1 AND next_number <= last_number RETURNING " +
                             std::string(kPoolColumns),
                         {name});
            // No row when the pool does not exist or next_number has passed last_number.
            if (moved.empty())
                return std::nullopt;
            const SerialPool pool = poolOf(moved.front());
            // RETURNING gives the row after the update, so the number taken is next - 1: a pool at
            // next 1 moves to 2 and gives 1.
            const TakenSerial taken{SerialText(pool, pool.next - 1), pool.next - 1};
            const auto recorded = db_->run(
                "INSERT INTO serial_numbers (serial, pool, number, taken_at, host, port, pass_id)"
                " VALUES ($1, $2, $3, $4, $5, $6, $7) ON CONFLICT DO NOTHING RETURNING serial",
                {taken.text, name, number(taken.number), taker.time, taker.host,
                 taker.port ? number(*taker.port) : SqlValue{}, taker.passId});
            // serial is the key of serial_numbers: when another pool already gave the same text,
            // no row comes back and the loop takes the next number, the skipped one staying spent
            // since next_number moved on.
            if (!recorded.empty())
                return taken;
        }
    });
}

std::vector<SpentSerial> RecordsStore::spentSerials(const std::string& pool) {
    std::vector<SpentSerial> spent;
    // The LEFT JOIN keeps numbers whose pass was never recorded; their NULL result reads ""
    // through textOf.
    for (const auto& row : db_->run(
             "SELECT s.pool, s.serial, s.taken_at, s.pass_id, p.result FROM serial_numbers s"
             " LEFT JOIN passes p ON p.pass_id = s.pass_id WHERE s.pool = $1 ORDER BY s.number",
             {pool}))
        spent.push_back({textOf(row.at(0)), textOf(row.at(1)), textOf(row.at(2)), textOf(row.at(3)),
                         textOf(row.at(4))});
    return spent;
}

} // namespace tindrel
