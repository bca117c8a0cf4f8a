// Nothing a camera must keep is lost when a burn fails: the recovery copy saved before the erase,
// the next GO on a blank camera taking its data from the copy, and the run log.
#include "RunRig.h"
#include "image/Crc16.h"
#include "image/StorageLayout.h"
#include "params/CompactBlock.h"
#include "run/PassSpool.h"
#include "run/RecordsLocation.h"
#include "run/RecordsMessages.h"
#include "run/RecoveryCopy.h"
#include "run/RecoveryMessages.h"
#include "run/RunLog.h"
#include "run/RunMessages.h"
#include "run/SerialNumberText.h"
#include "run/WallTime.h"

#include <deque>
#include <functional>
#include <gtest/gtest.h>

namespace tindrel {
namespace {

using namespace test;
using namespace std::chrono_literals;

constexpr const char* kStamp = "20261213-223802";

// A device serial number string "SN01" as a string descriptor.
const Bytes kDeviceSerial{0x0A, 0x03, 'S', 0, 'N', 0, '0', 0, '1', 0};

// The storage a run burns, as the camera holds it now.
Bytes Storage(const RunRig& rig) {
    const auto bytes =
        rig.profile.memory == MemoryKind::Eeprom ? rig.camera->eeprom() : rig.camera->flash();
    return {bytes.begin(), bytes.end()};
}

std::vector<std::filesystem::path> FilesIn(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error))
        files.push_back(it->path());
    std::sort(files.begin(), files.end());
    return files;
}

// A copy's bytes and its record, as the recovery folder holds them.
std::vector<std::filesystem::path> CopyFiles(const std::filesystem::path& copy) {
    return {copy, RecoveryRecordFile(copy)};
}

// The 1-based number of the first call that matches.
std::uint32_t CallNumber(const SimulatedCamera& camera,
                         const std::function<bool(const LibraryCall&)>& matches) {
    const auto& calls = camera.calls();
    const auto found = std::find_if(calls.begin(), calls.end(), matches);
    EXPECT_NE(found, calls.end());
    return static_cast<std::uint32_t>(found - calls.begin() + 1);
}

bool IsWrite(const LibraryCall& call) {
    return call.function == "ReqToDriver" && (call.arguments.at(0) == request::WriteEeprom ||
                                              call.arguments.at(0) == request::WriteSerialFlash);
}

// The call that first changes the camera's data: the chip erase, or the first write (an EEPROM
// is programmed without an erase, and a pass without ERASE programs over what the flash holds).
bool Destroys(const LibraryCall& call) {
    return call.function == "EraseSF" || IsWrite(call);
}

// Looks at the working folder the moment the camera receives the call that destroys its data.
class CopyAtErase : public CallObserver {
public:
    explicit CopyAtErase(std::filesystem::path folder) : folder_(std::move(folder)) {}
    void received(const LibraryCall& call) override {
        if (Destroys(call) && !seen) {
            seen = true;
            filesThen = FilesIn(folder_);
            if (!filesThen.empty())
                bytesThen = ReadBytes(filesThen.front());
        }
    }
    bool seen = false;
    std::vector<std::filesystem::path> filesThen;
    Bytes bytesThen;

private:
    std::filesystem::path folder_;
};

struct RecoveryCase {
    const char* name;
    RomVersionBytes version;
    MemoryKind memory;
    // Fills the camera, the program's sources and the Reservation boxes.
    std::function<void(RunRig&)> setup;
};

void SetUpFixed694(RunRig& rig) {
    rig.fillFixed694();
    std::copy(kDeviceSerial.begin(), kDeviceSerial.end(),
              rig.images.flash.begin() + kFixedParameters + 0xC0);
    Bytes file(0xF00);
    for (std::size_t i = 0; i < file.size(); ++i)
        file[i] = static_cast<std::uint8_t>(0x80 + i % 0x70);
    for (std::size_t j = 1; j <= 5; ++j)
        file[64 * j] = 0x08, file[64 * j + 1] = 0x03;
    ASSERT_TRUE(rig.state.image->section(SectionId::Parameters).write(0, file));
    rig.state.parameters.ParametersLoaded = true;
    rig.options.boxes.serialNumber = true;
    rig.options.boxes.customSpace = true;
}

