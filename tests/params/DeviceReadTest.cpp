/*
 * Drives ReadParametersFromDevice through a DeviceConnection opened on a SimulatedCamera. It
 * checks which ReqToDriver reads are issued, what lands in the parameter block and state, which
 * messages reach the sink, and how EEPROM write protection is lifted and restored. Each read()
 * builds a fresh camera from the fixture's profile and images, so a test first changes the ROM
 * version, storage kind, contents or faults, then inspects the recorded library calls. In the
 * expected lists serial-flash reads use code 7 and EEPROM reads use code 13.
 */
#include "params/DeviceRead.h"

#include "device/sim/SimulatedCamera.h"
#include "params/CompactBlock.h"
#include "params/TestData.h"
#include "support/RecordingSink.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <random>

namespace tindrel {
namespace {

using namespace test;

// BP0 and BP1 set: the state a lifted protection must come back to.
constexpr std::uint8_t kProtectedStatus = 0x0C;

// One recorded ReqToDriver call, holding the request code, start address and length, compared
// field by field.
struct Read {
    std::int64_t code;
    std::int64_t address;
    std::int64_t length;
    bool operator==(const Read&) const = default;
};

void put(Bytes& memory, std::size_t address, const Bytes& data) {
    std::copy(data.begin(), data.end(), memory.begin() + static_cast<std::ptrdiff_t>(address));
}

class DeviceReadTest : public ::testing::Test {
protected:
    DeviceReadTest() {
        profile.flashStatus = kProtectedStatus;
        profile.eepromSize = 1024;
        images = BlankImages(profile);
    }
    // The connection lives only inside this call; closedByRead records whether the read itself had
    // closed it before it went out of scope.
    bool read(const RomVersionBytes& rom, int flashType = 0) {
        profile.romVersion = rom;
        camera = std::make_unique<SimulatedCamera>(profile, images);
        DeviceConnection connection(*camera, sink, InitFailureText::Capitalised);
        EXPECT_EQ(connection.open(), OpenStatus::Open);
        const bool ok = ReadParametersFromDevice(connection, flashType, block, state, sink);
        closedByRead = !connection.isOpen();
        return ok;
    }
    // Keeps only the driver reads, in call order, so tests can compare the exact chain.
    std::vector<Read> reads() const {
        std::vector<Read> result;
        for (const auto& call : camera->calls()) {
            if (call.function == "ReqToDriver")
                result.push_back({call.arguments[0], call.arguments[1], call.arguments[2]});
        }
        return result;
    }
    std::vector<LibraryCall> callsOf(const std::string& function) const {
        std::vector<LibraryCall> result;
        std::copy_if(camera->calls().begin(), camera->calls().end(), std::back_inserter(result),
                     [&](const LibraryCall& c) { return c.function == function; });
        return result;
    }
    // Lifted once with the word 0xFFFF and byte 0, restored once, status back as it was.
    void expectProtectionRestored() {
        const auto calls = callsOf("SetWriteProtect");
        ASSERT_EQ(calls.size(), 2u);
        EXPECT_EQ(calls[0].arguments, (std::vector<std::int64_t>{0, 0xFFFF, 0}));
        EXPECT_EQ(calls[1].arguments[0], 1);
        EXPECT_EQ(camera->flashStatus(), kProtectedStatus);
        EXPECT_FALSE(camera->isOpen());
    }
    Bytes blockStart(std::size_t n) const { return Bytes(block.begin(), block.begin() + n); }

