#include "device/DeviceConnection.h"

#include "device/MockTindrelLib.h"
#include "support/RecordingSink.h"

#include <gtest/gtest.h>

namespace tindrel {
namespace {

using ::testing::_;
using ::testing::DoAll;
using ::testing::Return;
using ::testing::SetArgReferee;

const RomVersionBytes kCompactRom{'6', '9', '4', 'R', '0', 2, 0, 0};

class DeviceConnectionTest : public ::testing::Test {
protected:
    ::testing::StrictMock<test::MockTindrelLib> lib;
    test::RecordingSink sink;
};

TEST_F(DeviceConnectionTest, OpenFailuresShowTheirMessageAndNeedNoClose) {
    struct Case {
        int result;
        InitFailureText wording;
        OpenStatus status;
        const char* text;
    };
    const Case cases[] = {
        {-1, InitFailureText::Lower, OpenStatus::NoDevice, "No Device!"},
        {-2, InitFailureText::Lower, OpenStatus::UnknownBackend, "Unknown Backend!"},
        {0, InitFailureText::Lower, OpenStatus::CameraInitFailed, "Camera init failed!"},
        {-7, InitFailureText::Capitalised, OpenStatus::CameraInitFailed, "Camera Init Failed!"},
    };
    for (const auto& c : cases) {
        test::RecordingSink caseSink;
        EXPECT_CALL(lib, Initialize_DriverInterface()).WillOnce(Return(c.result));
        DeviceConnection connection(lib, caseSink, c.wording);
        EXPECT_EQ(connection.open(), c.status);
        EXPECT_FALSE(connection.isOpen());
        EXPECT_EQ(caseSink.messages, std::vector<std::string>{c.text});
    }
}

TEST_F(DeviceConnectionTest, RomVersionFailureClosesTheConnection) {
    EXPECT_CALL(lib, Initialize_DriverInterface()).WillOnce(Return(2));
    EXPECT_CALL(lib, GetRomVersion(_)).WillOnce(Return(false));
    EXPECT_CALL(lib, UnInitialize_DriverInterface()).WillOnce(Return(true));
    DeviceConnection connection(lib, sink, InitFailureText::Lower);
    EXPECT_EQ(connection.open(), OpenStatus::RomVersionFailed);
    EXPECT_EQ(sink.messages, std::vector<std::string>{"GetRomVersion Failed!"});
}

TEST_F(DeviceConnectionTest, ProbeReportsTheKindAndProbeFailureCloses) {
    EXPECT_CALL(lib, Initialize_DriverInterface()).Times(2).WillRepeatedly(Return(1));
    EXPECT_CALL(lib, GetRomVersion(_))
        .Times(2)
        .WillRepeatedly(DoAll(SetArgReferee<0>(kCompactRom), Return(true)));
    EXPECT_CALL(lib, ProbeMem(_))
        .WillOnce(DoAll(SetArgReferee<0>(std::uint8_t{2}), Return(true)))
        .WillOnce(Return(false));
    EXPECT_CALL(lib, UnInitialize_DriverInterface()).Times(2).WillRepeatedly(Return(true));
    {
        DeviceConnection connection(lib, sink, InitFailureText::Lower);
        ASSERT_EQ(connection.open(), OpenStatus::Open);
        EXPECT_EQ(connection.driverMode(), 1);
        EXPECT_EQ(connection.backend(), BackendClass::CompactAe);
        ASSERT_TRUE(connection.probeMemory());
        EXPECT_EQ(connection.memoryKind(), MemoryKind::Eeprom);
        EXPECT_TRUE(connection.isOpen());
    } // the destructor closes
    DeviceConnection connection(lib, sink, InitFailureText::Lower);
    ASSERT_EQ(connection.open(), OpenStatus::Open);
    EXPECT_FALSE(connection.probeMemory());
    EXPECT_FALSE(connection.isOpen());
    EXPECT_EQ(sink.messages, std::vector<std::string>{"ProbeMem Failed!"});
}

TEST_F(DeviceConnectionTest, OpeningWithoutTheRomVersionReadsNothing) {
    EXPECT_CALL(lib, Initialize_DriverInterface()).WillOnce(Return(1));
    EXPECT_CALL(lib, UnInitialize_DriverInterface()).WillOnce(Return(true));
    DeviceConnection connection(lib, sink, InitFailureText::Lower);
    EXPECT_EQ(connection.open(false), OpenStatus::Open);
    EXPECT_TRUE(sink.messages.empty());
}

TEST(WindowTitle, ShowsTagAndSignedGeneration) {
    RomVersion v{{'6', '9', '4', 'R', '0', 1, 0x20, 5}};
    EXPECT_EQ(WindowTitle(v), "ZELTO 694R0 v1");
    v.bytes[5] = 0x90;
    EXPECT_EQ(WindowTitle(v), "ZELTO 694R0 v-112");
    v.bytes[2] = 0;
    EXPECT_EQ(WindowTitle(v), "ZELTO 69");
}

} // namespace
} // namespace tindrel
