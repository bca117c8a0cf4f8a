/*
 * Loads real shared objects through SharedObjectLibrary: the simulator's, one that answers out of
 * range and one lacking a function. A load yields the library or an error message with an error
 * icon; a loaded library turns results outside their range into the failure its caller already
 * handles, so a DeviceConnection shows the usual messages. The simulator's library reaches the
 * camera plugged on the test's own bus and keeps what an action wrote once it closes.
 */
#include "device/SharedObjectLibrary.h"

#include "device/DeviceConnection.h"
#include "device/sim/CameraBus.h"
#include "device/sim/CameraFolder.h"
#include "support/RecordingSink.h"
#include "support/TempFolder.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>

namespace tindrel {
namespace {

// A failed load is recorded with its message and gives null, so callers follow with ASSERT_TRUE to
// stop.
std::unique_ptr<SharedObjectLibrary> Load(const char* file) {
    auto library = SharedObjectLibrary::load(file);
    EXPECT_TRUE(library.ok()) << (library.ok() ? "" : library.message().text);
    return library.ok() ? std::move(*library) : nullptr;
}

TEST(SharedObjectLibraryTest, RefusesAFileItCannotUseAndNamesWhy) {
    test::TempFolder folder;
    const auto notAnObject = folder.path() / "camera.so";
    std::ofstream(notAnObject) << "not a shared object\n";
    const auto absent = folder.path() / "absent.so";
    struct Case {
        std::filesystem::path file;
        std::string start;
    };
    const Case cases[] = {
        {absent, "Cannot load the device library " + absent.string() + ": "},
        {notAnObject, "Cannot load the device library " + notAnObject.string() + ": "},
        {MISSING_FUNCTION_LIBRARY, std::string("The device library ") + MISSING_FUNCTION_LIBRARY +
                                       " does not export SF_CMDread_Status."},
    };
    for (const Case& c : cases) {
        const auto library = SharedObjectLibrary::load(c.file);
        ASSERT_FALSE(library.ok()) << c.file;
        // rfind from position 0 only matches at the start, so this checks a prefix; for files that
        // will not load the loader's own reason after the colon is not compared.
        EXPECT_EQ(library.message().text.rfind(c.start, 0), 0u) << library.message().text;
        EXPECT_EQ(library.message().icon, Icon::Error);
    }
}

TEST(SharedObjectLibraryTest, ResultsOutsideTheirRangeAreTheNearestFailure) {
    const auto library = Load(OUT_OF_RANGE_LIBRARY);
    ASSERT_TRUE(library);
    RomVersionBytes version{};
    // A known pattern shows the failed read left the caller's buffer as it was.
    version.fill(0x5A);
    const RomVersionBytes before = version;
    EXPECT_FALSE(library->GetRomVersion(version)) << "a read that filled nothing";
    EXPECT_EQ(version, before);
    std::uint8_t kind = 1;
    EXPECT_FALSE(library->ProbeMem(kind)) << "storage kind 9";
    // Kind 9 is not written through; the caller's value stays 1.
    EXPECT_EQ(kind, 1);
    EXPECT_EQ(library->GetFlashType(), 0) << "flash type 42";
}

TEST(SharedObjectLibraryTest, AConnectionShowsTheFailuresTheyBecome) {
    const auto library = Load(OUT_OF_RANGE_LIBRARY);
    ASSERT_TRUE(library);
    test::RecordingSink sink;
    DeviceConnection withVersion(*library, sink, InitFailureText::Lower);
    EXPECT_EQ(withVersion.open(), OpenStatus::RomVersionFailed);
    EXPECT_FALSE(withVersion.isOpen());
    // The failed ROM version read already closed the first connection, so this one can open the
    // same library.
    DeviceConnection withoutVersion(*library, sink, InitFailureText::Lower);
    ASSERT_EQ(withoutVersion.open(false), OpenStatus::Open);
    EXPECT_FALSE(withoutVersion.probeMemory());
    EXPECT_EQ(sink.messages,
              (std::vector<std::string>{"GetRomVersion Failed!", "ProbeMem Failed!"}));
}

// The simulated camera's shared object on a bus of the test's own.
class SimSharedObjectTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Set before the load and removed after, so other tests see no bus.
        setenv("TINDREL_SIM_BUS", bus_.path().c_str(), 1);
        library_ = Load(SIM_DEVICE_LIBRARY);
        ASSERT_TRUE(library_);
    }
    void TearDown() override { unsetenv("TINDREL_SIM_BUS"); }

