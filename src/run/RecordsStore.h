#pragma once

#include "common/Result.h"
#include "run/SqlConnection.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tindrel {

// A source file a pass burned from: which source ("rom code", "parameters", "sensor table"),
// the file's name and the SHA-256 of its bytes in lower-case hex.
struct SourceDigest {
    std::string part;
    std::string name;
    std::string sha256;
    bool operator==(const SourceDigest&) const = default;
};

// The step times of a pass: ERASE, CHECK, PROG, VERIFY; nothing for a step that did not run.
using StepTimes = std::array<std::optional<std::int64_t>, 4>;

// One pass as the records store keeps it: the run log's fields and what a line asks of a pass
// afterwards. Every field is text as the run log writes it, so that a store holds the same
// whatever the station's language or clock.
struct PassRow {
    // Unique over the line: a pass spooled and written twice is kept once.
    std::string passId;
    std::string start; // "2026-12-13T22:38:02Z"
    std::int64_t durationMs = 0;
    std::string romVersion;
    std::string backend;
    std::string storage;
    std::string serialNumber;
    // The pool the serial number was taken from; empty when it came from the parameters.
    std::string serialPool;
    std::string result;
    bool passed = false;
    std::string imageCrc;
    std::string recoveryFile;
    // "none" (no copy was saved), "done" (deleted once the camera kept its data) or "kept".
    std::string recoveryState;
    std::string host;
    std::optional<int> port;
    std::string toolVersion;
    std::string deviceLibrary;
    StepTimes stepMs{};
    std::vector<SourceDigest> sources;
    bool operator==(const PassRow&) const = default;
};

// A pool of serial numbers a line leader sets up: prefix, then the number zero-padded to width
// digits, from first to last. next is the number the next camera takes.
struct SerialPool {
    std::string name;
    std::string prefix;
    int width = 0;
    std::int64_t first = 0;
    std::int64_t last = 0;
    std::int64_t next = 0;
    bool operator==(const SerialPool&) const = default;
};

// Who takes a number: the pass it is for and the station.
struct SerialTaker {
    std::string passId;
    std::string host;
    std::optional<int> port;
    std::string time;
};

// A number taken, spent from then on whatever becomes of the pass.
struct TakenSerial {
    std::string text;
    std::int64_t number = 0;
};

// A taken number and the pass it went to, if that pass was recorded.
struct SpentSerial {
    std::string pool;
    std::string text;
    std::string time;
    std::string passId;
    std::string result; // empty: no pass was recorded (the burn died)
};

// Which passes to list: start times from..to (inclusive, ISO text), one serial number, passed or
// failed. Empty fields choose everything.
struct PassQuery {
    std::string from{};
    std::string to{};
    std::string serialNumber{};
    std::optional<bool> passed{};
};

// The pool's text of a number: prefix and the number zero-padded to the width.
std::string SerialText(const SerialPool& pool, std::int64_t number);
// Why a pool cannot be set up (its text would not fit a serial number string, its range is
// empty or negative, its prefix is not printable ASCII), or nothing.
std::optional<std::string> PoolProblem(const SerialPool& pool);

// The records of a line: passes and serial number pools, in a SQLite file or on a PostgreSQL
// server, behind one interface. The schema carries its version; opening a store brings an older
// schema up to date. Not shared between threads: each user opens its own.
class RecordsStore {
public:
    // Opens and migrates; throws SqlError when the database cannot be reached or refuses.
    explicit RecordsStore(std::unique_ptr<SqlConnection> connection);

    int schemaVersion();
    // Keeps the pass; a pass whose id the store holds is left as it is.
    void addPass(const PassRow& pass);
    std::vector<PassRow> passes(const PassQuery& query);
    std::optional<PassRow> pass(const std::string& passId);

    // False when a pool of that name exists.
    bool addPool(const SerialPool& pool);
    std::vector<SerialPool> pools();
    std::optional<SerialPool> pool(const std::string& name);
    // The pool's next number, spent in one transaction: never given twice, whatever happens to
    // the pass or how many stations ask at once. A number some other pool already gave out is
    // skipped. Nothing when the pool is used up (or does not exist).
    std::optional<TakenSerial> takeSerial(const std::string& pool, const SerialTaker& taker);
    std::vector<SpentSerial> spentSerials(const std::string& pool);

private:
    void migrate();
    template <typename F> auto inTransaction(F&& f);

    std::unique_ptr<SqlConnection> db_;
};

} // namespace tindrel
