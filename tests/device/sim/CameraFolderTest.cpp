/*
 * Covers the simulated camera's folder and bus: a folder holds a profile and flash, EEPROM and ROM
 * images; a bus records which folder is plugged, unnumbered or on a numbered port;
 * PluggedCameraLibrary opens whatever is plugged at each Initialize_DriverInterface, works on it
 * through the action and writes its state back when it closes or when a call fails because the
 * camera went. The tests trace what survives on disk after each path, and how the bus folder and
 * port come from environment-style inputs.
 */
#include "device/sim/CameraFolder.h"

#include "device/sim/CameraBus.h"
#include "device/sim/PluggedCameraLibrary.h"
#include "device/sim/SimError.h"
#include "device/sim/SimTestSupport.h"

#include <fstream>
#include <gtest/gtest.h>

namespace tindrel {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Binary mode writes the text byte for byte, zero bytes included.
void writeFile(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

class FolderTest : public ::testing::Test {
protected:
    // The folder gets blank images sized by the profile; most tests use the default profile.
    std::filesystem::path makeCamera(const std::string& name, CameraProfile profile = {}) {
        auto folder = temp.path() / name;
        std::filesystem::create_directories(folder);
        WriteCameraFolder(folder, {profile, BlankImages(profile)});
        return folder;
    }

    test::TempFolder temp;
    NoWait noWait;
};

TEST_F(FolderTest, AFolderRoundTripsProfileAndImages) {
    CameraProfile profile;
    profile.eepromSize = 128;
    profile.flashChip = "SST: SST25VF512";
    profile.faults = {{FaultKind::Probe, 0}};
    auto images = BlankImages(profile);
    // A changed byte in every image, the EEPROM one at its last index for a 128-byte EEPROM, shows
    // each is written and read whole.
    images.flash[0x8034] = 0x12;
    images.eeprom[127] = 0x34;
    images.rom[0] = 0x56;
    WriteCameraFolder(temp.path(), {profile, images});

    auto loaded = LoadCameraFolder(temp.path());
    EXPECT_EQ(loaded.profile, profile);
    EXPECT_EQ(loaded.images.flash, images.flash);
    EXPECT_EQ(loaded.images.eeprom, images.eeprom);
    EXPECT_EQ(loaded.images.rom, images.rom);
}

TEST_F(FolderTest, ShortImagesArePaddedAndLongOnesRefused) {
    auto folder = makeCamera("cam");
    writeFile(folder / "flash.bin", "\x01\x02");
    auto loaded = LoadCameraFolder(folder);
    // The two bytes on disk come first and the rest, up to kFlashSize, is filled with 0xFF.
    EXPECT_EQ(loaded.images.flash.size(), kFlashSize);
    EXPECT_EQ(loaded.images.flash[1], 0x02);
    EXPECT_EQ(loaded.images.flash[2], 0xFF);

    // A 257-byte EEPROM image is refused rather than cut; a missing image or folder is refused as
    // well.
    writeFile(folder / "eeprom.bin", std::string(257, '\0'));
    EXPECT_THROW(LoadCameraFolder(folder), SimError);
    std::filesystem::remove(folder / "eeprom.bin");
    EXPECT_THROW(LoadCameraFolder(folder), SimError);
    EXPECT_THROW(LoadCameraFolder(temp.path() / "nothing"), SimError);
}

TEST_F(FolderTest, SavingKeepsWhatTheProgramWroteAndTheStatusRegister) {
    CameraProfile profile;
    profile.flashStatus = 0x0C;
    auto folder = makeCamera("cam", profile);
    {
        auto camera = OpenCameraFolder(folder, noWait);
        camera->Initialize_DriverInterface();
        std::uint16_t status = 0xFFFF;
        std::uint8_t protection = 0;
        // Turning write protection off takes the status register from 0x0C to 0x00, which the save
        // must keep.
        camera->SetWriteProtect(false, status, protection);
        Bytes data{0x00, 0x11};
        // The bytes 0x00 and 0x11 land at 0x10 and 0x11 of each image, so offset 0x11 reads 0x11
        // once loaded.
        camera->ReqToDriver(request::WriteSerialFlash, 0x10, data);
        camera->ReqToDriver(request::WriteEeprom, 0x20, data);
        SaveCameraState(folder, *camera);
    }
    auto loaded = LoadCameraFolder(folder);
    EXPECT_EQ(loaded.profile.flashStatus, 0x00);
    EXPECT_EQ(loaded.images.flash[0x11], 0x11);
    EXPECT_EQ(loaded.images.eeprom[0x21], 0x11);
    // Every entry left is the profile or a .bin image, so a save leaves no other files behind.
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        EXPECT_EQ(entry.path().extension(), entry.path().filename() == "profile" ? "" : ".bin");
}

TEST(BusDirectory, PrefersTheBusVariableThenTheStateHomeThenHome) {
    // A non-empty bus variable is used as it is; otherwise a non-empty state home gets tindrel
    // appended, and failing that home gets .local/state/tindrel.
    EXPECT_EQ(BusDirectoryFrom("/bus", "/state", "/home/op"), "/bus");
    EXPECT_EQ(BusDirectoryFrom("", "/state", "/home/op"), "/state/tindrel");
    EXPECT_EQ(BusDirectoryFrom(nullptr, nullptr, "/home/op"), "/home/op/.local/state/tindrel");
    EXPECT_EQ(BusDirectoryFrom(nullptr, "", "/home/op"), "/home/op/.local/state/tindrel");
}

TEST(BusPort, TheVariableNamesAPortOfTheBusOrNone) {
    // Null and empty mean the unnumbered place, 0; 64 is accepted but 65 not, and a sign, a
    // trailing letter, a leading space or a hex prefix all give no port.
    EXPECT_EQ(BusPortFrom(nullptr), 0);
    EXPECT_EQ(BusPortFrom(""), 0);
    EXPECT_EQ(BusPortFrom("3"), 3);
    EXPECT_EQ(BusPortFrom("64"), 64);
    for (const char* bad : {"65", "-1", "3x", " 3", "0x3"})
        EXPECT_FALSE(BusPortFrom(bad).has_value()) << bad;
}

// A station's processes each open their own port: a library on port 2 reaches port 2's camera
// and keeps what it wrote there, and the other ports and the unnumbered one stay as they were.
TEST_F(FolderTest, EachPortHoldsItsOwnCameraAndALibraryOpensOnlyItsPort) {
    const auto bus = temp.path() / "bus";
    const auto first = makeCamera("first");
    const auto second = makeCamera("second");
    PlugCamera(bus, first, 1);
    PlugCamera(bus, second, 2);
    // Cameras on numbered ports leave the unnumbered place empty; PluggedPorts lists them in port
    // order.
    EXPECT_FALSE(PluggedCamera(bus).has_value());
    EXPECT_EQ(PluggedPorts(bus),
              (std::vector<std::pair<int, std::filesystem::path>>{{1, first}, {2, second}}));
    // A port past kMaxBusPort is refused when plugging.
    EXPECT_THROW(PlugCamera(bus, first, kMaxBusPort + 1), SimError);

    PluggedCameraLibrary onPort2(bus, noWait, 2);
    ASSERT_EQ(onPort2.Initialize_DriverInterface(), open_result::DefaultDriverMode);
    Bytes data{0x42};
    ASSERT_TRUE(onPort2.ReqToDriver(request::WriteSerialFlash, 0x100, data));
    // Port 1 changing hands does not pull port 2's cable.
    UnplugCamera(bus, 1);
    EXPECT_TRUE(onPort2.ReqToDriver(request::ReadSerialFlash, 0x100, data));
    EXPECT_TRUE(onPort2.UnInitialize_DriverInterface());
    // The close saved port 2's write into the second folder; the first still holds blank 0xFF.
    EXPECT_EQ(LoadCameraFolder(second).images.flash[0x100], 0x42);
    EXPECT_EQ(LoadCameraFolder(first).images.flash[0x100], 0xFF);

    PluggedCameraLibrary onPort1(bus, noWait, 1);
    // Port 1 was unplugged above, so a library on it finds no device.
    EXPECT_EQ(onPort1.Initialize_DriverInterface(), open_result::NoDevice);
    UnplugCamera(bus, 2);
    EXPECT_TRUE(PluggedPorts(bus).empty());
}

TEST_F(FolderTest, PluggingRecordsTheCameraAndUnpluggingForgetsIt) {
    auto bus = temp.path() / "bus";
    EXPECT_FALSE(PluggedCamera(bus).has_value());
    auto camera = makeCamera("cam");
    PlugCamera(bus, camera);
    EXPECT_EQ(PluggedCamera(bus), camera);
    UnplugCamera(bus);
    EXPECT_FALSE(PluggedCamera(bus).has_value());
    // Unplugging an empty bus again does not throw.
    UnplugCamera(bus);
}

class PluggedLibraryTest : public FolderTest {
protected:
    std::filesystem::path bus = temp.path() / "bus";
    // Built before anything is plugged; the bus is looked at only when the library opens.
    PluggedCameraLibrary library{bus, noWait};
};

TEST_F(PluggedLibraryTest, WithNothingPluggedOpensNothingAndEveryCallFails) {
    EXPECT_EQ(library.Initialize_DriverInterface(), open_result::NoDevice);
    RomVersionBytes version{};
    Bytes buffer(1);
    EXPECT_FALSE(library.GetRomVersion(version));
    EXPECT_FALSE(library.ReqToDriver(request::ReadSerialFlash, 0, buffer));
    EXPECT_EQ(library.ResetDevice(), 0);
    EXPECT_EQ(library.GetFlashType(), 0);
    // With nothing open the close fails too, and ResetDevice and GetFlashType give 0.
    EXPECT_FALSE(library.UnInitialize_DriverInterface());
}

TEST_F(PluggedLibraryTest, StatePersistsAcrossOpensAndAnUnplugIsSeenByTheNextOpen) {
    PlugCamera(bus, makeCamera("cam"));
    ASSERT_EQ(library.Initialize_DriverInterface(), open_result::DefaultDriverMode);
    Bytes data{0x42};
    ASSERT_TRUE(library.ReqToDriver(request::WriteSerialFlash, 0x100, data));
    EXPECT_TRUE(library.UnInitialize_DriverInterface());
    // After the close every call fails until the next open.
    EXPECT_FALSE(library.ReqToDriver(request::ReadSerialFlash, 0x100, data));

    // The reopen loads the camera from its folder, so the byte written before the close reads
    // back.
    ASSERT_EQ(library.Initialize_DriverInterface(), open_result::DefaultDriverMode);
    Bytes back{0};
    ASSERT_TRUE(library.ReqToDriver(request::ReadSerialFlash, 0x100, back));
    EXPECT_EQ(back, data);
    library.UnInitialize_DriverInterface();

    UnplugCamera(bus);
    EXPECT_EQ(library.Initialize_DriverInterface(), open_result::NoDevice);
    EXPECT_FALSE(library.ReqToDriver(request::ReadSerialFlash, 0x100, back));
}

TEST_F(PluggedLibraryTest, AnUnplugDuringAnActionFailsTheNextCallAndKeepsWhatWasWritten) {
    auto folder = makeCamera("cam");
    PlugCamera(bus, folder);
    ASSERT_EQ(library.Initialize_DriverInterface(), open_result::DefaultDriverMode);
    Bytes data{0x42};
    ASSERT_TRUE(library.ReqToDriver(request::WriteSerialFlash, 0x100, data));
    ASSERT_TRUE(library.ReqToDriver(request::WriteEeprom, 0x10, data));

    UnplugCamera(bus);
    Bytes back{0};
    // The first call after the unplug fails, leaves the buffer untouched and writes the state to
    // the folder.
    EXPECT_FALSE(library.ReqToDriver(request::ReadSerialFlash, 0x100, back));
    EXPECT_EQ(back, Bytes{0});
    auto kept = LoadCameraFolder(folder); // written back at the failed call, not at the close
    EXPECT_EQ(kept.images.flash[0x100], 0x42);
    EXPECT_EQ(kept.images.eeprom[0x10], 0x42);

    // The camera stays gone for the rest of the action, even when it comes back.
    PlugCamera(bus, folder);
    // Re-plugging does not revive this action: the ROM read, the erase and the close all fail, and
    // the folder still holds 0x42.
    RomVersionBytes version{};
    EXPECT_FALSE(library.GetRomVersion(version));
    EXPECT_FALSE(library.SectorEraseSF(0));
    EXPECT_FALSE(library.UnInitialize_DriverInterface());
    EXPECT_EQ(LoadCameraFolder(folder).images.flash[0x100], 0x42);

    // A fresh open takes the re-plugged camera and sees what was saved.
    ASSERT_EQ(library.Initialize_DriverInterface(), open_result::DefaultDriverMode);
    ASSERT_TRUE(library.ReqToDriver(request::ReadSerialFlash, 0x100, back));
    EXPECT_EQ(back, data);
    library.UnInitialize_DriverInterface();
}

TEST_F(PluggedLibraryTest, AnotherCameraPluggedDuringAnActionIsNotTheOneOpened) {
    auto first = makeCamera("first");
    auto second = makeCamera("second");
    PlugCamera(bus, first);
    ASSERT_GE(library.Initialize_DriverInterface(), 1);
    ASSERT_TRUE(library.EraseSF());
    Bytes data{0x00};
    ASSERT_TRUE(library.ReqToDriver(request::WriteSerialFlash, 0, data));
    PlugCamera(bus, second);
    // With another camera plugged, calls of the open action fail instead of reaching it; byte 0 of
    // the first folder keeps its write, byte 1 stays 0xFF, and the second folder stays blank.
    EXPECT_FALSE(library.ReqToDriver(request::WriteSerialFlash, 1, data));
    EXPECT_FALSE(library.UnInitialize_DriverInterface());
    EXPECT_EQ(LoadCameraFolder(first).images.flash[0], 0x00);
    EXPECT_EQ(LoadCameraFolder(first).images.flash[1], 0xFF);
    EXPECT_EQ(LoadCameraFolder(second).images.flash[0], 0xFF);
}

TEST_F(PluggedLibraryTest, TheCamerasOwnFaultsReachTheCaller) {
    CameraProfile profile;
    // The Close fault fails the first close; DisconnectAt 4 counts from a fresh open as call 1, so
    // the third write is call 4.
    profile.faults = {{FaultKind::Close, 0}, {FaultKind::DisconnectAt, 4}};
    auto folder = makeCamera("cam", profile);
    PlugCamera(bus, folder);
    ASSERT_GE(library.Initialize_DriverInterface(), 1);
    EXPECT_FALSE(library.UnInitialize_DriverInterface()); // the close fails, the state is saved
    ASSERT_GE(library.Initialize_DriverInterface(), 1);   // call 1 of a new camera
    Bytes data{0x24};
    ASSERT_TRUE(library.ReqToDriver(request::WriteSerialFlash, 0x20, data));
    ASSERT_TRUE(library.ReqToDriver(request::WriteSerialFlash, 0x21, data));
    EXPECT_FALSE(library.ReqToDriver(request::WriteSerialFlash, 0x22, data)); // call 4
    EXPECT_FALSE(library.UnInitialize_DriverInterface());
    auto kept = LoadCameraFolder(folder).images.flash;
    // The two writes before the disconnect reached the folder; 0x22 stays 0xFF.
    EXPECT_EQ(Bytes(kept.begin() + 0x20, kept.begin() + 0x23), (Bytes{0x24, 0x24, 0xFF}));
}

TEST_F(PluggedLibraryTest, TheFlashTypeLastSetIsWhatTheNextConnectionGets) {
    // A burn reads the flash type for its CPU rate before it sets the one of its own run.
    PlugCamera(bus, makeCamera("cam"));
    ASSERT_GE(library.Initialize_DriverInterface(), 1);
    EXPECT_EQ(library.GetFlashType(), 0);
    library.SetFlashType(flash_type::Sst);
    library.UnInitialize_DriverInterface();
    // A flash type set while closed is dropped, and a closed library reports 0.
    library.SetFlashType(flash_type::Pmc);
    EXPECT_EQ(library.GetFlashType(), 0);

    ASSERT_GE(library.Initialize_DriverInterface(), 1);
    // The next open gets Sst, set during the last open, not the later Pmc.
    EXPECT_EQ(library.GetFlashType(), flash_type::Sst);
    library.UnInitialize_DriverInterface();
}

TEST_F(PluggedLibraryTest, EachOpenTakesWhateverCameraIsPluggedThen) {
    CameraProfile second;
    second.romVersion = {'4', '7', '1', 'R', '0', 1, 0, 0};
    PlugCamera(bus, makeCamera("first"));
    auto other = makeCamera("second", second);
    ASSERT_GE(library.Initialize_DriverInterface(), 1);
    library.UnInitialize_DriverInterface();
    // Plugging again replaces the unnumbered camera, and the library takes it at its next open.
    PlugCamera(bus, other);
    ASSERT_GE(library.Initialize_DriverInterface(), 1);
    RomVersionBytes version{};
    ASSERT_TRUE(library.GetRomVersion(version));
    EXPECT_EQ(version, second.romVersion);
    library.UnInitialize_DriverInterface();
}

TEST_F(PluggedLibraryTest, OpenFailuresOfTheCameraAndBrokenFolders) {
    CameraProfile failing;
    failing.openResult = -2;
    PlugCamera(bus, makeCamera("failing", failing));
    // The camera's open result -2 comes through, and calls after that failed open fail.
    EXPECT_EQ(library.Initialize_DriverInterface(), open_result::UnknownBackend);
    EXPECT_FALSE(library.PullCpuRate(true));

    auto broken = makeCamera("broken");
    writeFile(broken / "profile", "memory = flash\n");
    PlugCamera(bus, broken);
    // With this profile text the open gives 0 instead of a driver mode.
    EXPECT_EQ(library.Initialize_DriverInterface(), 0);

    std::filesystem::remove_all(broken);
    // A plugged folder that no longer exists counts as no device.
    EXPECT_EQ(library.Initialize_DriverInterface(), open_result::NoDevice);
}

} // namespace
} // namespace tindrel