void SetUpFixed2048(RunRig& rig) {
    rig.images.flash = Pattern(0x10000);
    for (std::size_t j = 1; j <= 5; ++j)
        rig.images.flash[0x8000 + 64 * j] = 0x0A, rig.images.flash[0x8000 + 64 * j + 1] = 0x03;
    std::copy(kDeviceSerial.begin(), kDeviceSerial.end(), rig.images.flash.begin() + 0x80C0);
    Bytes file(0xF00, 0x5A);
    for (std::size_t j = 1; j <= 5; ++j)
        file[64 * j] = 0x04, file[64 * j + 1] = 0x03;
    ASSERT_TRUE(rig.state.image->section(SectionId::Parameters).write(0, file));
    rig.state.parameters.ParametersLoaded = true;
    rig.options.boxes.serialNumber = true;
    rig.options.boxes.defectPositions = true;
    rig.options.boxes.customSpace = true;
}

// A compact EEPROM of 512 bytes whose serial number string is 0x1A bytes long, with its sensor
// table behind the block; the parameter file's string is 0x12 bytes long, so the graft moves
// the table.
void SetUpCompactEeprom(RunRig& rig) {
    rig.profile.eepromSize = 512;
    rig.images.eeprom.assign(512, 0xFF);
    const Bytes device = CompactBase("694", {4, 10, 0x1A, 8}, kFirstAe | 8, true);
    std::copy(device.begin(), device.end(), rig.images.eeprom.begin());
    const auto at = static_cast<std::uint16_t>(device.size());
    const Bytes table = TwoTableDirectory(at);
    std::copy(table.begin(), table.end(), rig.images.eeprom.begin() + at);
    const Bytes file = CompactBase("694", {4, 10, 0x12, 8}, kFirstAe | 8, true);
    ASSERT_TRUE(rig.state.image->section(SectionId::Parameters).write(0, file));
    rig.state.parameters.ParametersLoaded = true;
    rig.state.parameters.ParameterLength = static_cast<int>(file.size());
    rig.options.boxes.serialNumber = true;
}

const RecoveryCase kCases[] = {
    {"Fixed694", kFixed694, MemoryKind::SerialFlash, SetUpFixed694},
    {"Fixed2048", kFixed2048, MemoryKind::SerialFlash, SetUpFixed2048},
    {"CompactAe EEPROM", kCompactAe, MemoryKind::Eeprom, SetUpCompactEeprom},
};

std::string CopyName(const RomVersionBytes& version) {
    return std::string(version.begin(), version.begin() + 4) + "-" + kStamp + ".bin";
}

// What the copy of the camera holds: 64 KiB of flash, or the EEPROM read as the largest part the
// chips take (the simulated EEPROM reads 0xFF past its end).
Bytes ExpectedCopy(const RunRig& rig) {
    if (rig.profile.memory != MemoryKind::Eeprom)
        return rig.images.flash;
    Bytes copy = rig.images.eeprom;
    copy.resize(1024, 0xFF);
    return copy;
}

// A camera that comes back blank after a failed run, plugged without the fault.
void MakeBlank(RunRig& rig) {
    rig.images = BlankImages(rig.profile);
}

// The copy is on the disk when the camera receives the erase (or the first EEPROM write), and a
// pass that ends with VERIFY passed deletes it.
TEST(Recovery, CopyIsOnDiskBeforeTheEraseAndGoneAfterAVerifiedPass) {
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        RunRig rig(c.version, c.memory);
        c.setup(rig);
        CopyAtErase atErase(rig.work / "recovery");
        rig.calls = &atErase;
        ASSERT_TRUE(rig.run()) << testing::PrintToString(rig.observer.events);
        ASSERT_TRUE(atErase.seen);
        const auto copy = rig.work / "recovery" / CopyName(c.version);
        EXPECT_EQ(atErase.filesThen, CopyFiles(copy));
        EXPECT_EQ(atErase.bytesThen, ExpectedCopy(rig));
        EXPECT_TRUE(FilesIn(rig.work / "recovery").empty());
    }
}

