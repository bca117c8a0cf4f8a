// The records store on SQLite and on a PostgreSQL server: passes, serial number pools shared by
// stations, the schema's version, the spool and the connection string's password.
#include "run/RecordsStore.h"

#include "run/PassSpool.h"
#include "run/RecordsLocation.h"
#include "run/RecordsMessages.h"
#include "run/SqliteConnection.h"
#include "support/RecordsDatabases.h"
#include "support/TempFolder.h"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <sys/wait.h>

namespace tindrel {
namespace {

using namespace test;

PassRow SamplePass(std::string id, std::string start, std::string serial, bool passed) {
    PassRow pass;
    pass.passId = std::move(id);
    pass.start = std::move(start);
    pass.durationMs = 5090;
    pass.romVersion = "694R0,01,20,05";
    pass.backend = "Fixed694";
    pass.storage = "serial flash";
    pass.serialNumber = std::move(serial);
    pass.result = passed ? "SUCCESS" : "PROG: Program Failed";
    pass.passed = passed;
    pass.imageCrc = "1A2B";
    pass.recoveryState = passed ? "done" : "kept";
    pass.recoveryFile = passed ? "" : "recovery/694R0-20261213-223802.bin";
    pass.host = "station-3";
    pass.port = passed ? std::optional(2) : std::nullopt;
    pass.toolVersion = "1.3.4.0.1";
    pass.deviceLibrary = "simulated camera";
    pass.stepMs = {2020, 980, std::nullopt, 870};
    pass.sources = {{"parameters", "line.bin", std::string(64, 'a')},
                    {"rom code", "rom.bin", std::string(64, 'b')}};
    return pass;
}

SerialPool LinePool(std::string name = "line", std::int64_t first = 1, std::int64_t last = 999) {
    return {.name = std::move(name), .prefix = "TL-", .width = 6, .first = first, .last = last};
}

class RecordsStoreTest : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        if (GetParam() == kPostgres && !TestPostgres())
            GTEST_SKIP() << "no PostgreSQL server for the tests";
        location = FreshLocation(GetParam());
    }
    std::unique_ptr<RecordsStore> open() {
        auto opened = OpenRecordsStore(location, work.path());
        EXPECT_TRUE(opened) << (opened ? "" : opened.message().text);
        return opened ? std::move(*opened) : nullptr;
    }

    TempFolder work;
    RecordsLocation location;
};

TEST_P(RecordsStoreTest, KeepsEveryFieldOfAPassOnceAndFindsItByTimeSerialAndResult) {
    auto store = open();
    ASSERT_TRUE(store);
    EXPECT_EQ(store->schemaVersion(), 1);
    const auto first = SamplePass("p1", "2026-12-13T08:00:00Z", "TL-000001", true);
    const auto second = SamplePass("p2", "2026-12-13T09:00:00Z", "TL-000002", false);
    const auto third = SamplePass("p3", "2026-12-14T08:00:00Z", "TL-000001", true);
    for (const auto& pass : {first, second, third, first})
        store->addPass(pass);

    EXPECT_EQ(store->passes({}), (std::vector{first, second, third}));
    EXPECT_EQ(store->pass("p2"), second);
    EXPECT_FALSE(store->pass("p4"));
    const auto ids = [&](const PassQuery& query) {
        std::vector<std::string> found;
        for (const auto& pass : store->passes(query))
            found.push_back(pass.passId);
        return found;
    };
    const struct {
        PassQuery query;
        std::vector<std::string> ids;
    } cases[] = {
        {{.from = "2026-12-13T08:30:00Z"}, {"p2", "p3"}},
        {{.to = "2026-12-13T09:00:00Z"}, {"p1", "p2"}},
        {{.from = "2026-12-13T00:00:00Z", .to = "2026-12-13T23:59:59Z"}, {"p1", "p2"}},
        {{.serialNumber = "TL-000001"}, {"p1", "p3"}},
        {{.passed = false}, {"p2"}},
        {{.serialNumber = "TL-000001", .passed = true}, {"p1", "p3"}},
        {{.serialNumber = "x' OR '1'='1"}, {}},
    };
    for (const auto& each : cases)
        EXPECT_EQ(ids(each.query), each.ids) << each.query.from << each.query.serialNumber;
}

