#include "params/DeviceRead.h"

#include "params/CompactBlock.h"
#include "params/FakeCamera.h"
#include "support/RecordingSink.h"

#include <gtest/gtest.h>

namespace tindrel {
namespace {

using ::testing::NiceMock;
using Request = test::FakeCamera::Request;
using Bytes = std::vector<std::uint8_t>;

const RomVersionBytes kCompactAe{'6', '9', '4', 'R', '0', 2, 0, 0};
const RomVersionBytes kCompactVideo{'6', '3', '7', 'R', '0', 2, 0, 0};
const RomVersionBytes kFixed694{'6', '9', '4', 'R', '0', 1, 0x20, 5};
const RomVersionBytes kFixed583{'5', '8', '3', 'R', '0', 1, 0x30, 5};
const RomVersionBytes kFixed471{'4', '7', '1', 'R', '0', 0, 0, 0};
const RomVersionBytes kFixed2048{'2', '3', '2', 'R', '0', 1, 0, 0};
const RomVersionBytes kTag745{'7', '4', '5', 'r', 'X', 1, 0, 0};

void put(Bytes& memory, std::size_t address, const Bytes& data) {
    std::copy(data.begin(), data.end(), memory.begin() + static_cast<std::ptrdiff_t>(address));
}

Bytes pattern(std::size_t size, std::uint8_t seed) {
    Bytes bytes(size);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<std::uint8_t>(seed + i * 7);
    return bytes;
}

Bytes concat(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class DeviceReadTest : public ::testing::Test {
protected:
    bool read(const RomVersionBytes& rom, int flashType = 0) {
        camera.rom = rom;
        DeviceConnection connection(camera, sink, InitFailureText::Capitalised);
        EXPECT_EQ(connection.open(), OpenStatus::Open);
        const bool ok = ReadParametersFromDevice(connection, flashType, block, state, sink);
        closedByRead = !connection.isOpen();
        return ok;
    }
    Bytes blockStart(std::size_t n) const { return Bytes(block.begin(), block.begin() + n); }

    NiceMock<test::FakeCamera> camera;
    test::RecordingSink sink;
    Bytes block = Bytes(kParameterBlockSize, 0xFF);
    ParameterState state;
    bool closedByRead = false;
};

TEST_F(DeviceReadTest, FixedLayoutsReadTheirSerialFlashAddresses) {
    struct Case {
        RomVersionBytes rom;
        std::vector<Request> requests;
    };
    const Case cases[] = {
        {kFixed694, {{7, 0xC000, 0xF00}}},
        {kFixed583, {{7, 0xC000, 0xF00}}},
        {kFixed471, {{7, 0x5800, 0xF00}}},
        {kFixed2048, {{7, 0x8000, 0x400}, {7, 0x8400, 0x400}}},
        {kTag745, {{7, 0x8000, 0x400}, {7, 0xE000, 0x400}}},
    };
    for (const auto& c : cases) {
        camera.requests.clear();
        camera.flash = pattern(0x10000, 0x11);
        block.assign(kParameterBlockSize, 0xFF);
        state = ParameterState{};
        ASSERT_TRUE(read(c.rom));
        EXPECT_EQ(camera.requests, c.requests);
        std::size_t offset = 0;
        for (const auto& r : c.requests) {
            EXPECT_TRUE(std::equal(block.begin() + offset, block.begin() + offset + r.length,
                                   camera.flash.begin() + r.address));
            offset += r.length;
        }
        EXPECT_TRUE(
            std::all_of(block.begin() + offset, block.end(), [](auto b) { return b == 0xFF; }));
        EXPECT_TRUE(state.ParametersLoaded);
        EXPECT_TRUE(camera.protectCalls.empty());
    }
    EXPECT_TRUE(sink.messages.empty());
}

TEST_F(DeviceReadTest, CompactEepromChainReadsEveryByteOnceUnderLiftedProtection) {
    const Bytes base =
        test::CompactBase("694", {0x12, 10, 4, 6}, 0x08 | test::kFirstAe | test::kSecondAe, true);
    camera.kind = 2;
    put(camera.eeprom, 0, base);
    ASSERT_TRUE(read(kCompactAe));
    EXPECT_EQ(blockStart(base.size()), base);
    EXPECT_EQ(state.ParameterLength, static_cast<int>(base.size()));
    EXPECT_EQ(state.EepromCapacity, 8 * 64);
    EXPECT_TRUE(state.ParametersLoaded);
    EXPECT_TRUE(camera.protectionRestored());
    const std::size_t end = 0x15 + 0x12 + 10 + 4 + 6;
    const std::size_t ae = end + 7;
    const std::vector<Request> expected{
        {13, 0, 0x16},
        {13, 0x16, 0x12}, // the first string's length decides the second read
        {13, 0x16 + 0x12, 10},
        {13, 0x16 + 0x12 + 10, 4},
        {13, 0x16 + 0x12 + 14, 6},
        {13, end + 1, 7},
        {13, ae, 10},     // length byte, record, next length byte
        {13, ae + 9, 21}, // the second record
    };
    EXPECT_EQ(camera.requests, expected);
    EXPECT_TRUE(sink.messages.empty());
}

TEST_F(DeviceReadTest, AbsentAeRecordsBecomePlaceholderBytes) {
    struct Case {
        std::uint8_t flags;
        std::size_t placeholders;
        std::size_t recordBytes;
    };
    for (const Case c : {Case{0x00, 2, 0}, Case{test::kFirstAe, 1, 9}}) {
        Bytes base = test::CompactBase("694", {4, 4, 4, 4}, 0x02 | c.flags, true);
        const std::size_t ae = base.size() - c.placeholders - c.recordBytes;
        Bytes onDevice = base;
        std::fill(onDevice.end() - static_cast<std::ptrdiff_t>(c.placeholders), onDevice.end(),
                  0x77);
        camera.kind = 2;
        camera.eeprom.assign(1024, 0x77);
        put(camera.eeprom, 0, onDevice);
        block.assign(kParameterBlockSize, 0xFF);
        ASSERT_TRUE(read(kCompactAe));
        EXPECT_EQ(state.ParameterLength, static_cast<int>(ae + c.recordBytes + c.placeholders));
        EXPECT_EQ(blockStart(base.size()), base) << int{c.flags};
    }
}

TEST_F(DeviceReadTest, CompactSerialFlashAddsTheRecordsBehindTheBasePart) {
    const Bytes base = test::CompactBase("xyz", {4, 10, 10, 10}, 0x00, false);
    const Bytes tail = test::CompactTail(6, true);
    camera.kind = 1;
    put(camera.flash, 0, base);
    put(camera.flash, 0x5100, Bytes(tail.begin(), tail.begin() + 6));
    put(camera.flash, 0x5500, Bytes(tail.begin() + 6, tail.begin() + 38));
    put(camera.flash, 0x1000, Bytes(tail.begin() + 38, tail.end()));
    ASSERT_TRUE(read(kCompactVideo)); // no marker test on serial flash
    EXPECT_EQ(blockStart(base.size() + tail.size()), concat(base, tail));
    EXPECT_EQ(state.ParameterLength, 62);
    EXPECT_EQ(state.EepromCapacity, 0);
    EXPECT_TRUE(camera.protectCalls.empty());
    const std::vector<Request> last{
        {7, 0x5100, 1}, {7, 0x5101, 5}, {7, 0x5500, 32}, {7, 0x1000, 118}};
    EXPECT_TRUE(std::equal(last.begin(), last.end(), camera.requests.end() - 4));
}

TEST_F(DeviceReadTest, EepromWithoutItsMarkerIsRefused) {
    camera.kind = 2;
    put(camera.eeprom, 0, test::CompactBase("694", {4, 4, 4, 4}, 0x02, false));
    EXPECT_FALSE(read(kCompactVideo));
    EXPECT_EQ(sink.messages,
              std::vector<std::string>{"Parameter is invalid! Please burn parameter file!"});
    EXPECT_TRUE(closedByRead);
    EXPECT_TRUE(camera.protectionRestored());
    EXPECT_EQ(camera.requests.size(), 1u);
    EXPECT_FALSE(state.ParametersLoaded);
}

TEST_F(DeviceReadTest, FailingReadAnywhereInTheChainRestoresTheProtection) {
    const Bytes base =
        test::CompactBase("694", {4, 6, 8, 10}, 0x03 | test::kFirstAe | test::kSecondAe, true);
    for (int failing = 1; failing <= 8; ++failing) {
        NiceMock<test::FakeCamera> device;
        device.rom = kCompactAe;
        device.kind = 2;
        device.failingRead = failing;
        put(device.eeprom, 0, base);
        test::RecordingSink messages;
        ParameterState fresh;
        DeviceConnection connection(device, messages, InitFailureText::Capitalised);
        ASSERT_EQ(connection.open(), OpenStatus::Open);
        EXPECT_FALSE(ReadParametersFromDevice(connection, 0, block, fresh, messages));
        EXPECT_EQ(messages.messages, std::vector<std::string>{"Request to Driver Failed!"});
        EXPECT_EQ(static_cast<int>(device.requests.size()), failing);
        EXPECT_TRUE(device.protectionRestored()) << failing;
        EXPECT_FALSE(connection.isOpen());
        EXPECT_EQ(device.closes, 1);
        EXPECT_FALSE(fresh.ParametersLoaded);
        EXPECT_EQ(fresh.ParameterLength, 0);
    }
}

TEST_F(DeviceReadTest, FailingFixedReadKeepsWhatWasRead) {
    camera.flash = pattern(0x10000, 3);
    camera.failingRead = 2;
    EXPECT_FALSE(read(kFixed2048));
    EXPECT_EQ(sink.messages, std::vector<std::string>{"Request to Driver Failed!"});
    EXPECT_TRUE(closedByRead);
    EXPECT_TRUE(std::equal(block.begin(), block.begin() + 0x400, camera.flash.begin() + 0x8000));
    EXPECT_EQ(block[0x400], 0xFF);
}

TEST_F(DeviceReadTest, ApplicationRecordOfLengthZeroIsRefused) {
    camera.kind = 1;
    put(camera.flash, 0, test::CompactBase("694", {4, 4, 4, 4}, 0x00, true));
    camera.flash[0x5100] = 0;
    EXPECT_FALSE(read(kCompactAe));
    EXPECT_EQ(sink.messages,
              std::vector<std::string>{"Parameter is invalid! Please burn parameter file!"});
    EXPECT_EQ(camera.requests.back(), (Request{7, 0x5100, 1}));
}

TEST_F(DeviceReadTest, ProbeFailureReadsNothing) {
    camera.probeWorks = false;
    EXPECT_FALSE(read(kCompactAe));
    EXPECT_EQ(sink.messages, std::vector<std::string>{"ProbeMem Failed!"});
    EXPECT_TRUE(closedByRead);
    EXPECT_TRUE(camera.requests.empty());
    EXPECT_TRUE(camera.protectCalls.empty());
}

TEST_F(DeviceReadTest, NoStorageReadsNothing) {
    camera.kind = 0;
    EXPECT_TRUE(read(kCompactVideo));
    EXPECT_TRUE(camera.requests.empty());
    EXPECT_TRUE(camera.protectCalls.empty());
}

TEST_F(DeviceReadTest, FlashTypeIsHandedOnOnlyForSstAndPmc) {
    EXPECT_CALL(camera, SetFlashType(3));
    EXPECT_CALL(camera, SetFlashType(8));
    ASSERT_TRUE(read(kFixed694, 3));
    ASSERT_TRUE(read(kFixed694, 8));
    ASSERT_TRUE(read(kFixed694, 0));
}

} // namespace
} // namespace tindrel