// The camera is pulled right after its data are destroyed. The copy stays, byte for byte the
// storage before the run, and the failure is followed by a message naming it. The camera comes
// back blank: answering Yes burns exactly what an unfaulted run burns and deletes the copy;
// answering No does what a run on a blank camera always does (the fixed backends burn its empty
// data; a compact EEPROM without its family marker is refused) and keeps the copy.
TEST(Recovery, DisconnectAfterTheEraseKeepsTheCopyAndYesRestoresTheCamera) {
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        RunRig reference(c.version, c.memory);
        c.setup(reference);
        ASSERT_TRUE(reference.run()) << testing::PrintToString(reference.observer.events);
        const Bytes burned = Storage(reference);
        const std::uint32_t destroyCall = CallNumber(*reference.camera, Destroys);
        // On flash the call after the erase; on an EEPROM its first write, which never lands.
        const std::uint32_t pullAt = destroyCall + (c.memory == MemoryKind::Eeprom ? 0 : 1);

        RunRig faulted(c.version, c.memory);
        c.setup(faulted);
        faulted.profile.faults = {{FaultKind::DisconnectAt, pullAt}};
        EXPECT_FALSE(faulted.run());
        const auto copy = faulted.work / "recovery" / CopyName(c.version);
        ASSERT_EQ(FilesIn(faulted.work / "recovery"), CopyFiles(copy));
        const Bytes record = ReadBytes(RecoveryRecordFile(copy));
        EXPECT_EQ(ReadBytes(copy), ExpectedCopy(faulted));
        const auto texts = faulted.observer.messageTexts();
        const auto kept = MessageOf(RecoveryMessage::CopyKept, {copy.string()}).text;
        const auto keptAt = std::find(texts.begin(), texts.end(), kept);
        ASSERT_NE(keptAt, texts.end()) << testing::PrintToString(texts);
        EXPECT_NE(keptAt, texts.begin());

        const auto offered = [&copy](const RunRig& rig) {
            return std::any_of(
                rig.observer.events.begin(), rig.observer.events.end(), [&](const std::string& e) {
                    return e.starts_with("ask Data this camera should keep read blank. The run "
                                         "of 2026-12-13 22:38:02 UTC stopped after writing to a "
                                         "camera with serial number \"") &&
                           e.ends_with("\"; that camera's data was saved to " + copy.string() +
                                       ". Keep that camera's data from the copy?");
                });
        };

        RunRig yes(c.version, c.memory);
        c.setup(yes);
        MakeBlank(yes);
        yes.options.workingFolder = faulted.work.path();
        yes.observer.answers = {Answer::Yes};
        ASSERT_TRUE(yes.run()) << testing::PrintToString(yes.observer.events);
        EXPECT_TRUE(offered(yes)) << testing::PrintToString(yes.observer.events);
        EXPECT_EQ(Storage(yes), burned);
        EXPECT_TRUE(FilesIn(faulted.work / "recovery").empty());

        // The copy is back for the No: the same run of a blank camera without any copy.
        WriteBytes(copy, ExpectedCopy(faulted));
        WriteBytes(RecoveryRecordFile(copy), record);
        RunRig blank(c.version, c.memory);
        c.setup(blank);
        MakeBlank(blank);
        const bool blankPassed = blank.run();
        EXPECT_FALSE(offered(blank));

        RunRig no(c.version, c.memory);
        c.setup(no);
        MakeBlank(no);
        no.options.workingFolder = faulted.work.path();
        no.observer.answers = {Answer::No};
        EXPECT_EQ(no.run(), blankPassed);
        EXPECT_TRUE(offered(no));
        EXPECT_EQ(no.observer.messageTexts(), blank.observer.messageTexts());
        EXPECT_EQ(Storage(no), Storage(blank));
        EXPECT_NE(Storage(no), burned);
        EXPECT_EQ(FilesIn(faulted.work / "recovery"), CopyFiles(copy));
    }
}

