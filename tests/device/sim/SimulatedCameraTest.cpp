/*
 * Tests a SimulatedCamera through its library-style calls: how flash, ROM and EEPROM requests move
 * bytes, how profile faults fail or corrupt single calls, and how timing turns into recorded
 * waits. The CameraTest fixture keeps a profile that each test edits first; open() then builds and
 * opens a camera from it, so profile changes made after open() have no effect on that camera. The
 * tables kEveryCall and kFaults hold small Call functions that each make one library call and
 * flatten its result and outputs into an Outcome, so a whole failure or success is compared in one
 * EXPECT_EQ. stateOf snapshots what a call could change, and busyCamera builds an unopened camera
 * with zeroed flash so that any change shows.
 */
#include "device/sim/SimError.h"
#include "device/sim/SimTestSupport.h"

#include <gtest/gtest.h>

namespace tindrel {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Fixture shared by the parameterized suites below; camera stays null until open() or a test
// builds one itself, and request() needs it set.
class CameraTest : public ::testing::Test {
protected:
    // Replaces any earlier camera with one built from the profile as it stands now, already
    // opened.
    SimulatedCamera& open() {
        camera = test::OpenCamera(profile);
        return *camera;
    }
    bool request(std::uint8_t code, std::uint32_t address, Bytes& buffer) {
        return camera->ReqToDriver(code, address, buffer);
    }
    // The buffer starts as 0xA5 so bytes a request leaves alone show up; a failing request is
    // recorded as a non-fatal failure and the buffer is still returned.
    Bytes read(std::uint8_t code, std::uint32_t address, std::size_t length) {
        Bytes buffer(length, 0xA5);
        EXPECT_TRUE(request(code, address, buffer));
        return buffer;
    }

