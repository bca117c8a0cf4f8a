// What a burn writes to the records store, and the serial numbers it takes from a pool.
#include "RunRig.h"
#include "common/Version.h"
#include "params/CompactBlock.h"
#include "run/FileDigest.h"
#include "run/PassSpool.h"
#include "run/RecordsMessages.h"
#include "run/SerialNumberText.h"
#include "support/RecordsDatabases.h"

#include <gtest/gtest.h>

namespace tindrel {
namespace {

using namespace test;

// Where nothing listens: a store that cannot be reached.
const RecordsLocation kUnreachable{
    "postgresql://line:s3cret@127.0.0.1:1/records?connect_timeout=2"};

std::unique_ptr<RecordsStore> StoreOf(const RunRig& rig) {
    auto opened = OpenRecordsStore(rig.options.records.location, rig.options.workingFolder);
    EXPECT_TRUE(opened) << (opened ? "" : opened.message().text);
    return opened ? std::move(*opened) : nullptr;
}

std::span<const std::uint8_t> Storage(const RunRig& rig) {
    return rig.profile.memory == MemoryKind::Eeprom ? rig.camera->eeprom() : rig.camera->flash();
}

// The serial number the camera holds now.
std::string CameraSerial(const RunRig& rig, BackendClass backend, std::uint32_t block) {
    return SerialNumberText(Storage(rig).subspan(block), backend);
}

bool Erased(const RunRig& rig) {
    const auto names = rig.callNames();
    return std::find(names.begin(), names.end(), "EraseSF") != names.end() ||
           std::any_of(rig.camera->calls().begin(), rig.camera->calls().end(), [](const auto& c) {
               return c.function == "ReqToDriver" && !c.arguments.empty() &&
                      (c.arguments[0] == request::WriteSerialFlash ||
                       c.arguments[0] == request::WriteEeprom);
           });
}

TEST(RecordsRunTest, APassIsKeptWithItsStationSourcesStepTimesAndRecoveryState) {
    RunRig rig(kFixed694);
    rig.fillFixed694();
    rig.options.romCodeFile = rig.work.write("line.src", Pattern(0xC000));
    rig.options.stationPort = 4;
    ASSERT_TRUE(rig.run());

    const auto passes = StoreOf(rig)->passes({});
    ASSERT_EQ(passes.size(), 1u);
    const PassRow& pass = passes.front();
    EXPECT_EQ(pass.passId.size(), 32u);
    EXPECT_EQ(pass.start, "2026-12-13T22:38:02Z");
    EXPECT_EQ(pass.romVersion, "694R0,01,20,05");
    EXPECT_EQ(pass.backend, "Fixed694");
    EXPECT_TRUE(pass.passed);
    EXPECT_EQ(pass.result, "SUCCESS");
    EXPECT_EQ(pass.recoveryState, "done");
    EXPECT_EQ(pass.host, HostName());
    EXPECT_EQ(pass.port, 4);
    EXPECT_EQ(pass.toolVersion, kTindrelVersion);
    EXPECT_EQ(pass.deviceLibrary, "simulated camera");
    EXPECT_EQ(pass.serialPool, "");
    for (const auto& step : pass.stepMs)
        EXPECT_EQ(step, 0) << "every step ran, on a clock that stands still";
    EXPECT_EQ(pass.sources,
              (std::vector<SourceDigest>{{"rom code", "line.src", Sha256Hex(Pattern(0xC000))}}));
    EXPECT_EQ(Sha256Hex(Bytes{'a', 'b', 'c'}),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

// A camera whose parameters come from a file, with the serial number box clear: it takes the
// pool's numbers, one per pass, and the block the window holds keeps the file's own.
struct SerialCase {
    const char* name;
    RomVersionBytes version;
    MemoryKind memory;
    BackendClass backend;
    std::uint32_t block;
    void (*setUp)(RunRig&);
};

void Fixed694FromFile(RunRig& rig) {
    rig.fillFixed694();
    Bytes file(0xF00, 0x41);
    for (std::size_t j = 1; j <= 5; ++j)
        file[64 * j] = 0x08, file[64 * j + 1] = 0x03;
    ASSERT_TRUE(rig.state.image->section(SectionId::Parameters).write(0, file));
    rig.state.parameters.ParametersLoaded = true;
}

void CompactEepromFromFile(RunRig& rig) {
    rig.profile.eepromSize = 512;
    rig.images.eeprom.assign(512, 0xFF);
    const Bytes device = CompactBase("694", {4, 10, 0x1A, 8}, kFirstAe | 8, true);
    std::copy(device.begin(), device.end(), rig.images.eeprom.begin());
    const Bytes file = CompactBase("694", {4, 10, 0x12, 8}, kFirstAe | 8, true);
    ASSERT_TRUE(rig.state.image->section(SectionId::Parameters).write(0, file));
    rig.state.parameters.ParametersLoaded = true;
    rig.state.parameters.ParameterLength = static_cast<int>(file.size());
}

const SerialCase kSerialCases[] = {
    {"Fixed694", kFixed694, MemoryKind::SerialFlash, BackendClass::Fixed694, kFixedParameters,
     Fixed694FromFile},
    {"CompactAeEeprom", kCompactAe, MemoryKind::Eeprom, BackendClass::CompactAe, 0,
     CompactEepromFromFile},
};

class SerialModeTest : public ::testing::TestWithParam<SerialCase> {
protected:
    void SetUp() override {
        GetParam().setUp(rig);
        rig.options.records.serialPool = "line";
        fileSerial = SerialNumberText(block(), GetParam().backend);
        pool = {.name = "line", .prefix = "TL-", .width = 6, .first = 1, .last = 2};
    }
    std::span<const std::uint8_t> block() {
        return rig.state.image->section(SectionId::Parameters).bytes();
    }
    void addPool() { ASSERT_TRUE(StoreOf(rig)->addPool(pool)); }

    RunRig rig{GetParam().version, GetParam().memory};
    std::string fileSerial;
    SerialPool pool;
};

TEST_P(SerialModeTest, EachPassBurnsThePoolsNextNumberAndRecordsIt) {
    addPool();
    rig.options.loopCount = 2;
    ASSERT_TRUE(rig.run()) << ::testing::PrintToString(rig.observer.messageTexts());
    EXPECT_EQ(CameraSerial(rig, GetParam().backend, GetParam().block), "TL-000002");
    EXPECT_EQ(SerialNumberText(block(), GetParam().backend), fileSerial)
        << "the window's block keeps the file's serial number";
    const auto store = StoreOf(rig);
    const auto passes = store->passes({});
    ASSERT_EQ(passes.size(), 2u);
    EXPECT_EQ(passes[0].serialNumber, "TL-000001");
    EXPECT_EQ(passes[1].serialNumber, "TL-000002");
    EXPECT_EQ(passes[1].serialPool, "line");
    const auto spent = store->spentSerials("line");
    ASSERT_EQ(spent.size(), 2u);
    EXPECT_EQ(spent[1].passId, passes[1].passId);
    EXPECT_EQ(spent[1].result, "SUCCESS");
}

TEST_P(SerialModeTest, AUsedUpPoolStopsTheBurnBeforeAnythingIsWritten) {
    pool.last = 1;
    addPool();
    rig.options.loopCount = 2;
    EXPECT_FALSE(rig.run());
    const auto refusal = MessageOf(RecordsMessage::PoolExhausted, {"line", "TL-000001"}).text;
    EXPECT_EQ(rig.observer.messageTexts().back(), refusal);
    EXPECT_EQ(CameraSerial(rig, GetParam().backend, GetParam().block), "TL-000001");

    // The next run is refused before the camera is touched.
    RunRig next{GetParam().version, GetParam().memory};
    GetParam().setUp(next);
    next.options.records.serialPool = "line";
    std::filesystem::copy(rig.work / "log", next.work / "log",
                          std::filesystem::copy_options::recursive);
    EXPECT_FALSE(next.run());
    EXPECT_EQ(next.observer.messageTexts(), std::vector{refusal});
    EXPECT_FALSE(Erased(next));
}

TEST_P(SerialModeTest, AStoreThatCannotBeReachedRefusesTheRunBeforeTheCameraIsTouched) {
    rig.options.records.location = kUnreachable;
    EXPECT_FALSE(rig.run());
    ASSERT_EQ(rig.observer.messageTexts().size(), 1u);
    const std::string text = rig.observer.messageTexts().front();
    EXPECT_NE(text.find("Serial numbers come from the pool \"line\""), std::string::npos) << text;
    EXPECT_EQ(text.find("s3cret"), std::string::npos);
    EXPECT_FALSE(Erased(rig));
}

TEST_P(SerialModeTest, APoolTheStoreDoesNotHoldRefusesTheRun) {
    EXPECT_FALSE(rig.run());
    EXPECT_EQ(
        rig.observer.messageTexts(),
        std::vector{MessageOf(RecordsMessage::PoolUnknown, {kDefaultRecordsFile, "line"}).text});
    EXPECT_FALSE(Erased(rig));
}

INSTANTIATE_TEST_SUITE_P(Backends, SerialModeTest, ::testing::ValuesIn(kSerialCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SerialModeKeptTest, ACameraWhoseSerialNumberTheBackupKeptTakesNoNumber) {
    RunRig rig(kFixed694);
    Fixed694FromFile(rig);
    const Bytes serial{0x0A, 0x03, 'S', 0, 'N', 0, '0', 0, '1', 0};
    std::copy(serial.begin(), serial.end(), rig.images.flash.begin() + kFixedParameters + 0xC0);
    rig.options.boxes.serialNumber = true;
    rig.options.records.serialPool = "line";
    ASSERT_TRUE(StoreOf(rig)->addPool(
        {.name = "line", .prefix = "TL-", .width = 6, .first = 1, .last = 9}));
    ASSERT_TRUE(rig.run());
    EXPECT_EQ(CameraSerial(rig, BackendClass::Fixed694, kFixedParameters), "SN01");
    const auto store = StoreOf(rig);
    EXPECT_EQ(store->pool("line")->next, 1);
    EXPECT_EQ(store->passes({}).at(0).serialNumber, "SN01");
    EXPECT_EQ(store->passes({}).at(0).serialPool, "");
}

// Normal mode: the burn goes on without the store, and its passes reach the store later.
class SpoolTest : public ::testing::TestWithParam<std::string> {};

TEST_P(SpoolTest, PassesBurnedWithoutTheStoreReachItOnTheNextPassThatCan) {
    if (GetParam() == kPostgres && !TestPostgres())
        GTEST_SKIP() << "no PostgreSQL server for the tests";
    RunRig rig(kFixed694);
    rig.fillFixed694();
    rig.options.records.location = kUnreachable;
    rig.options.loopCount = 2;
    ASSERT_TRUE(rig.run());
    EXPECT_EQ(
        rig.observer.messageTexts(),
        std::vector{MessageOf(RecordsMessage::PassSpooled, {ShownLocation(kUnreachable.text),
                                                            (rig.work / kSpoolFolder).string()})
                        .text});

    RunRig later(kFixed694);
    later.fillFixed694();
    later.options.workingFolder = rig.work.path();
    later.options.records.location = FreshLocation(GetParam());
    ASSERT_TRUE(later.run());
    const auto passes = StoreOf(later)->passes({});
    EXPECT_EQ(passes.size(), 3u);
    EXPECT_TRUE(std::filesystem::is_empty(rig.work / kSpoolFolder));
}

INSTANTIATE_TEST_SUITE_P(Databases, SpoolTest, ::testing::Values(kSqlite, kPostgres), ParamName);

} // namespace
} // namespace tindrel
