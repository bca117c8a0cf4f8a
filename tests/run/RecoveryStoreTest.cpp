// The recovery store: copies saved exclusively and durably with their record, held by the pass
// that saved them, offered only after a failed pass (or one whose program died), oldest first,
// and the listing a line leader reads.
#include "RecoveryTool.h"
#include "params/TestData.h"
#include "run/RecoveryCopy.h"
#include "run/RecoveryMessages.h"
#include "support/TempFolder.h"

#include <algorithm>
#include <csignal>
#include <gtest/gtest.h>
#include <set>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace tindrel {
namespace {

using namespace test;
using namespace std::chrono;

WallTime At(int y, unsigned mo, unsigned d, int h, int mi, int s) {
    return sys_days(year(y) / month(mo) / day(d)) + hours(h) + minutes(mi) + seconds(s);
}

const WallTime kRunStart = At(2026, 12, 13, 22, 38, 2);

RecoveryCamera Camera(const RomVersionBytes& version, std::string serial = "SN01") {
    return {RomVersion{version},
            BackendClass::Fixed694,
            MemoryKind::SerialFlash,
            std::move(serial),
            {{"serial number", 0x1234}, {"custom space", 0xBEEF}},
            std::nullopt};
}

std::vector<std::filesystem::path> Files(const std::vector<RecoveryCopy>& copies) {
    std::vector<std::filesystem::path> files;
    for (const auto& copy : copies)
        files.push_back(copy.file);
    return files;
}

std::vector<std::string> NamesIn(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Saves a copy and lets go of it at once, as a program that died in its pass.
std::filesystem::path SaveAndDie(const std::filesystem::path& work, const RecoveryCamera& camera,
                                 WallTime start, const Bytes& bytes) {
    auto saved = SaveRecoveryCopy(work, camera, start, bytes);
    EXPECT_TRUE(saved) << (saved ? "" : saved.message().text);
    return saved ? saved->file() : std::filesystem::path();
}

TEST(RecoveryRecord, TextKeepsEveryFieldOnItsOwnLine) {
    const RecoveryRecord record{RecoveryState::Failed,
                                {RomVersion{{'7', '4', '5', 'r', 0, 1, 0xAB, 0xFF}},
                                 BackendClass::CompactAe,
                                 MemoryKind::Eeprom,
                                 "A=\\b\nc\r",
                                 {{"defect positions", 0x0ABC}, {"custom space", 0}},
                                 std::nullopt},
                                kRunStart};
    const std::string text = RecoveryRecordText(record);
    EXPECT_EQ(text, "state=failed\n"
                    "rom_version=373435720001ABFF\n"
                    "backend=CompactAe\n"
                    "storage=EEPROM\n"
                    "serial_number=A=\\\\b\\nc\\r\n"
                    "run_start=20261213-223802\n"
                    "kept=0ABC defect positions\n"
                    "kept=0000 custom space\n");
    const auto parsed = ParseRecoveryRecord(text + "written_by=a later program\n");
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->state, RecoveryState::Failed);
    EXPECT_EQ(parsed->camera.version.bytes, record.camera.version.bytes);
    EXPECT_EQ(parsed->camera.backend, BackendClass::CompactAe);
    EXPECT_EQ(parsed->camera.storage, MemoryKind::Eeprom);
    EXPECT_EQ(parsed->camera.serialNumber, "A=\\b\nc\r");
    ASSERT_EQ(parsed->camera.keptAreas.size(), 2u);
    EXPECT_EQ(parsed->camera.keptAreas[0].name, "defect positions");
    EXPECT_EQ(parsed->camera.keptAreas[0].crc16, 0x0ABC);
    EXPECT_EQ(parsed->runStart, kRunStart);
    EXPECT_EQ(RecoveryRecordText(*parsed), text);

    struct Case {
        const char* name;
        std::string from;
        std::string to;
    };
    const Case refused[] = {
        {"no state", "state=failed\n", ""},
        {"an unknown state", "state=failed", "state=lost"},
        {"a short version", "rom_version=37343572000", "rom_version=3734357200"},
        {"a version that is not hex", "rom_version=37343572000", "rom_version=3734357200G"},
        {"an unknown backend", "backend=CompactAe", "backend=Fixed999"},
        {"an unknown storage", "storage=EEPROM", "storage=tape"},
        {"a bad escape", "b\\nc", "b\\tc"},
        {"a start that is no time", "20261213-223802", "20261313-223802"},
        {"a kept area without its name", "kept=0000 custom space", "kept=0000"},
        {"a kept area with a short CRC", "kept=0ABC", "kept=ABC"},
        {"a line without a key", "storage=EEPROM\n", "storage=EEPROM\nEEPROM\n"},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.name);
        std::string bad = text;
        const auto at = bad.find(c.from);
        ASSERT_NE(at, std::string::npos);
        bad.replace(at, c.from.size(), c.to);
        EXPECT_FALSE(ParseRecoveryRecord(bad));
    }
}