    CameraProfile profile;
    std::unique_ptr<SimulatedCamera> camera;
};

// Programming can only clear bits: the second write is ANDed with the first, 0x3C & 0xF0 = 0x30
// and 0xFF & 0x0F = 0x0F.
TEST_F(CameraTest, FlashProgrammingOnlyClearsBitsUntilErased) {
    open();
    Bytes first{0x3C, 0xFF};
    Bytes second{0xF0, 0x0F};
    ASSERT_TRUE(request(request::WriteSerialFlash, 0x1234, first));
    ASSERT_TRUE(request(request::WriteSerialFlash, 0x1234, second));
    EXPECT_EQ(read(request::ReadSerialFlash, 0x1234, 2), (Bytes{0x30, 0x0F}));

    // With four-kilobyte sectors, sector 1 spans 0x1000 to 0x1FFF and so covers 0x1234, returning
    // both bytes to 0xFF.
    ASSERT_TRUE(camera->SectorEraseSF(1));
    EXPECT_EQ(read(request::ReadSerialFlash, 0x1234, 2), (Bytes{0xFF, 0xFF}));
}

TEST_F(CameraTest, SectorEraseTouchesOnlyItsFourKilobytes) {
    auto images = BlankImages(profile);
    // Zeroed flash makes erased bytes (0xFF) stand out from the untouched ones.
    std::fill(images.flash.begin(), images.flash.end(), 0x00);
    camera = std::make_unique<SimulatedCamera>(profile, std::move(images));
    camera->Initialize_DriverInterface();
    // Sector 15 spans 0xF000 to 0xFFFF: the byte at 0xEFFF just below it stays 0x00 while 0xF000
    // and 0xF001 read erased.
    ASSERT_TRUE(camera->SectorEraseSF(15));
    EXPECT_EQ(read(request::ReadSerialFlash, 0xEFFF, 3), (Bytes{0x00, 0xFF, 0xFF}));
    EXPECT_EQ(camera->flash()[0xFFFF], 0xFF);
    // The 64 KiB flash has sectors 0 to 15, so 16 and a negative index are refused.
    EXPECT_FALSE(camera->SectorEraseSF(16));
    EXPECT_FALSE(camera->SectorEraseSF(-1));
    ASSERT_TRUE(camera->EraseSF());
    EXPECT_EQ(camera->flash()[0], 0xFF);
}

TEST_F(CameraTest, ProtectedFlashAcceptsButIgnoresWritesAndErases) {
    // With this status the flash counts as protected: writes and erases still report success but
    // change nothing.
    profile.flashStatus = 0x0C;
    auto images = BlankImages(profile);
    // A programmed byte at 0 makes an ignored erase visible, next to the blank byte at 1 that
    // shows an ignored write.
    images.flash[0] = 0x00;
    camera = std::make_unique<SimulatedCamera>(profile, std::move(images));
    camera->Initialize_DriverInterface();
    Bytes data{0x00};
    EXPECT_TRUE(request(request::WriteSerialFlash, 1, data));
    EXPECT_TRUE(camera->EraseSF());
    EXPECT_TRUE(camera->SectorEraseSF(0));
    EXPECT_EQ(read(request::ReadSerialFlash, 0, 2), (Bytes{0x00, 0xFF}));

    std::uint16_t status = 0xFFFF;
    std::uint8_t protection = 0;
    // Lifting protection lets the same write land; the status and protection outputs are not
    // checked here.
    camera->SetWriteProtect(false, status, protection);
    EXPECT_TRUE(request(request::WriteSerialFlash, 1, data));
    EXPECT_EQ(read(request::ReadSerialFlash, 0, 2), (Bytes{0x00, 0x00}));
}

// One bounds case: the request and whether it is expected to return true.
struct BoundsCase {
    std::uint8_t code;
    std::uint32_t address;
    std::size_t length;
    bool moves;
};

class RequestBounds : public CameraTest, public ::testing::WithParamInterface<BoundsCase> {};

TEST_P(RequestBounds, RequestsInsideTheirSpaceMoveAndOthersFail) {
    open();
    // The request length is taken from the buffer size, so the buffer is sized to the case length.
    Bytes buffer(GetParam().length, 0x00);
    EXPECT_EQ(request(GetParam().code, GetParam().address, buffer), GetParam().moves);
}

// Flash and ROM spaces end at 0x10000: 0xFFFF with one byte fits, two do not; an address of
// 0x10000 fails even with length 0; 0xFFFFFFFF plus 2 fails rather than wrapping to a small
// address. EEPROM requests accept 0xFFFF regardless of the EEPROM size, and the unknown code 8
// fails.
INSTANTIATE_TEST_SUITE_P(
    SimulatedCamera, RequestBounds,
    ::testing::Values(BoundsCase{request::ReadSerialFlash, 0, 0x10000, true},
                      BoundsCase{request::ReadSerialFlash, 0xFFFF, 1, true},
                      BoundsCase{request::ReadSerialFlash, 0xFFFF, 2, false},
                      BoundsCase{request::ReadSerialFlash, 0x10000, 0, false},
                      BoundsCase{request::ReadSerialFlash, 0xFFFFFFFF, 2, false},
                      BoundsCase{request::WriteSerialFlash, 0xFF00, 0x100, true},
                      BoundsCase{request::WriteSerialFlash, 0xFF00, 0x101, false},
                      BoundsCase{request::ReadRom, 0xFFF0, 0x10, true},
                      BoundsCase{request::ReadRom, 0xFFF0, 0x11, false},
                      BoundsCase{request::WriteEeprom, 0xFFFF, 1, true},
                      BoundsCase{request::ReadEeprom, 0xFFFF, 2, false},
                      BoundsCase{request::ReadEeprom, 0x10000, 1, false},
                      BoundsCase{8, 0, 1, false}));

TEST_F(CameraTest, AFailedFlashWriteChangesNothing) {
    open();
    // One byte too long for the range ending at 0x10000.
    Bytes data(0x101, 0x00);
    EXPECT_FALSE(request(request::WriteSerialFlash, 0xFF00, data));
    // A refused write programs none of its bytes, not even the first one that lay inside the
    // range.
    EXPECT_EQ(camera->flash()[0xFF00], 0xFF);
}

TEST_F(CameraTest, RomReadsComeFromTheDefaultPatternOrTheImage) {
    open();
    // The default pattern gives a ROM byte at address a the value of its high byte XOR its low
    // byte: 0x1234 gives 0x12 ^ 0x34 = 0x26 and 0x1235 gives 0x27.
    EXPECT_EQ(read(request::ReadRom, 0x1234, 2), (Bytes{0x12 ^ 0x34, 0x12 ^ 0x35}));

    auto images = BlankImages(profile);
    // A byte placed in the ROM image is what the read returns at that address.
    images.rom[0xFFFF] = 0x5A;
    camera = std::make_unique<SimulatedCamera>(profile, std::move(images));
    camera->Initialize_DriverInterface();
    EXPECT_EQ(read(request::ReadRom, 0xFFFF, 1), (Bytes{0x5A}));
}

class EepromSizes : public CameraTest, public ::testing::WithParamInterface<std::size_t> {
protected:
    // The last byte of a size-S EEPROM is S - 1: writing 0x78 there and reading it back finds
    // the largest size that holds it.
    std::size_t probeSize() {
        // Tries 1024, 512, 256, 128 and 64 in turn; halving 64 gives 32 and ends the loop, so 0
        // means no size held the mark.
        for (std::size_t size = 1024; size >= 64; size /= 2) {
            Bytes mark{0x78};
            auto address = static_cast<std::uint32_t>(size - 1);
            EXPECT_TRUE(request(request::WriteEeprom, address, mark));
            // Writes past the real size are dropped and read as 0xFF, so the largest candidate
            // that keeps its mark is the size; trying the largest first matters because any
            // smaller last address also fits a larger EEPROM. For 256, addresses 1023 and 511 read
            // 0xFF and 255 reads 0x78.
            if (read(request::ReadEeprom, address, 1) == mark)
                return size;
        }
        return 0;
    }
};

TEST_P(EepromSizes, BytesBeyondTheSizeAreIgnoredAndReadErased) {
    profile.memory = MemoryKind::Eeprom;
    profile.eepromSize = GetParam();
    open();
    auto size = static_cast<std::uint32_t>(GetParam());
    Bytes inside{0x11};
    Bytes straddling{0x22, 0x33};
    ASSERT_TRUE(request(request::WriteEeprom, size - 1, inside));
    // Address size is one past the end: the request succeeds but the byte is dropped.
    ASSERT_TRUE(request(request::WriteEeprom, size, inside));
    EXPECT_EQ(read(request::ReadEeprom, size - 1, 2), (Bytes{0x11, 0xFF}));
    // A write straddling the end stores its first byte, drops the second and still reports
    // success.
    ASSERT_TRUE(request(request::WriteEeprom, size - 1, straddling));
    EXPECT_EQ(read(request::ReadEeprom, size - 1, 2), (Bytes{0x22, 0xFF}));
    // The EEPROM array has exactly the configured size and its last byte took 0x22 from the
    // straddling write.
    EXPECT_EQ(camera->eeprom().size(), GetParam());
    EXPECT_EQ(camera->eeprom().back(), 0x22);
    EXPECT_EQ(probeSize(), GetParam());
}

TEST_P(EepromSizes, AProbeAtTheSizeItselfFindsNothingThere) {
    profile.eepromSize = GetParam();
    open();
    Bytes mark{0x78};
    auto size = static_cast<std::uint32_t>(GetParam());
    // The write at size itself succeeds, yet nothing is stored, so the read gives 0xFF.
    ASSERT_TRUE(request(request::WriteEeprom, size, mark));
    EXPECT_EQ(read(request::ReadEeprom, size, 1), (Bytes{0xFF}));
}

// The sizes match the range probeSize tries.
INSTANTIATE_TEST_SUITE_P(SimulatedCamera, EepromSizes, ::testing::Values(64, 128, 256, 512, 1024));

TEST_F(CameraTest, ProfileValuesAnswerTheLibraryCalls) {
    profile.memory = MemoryKind::Eeprom;
    profile.bypassLength = 0x120;
    profile.newSensorTable = true;
    profile.resetResult = 1;
    profile.romVersion = {'6', '3', '7', 'R', 'X', 2, 0, 0};
    open();
    RomVersionBytes version{};
    // Preset to 9 so an untouched output would show; an EEPROM profile reports kind 2, while the
    // default profile reports 1 elsewhere in these tests.
    std::uint8_t kind = 9;
    std::uint32_t bypass = 0;
    ASSERT_TRUE(camera->GetRomVersion(version));
    ASSERT_TRUE(camera->ProbeMem(kind));
    ASSERT_TRUE(camera->GetBypassLength(bypass));
    EXPECT_EQ(version, profile.romVersion);
    EXPECT_EQ(kind, 2);
    EXPECT_EQ(bypass, 0x120u);
    EXPECT_TRUE(camera->IsNewSensorTable());
    EXPECT_EQ(camera->ResetDevice(), 1);
    // The flash type reads 0 until SetFlashType sets it.
    EXPECT_EQ(camera->GetFlashType(), 0);
    camera->SetFlashType(flash_type::Pmc);
    EXPECT_EQ(camera->GetFlashType(), flash_type::Pmc);
}

TEST_F(CameraTest, EveryCallIsRecorded) {
    open();
    camera->PullCpuRate(true);
    Bytes buffer(16);
    // The result is not checked; only the record of the call matters here.
    request(request::ReadSerialFlash, 0x8034, buffer);
    camera->PullCpuRate(false);
    camera->UnInitialize_DriverInterface();
    // Calls are kept in order with integer arguments: the bool as 1 or 0, and ReqToDriver as code,
    // address and buffer length.
    EXPECT_EQ(camera->calls(), (std::vector<LibraryCall>{
                                   {"Initialize_DriverInterface", {}},
                                   {"PullCpuRate", {1}},
                                   {"ReqToDriver", {7, 0x8034, 16}},
                                   {"PullCpuRate", {0}},
                                   {"UnInitialize_DriverInterface", {}},
                               }));
}

TEST_F(CameraTest, OpenResultsBelowOneLeaveTheCameraClosed) {
    // Initialize_DriverInterface returns openResult unchanged, and only results of 1 or more leave
    // the camera open.
    for (int result : {-1, -2, 0, 1, 2}) {
        profile.openResult = result;
        SimulatedCamera closed(profile, BlankImages(profile));
        EXPECT_EQ(closed.Initialize_DriverInterface(), result);
        EXPECT_EQ(closed.isOpen(), result >= 1) << result;
    }
}

// Library calls besides the open, with arguments that change the camera when the call goes
// through. A call gives its result and then its outputs, each set beforehand to a value the
// camera never hands out, so that a failing call shows the failure value and untouched outputs.
using Outcome = std::vector<std::int64_t>;
using Call = Outcome (*)(SimulatedCamera&);

// Preset for every output so a failing call can be seen to leave it alone.
constexpr std::uint8_t kUntouched = 0xEE;

Outcome closeCamera(SimulatedCamera& c) {
    return {c.UnInitialize_DriverInterface()};
}
Outcome romVersion(SimulatedCamera& c) {
    RomVersionBytes version;
    version.fill(kUntouched);
    // Only the first and last of the eight version bytes are reported.
    return {c.GetRomVersion(version), version[0], version[7]};
}
Outcome probe(SimulatedCamera& c) {
    std::uint8_t kind = kUntouched;
    return {c.ProbeMem(kind), kind};
}
Outcome readFlash(SimulatedCamera& c, std::uint32_t address, std::size_t length) {
    Bytes buffer(length, kUntouched);
    // The result comes first and the buffer bytes follow, so a short failed read shows as the
    // result and kUntouched bytes.
    Outcome outcome{c.ReqToDriver(request::ReadSerialFlash, address, buffer)};
    outcome.insert(outcome.end(), buffer.begin(), buffer.end());
    return outcome;
}
Outcome readFlashStart(SimulatedCamera& c) {
    return readFlash(c, 0x10, 2);
}
Outcome writeFlash(SimulatedCamera& c) {
    Bytes data{0x12};
    return {c.ReqToDriver(request::WriteSerialFlash, 0x10, data)};
}
Outcome writeEeprom(SimulatedCamera& c) {
    Bytes data{0x34};
    return {c.ReqToDriver(request::WriteEeprom, 0x10, data)};
}
Outcome bypassLength(SimulatedCamera& c) {
    std::uint32_t length = kUntouched;
    return {c.GetBypassLength(length), length};
}
Outcome liftProtection(SimulatedCamera& c) {
    // Both outputs are preset; a failure must leave status at 0xFFFF and protection at kUntouched.
    std::uint16_t status = 0xFFFF;
    std::uint8_t protection = kUntouched;
    return {c.SetWriteProtect(false, status, protection), status, protection};
}
Outcome eraseChip(SimulatedCamera& c) {
    return {c.EraseSF()};
}
Outcome eraseSector(SimulatedCamera& c) {
    return {c.SectorEraseSF(0)};
}
Outcome flashType(SimulatedCamera& c) {
    return {c.GetFlashType()};
}
Outcome setFlashType(SimulatedCamera& c) {
    c.SetFlashType(flash_type::Pmc);
    // SetFlashType returns nothing, so its outcome is empty and only its effects can be checked.
    return {};
}
Outcome raiseCpuRate(SimulatedCamera& c) {
    return {c.PullCpuRate(true)};
}
Outcome reset(SimulatedCamera& c) {
    return {c.ResetDevice()};
}
Outcome newSensorTable(SimulatedCamera& c) {
    return {c.IsNewSensorTable()};
}
Outcome readRegister(SimulatedCamera& c) {
    std::uint8_t value = kUntouched;
    return {c.ProcReadFromASIC(0x2000, value), value};
}
Outcome writeRegister(SimulatedCamera& c) {
    return {c.ProcWriteToASIC(0x2000, 0x42)};
}
Outcome flashPortMode(SimulatedCamera& c) {
    // Writing 1 to 0x1080 is the port-mode switch that PortDriver uses to hand the bus to the
    // port.
    return {c.ProcWriteToASIC(0x1080, 1)};
}
Outcome waitReady(SimulatedCamera& c) {
    return {c.SF_WaitReady()};
}
Outcome readStatus(SimulatedCamera& c) {
    std::uint8_t status = kUntouched;
    return {c.SF_CMDread_Status(status), status};
}

// One library call to exercise, named as it appears in the call record, with the outcome it must
// give when it fails.
struct LibraryCallCase {
    const char* function;
    Call call;
    Outcome failure;
};

// Every call besides the open; ReqToDriver appears three times and ProcWriteToASIC twice so reads,
// flash writes, EEPROM writes and the port-mode write are each covered.
const LibraryCallCase kEveryCall[] = {
    {"UnInitialize_DriverInterface", closeCamera, {0}},
    {"GetRomVersion", romVersion, {0, kUntouched, kUntouched}},
    {"ProbeMem", probe, {0, kUntouched}},
    {"ReqToDriver", readFlashStart, {0, kUntouched, kUntouched}},
    {"ReqToDriver", writeFlash, {0}},
    {"ReqToDriver", writeEeprom, {0}},
    {"GetBypassLength", bypassLength, {0, kUntouched}},
    {"SetWriteProtect", liftProtection, {0, 0xFFFF, kUntouched}},
    {"EraseSF", eraseChip, {0}},
    {"SectorEraseSF", eraseSector, {0}},
    {"GetFlashType", flashType, {0}},
    {"SetFlashType", setFlashType, {}},
    {"PullCpuRate", raiseCpuRate, {0}},
    {"ResetDevice", reset, {0}},
    {"IsNewSensorTable", newSensorTable, {0}},
    {"ProcReadFromASIC", readRegister, {0, kUntouched}},
    {"ProcWriteToASIC", writeRegister, {0}},
    {"ProcWriteToASIC", flashPortMode, {0}},
    {"SF_WaitReady", waitReady, {0}},
    {"SF_CMDread_Status", readStatus, {0, kUntouched}},
};

// What any call could have changed, seen without calling the library.
struct CameraState {
    // Copies of the storage, so later calls cannot alter a taken snapshot.
    Bytes flash;
    Bytes eeprom;
    std::uint8_t flashStatus;
    bool open;