    CameraProfile profile;
    CameraImages images;
    std::unique_ptr<SimulatedCamera> camera;
    test::RecordingSink sink;
    // Starts as an erased block, so bytes the read never wrote show as 0xFF.
    Bytes block = Bytes(kParameterBlockSize, 0xFF);
    ParameterState state;
    bool closedByRead = false;
};

TEST_F(DeviceReadTest, FixedLayoutsReadTheirSerialFlashAddresses) {
    struct Case {
        RomVersionBytes rom;
        std::vector<Read> reads;
    };
    // Fixed layouts read one 0xF00 piece, or two 0x400 pieces for kFixed2048 and kTag745, and pack
    // the pieces back to back from the block start.
    const Case cases[] = {
        {kFixed694, {{7, 0xC000, 0xF00}}},
        {kFixed583, {{7, 0xC000, 0xF00}}},
        {kFixed471, {{7, 0x5800, 0xF00}}},
        {kFixed2048, {{7, 0x8000, 0x400}, {7, 0x8400, 0x400}}},
        {kTag745, {{7, 0x8000, 0x400}, {7, 0xE000, 0x400}}},
    };
    // A patterned flash ties each copied byte to its address.
    images.flash = Pattern(0x10000);
    for (const auto& c : cases) {
        // Block and state are reset for each case because the loop shares one fixture.
        block.assign(kParameterBlockSize, 0xFF);
        state = ParameterState{};
        ASSERT_TRUE(read(c.rom));
        EXPECT_EQ(reads(), c.reads);
        std::size_t offset = 0;
        // The pieces are expected one after another in the block, so offset advances by each
        // read's length.
        for (const auto& r : c.reads) {
            const auto length = static_cast<std::size_t>(r.length);
            EXPECT_TRUE(std::equal(block.begin() + offset, block.begin() + offset + length,
                                   images.flash.begin() + r.address));
            offset += length;
        }
        EXPECT_TRUE(
            std::all_of(block.begin() + offset, block.end(), [](auto b) { return b == 0xFF; }));
        EXPECT_TRUE(state.ParametersLoaded);
        // Serial-flash reads never touch write protection.
        EXPECT_TRUE(callsOf("SetWriteProtect").empty());
    }
    EXPECT_TRUE(sink.messages.empty());
}

TEST_F(DeviceReadTest, CompactEepromChainReadsEveryByteOnceUnderLiftedProtection) {
    // Size byte 0x08 with both AE bits gives a capacity of 8 × 64 and two AE records of 9 and 21
    // bytes.
    const Bytes base =
        test::CompactBase("694", {0x12, 10, 4, 6}, 0x08 | test::kFirstAe | test::kSecondAe, true);
    profile.memory = MemoryKind::Eeprom;
    put(images.eeprom, 0, base);
    ASSERT_TRUE(read(kCompactAe));
    EXPECT_EQ(blockStart(base.size()), base);
    EXPECT_EQ(state.ParameterLength, static_cast<int>(base.size()));
    EXPECT_EQ(state.EepromCapacity, 8 * 64);
    EXPECT_TRUE(state.ParametersLoaded);
    expectProtectionRestored();
    // end is the offset just past the four strings; the S3/S4 info starts there, and the first AE
    // length byte, at ae, follows its 7 bytes.
    const std::int64_t end = 0x15 + 0x12 + 10 + 4 + 6;
    const std::int64_t ae = end + 7;
    // Each read takes the rest of one field plus the length byte of the next, so the first
    // 0x16-byte read already includes the first string's length at 0x15.
    const std::vector<Read> expected{
        {13, 0, 0x16},
        {13, 0x16, 0x12}, // the first string's length decides the second read
        {13, 0x16 + 0x12, 10},
        {13, 0x16 + 0x12 + 10, 4},
        {13, 0x16 + 0x12 + 14, 6},
        {13, end + 1, 7},
        {13, ae, 10},     // length byte, record, next length byte
        {13, ae + 9, 21}, // the second record
    };
    EXPECT_EQ(reads(), expected);
    EXPECT_TRUE(sink.messages.empty());
}

TEST_F(DeviceReadTest, AbsentAeRecordsBecomePlaceholderBytes) {
    profile.memory = MemoryKind::Eeprom;
    struct Case {
        std::uint8_t flags;
        std::size_t placeholders;
    };
    for (const Case c : {Case{0x00, 2}, Case{test::kFirstAe, 1}}) {
        const Bytes base = test::CompactBase("694", {4, 4, 4, 4}, 0x02 | c.flags, true);
        // The device holds something else where the placeholders go.
        Bytes onDevice = base;
        // Putting 0x77 on the device where the placeholders go shows that the block gets the
        // placeholder value 1 without copying those device bytes.
        std::fill(onDevice.end() - static_cast<std::ptrdiff_t>(c.placeholders), onDevice.end(),
                  0x77);
        std::fill(images.eeprom.begin(), images.eeprom.end(), 0x77);
        put(images.eeprom, 0, onDevice);
        block.assign(kParameterBlockSize, 0xFF);
        ASSERT_TRUE(read(kCompactAe));
        EXPECT_EQ(state.ParameterLength, static_cast<int>(base.size()));
        EXPECT_EQ(blockStart(base.size()), base) << int{c.flags};
    }
}

TEST_F(DeviceReadTest, CompactSerialFlashAddsTheRecordsBehindTheBasePart) {
    // A 62-byte base part, and a tail of a 6-byte record, 32 driver bytes and 118 video control
    // bytes.
    const Bytes base = test::CompactBase("xyz", {4, 10, 10, 10}, 0x00, false);
    const Bytes tail = test::CompactTail(6, true);
    put(images.flash, 0, base);
    // The three tail parts sit at separate flash addresses: the record at 0x5100, the driver bytes
    // at 0x5500 and the video control bytes at 0x1000.
    put(images.flash, 0x5100, Bytes(tail.begin(), tail.begin() + 6));
    put(images.flash, 0x5500, Bytes(tail.begin() + 6, tail.begin() + 38));
    put(images.flash, 0x1000, Bytes(tail.begin() + 38, tail.end()));
    ASSERT_TRUE(read(kCompactVideo)); // no marker test on serial flash
    Bytes expected = base;
    // In the block the tail follows the base part directly, yet ParameterLength counts only the 62
    // base bytes, and EepromCapacity stays 0 on serial flash.
    expected.insert(expected.end(), tail.begin(), tail.end());
    EXPECT_EQ(blockStart(expected.size()), expected);
    EXPECT_EQ(state.ParameterLength, 62);
    EXPECT_EQ(state.EepromCapacity, 0);
    EXPECT_TRUE(callsOf("SetWriteProtect").empty());
    // The record is read as its length byte first and then its remaining 5 bytes; the driver and
    // video parts follow with fixed lengths.
    const std::vector<Read> last{{7, 0x5100, 1}, {7, 0x5101, 5}, {7, 0x5500, 32}, {7, 0x1000, 118}};
    const auto all = reads();
    EXPECT_TRUE(std::equal(last.begin(), last.end(), all.end() - 4));
}

TEST_F(DeviceReadTest, EepromWithoutItsMarkerIsRefused) {
    profile.memory = MemoryKind::Eeprom;
    put(images.eeprom, 0, test::CompactBase("694", {4, 4, 4, 4}, 0x02, false));
    // A 694 base read with the 637 layout fails on the marker after the first read; the connection
    // is closed and protection is still restored.
    EXPECT_FALSE(read(kCompactVideo));
    EXPECT_EQ(sink.messages,
              std::vector<std::string>{"Parameter is invalid! Please burn parameter file!"});
    EXPECT_TRUE(closedByRead);
    expectProtectionRestored();
    EXPECT_EQ(reads().size(), 1u);
    EXPECT_FALSE(state.ParametersLoaded);
}

TEST_F(DeviceReadTest, FailingReadAnywhereInTheChainRestoresTheProtection) {
    const Bytes base =
        test::CompactBase("694", {4, 6, 8, 10}, 0x03 | test::kFirstAe | test::kSecondAe, true);
    profile.memory = MemoryKind::Eeprom;
    put(images.eeprom, 0, base);
    ASSERT_TRUE(read(kCompactAe));
    const auto chain = reads();
    ASSERT_EQ(chain.size(), 8u);
    // Each pass fails one step of the eight-read chain: the first read, the four string reads, the
    // S3/S4 read and the two AE reads.
    for (std::size_t failing = 0; failing < chain.size(); ++failing) {
        // A fault on the last byte of a read fails that read and no earlier one.
        profile.faults = {
            {FaultKind::ReadAt,
             static_cast<std::uint32_t>(chain[failing].address + chain[failing].length - 1)}};
        sink.messages.clear();
        state = ParameterState{};
        EXPECT_FALSE(read(kCompactAe));
        EXPECT_EQ(sink.messages, std::vector<std::string>{"Request to Driver Failed!"});
        // Reading stops at the failing read, so the count is its index plus one.
        EXPECT_EQ(reads().size(), failing + 1);
        expectProtectionRestored();
        EXPECT_TRUE(closedByRead);
        EXPECT_FALSE(state.ParametersLoaded);
        // The state was reset before the read, and a failed chain leaves ParameterLength at 0 and
        // ParametersLoaded false.
        EXPECT_EQ(state.ParameterLength, 0);
    }
}

TEST_F(DeviceReadTest, FailingFixedReadKeepsWhatWasRead) {
    images.flash = Pattern(0x10000);
    // A fault at 0x8400 fails only the second of the two kFixed2048 reads.
    profile.faults = {{FaultKind::ReadAt, 0x8400}};
    EXPECT_FALSE(read(kFixed2048));
    EXPECT_EQ(sink.messages, std::vector<std::string>{"Request to Driver Failed!"});
    EXPECT_TRUE(closedByRead);
    // The first 0x400 bytes already read stay in the block, while the second piece's area stays
    // erased.
    EXPECT_TRUE(std::equal(block.begin(), block.begin() + 0x400, images.flash.begin() + 0x8000));
    EXPECT_EQ(block[0x400], 0xFF);
}

TEST_F(DeviceReadTest, ApplicationRecordOfLengthZeroIsRefused) {
    put(images.flash, 0, test::CompactBase("694", {4, 4, 4, 4}, 0x00, true));
    // A record length of zero at 0x5100 makes the parameters invalid, and the 1-byte length read
    // is the last read issued.
    images.flash[0x5100] = 0;
    EXPECT_FALSE(read(kCompactAe));
    EXPECT_EQ(sink.messages,
              std::vector<std::string>{"Parameter is invalid! Please burn parameter file!"});
    EXPECT_EQ(reads().back(), (Read{7, 0x5100, 1}));
}

TEST_F(DeviceReadTest, ProbeFailureReadsNothing) {
    profile.faults = {{FaultKind::Probe, 0}};
    EXPECT_FALSE(read(kCompactAe));
    // A probe failure stops before any read and before write protection is touched.
    EXPECT_EQ(sink.messages, std::vector<std::string>{"ProbeMem Failed!"});
    EXPECT_TRUE(closedByRead);
    EXPECT_TRUE(reads().empty());
    EXPECT_TRUE(callsOf("SetWriteProtect").empty());
}

TEST_F(DeviceReadTest, NoStorageReadsNothing) {
    profile.memory = MemoryKind::None;
    // With no storage the read succeeds without issuing any driver read.
    EXPECT_TRUE(read(kCompactVideo));
    EXPECT_TRUE(reads().empty());
    EXPECT_TRUE(callsOf("SetWriteProtect").empty());
}

TEST_F(DeviceReadTest, FlashTypeIsHandedOnOnlyForSstAndPmc) {
    // Each pass builds a fresh camera, so calls hold only that pass's read; type 0 hands no
    // SetFlashType on.
    for (const int type : {3, 8, 0}) {
        ASSERT_TRUE(read(kFixed694, type));
        const auto calls = callsOf("SetFlashType");
        if (type == 0) {
            EXPECT_TRUE(calls.empty());
        } else {
            EXPECT_EQ(calls, (std::vector<LibraryCall>{{"SetFlashType", {type}}}));
        }
    }
}

// Random device contents behind a valid marker, on both storage kinds of both compact backends:
// every read stays inside the block (the sanitizers watch) and the EEPROM protection always comes
// back.
TEST_F(DeviceReadTest, RandomDeviceContentsStayInsideTheBlock) {
    // The fixed seed 5 keeps the random contents the same on every run.
    std::mt19937 random(5);
    for (int round = 0; round < 40; ++round) {
        // The rounds cycle through EEPROM AE, EEPROM video, serial-flash AE and serial-flash
        // video.
        const bool video = round % 2 == 1;
        profile.memory = round % 4 < 2 ? MemoryKind::Eeprom : MemoryKind::SerialFlash;
        auto& memory = profile.memory == MemoryKind::Eeprom ? images.eeprom : images.flash;
        std::generate(memory.begin(), memory.end(),
                      [&] { return static_cast<std::uint8_t>(random()); });
        // The family marker goes at offset 1, so EEPROM reads pass the marker test and go on to
        // walk the random lengths.
        put(memory, 1, video ? Bytes{'6', '3', '7'} : Bytes{'6', '9', '4'});
        std::fill(block.begin(), block.end(), 0xFF);
        state = ParameterState{};
        // A read may fail on random data; only a successful one must report a length within the
        // block.
        if (read(video ? kCompactVideo : kCompactAe)) {
            EXPECT_LE(state.ParameterLength, static_cast<int>(kParameterBlockSize)) << round;
        }
        // Protection must be lifted and restored on every EEPROM round, whether the read succeeded
        // or not.
        if (profile.memory == MemoryKind::Eeprom)
            expectProtectionRestored();
    }
}

} // namespace
} // namespace tindrel