// A station's camera records its port, and a record's port is a number from 1.
TEST(RecoveryRecord, AStationsCameraRecordsItsPort) {
    RecoveryRecord record{RecoveryState::Saved, Camera(kFixed694), kRunStart};
    record.camera.port = 7;
    const std::string text = RecoveryRecordText(record);
    EXPECT_NE(text.find("run_start=20261213-223802\nport=7\n"), std::string::npos) << text;
    const auto parsed = ParseRecoveryRecord(text);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->camera.port, 7);
    for (const char* bad : {"port=0", "port=-1", "port=7a", "port="}) {
        SCOPED_TRACE(bad);
        std::string changed = text;
        changed.replace(changed.find("port=7"), 6, bad);
        EXPECT_FALSE(ParseRecoveryRecord(changed));
    }
}

TEST(RecoveryStore, TagsKeepOnlyLettersAndDigits) {
    EXPECT_EQ(RecoveryTag(RomVersion{kFixed694}), "694R");
    EXPECT_EQ(RecoveryTag(RomVersion{{'/', '.', '\\', 0, 'x', 1, 2, 3}}), "____");
}

// A pass's copy is held while its pass runs: never offered, never held twice. It is offered once
// the pass failed, or once nobody holds it any more though it still reads "saved" (its program
// died); done deletes it.
TEST(RecoveryStore, ACopyIsOfferedOnlyOnceItsPassFailedOrItsProgramDied) {
    TempFolder work;
    const auto folder = work / "recovery";
    const RomVersion version{kFixed694};
    const Bytes flash = Pattern(0x10000);
    std::optional<RecoveryHold> first;
    std::optional<RecoveryHold> second;
    {
        auto saved = SaveRecoveryCopy(work.path(), Camera(kFixed694, "first"), kRunStart, flash);
        ASSERT_TRUE(saved);
        first.emplace(std::move(*saved));
        auto again = SaveRecoveryCopy(work.path(), Camera(kFixed694, "second"), kRunStart,
                                      Bytes(0x10000, 0x12));
        ASSERT_TRUE(again);
        second.emplace(std::move(*again));
    }
    const auto firstFile = folder / "694R-20261213-223802.bin";
    const auto secondFile = folder / "694R-20261213-223802-2.bin";
    EXPECT_EQ(first->file(), firstFile);
    EXPECT_EQ(second->file(), secondFile);
    EXPECT_EQ(ReadBytes(firstFile), flash);
    EXPECT_EQ(NamesIn(folder),
              (std::vector<std::string>{"694R-20261213-223802-2.bin", "694R-20261213-223802-2.info",
                                        "694R-20261213-223802.bin", "694R-20261213-223802.info"}));

    const auto listed = ListRecoveryCopies(work.path());
    ASSERT_EQ(Files(listed), (std::vector{firstFile, secondFile}));
    for (const auto& copy : listed) {
        EXPECT_TRUE(copy.held);
        EXPECT_EQ(copy.size, flash.size());
        EXPECT_EQ(copy.saved, kRunStart);
        ASSERT_TRUE(copy.record);
        EXPECT_EQ(copy.record->state, RecoveryState::Saved);
        EXPECT_EQ(copy.record->camera.keptAreas.size(), 2u);
    }
    EXPECT_EQ(listed[0].record->camera.serialNumber, "first");
    EXPECT_TRUE(OfferableRecoveryCopies(work.path(), version, flash.size(), std::nullopt).empty());
    EXPECT_FALSE(RecoveryHold::Take(firstFile));

    first.reset();
    EXPECT_EQ(Files(OfferableRecoveryCopies(work.path(), version, flash.size(), std::nullopt)),
              std::vector{firstFile});
    ASSERT_TRUE(MarkRecoveryCopyFailed(secondFile));
    EXPECT_EQ(Files(OfferableRecoveryCopies(work.path(), version, flash.size(), std::nullopt)),
              std::vector{firstFile});
    second.reset();
    const auto offered = OfferableRecoveryCopies(work.path(), version, flash.size(), std::nullopt);
    EXPECT_EQ(Files(offered), (std::vector{firstFile, secondFile}));
    EXPECT_EQ(offered[1].record->state, RecoveryState::Failed);

    // The second copy is burned back: held while that pass runs, gone once it passed.
    auto restoring = RecoveryHold::Take(secondFile);
    ASSERT_TRUE(restoring);
    EXPECT_EQ(Files(OfferableRecoveryCopies(work.path(), version, flash.size(), std::nullopt)),
              std::vector{firstFile});
    ASSERT_TRUE(MarkRecoveryCopyDone(secondFile));
    EXPECT_EQ(NamesIn(folder),
              (std::vector<std::string>{"694R-20261213-223802.bin", "694R-20261213-223802.info"}));
}

