/*
 * Drives DeviceConnection against a SimulatedCamera whose profile fixes the open result, ROM
 * version, storage kind and faults, then checks the status, the sink's messages and the exact
 * library calls. A connection closes the library after any failure that follows a good open, or in
 * its destructor, but never calls close when the open itself failed.
 */
#include "device/DeviceConnection.h"

#include "support/CallRecord.h"
#include "support/RecordingSink.h"

#include <gtest/gtest.h>

namespace tindrel {
namespace {

using test::Calls;
using test::kClose;
using test::kOpen;
using test::kProbe;
using test::kRomVersion;

const RomVersionBytes kCompactRom{'6', '9', '4', 'R', '0', 2, 0, 0};

// Faults default to none and storage to serial flash, so a case states only what differs;
// BlankImages takes the same profile so the images fit it.
SimulatedCamera cameraWith(int openResult, std::vector<Fault> faults = {},
                           MemoryKind memory = MemoryKind::SerialFlash) {
    CameraProfile profile;
    profile.romVersion = kCompactRom;
    profile.openResult = openResult;
    profile.memory = memory;
    profile.faults = std::move(faults);
    return SimulatedCamera(profile, BlankImages(profile));
}

TEST(DeviceConnectionTest, OpenFailuresShowTheirMessageAndNeedNoClose) {
    struct Case {
        int result;
        InitFailureText wording;
        OpenStatus status;
        const char* text;
    };
    // The open result alone picks the status: -1 and -2 have their own, while 0 and -7 both fail
    // camera init, and the wording only changes that message's capitals.
    const Case cases[] = {
        {-1, InitFailureText::Lower, OpenStatus::NoDevice, "No Device!"},
        {-2, InitFailureText::Lower, OpenStatus::UnknownBackend, "Unknown Backend!"},
        {0, InitFailureText::Lower, OpenStatus::CameraInitFailed, "Camera init failed!"},
        {-7, InitFailureText::Capitalised, OpenStatus::CameraInitFailed, "Camera Init Failed!"},
    };
    for (const auto& c : cases) {
        auto lib = cameraWith(c.result);
        test::RecordingSink sink;
        {
            DeviceConnection connection(lib, sink, c.wording);
            EXPECT_EQ(connection.open(), c.status);
            EXPECT_FALSE(connection.isOpen());
            EXPECT_EQ(sink.messages, std::vector<std::string>{c.text});
        }
        // Checked after the destructor ran: the open is the only call, so a failed open is never
        // followed by a close.
        EXPECT_EQ(lib.calls(), Calls{kOpen});
    }
}

TEST(DeviceConnectionTest, RomVersionFailureClosesTheConnection) {
    auto lib = cameraWith(2, {{FaultKind::RomVersion, 0}});
    test::RecordingSink sink;
    DeviceConnection connection(lib, sink, InitFailureText::Lower);
    EXPECT_EQ(connection.open(), OpenStatus::RomVersionFailed);
    EXPECT_EQ(sink.messages, std::vector<std::string>{"GetRomVersion Failed!"});
    EXPECT_EQ(lib.calls(), (Calls{kOpen, kRomVersion, kClose}));
}

TEST(DeviceConnectionTest, ProbeReportsTheKindAndTheDestructorCloses) {
    auto lib = cameraWith(1, {}, MemoryKind::Eeprom);
    test::RecordingSink sink;
    {
        DeviceConnection connection(lib, sink, InitFailureText::Lower);
        ASSERT_EQ(connection.open(), OpenStatus::Open);
        EXPECT_EQ(connection.driverMode(), 1);
        EXPECT_EQ(connection.backend(), BackendClass::CompactAe);
        ASSERT_TRUE(connection.probeMemory());
        EXPECT_EQ(connection.memoryKind(), MemoryKind::Eeprom);
        EXPECT_TRUE(connection.isOpen());
        EXPECT_EQ(lib.calls(), (Calls{kOpen, kRomVersion, kProbe}));
    }
    EXPECT_EQ(lib.calls().back(), kClose);
    EXPECT_FALSE(lib.isOpen());
    EXPECT_TRUE(sink.messages.empty());
}

TEST(DeviceConnectionTest, ProbeFailureCloses) {
    auto lib = cameraWith(1, {{FaultKind::Probe, 0}});
    test::RecordingSink sink;
    DeviceConnection connection(lib, sink, InitFailureText::Lower);
    ASSERT_EQ(connection.open(), OpenStatus::Open);
    EXPECT_FALSE(connection.probeMemory());
    EXPECT_FALSE(connection.isOpen());
    EXPECT_EQ(sink.messages, std::vector<std::string>{"ProbeMem Failed!"});
    EXPECT_EQ(lib.calls(), (Calls{kOpen, kRomVersion, kProbe, kClose}));
}

TEST(DeviceConnectionTest, OpeningWithoutTheRomVersionReadsNothing) {
    auto lib = cameraWith(1);
    test::RecordingSink sink;
    {
        DeviceConnection connection(lib, sink, InitFailureText::Lower);
        // False skips the ROM version read, leaving just the open and the destructor's close.
        EXPECT_EQ(connection.open(false), OpenStatus::Open);
        EXPECT_TRUE(sink.messages.empty());
    }
    EXPECT_EQ(lib.calls(), (Calls{kOpen, kClose}));
}

TEST(WindowTitle, ShowsTagAndSignedGeneration) {
    RomVersion v{{'6', '9', '4', 'R', '0', 1, 0x20, 5}};
    EXPECT_EQ(WindowTitle(v), "ZELTO 694R0 v1");
    // 0x90 is 144 unsigned; read as a signed byte it is 144 - 256 = -112.
    v.bytes[5] = 0x90;
    EXPECT_EQ(WindowTitle(v), "ZELTO 694R0 v-112");
    // A zero at index 2 ends the tag after two characters, and no generation follows.
    v.bytes[2] = 0;
    EXPECT_EQ(WindowTitle(v), "ZELTO 69");
}

} // namespace
} // namespace tindrel