// A camera's string or a file name need not be UTF-8; a server refuses such text, so it is kept
// with '?' for each bad byte (and a NUL), and the pass is not lost.
TEST_P(RecordsStoreTest, TextThatIsNotUtf8IsKeptWithItsBadBytesReplaced) {
    auto store = open();
    ASSERT_TRUE(store);
    auto pass =
        SamplePass("p1", "2026-12-13T08:00:00Z", std::string("S\xFF\0N\xC3\xA9\xE2\x82", 8), true);
    pass.sources = {{"parameters", "caf\xE9.bin", std::string(64, 'a')}};
    store->addPass(pass);
    const auto kept = store->pass("p1");
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->serialNumber, "S??N\xC3\xA9??");
    EXPECT_EQ(kept->sources.at(0).name, "caf?.bin");
}

TEST_P(RecordsStoreTest, APoolGivesEachNumberOnceUntilItIsUsedUp) {
    auto store = open();
    ASSERT_TRUE(store);
    EXPECT_TRUE(store->addPool(LinePool("line", 98, 100)));
    EXPECT_FALSE(store->addPool(LinePool("line", 1, 5))) << "a pool of that name exists";
    // Another pool already gave TL-000099 to a camera: the line's pool skips it.
    EXPECT_TRUE(store->addPool(LinePool("other", 99, 99)));
    const SerialTaker taker{"pass", "station-1", 3, "2026-12-13T08:00:00Z"};
    ASSERT_EQ(store->takeSerial("other", taker)->text, "TL-000099");

    std::vector<std::string> given;
    while (const auto taken = store->takeSerial("line", taker))
        given.push_back(taken->text);
    EXPECT_EQ(given, (std::vector<std::string>{"TL-000098", "TL-000100"}));
    EXPECT_FALSE(store->takeSerial("nowhere", taker));
    const auto pool = store->pool("line");
    ASSERT_TRUE(pool);
    EXPECT_GT(pool->next, pool->last);
    // Every number taken is spent, the one skipped included, whether or not a pass came of it.
    const auto spent = store->spentSerials("line");
    ASSERT_EQ(spent.size(), 2u);
    EXPECT_EQ(spent[0].text, "TL-000098");
    EXPECT_EQ(spent[0].passId, "pass");
    EXPECT_EQ(spent[0].result, "");
}