// A copy that cannot be written stops the run before anything reaches the storage: the message
// names the file, ERASE fails and the window comes back.
TEST(Recovery, ACopyThatCannotBeWrittenErasesNothing) {
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        RunRig rig(c.version, c.memory);
        c.setup(rig);
        // A file where the folder of the copies should be.
        WriteBytes(rig.work / "recovery", {1});
        EXPECT_FALSE(rig.run());
        const auto copy = rig.work / "recovery" / CopyName(c.version);
        EXPECT_EQ(rig.observer.messageTexts(),
                  std::vector{MessageOf(RecoveryMessage::CopyNotWritten, {copy.string()}).text});
        EXPECT_TRUE(EndsWith(rig.observer.events, {"ERASE=ERASE FAIL!", "window on",
                                                   "LOOP=Loop Test", "GO=GO", "buttons on"}))
            << testing::PrintToString(rig.observer.events);
        for (const auto& call : rig.camera->calls()) {
            EXPECT_FALSE(Destroys(call)) << call;
            EXPECT_FALSE(call.function == "ReqToDriver" &&
                         call.arguments.at(0) == request::WriteSerialFlash)
                << call;
        }
        EXPECT_EQ(Storage(rig),
                  c.memory == MemoryKind::Eeprom ? rig.images.eeprom : rig.images.flash);
    }
}

// A camera whose storage is not blank is never offered a copy, and a copy of another tag or
// another size is never offered to a blank one.
TEST(Recovery, OnlyABlankCameraIsOfferedACopyOfItsOwnKind) {
    RunRig failed(kFixed694);
    SetUpFixed694(failed);
    failed.profile.faults = {{FaultKind::StuckAt, 0x20}};
    EXPECT_FALSE(failed.run());
    const auto copy = failed.work / "recovery" / CopyName(kFixed694);
    ASSERT_EQ(FilesIn(failed.work / "recovery"), CopyFiles(copy));

    const auto asked = [](const RunRig& rig) {
        return std::any_of(rig.observer.events.begin(), rig.observer.events.end(),
                           [](const std::string& e) { return e.starts_with("ask "); });
    };
    RunRig full(kFixed694);
    SetUpFixed694(full);
    full.options.workingFolder = failed.work.path();
    ASSERT_TRUE(full.run());
    EXPECT_FALSE(asked(full));

    // Fixed583 has another tag; the compact EEPROM copy another size.
    for (const auto& [version, memory] : {std::pair{kFixed583, MemoryKind::SerialFlash},
                                          std::pair{kCompactAe, MemoryKind::Eeprom}}) {
        RunRig other(version, memory);
        other.options.workingFolder = failed.work.path();
        other.options.boxes.customSpace = true;
        other.run();
        EXPECT_FALSE(asked(other)) << testing::PrintToString(other.observer.events);
    }
    EXPECT_TRUE(std::filesystem::exists(copy));
}

bool Asked(const RunRig& rig) {
    return std::any_of(rig.observer.events.begin(), rig.observer.events.end(),
                       [](const std::string& e) { return e.starts_with("ask "); });
}