// Only copies of the tag (any letter case) and the size, with a record that is not done, are
// offered, oldest first; anything else in the folder is listed or passed over, never offered.
TEST(RecoveryStore, OffersTheCopiesOfTheTagAndSizeOldestFirst) {
    TempFolder work;
    const auto folder = work / "recovery";
    const Bytes flash(0x10000, 0x5A);
    const auto later = SaveAndDie(work.path(), Camera(kFixed694), At(2026, 12, 2, 0, 0, 0), flash);
    RomVersionBytes lowerTag = kFixed694;
    lowerTag[3] = 'r';
    const auto earlier = SaveAndDie(work.path(), Camera(lowerTag), At(2026, 12, 1, 0, 0, 0), flash);
    SaveAndDie(work.path(), Camera(kFixed583), At(2026, 11, 1, 0, 0, 0), flash);
    SaveAndDie(work.path(), Camera(kFixed694), At(2026, 11, 2, 0, 0, 0), Bytes(1024, 0x5A));
    const auto done = SaveAndDie(work.path(), Camera(kFixed694), At(2026, 11, 3, 0, 0, 0), flash);
    const Bytes doneBytes = ReadBytes(RecoveryRecordFile(done));
    auto doneRecord = ParseRecoveryRecord(std::string(doneBytes.begin(), doneBytes.end()));
    WriteBytes(folder / "694R-20261104-000000.bin", flash);
    WriteBytes(folder / "694R-20261105-000000.bin", flash);
    WriteBytes(folder / "694R-20261105-000000.info", {'x'});
    for (const char* notACopy :
         {"694R-20261106-000000.bin.77-0.tmp", "694R-20261107-000000-1.bin",
          "694R-20261108-000000-100.bin", "694R-20261399-000000.bin", "notes.txt"})
        WriteBytes(folder / notACopy, flash);
    std::filesystem::create_directories(folder / "694R-20261109-000000.bin");
    ASSERT_TRUE(doneRecord);
    doneRecord->state = RecoveryState::Done;
    const std::string doneText = RecoveryRecordText(*doneRecord);
    WriteBytes(RecoveryRecordFile(done), Bytes(doneText.begin(), doneText.end()));

    EXPECT_EQ(ListRecoveryCopies(work.path()).size(), 7u);
    EXPECT_EQ(Files(OfferableRecoveryCopies(work.path(), RomVersion{kFixed694}, flash.size(),
                                            std::nullopt)),
              (std::vector{earlier, later}));
    EXPECT_TRUE(
        OfferableRecoveryCopies(work.path(), RomVersion{kFixed471}, flash.size(), std::nullopt)
            .empty());
    EXPECT_TRUE(OfferableRecoveryCopies(work / "none", RomVersion{kFixed694}, 0x10000, std::nullopt)
                    .empty());
    // A copy that changed size since it was listed is refused.
    EXPECT_FALSE(ReadRecoveryCopy(later, 1024));
    EXPECT_EQ(ReadRecoveryCopy(later, flash.size()).value(), flash);
}