// Two stations at the same moment, each in a process of its own with its own connection.
TEST_P(RecordsStoreTest, TwoProcessesTakingAThousandNumbersEachGetTwoThousandDistinctOnes) {
    {
        auto store = open();
        ASSERT_TRUE(store);
        ASSERT_TRUE(store->addPool(LinePool("line", 1, 999'999)));
    }
    constexpr int kEach = 1000;
    std::vector<pid_t> children;
    for (int station = 0; station < 2; ++station) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            int status = 1;
            try {
                auto opened = OpenRecordsStore(location, work.path());
                std::ofstream out(work / ("taken-" + std::to_string(station)));
                for (int i = 0; opened && i < kEach; ++i) {
                    const auto taken = (*opened)->takeSerial("line", {"p", "s", station, "t"});
                    if (!taken)
                        break;
                    out << taken->text << '\n';
                }
                status = out.good() ? 0 : 1;
            } catch (const std::exception&) {
                status = 2;
            }
            _exit(status);
        }
        children.push_back(child);
    }
    for (const pid_t child : children) {
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    std::set<std::string> distinct;
    std::size_t lines = 0;
    for (int station = 0; station < 2; ++station) {
        std::ifstream in(work / ("taken-" + std::to_string(station)));
        for (std::string line; std::getline(in, line); ++lines)
            distinct.insert(line);
    }
    EXPECT_EQ(lines, 2u * kEach);
    EXPECT_EQ(distinct.size(), 2u * kEach);
    EXPECT_EQ(open()->pool("line")->next, 2 * kEach + 1);
}

TEST_P(RecordsStoreTest, APassSpooledWhileTheStoreWasAwayReachesItOnceAndLeavesTheSpool) {
    const auto pass = SamplePass("spooled", "2026-12-13T08:00:00Z", "SN-1", false);
    ASSERT_EQ(SpooledPass(SpooledPassText(pass)), pass);
    ASSERT_TRUE(SpoolPass(work.path(), pass));
    std::ofstream(work / kSpoolFolder / "torn.json") << "{\"pass_id\": ";
    auto store = open();
    ASSERT_TRUE(store);
    store->addPass(pass);
    FlushSpool(work.path(), *store);
    FlushSpool(work.path(), *store);
    EXPECT_EQ(store->passes({}), std::vector{pass});
    // A file that is not a pass stays for a person to look at.
    EXPECT_TRUE(std::filesystem::exists(work / kSpoolFolder / "torn.json"));
    EXPECT_FALSE(std::filesystem::exists(work / kSpoolFolder / "spooled.json"));
}

INSTANTIATE_TEST_SUITE_P(Databases, RecordsStoreTest, ::testing::Values(kSqlite, kPostgres),
                         ParamName);

TEST(RecordsSchemaTest, AStoreOfAnOlderSchemaIsBroughtUpToDateAndKeepsItsRows) {
    TempFolder work;
    const auto file = work / "old.sqlite";
    {
        // What a store looked like before any table of the schema existed.
        auto db = OpenSqlite(file);
        db->run("CREATE TABLE schema_version (version INTEGER NOT NULL)");
        db->run("INSERT INTO schema_version (version) VALUES (0)");
    }
    {
        RecordsStore store(OpenSqlite(file));
        EXPECT_EQ(store.schemaVersion(), 1);
        store.addPass(SamplePass("p1", "2026-12-13T08:00:00Z", "SN", true));
    }
    RecordsStore again(OpenSqlite(file));
    EXPECT_EQ(again.schemaVersion(), 1);
    EXPECT_EQ(again.passes({}).size(), 1u);
}

TEST(RecordsPoolTest, APoolWhoseNumbersWouldNotMakeASerialNumberIsRefused) {
    EXPECT_EQ(SerialText(LinePool(), 42), "TL-000042");
    EXPECT_FALSE(PoolProblem(LinePool()));
    const auto with = [](auto change) {
        SerialPool pool = LinePool();
        change(pool);
        return pool;
    };
    const SerialPool refused[] = {
        with([](SerialPool& p) { p.name.clear(); }),
        with([](SerialPool& p) { p.prefix = "T\xC4-"; }),
        with([](SerialPool& p) { p.width = 0; }),
        with([](SerialPool& p) { p.first = -1; }),
        with([](SerialPool& p) { p.last = 0; }),
        with([](SerialPool& p) { p.last = 1'000'000; }),
        with([](SerialPool& p) {
            p.prefix = std::string(25, 'A');
            p.width = 6;
        }),
    };
    for (const auto& pool : refused)
        EXPECT_TRUE(PoolProblem(pool)) << pool.prefix << " " << pool.width << " " << pool.last;
}

TEST(RecordsLocationTest, APasswordNeverShowsInWhatTheStoreSays) {
    const struct {
        std::string location;
        std::string shown;
    } cases[] = {
        {"", "log/records.sqlite"},
        {"line.sqlite", "line.sqlite"},
        {"postgresql://line@db.example:5432/records", "postgresql://line@db.example:5432/records"},
        {"postgresql://line:s3cret@db.example/records", "postgresql://line:***@db.example/records"},
        {"postgres://line:p@ss@db/records?sslmode=require",
         "postgres://line:***@db/records?sslmode=require"},
        {"postgresql://db/records?user=line&password=s3cret&sslmode=require",
         "postgresql://db/records?user=line&password=***&sslmode=require"},
    };
    for (const auto& each : cases) {
        EXPECT_EQ(ShownLocation(each.location), each.shown);
        if (!each.location.empty()) {
            EXPECT_EQ(WithoutPassword("refused: " + each.location, each.location),
                      "refused: " + each.shown);
        }
    }
    EXPECT_TRUE((RecordsLocation{"postgres://db"}.postgres()));
    EXPECT_FALSE((RecordsLocation{"records/postgresql.sqlite"}.postgres()));
}

TEST(RecordsLocationTest, AServerThatCannotBeReachedIsSaidSoWithoutItsPassword) {
    TempFolder work;
    // Nothing listens on port 1 of the loopback address.
    const RecordsLocation location{
        "postgresql://line:s3cret@127.0.0.1:1/records?connect_timeout=2"};
    const auto opened = OpenRecordsStore(location, work.path());
    ASSERT_FALSE(opened);
    EXPECT_TRUE(opened.message().text.starts_with(
        "The records store postgresql://line:***@127.0.0.1:1/records?connect_timeout=2 cannot be "
        "reached: "))
        << opened.message().text;
    EXPECT_EQ(opened.message().text.find("s3cret"), std::string::npos);
}

} // namespace
} // namespace tindrel