// A pass that passes leaves no copy that a later camera could be offered, VERIFY checked or not;
// a pass without ERASE saves its copy before its first write all the same.
TEST(Recovery, EveryPassThatWritesSavesACopyFirstAndAPassThatPassesLeavesNone) {
    for (const auto& c : kCases) {
        for (const bool erase : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (erase ? "" : ", ERASE unchecked"));
            RunRig rig(c.version, c.memory);
            c.setup(rig);
            rig.options.steps.verify = false;
            // Without ERASE the blank check has nothing to check.
            rig.options.steps.erase = erase;
            rig.options.steps.check = erase;
            CopyAtErase atWrite(rig.work / "recovery");
            rig.calls = &atWrite;
            // A flash programmed over its data without the erase may fail its checks: then the
            // copy stays, failed.
            const bool passed = rig.run();
            EXPECT_TRUE(passed || (c.memory == MemoryKind::SerialFlash && !erase))
                << testing::PrintToString(rig.observer.events);
            ASSERT_TRUE(atWrite.seen);
            const auto copy = rig.work / "recovery" / CopyName(c.version);
            EXPECT_EQ(atWrite.filesThen, CopyFiles(copy));
            EXPECT_EQ(atWrite.bytesThen, ExpectedCopy(rig));
            if (!passed) {
                EXPECT_EQ(FilesIn(rig.work / "recovery"), CopyFiles(copy));
                continue;
            }
            EXPECT_TRUE(FilesIn(rig.work / "recovery").empty());

            RunRig blank(c.version, c.memory);
            c.setup(blank);
            MakeBlank(blank);
            blank.options.workingFolder = rig.work.path();
            (void)blank.run();
            EXPECT_FALSE(Asked(blank)) << testing::PrintToString(blank.observer.events);
        }
    }
}

// The flash cameras whose custom space the burn keeps: the Fixed694 and the Fixed2048.
const RecoveryCase kFlashCases[] = {kCases[0], kCases[1]};

std::uint32_t CustomSpace(const RomVersionBytes& version) {
    RomVersion rom;
    rom.bytes = version;
    return SerialFlashLayout(rom).at(StorageArea::Custom).address;
}

// The camera as a failed run left it, plugged again without the fault, in the same working
// folder.
std::unique_ptr<RunRig> PluggedAgain(const RecoveryCase& c, const RunRig& failed,
                                     std::deque<Answer> answers) {
    auto again = std::make_unique<RunRig>(c.version, c.memory);
    c.setup(*again);
    const auto flash = failed.camera->flash();
    again->images.flash.assign(flash.begin(), flash.end());
    again->options.workingFolder = failed.options.workingFolder;
    again->observer.answers = std::move(answers);
    return again;
}

// A cable pulled while PROG writes the custom space, or while VERIFY writes the ROM code's first
// bytes, leaves a camera that is not blank but has lost data: its ROM code's head, its custom
// space. The next GO never passes with them lost: it offers the copy, and Yes gives back every
// byte; No refuses the incomplete ROM code before anything is erased.
TEST(Recovery, APullInProgOrVerifyIsOfferedItsCopyAndNeverPassesWithDataLost) {
    for (const auto& c : kFlashCases) {
        RunRig reference(c.version, c.memory);
        c.setup(reference);
        ASSERT_TRUE(reference.run());
        const Bytes burned = Storage(reference);
        const auto writesAt = [](std::uint32_t address) {
            return [address](const LibraryCall& call) {
                return IsWrite(call) && call.arguments.at(1) == address;
            };
        };
        const struct {
            const char* step;
            std::uint32_t pullAt;
        } pulls[] = {
            {"PROG", CallNumber(*reference.camera, writesAt(CustomSpace(c.version)))},
            {"VERIFY", CallNumber(*reference.camera, writesAt(0))},
        };
        for (const auto& pull : pulls) {
            SCOPED_TRACE(std::string(c.name) + ", pulled in " + pull.step);
            RunRig pulled(c.version, c.memory);
            c.setup(pulled);
            pulled.profile.faults = {{FaultKind::DisconnectAt, pull.pullAt}};
            EXPECT_FALSE(pulled.run());

            const auto no = PluggedAgain(c, pulled, {Answer::No});
            const Bytes damaged = no->images.flash;
            EXPECT_FALSE(no->run());
            EXPECT_TRUE(Asked(*no));
            const auto texts = no->observer.messageTexts();
            EXPECT_NE(std::find(texts.begin(), texts.end(),
                                MessageOf(RunMessage::RomCodeIncomplete).text),
                      texts.end())
                << testing::PrintToString(texts);
            EXPECT_EQ(Storage(*no), damaged);

            const auto yes = PluggedAgain(c, pulled, {Answer::Yes});
            ASSERT_TRUE(yes->run()) << testing::PrintToString(yes->observer.events);
            EXPECT_EQ(Storage(*yes), burned);
            EXPECT_TRUE(FilesIn(pulled.work / "recovery").empty());
        }
    }
}