    // Compares every field, so any change to storage, status or the open flag makes two snapshots
    // differ.
    bool operator==(const CameraState&) const = default;
};

CameraState stateOf(const SimulatedCamera& camera) {
    return {{camera.flash().begin(), camera.flash().end()},
            {camera.eeprom().begin(), camera.eeprom().end()},
            camera.flashStatus(),
            camera.isOpen()};
}

// A camera whose every call has something to change or hand out: programmed flash, a bypass
// length, a new sensor table.
std::unique_ptr<SimulatedCamera> busyCamera(std::vector<Fault> faults) {
    // Not opened here; callers open it when the test needs an open camera.
    CameraProfile profile;
    profile.bypassLength = 0x100;
    profile.newSensorTable = true;
    profile.faults = std::move(faults);
    auto images = BlankImages(profile);
    // Zeroed flash lets erases show as changes and reads return bytes unlike kUntouched.
    std::fill(images.flash.begin(), images.flash.end(), 0x00);
    return std::make_unique<SimulatedCamera>(profile, std::move(images));
}

TEST(LibraryCalls, FailWhileTheCameraIsNotOpenAndAreStillRecorded) {
    auto closed = busyCamera({});
    for (const auto& c : kEveryCall) {
        SCOPED_TRACE(c.function);
        EXPECT_EQ(c.call(*closed), c.failure);
        // Even a failing call on a closed camera is appended to the record under its own name.
        EXPECT_EQ(closed->calls().back().function, c.function);
    }
    // Only the table's calls were recorded, one each, since this camera was never opened.
    EXPECT_EQ(closed->calls().size(), std::size(kEveryCall));
}

// fail-nth@2 makes each call in turn the failing second call: it fails as the interface fails,
// leaves the camera as it was, and the same call goes through when it comes again.
TEST(LibraryCalls, TheNthCallFailsAloneAndChangesNothing) {
    for (const auto& c : kEveryCall) {
        SCOPED_TRACE(c.function);
        // A fresh camera per call, so the open is call 1 and the call under test is always call 2.
        auto camera = busyCamera({{FaultKind::FailNth, 2}});
        ASSERT_EQ(camera->Initialize_DriverInterface(), open_result::DefaultDriverMode);
        const auto before = stateOf(*camera);
        EXPECT_EQ(c.call(*camera), c.failure);
        // Only the open and the failing call were recorded.
        EXPECT_EQ(camera->calls().size(), 2u);
        EXPECT_EQ(stateOf(*camera), before);
        EXPECT_TRUE(camera->flashFrames().empty());
        EXPECT_EQ(camera->GetFlashType(), 0);              // a failed SetFlashType set nothing
        EXPECT_EQ(readRegister(*camera), (Outcome{1, 0})); // nor did a failed register write

        auto healthy = busyCamera({});
        healthy->Initialize_DriverInterface();
        // Repeated as the third call, it now matches the same call made on a healthy open camera.
        EXPECT_EQ(c.call(*camera), c.call(*healthy));
    }
}

// throw-nth@2 makes each call in turn throw as the second call, with the camera unchanged; the
// next call goes through.
TEST(LibraryCalls, TheNthCallThrowsAloneAndChangesNothing) {
    for (const auto& c : kEveryCall) {
        SCOPED_TRACE(c.function);
        auto camera = busyCamera({{FaultKind::ThrowNth, 2}});
        ASSERT_EQ(camera->Initialize_DriverInterface(), open_result::DefaultDriverMode);
        const auto before = stateOf(*camera);
        // The thrown call leaves storage, status and the open flag as they were.
        EXPECT_THROW(c.call(*camera), SimError);
        EXPECT_EQ(stateOf(*camera), before);

        auto healthy = busyCamera({});
        healthy->Initialize_DriverInterface();
        EXPECT_EQ(c.call(*camera), c.call(*healthy));
    }
}

TEST(LibraryCalls, FromTheDisconnectOnEveryCallFailsAndTheCameraIsGone) {
    // Call 1 is the open and call 2 the probe, so the disconnect starts at the first table call.
    auto camera = busyCamera({{FaultKind::DisconnectAt, 3}});
    ASSERT_EQ(camera->Initialize_DriverInterface(), open_result::DefaultDriverMode);
    EXPECT_EQ(probe(*camera), (Outcome{1, 1}));
    const auto before = stateOf(*camera);
    for (const auto& c : kEveryCall) {
        SCOPED_TRACE(c.function);
        EXPECT_EQ(c.call(*camera), c.failure);
    }
    EXPECT_FALSE(camera->isOpen());
    EXPECT_EQ(camera->Initialize_DriverInterface(), open_result::NoDevice);
    // After the disconnect even a new open fails, and the probe that follows is refused with its
    // output untouched.
    EXPECT_EQ(probe(*camera), (Outcome{0, kUntouched}));
    // Only flash is compared, since the open flag has changed.
    EXPECT_EQ(stateOf(*camera).flash, before.flash);
    // Two calls before the disconnect, the table's calls, then the reopen and the probe: failed
    // calls are all still recorded.
    EXPECT_EQ(camera->calls().size(), 2 + std::size(kEveryCall) + 2);
}

TEST_F(CameraTest, ImagesThatDoNotFitTheProfileAreRefused) {
    auto shortFlash = BlankImages(profile);
    // One byte short of the profile's flash size.
    shortFlash.flash.pop_back();
    EXPECT_THROW(SimulatedCamera(profile, shortFlash), SimError);
    auto wrongEeprom = BlankImages(profile);
    // A 512-byte EEPROM image does not match the default profile's EEPROM size.
    wrongEeprom.eeprom.resize(512, 0xFF);
    EXPECT_THROW(SimulatedCamera(profile, wrongEeprom), SimError);
    // An unknown chip name is refused as well.
    profile.flashChip = "NO SUCH CHIP";
    EXPECT_THROW(SimulatedCamera(profile, BlankImages(profile)), SimError);
}

struct FaultCase {
    Fault fault;
    std::uint8_t code;
    std::uint32_t address;
    std::size_t length;
};

class RequestFaults : public CameraTest, public ::testing::WithParamInterface<FaultCase> {};

// A request fails when its range covers the fault address; a one-byte request just past that
// address still succeeds, so the fault is for that address alone.
TEST_P(RequestFaults, FailTheRequestWhoseRangeCoversTheAddressOnly) {
    profile.faults = {GetParam().fault};
    open();
    Bytes buffer(GetParam().length, 0x00);
    EXPECT_FALSE(request(GetParam().code, GetParam().address, buffer));
    Bytes beside(1, 0x00);
    EXPECT_TRUE(request(GetParam().code, GetParam().fault.at + 1, beside));
}

// Each range covers its fault: 0x1000 inside a full-flash read, 0x1F as the last byte of 0x10 to
// 0x1F, 0x20 inside 0x00 to 0x3F, and 0x8034 inside the page at 0x8000.
INSTANTIATE_TEST_SUITE_P(
    SimulatedCamera, RequestFaults,
    ::testing::Values(FaultCase{{FaultKind::ReadAt, 0x1000}, request::ReadSerialFlash, 0, 0x10000},
                      FaultCase{{FaultKind::ReadAt, 0x10}, request::ReadSerialFlash, 0x10, 1},
                      FaultCase{{FaultKind::ReadAt, 0x1F}, request::ReadRom, 0x10, 0x10},
                      FaultCase{{FaultKind::ReadAt, 0x20}, request::ReadEeprom, 0x00, 0x40},
                      FaultCase{
                          {FaultKind::WriteAt, 0x8034}, request::WriteSerialFlash, 0x8000, 0x100},
                      FaultCase{{FaultKind::WriteAt, 0x0F}, request::WriteEeprom, 0x0F, 1}));

TEST_F(CameraTest, ReadAndWriteFaultsKeepToTheirDirection) {
    profile.faults = {{FaultKind::ReadAt, 0x10}, {FaultKind::WriteAt, 0x20}};
    open();
    Bytes buffer(1, 0x00);
    // A read fault does not fail a write at its address, nor a write fault a read.
    EXPECT_TRUE(request(request::WriteSerialFlash, 0x10, buffer));
    EXPECT_TRUE(request(request::ReadSerialFlash, 0x20, buffer));
}

// One row per fault: the profile line, the call after the open that shows it, and what that
// call gives with the fault and without it.
struct CallFaultCase {
    const char* line;
    Call call;
    Outcome withFault;
    Outcome without;
};

// The base profile's rom-version gives '6' first and 0x05 last. read@0011 fails a read from 0x10
// because two bytes reach 0x11. flip@0011 turns the zeroed byte at 0x11 into 0x01 only in reads
// that cover it. fail-nth@2 hits the probe, fail-nth@3 does not, and fail-nth@1 hits the open.
const CallFaultCase kFaults[] = {
    {"fail = rom-version", romVersion, {0, kUntouched, kUntouched}, {1, '6', 0x05}},
    {"fail = probe", probe, {0, kUntouched}, {1, 1}},
    {"fail = erase", eraseChip, {0}, {1}},
    {"fail = erase", eraseSector, {0}, {1}},
    {"fail = bypass", bypassLength, {0, kUntouched}, {1, 0x100}},
    {"fail = close", closeCamera, {0}, {1}},
    {"fail = read@0011", readFlashStart, {0, kUntouched, kUntouched}, {1, 0x00, 0x00}},
    {"fail = write@0010", writeFlash, {0}, {1}},
    {"fail = flip@0011",
     [](SimulatedCamera& c) { return readFlash(c, 0x10, 3); },
     {1, 0x00, 0x01, 0x00},
     {1, 0x00, 0x00, 0x00}},
    {"fail = flip@0011",
     [](SimulatedCamera& c) { return readFlash(c, 0x12, 1); },
     {1, 0x00},
     {1, 0x00}},
    {"fail = fail-nth@2", probe, {0, kUntouched}, {1, 1}},
    {"fail = fail-nth@3", probe, {1, 1}, {1, 1}},
    {"fail = fail-nth@1", closeCamera, {0}, {1}}, // the open failed: nothing to close
    {"fail = disconnect@2", reset, {0}, {2}},
    {"fail = disconnect@2", newSensorTable, {0}, {1}},
};

TEST(Faults, EachFailsItsCallAsTheInterfaceFails) {
    for (const auto& c : kFaults) {
        SCOPED_TRACE(c.line);
        // The fault line is appended after base lines that give the rom version, a new sensor
        // table and a bypass length of 256 (0x100).
        auto profile = ParseProfile("rom-version = 694R0,01,20,05\nnew-sensor-table = yes\n"
                                    "bypass-length = 256\n" +
                                    std::string(c.line) + "\n");
        auto images = BlankImages(profile);
        std::fill(images.flash.begin(), images.flash.end(), 0x00);
        SimulatedCamera faulty(profile, images);
        faulty.Initialize_DriverInterface();
        EXPECT_EQ(c.call(faulty), c.withFault);
        // The open and the call are both recorded, even when the fault made the open itself fail.
        EXPECT_EQ(faulty.calls().size(), 2u);

        // The same profile without its faults gives the healthy outcome for comparison.
        profile.faults.clear();
        SimulatedCamera healthy(profile, images);
        healthy.Initialize_DriverInterface();
        EXPECT_EQ(c.call(healthy), c.without);
    }
}

TEST(Faults, AFailedOpenReportsNoDeviceAndLeavesTheCameraClosed) {
    // Failing or disconnecting at the first call makes the open report NoDevice, with only the
    // open recorded.
    for (const auto& fault : {Fault{FaultKind::FailNth, 1}, Fault{FaultKind::DisconnectAt, 1}}) {
        auto camera = busyCamera({fault});
        EXPECT_EQ(camera->Initialize_DriverInterface(), open_result::NoDevice);
        EXPECT_FALSE(camera->isOpen());
        EXPECT_EQ(camera->calls(), (std::vector<LibraryCall>{{"Initialize_DriverInterface", {}}}));
    }
}

TEST_F(CameraTest, AnErasingFaultKeepsEveryEraseFromTakingEffect) {
    profile.faults = {{FaultKind::Erase, 0}};
    auto images = BlankImages(profile);
    images.flash[0] = 0x00;
    camera = std::make_unique<SimulatedCamera>(profile, std::move(images));
    camera->Initialize_DriverInterface();
    // Both the chip erase and the sector erase fail, and byte 0 keeps its programmed 0x00.
    EXPECT_FALSE(camera->EraseSF());
    EXPECT_FALSE(camera->SectorEraseSF(0));
    EXPECT_EQ(camera->flash()[0], 0x00);
}

TEST_F(CameraTest, AFlippedBitIsOnTheBusOnly) {
    profile.faults = {{FaultKind::FlipAt, 0x0F}};
    open();
    Bytes data{0x5A};
    ASSERT_TRUE(request(request::WriteSerialFlash, 0x0F, data));
    ASSERT_TRUE(request(request::WriteEeprom, 0x0F, data));
    // Stored bytes stay 0x5A, but reads on the bus return 0x5B with bit 0 flipped; the ROM pattern
    // byte at 0x0F, 0x00 ^ 0x0F, reads as 0x0E.
    EXPECT_EQ(read(request::ReadSerialFlash, 0x0E, 2), (Bytes{0xFF, 0x5B}));
    EXPECT_EQ(read(request::ReadEeprom, 0x0F, 1), (Bytes{0x5B}));
    EXPECT_EQ(read(request::ReadRom, 0x00, 0x10)[0x0F], 0x0F ^ 0x01);
    EXPECT_EQ(camera->flash()[0x0F], 0x5A);
    EXPECT_EQ(camera->eeprom()[0x0F], 0x5A);
}

TEST_F(CameraTest, AStuckByteIsNotProgrammed) {
    profile.faults = {{FaultKind::StuckAt, 0x21}};
    open();
    Bytes data{0x00, 0x00, 0x00};
    // The write reports success, but the stuck byte at 0x21 stays erased while its neighbours are
    // programmed.
    EXPECT_TRUE(request(request::WriteSerialFlash, 0x20, data));
    EXPECT_EQ(read(request::ReadSerialFlash, 0x20, 3), (Bytes{0x00, 0xFF, 0x00}));
}

TEST_F(CameraTest, RealisticTimingAsksToWaitAndInstantTimingNever) {
    test::RecordingWaiter waiter;
    SimulatedCamera instant(profile, BlankImages(profile), waiter);
    instant.Initialize_DriverInterface();
    instant.EraseSF();
    // Instant timing asks for no waits at all, not even for a chip erase.
    EXPECT_TRUE(waiter.waits.empty());

    profile.timing = SimTiming::Realistic;
    SimulatedCamera realistic(profile, BlankImages(profile), waiter);
    realistic.Initialize_DriverInterface();
    auto model = TimingModelFor(SimTiming::Realistic);
    // The waiter is shared by both cameras, so costs are measured as differences in its running
    // total.
    auto before = waiter.total();
    realistic.EraseSF();
    EXPECT_EQ(waiter.total() - before, model.perCall + model.chipErase);
    before = waiter.total();
    Bytes page(kFlashPageSize, 0x00);
    realistic.ReqToDriver(request::WriteSerialFlash, 0x100, page);
    // A full page write costs one call, the per-byte cost for its 256 bytes and one page program.
    EXPECT_EQ(waiter.total() - before, model.perCall + model.perByte * 256 + model.pageProgram);
}

TEST_F(CameraTest, AChipEraseStartedOnThePortIsWaitedForByTheStatusRead) {
    profile.timing = SimTiming::Realistic;
    test::RecordingWaiter waiter;
    SimulatedCamera realistic(profile, BlankImages(profile), waiter);
    realistic.Initialize_DriverInterface();
    // Raw register writes in PortDriver's protocol: two framed one-byte commands, with no
    // SF_WaitReady after either transfer and port mode never switched off.
    for (auto [reg, value] : std::vector<std::pair<std::uint16_t, std::uint8_t>>{{0x1080, 1},
                                                                                 {0x1091, 0},
                                                                                 {0x1082, 0x06},
                                                                                 {0x1081, 1},
                                                                                 {0x1091, 1},
                                                                                 {0x1091, 0},
                                                                                 {0x1082, 0x60},
                                                                                 {0x1081, 1},
                                                                                 {0x1091, 1}})
        realistic.ProcWriteToASIC(reg, value);
    auto beforeStatus = waiter.total();
    std::uint8_t status = 0;
    realistic.SF_CMDread_Status(status);
    // Bit 0 of the status is clear, and the status read waited longer than a single call costs, so
    // it took up the time of the work started on the port.
    EXPECT_EQ(status & 0x01, 0);
    EXPECT_GT(waiter.total() - beforeStatus, TimingModelFor(SimTiming::Realistic).perCall);
}

} // namespace
} // namespace tindrel