// The cameras of a station burn at once: a copy saved on a port carries the port in its name and
// is offered only to a camera on that port, and a copy saved outside a station only outside one.
TEST(RecoveryStore, AStationsCopiesAreOfferedOnTheirOwnPortOnly) {
    TempFolder work;
    const Bytes flash(0x10000, 0x5A);
    const auto onPort = [&](std::optional<int> port) {
        RecoveryCamera camera = Camera(kFixed694);
        camera.port = port;
        return SaveAndDie(work.path(), camera, kRunStart, flash);
    };
    const auto three = onPort(3);
    const auto five = onPort(5);
    const auto alone = onPort(std::nullopt);
    EXPECT_EQ(three.filename(), "694R-port3-20261213-223802.bin");
    EXPECT_EQ(five.filename(), "694R-port5-20261213-223802.bin");
    EXPECT_EQ(alone.filename(), "694R-20261213-223802.bin");
    const auto offered = [&](std::optional<int> port) {
        return Files(
            OfferableRecoveryCopies(work.path(), RomVersion{kFixed694}, flash.size(), port));
    };
    EXPECT_EQ(offered(3), std::vector{three});
    EXPECT_EQ(offered(5), std::vector{five});
    EXPECT_EQ(offered(std::nullopt), std::vector{alone});
    EXPECT_TRUE(offered(4).empty());
    EXPECT_EQ(ListRecoveryCopies(work.path()).size(), 3u);
}

TEST(RecoveryStore, FailuresNameTheCopyAndLeaveNothingBehind) {
    TempFolder work;
    // A file where the folder of the copies should be.
    WriteBytes(work / "recovery", {1});
    const auto refused = SaveRecoveryCopy(work.path(), Camera(kFixed694), kRunStart, Bytes(64));
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.message(),
              MessageOf(RecoveryMessage::CopyNotWritten,
                        {(work / "recovery" / "694R-20261213-223802.bin").string()}));
    EXPECT_EQ(NamesIn(work.path()), std::vector<std::string>{"recovery"});

    // A copy without its record cannot be marked, and stays.
    std::filesystem::remove(work / "recovery");
    std::filesystem::create_directories(work / "recovery");
    const auto bare = work / "recovery" / "694R-20261213-223802.bin";
    WriteBytes(bare, {1, 2});
    const auto failed = MarkRecoveryCopyFailed(bare);
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.message().text, "The recovery copy " + bare.string() +
                                         " could not be marked failed: it is kept, and a blank "
                                         "camera is offered it once this run has ended.");
    const auto done = MarkRecoveryCopyDone(bare);
    ASSERT_FALSE(done);
    EXPECT_EQ(done.message(), MessageOf(RecoveryMessage::CopyNotMarkedDone, {bare.string()}));
    EXPECT_EQ(ReadBytes(bare), (Bytes{1, 2}));
}

// Waits for the byte another process writes into the pipe.
bool Await(int fd) {
    char byte = 0;
    return ::read(fd, &byte, 1) == 1;
}

int ExitCodeOf(pid_t child) {
    int status = 0;
    return ::waitpid(child, &status, 0) == child && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Two programs sharing a working folder save copies of the same tag in the same second: every
// copy is there, whole, under a name of its own, with its own record.
TEST(RecoveryStore, TwoProgramsSavingInTheSameSecondKeepEveryCopy) {
    TempFolder work;
    constexpr int kPrograms = 2;
    constexpr int kCopiesEach = 20;
    int start[2];
    ASSERT_EQ(::pipe(start), 0);
    std::vector<pid_t> children;
    for (int program = 0; program < kPrograms; ++program) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            bool saved = Await(start[0]);
            for (int i = 0; saved && i < kCopiesEach; ++i) {
                const int mark = program * kCopiesEach + i + 1;
                saved = SaveRecoveryCopy(work.path(), Camera(kFixed694, std::to_string(mark)),
                                         kRunStart, Bytes(0x10000, static_cast<std::uint8_t>(mark)))
                            .ok();
            }
            ::_exit(saved ? 0 : 1);
        }
        children.push_back(child);
    }
    ASSERT_EQ(::write(start[1], "go", kPrograms), kPrograms);
    for (const pid_t child : children)
        EXPECT_EQ(ExitCodeOf(child), 0);
    ::close(start[0]);
    ::close(start[1]);

    const auto copies = ListRecoveryCopies(work.path());
    ASSERT_EQ(copies.size(), std::size_t{kPrograms * kCopiesEach});
    std::set<int> marks;
    for (const auto& copy : copies) {
        SCOPED_TRACE(copy.file.string());
        ASSERT_TRUE(copy.record);
        const int mark = std::stoi(copy.record->camera.serialNumber);
        marks.insert(mark);
        EXPECT_EQ(ReadBytes(copy.file), Bytes(0x10000, static_cast<std::uint8_t>(mark)));
        EXPECT_FALSE(copy.held);
    }
    EXPECT_EQ(marks.size(), copies.size());
    EXPECT_EQ(NamesIn(work / "recovery").size(), 2 * copies.size());
}