// After a pull in PROG, two more runs fail on the damaged camera, each saving the storage it
// found. The next GO offers the first copy first, the one of the camera's own data, and Yes
// restores the camera byte for byte.
TEST(Recovery, TheFirstCopyOfACameraIsOfferedFirst) {
    const RecoveryCase& c = kCases[0];
    RunRig reference(c.version, c.memory);
    c.setup(reference);
    ASSERT_TRUE(reference.run());
    const Bytes burned = Storage(reference);

    RunRig first(c.version, c.memory);
    c.setup(first);
    first.profile.faults = {{FaultKind::WriteAt, CustomSpace(c.version)}};
    EXPECT_FALSE(first.run());
    const auto firstCopy = first.work / "recovery" / CopyName(c.version);
    ASSERT_TRUE(std::filesystem::exists(firstCopy));

    std::vector<std::unique_ptr<RunRig>> failing;
    for (int k = 0; k < 2; ++k) {
        failing.push_back(
            PluggedAgain(c, failing.empty() ? first : *failing.back(), {Answer::Yes}));
        failing.back()->profile.faults = {{FaultKind::WriteAt, CustomSpace(c.version)}};
        EXPECT_FALSE(failing.back()->run());
    }
    EXPECT_EQ(FilesIn(first.work / "recovery").size(), 6u) << "three copies and their records";

    const auto last = PluggedAgain(c, *failing.back(), {Answer::Yes});
    ASSERT_TRUE(last->run()) << testing::PrintToString(last->observer.events);
    const auto& events = last->observer.events;
    const auto asked = std::find_if(events.begin(), events.end(),
                                    [](const std::string& e) { return e.starts_with("ask "); });
    ASSERT_NE(asked, events.end());
    EXPECT_NE(asked->find("serial number \"SN01\""), std::string::npos) << *asked;
    EXPECT_TRUE(asked->ends_with("saved to " + firstCopy.string() +
                                 ". Keep that camera's data from the copy?"))
        << *asked;
    EXPECT_EQ(Storage(*last), burned);
    EXPECT_FALSE(std::filesystem::exists(firstCopy));
}

// The log's fields, from a line quoted as the run log writes it.
std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    std::string field;
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted && c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
            field += '"';
            ++i;
        } else if (c == '"') {
            quoted = !quoted;
        } else if (c == ',' && !quoted) {
            fields.push_back(std::exchange(field, {}));
        } else {
            field += c;
        }
    }
    fields.push_back(field);
    return fields;
}

std::vector<std::string> LogLines(const std::filesystem::path& workingFolder) {
    const auto bytes = ReadBytes(workingFolder / "log" / "runs.csv");
    const std::string text(bytes.begin(), bytes.end());
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < text.size();) {
        const auto end = text.find("\r\n", at);
        EXPECT_NE(end, std::string::npos) << "a line without its \\r\\n";
        if (end == std::string::npos)
            break;
        lines.push_back(text.substr(at, end - at));
        at = end + 2;
    }
    return lines;
}

const std::vector<std::string> kHeader{"start",   "duration_s",  "rom_version",
                                       "backend", "storage",     "serial_number",
                                       "result",  "image_crc16", "recovery_file"};

// The pass's time: the chip erase takes a second and a half.
class SlowErase : public CallObserver {
public:
    explicit SlowErase(std::chrono::milliseconds& tick) : tick_(tick) {}
    void received(const LibraryCall& call) override {
        if (call.function == "EraseSF")
            tick_ += 1500ms;
    }

private:
    std::chrono::milliseconds& tick_;
};

std::string Hex4(std::uint16_t value) {
    char text[8];
    std::snprintf(text, sizeof text, "%04X", value);
    return text;
}