    // Plugging again with a new profile rewrites the same folder under the bus.
    std::filesystem::path plug(CameraProfile profile) {
        const auto folder = bus_.path() / "camera";
        std::filesystem::create_directories(folder);
        WriteCameraFolder(folder, {profile, BlankImages(profile)});
        PlugCamera(bus_.path(), folder);
        return folder;
    }

    test::TempFolder bus_;
    std::unique_ptr<SharedObjectLibrary> library_;
    test::RecordingSink sink_;
};

TEST_F(SimSharedObjectTest, WithNothingPluggedThereIsNoDevice) {
    DeviceConnection connection(*library_, sink_, InitFailureText::Lower);
    EXPECT_EQ(connection.open(), OpenStatus::NoDevice);
    EXPECT_EQ(sink_.messages, std::vector<std::string>{"No Device!"});
}

TEST_F(SimSharedObjectTest, ReachesThePluggedCameraAndKeepsWhatItWrote) {
    CameraProfile profile;
    profile.romVersion = {'6', '9', '4', 'R', '0', 2, 0, 0};
    profile.memory = MemoryKind::Eeprom;
    const auto folder = plug(profile);
    {
        DeviceConnection connection(*library_, sink_, InitFailureText::Lower);
        ASSERT_EQ(connection.open(), OpenStatus::Open);
        EXPECT_EQ(connection.romVersion().bytes, profile.romVersion);
        ASSERT_TRUE(connection.probeMemory());
        EXPECT_EQ(connection.memoryKind(), MemoryKind::Eeprom);
        std::vector<std::uint8_t> written{1, 2, 3, 4};
        EXPECT_TRUE(library_->ReqToDriver(request::WriteEeprom, 0x10, written));
        std::vector<std::uint8_t> read(4);
        EXPECT_TRUE(library_->ReqToDriver(request::ReadEeprom, 0x10, read));
        EXPECT_EQ(read, written);
        std::vector<std::uint8_t> pastTheEnd(4);
        // A 4-byte read at 0xFFFE would end at 0x10001, and the request fails.
        EXPECT_FALSE(library_->ReqToDriver(request::ReadEeprom, 0xFFFE, pastTheEnd));
    }
    EXPECT_TRUE(sink_.messages.empty());
    // Loaded after the destructor's close: the written bytes reached the folder on disk.
    const auto eeprom = LoadCameraFolder(folder).images.eeprom;
    EXPECT_EQ(std::vector<std::uint8_t>(eeprom.begin() + 0x10, eeprom.begin() + 0x14),
              (std::vector<std::uint8_t>{1, 2, 3, 4}));
}

TEST_F(SimSharedObjectTest, TheCameraFaultsComeThrough) {
    CameraProfile profile;
    profile.faults = {{FaultKind::Probe}};
    plug(profile);
    DeviceConnection connection(*library_, sink_, InitFailureText::Lower);
    ASSERT_EQ(connection.open(), OpenStatus::Open);
    EXPECT_FALSE(connection.probeMemory());
    EXPECT_EQ(sink_.messages, std::vector<std::string>{"ProbeMem Failed!"});
    // The second call of the action throws inside the library; through the C interface that is
    // the call's failure.
    profile.faults = {{FaultKind::ThrowNth, 2}};
    plug(profile);
    // The failed probe closed the connection, so it opens again, now on the re-plugged camera;
    // counting the open as call 1, GetBypassLength is call 2 and throws, and ProbeMem as call 3
    // succeeds.
    ASSERT_EQ(connection.open(false), OpenStatus::Open);
    std::uint32_t bypass = 0;
    EXPECT_FALSE(library_->GetBypassLength(bypass));
    std::uint8_t kind = 0;
    EXPECT_TRUE(library_->ProbeMem(kind));
}

} // namespace
} // namespace tindrel