// A program killed in the middle of its pass leaves its copy "saved": while it lives the copy is
// not offered; once it is gone the copy is offered as a failed one.
TEST(RecoveryStore, TheCopyOfAKilledProgramIsOffered) {
    TempFolder work;
    int saved[2];
    int never[2];
    ASSERT_EQ(::pipe(saved), 0);
    ASSERT_EQ(::pipe(never), 0);
    const Bytes flash(0x10000, 0x33);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const auto copy = SaveRecoveryCopy(work.path(), Camera(kFixed694), kRunStart, flash);
        if (copy && ::write(saved[1], "s", 1) == 1)
            Await(never[0]);
        ::_exit(1);
    }
    ASSERT_TRUE(Await(saved[0]));
    const auto copy = work / "recovery" / "694R-20261213-223802.bin";
    ASSERT_EQ(Files(ListRecoveryCopies(work.path())), std::vector{copy});
    EXPECT_TRUE(ListRecoveryCopies(work.path()).front().held);
    EXPECT_TRUE(
        OfferableRecoveryCopies(work.path(), RomVersion{kFixed694}, flash.size(), std::nullopt)
            .empty());

    ASSERT_EQ(::kill(child, SIGKILL), 0);
    EXPECT_EQ(ExitCodeOf(child), -1);
    for (const int fd : {saved[0], saved[1], never[0], never[1]})
        ::close(fd);
    const auto offered =
        OfferableRecoveryCopies(work.path(), RomVersion{kFixed694}, flash.size(), std::nullopt);
    ASSERT_EQ(Files(offered), std::vector{copy});
    EXPECT_EQ(offered.front().record->state, RecoveryState::Saved);
    EXPECT_EQ(ReadBytes(copy), flash);
}

std::pair<int, std::string> RunTool(std::vector<std::string> args, std::string* errors = nullptr) {
    std::ostringstream out;
    std::ostringstream err;
    const int exit = RunRecoveryTool(std::move(args), out, err);
    if (errors)
        *errors = err.str();
    return {exit, out.str()};
}

TEST(RecoveryTool, ListsEveryCopyWithItsStateOldestFirst) {
    TempFolder work;
    const auto folder = work / "recovery";
    EXPECT_EQ(RunTool({work.path().string()}),
              std::pair(0, "no recovery copies in " + folder.string() + "\n"));

    auto running = SaveRecoveryCopy(work.path(), Camera(kFixed694, "S\t3"),
                                    At(2026, 12, 3, 0, 0, 0), Bytes(64, 1));
    ASSERT_TRUE(running);
    const auto died =
        SaveAndDie(work.path(), Camera(kFixed694, "S1"), At(2026, 12, 1, 0, 0, 0), Bytes(64, 1));
    const auto failed =
        SaveAndDie(work.path(), Camera(kFixed583, ""), At(2026, 12, 2, 0, 0, 0), Bytes(128, 1));
    ASSERT_TRUE(MarkRecoveryCopyFailed(failed));
    WriteBytes(folder / "471R-20261130-000000.bin", Bytes(32, 1));

    EXPECT_EQ(RunTool({work.path().string()}),
              std::pair(0, std::string("state\ttag\tserial number\trun start\tsize\tfile\n"
                                       "unknown\t471R\t\t2026-11-30 00:00:00 UTC\t32\t"
                                       "recovery/471R-20261130-000000.bin\n"
                                       "failed\t694R\tS1\t2026-12-01 00:00:00 UTC\t64\t"
                                       "recovery/694R-20261201-000000.bin\n"
                                       "failed\t583R\t\t2026-12-02 00:00:00 UTC\t128\t"
                                       "recovery/583R-20261202-000000.bin\n"
                                       "saved\t694R\tS?3\t2026-12-03 00:00:00 UTC\t64\t"
                                       "recovery/694R-20261203-000000.bin\n")));
    EXPECT_EQ(died, folder / "694R-20261201-000000.bin");

    std::string errors;
    EXPECT_EQ(RunTool({(work / "none").string()}, &errors), std::pair(1, std::string()));
    EXPECT_EQ(errors, "tindrel-recovery: " + (work / "none").string() + " is not a folder\n");
}

} // namespace
} // namespace tindrel