TEST(RunLog, APassingLoopWritesTheHeaderOnceAndALinePerPass) {
    RunRig rig(kFixed694);
    rig.fillFixed694();
    std::copy(kDeviceSerial.begin(), kDeviceSerial.end(),
              rig.images.flash.begin() + kFixedParameters + 0xC0);
    rig.options.loopCount = 2;
    SlowErase slow(rig.tick);
    rig.calls = &slow;
    ASSERT_TRUE(rig.run());
    const auto flash = rig.camera->flash();
    const std::vector<std::string> pass{"2026-12-13T22:38:02Z",
                                        "1.50",
                                        "694R0,01,20,05",
                                        "Fixed694",
                                        "serial flash",
                                        "SN01",
                                        "SUCCESS",
                                        Hex4(Crc16(flash, 0, flash.size())),
                                        ""};
    const auto lines = LogLines(rig.work.path());
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(Fields(lines[0]), kHeader);
    EXPECT_EQ(Fields(lines[1]), pass);
    EXPECT_EQ(Fields(lines[2]), pass);
    // Every field quoted.
    EXPECT_TRUE(lines[1].starts_with("\"2026-12-13T22:38:02Z\",\"1.50\","));

    // A later run appends without a second header.
    RunRig again(kFixed694);
    again.fillFixed694();
    again.options.workingFolder = rig.work.path();
    ASSERT_TRUE(again.run());
    const auto more = LogLines(rig.work.path());
    ASSERT_EQ(more.size(), 4u);
    EXPECT_EQ(Fields(more[3])[6], "SUCCESS");
}

TEST(RunLog, AFailingPassNamesItsStepItsMessagesAndTheKeptCopy) {
    RunRig rig(kCompactAe, MemoryKind::Eeprom);
    SetUpCompactEeprom(rig);
    // A bit of String 1 that reads turned over: the verify finds the parameters differ.
    rig.profile.faults = {{FaultKind::FlipAt, 0x20}};
    EXPECT_FALSE(rig.run());
    const auto lines = LogLines(rig.work.path());
    ASSERT_EQ(lines.size(), 2u);
    const auto fields = Fields(lines[1]);
    ASSERT_EQ(fields.size(), kHeader.size());
    EXPECT_EQ(fields[0], "2026-12-13T22:38:02Z");
    EXPECT_EQ(fields[1], "0.00");
    EXPECT_EQ(fields[2], "694R0,02,00,00");
    EXPECT_EQ(fields[3], "CompactAe");
    EXPECT_EQ(fields[4], "EEPROM");
    const auto block = rig.state.image->section(SectionId::Parameters).bytes();
    EXPECT_EQ(fields[5], SerialNumberText(block, BackendClass::CompactAe));
    EXPECT_EQ(fields[5].size(), (0x1Au - 2) / 2);
    EXPECT_EQ(fields[6], "VERIFY: Parameters Compare Fail! Chip program verify fail!");
    EXPECT_EQ(fields[7].size(), 4u);
    EXPECT_EQ(fields[8], "recovery/" + CopyName(kCompactAe));
}

TEST(RunLog, ALogThatCannotBeWrittenShowsOneMessageAndTheBurnGoesOn) {
    RunRig rig(kFixed694);
    rig.fillFixed694();
    rig.options.loopCount = 2;
    WriteBytes(rig.work / "log", {1});
    ASSERT_TRUE(rig.run());
    const auto file = rig.work / "log" / "runs.csv";
    // The records store, kept in the same folder, cannot keep the passes either: once per run.
    EXPECT_EQ(rig.observer.messageTexts(),
              (std::vector{MessageOf(RecoveryMessage::LogNotWritten, {file.string()}).text,
                           MessageOf(RecordsMessage::StoreRefused,
                                     {kDefaultRecordsFile, "the pass could not be kept in " +
                                                               (rig.work / kSpoolFolder).string() +
                                                               " either"})
                               .text}));
    EXPECT_LT(IndexOf(rig.observer.events, "LOOP=Left : 1"), rig.observer.events.size());
    EXPECT_LT(IndexOf(rig.observer.events, "RESULT=SUCCESS\n0.00 s"), rig.observer.events.size());
}

} // namespace
} // namespace tindrel
