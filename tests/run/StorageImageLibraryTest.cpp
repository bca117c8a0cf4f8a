// The library that answers storage reads from an image: which reads it answers, which reach the
// device, and a backup through it over the storage read whole keeping what a backup from the
// device keeps.
#include "run/StorageImageLibrary.h"

#include "RunRig.h"
#include "burn/BurnRig.h"
#include "run/WholeStorage.h"

#include <functional>
#include <gtest/gtest.h>

namespace tindrel {
namespace {

using namespace test;

bool ReadsStorage(const LibraryCall& call, MemoryKind kind) {
    const auto read = kind == MemoryKind::Eeprom ? request::ReadEeprom : request::ReadSerialFlash;
    return call.function == "ReqToDriver" && call.arguments.at(0) == read;
}

// A 512-byte EEPROM holding the pattern, seen through an image of its first 64 bytes that holds
// 0xAA: a read inside the image comes from it, any other read from the device, as the device
// answers it (0xFF past the EEPROM's end, a refusal outside its address space); nothing writes.
TEST(StorageImageLibrary, ReadsInsideTheImageComeFromItAndTheRestFromTheDevice) {
    CameraProfile profile;
    profile.romVersion = kCompactAe;
    profile.memory = MemoryKind::Eeprom;
    profile.eepromSize = 512;
    CameraImages images = BlankImages(profile);
    images.eeprom = Pattern(512);
    SimulatedCamera camera(profile, images);
    camera.Initialize_DriverInterface();
    ASSERT_TRUE(camera.isOpen());
    const Bytes image(64, 0xAA);
    StorageImageLibrary library(camera, MemoryKind::Eeprom, image);

    // Refused: by the library, without reaching the device.
    enum class From { Image, Device, Refused };
    const struct {
        std::uint8_t request;
        std::uint32_t address;
        std::size_t length;
        From from;
    } cases[] = {
        {request::ReadEeprom, 0, 64, From::Image},
        {request::ReadEeprom, 60, 4, From::Image},
        {request::ReadEeprom, 60, 8, From::Device},
        {request::ReadEeprom, 64, 16, From::Device},
        {request::ReadEeprom, 508, 8, From::Device},
        {request::ReadEeprom, 0xFFF8, 16, From::Device},
        {request::ReadSerialFlash, 0, 16, From::Device},
        {request::WriteEeprom, 0, 4, From::Refused},
        {request::WriteEeprom, 100, 4, From::Refused},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.request) << " at " << c.address);
        Bytes buffer(c.length, 0x11);
        const std::size_t calls = camera.calls().size();
        const bool answered = library.ReqToDriver(c.request, c.address, buffer);
        EXPECT_EQ(camera.calls().size(), calls + (c.from == From::Device ? 1 : 0));
        switch (c.from) {
        case From::Image:
            EXPECT_TRUE(answered);
            EXPECT_TRUE(FilledWith(buffer, 0xAA));
            break;
        case From::Refused:
            EXPECT_FALSE(answered);
            break;
        case From::Device: {
            Bytes direct(c.length, 0x11);
            EXPECT_EQ(answered, camera.ReqToDriver(c.request, c.address, direct));
            EXPECT_EQ(buffer, direct);
            break;
        }
        }
    }
    EXPECT_EQ(Bytes(camera.eeprom().begin(), camera.eeprom().end()), images.eeprom);
}

struct BackupCase {
    const char* name;
    RomVersionBytes version;
    MemoryKind memory;
    std::function<void(BurnRig&)> prepare;
};

void PutFlash(BurnRig& rig, std::size_t address, std::span<const std::uint8_t> bytes) {
    rig.put(rig.images.flash, address, bytes);
}

// A compact camera with an EEPROM of 512 bytes holding the block and its sensor table.
void CompactEeprom(BurnRig& rig) {
    rig.profile.eepromSize = 512;
    rig.images.eeprom.assign(512, 0xFF);
    FillCompact(false, rig.images.eeprom);
}

// Every path of the backup on each backend: the areas it reads, the strings kept into a
// parameter file's block, the compact sensor table behind the block.
const std::vector<BackupCase> kBackupCases{
    {"Fixed694 every box", kFixed694, MemoryKind::SerialFlash,
     [](BurnRig& rig) {
         rig.images.flash = Pattern(0x10000);
         PutValidSlots(std::span(rig.images.flash).subspan(0xC000, 0xF00));
         rig.boxes = {.serialNumber = true, .manufacturer = true, .customSpace = true};
     }},
    {"Fixed694 strings into a file's block", kFixed694, MemoryKind::SerialFlash,
     [](BurnRig& rig) {
         rig.images.flash = Pattern(0x10000);
         PutValidSlots(std::span(rig.images.flash).subspan(0xC000, 0xF00));
         Bytes file(0xF00, 0x5A);
         PutValidSlots(file);
         ASSERT_TRUE(rig.image->section(SectionId::Parameters).write(0, file));
         rig.parameters.ParametersLoaded = true;
         rig.boxes = {.serialNumber = true, .manufacturer = true};
     }},
    {"Fixed583", kFixed583, MemoryKind::SerialFlash,
     [](BurnRig& rig) { rig.images.flash = Pattern(0x10000); }},
    {"Fixed471", kFixed471, MemoryKind::SerialFlash,
     [](BurnRig& rig) { rig.images.flash = Pattern(0x10000); }},
    {"Fixed2048 defects", kFixed2048, MemoryKind::SerialFlash,
     [](BurnRig& rig) {
         rig.images.flash = Pattern(0x10000);
         rig.boxes = {.defectPositions = true, .customSpace = true, .keepDescriptor = true};
     }},
    {"745R defects", kTag745, MemoryKind::SerialFlash,
     [](BurnRig& rig) {
         rig.images.flash = Pattern(0x10000);
         rig.boxes = {.defectPositions = true, .customSpace = true, .keepDescriptor = true};
     }},
    {"CompactAe flash", kCompactAe, MemoryKind::SerialFlash,
     [](BurnRig& rig) { FillCompact(false, rig.images.flash); }},
    {"CompactVideo flash with an ISP IQ area", kCompactVideo, MemoryKind::SerialFlash,
     [](BurnRig& rig) {
         FillCompact(true, rig.images.flash);
         PutFlash(rig, 0x3000, Pattern(0x1000));
     }},
    {"CompactAe serial number into a file's block", kCompactAe, MemoryKind::SerialFlash,
     [](BurnRig& rig) {
         FillCompact(false, rig.images.flash);
         const Bytes file = CompactBase("694", {4, 10, 0x12, 8}, kFirstAe, true);
         ASSERT_TRUE(rig.image->section(SectionId::Parameters).write(0, file));
         rig.parameters.ParametersLoaded = true;
         rig.boxes = {.serialNumber = true, .manufacturer = true};
     }},
    {"CompactAe EEPROM", kCompactAe, MemoryKind::Eeprom, CompactEeprom},
    {"CompactAe whole EEPROM", kCompactAe, MemoryKind::Eeprom,
     [](BurnRig& rig) {
         CompactEeprom(rig);
         rig.image->WholeEepromImage = true;
         rig.parameters.EepromCapacity = 512;
     }},
};

// The backup through the library over the storage read whole keeps, byte for byte, what the
// backup from the device keeps, and asks the device for none of the storage again.
TEST(StorageImageLibrary, BackupOverTheWholeStorageKeepsWhatTheDeviceBackupKeeps) {
    for (const BackupCase& c : kBackupCases) {
        SCOPED_TRACE(c.name);
        BurnRig device(c.version, c.memory);
        c.prepare(device);
        device.plug();
        ASSERT_TRUE(device.backup()) << testing::PrintToString(device.sink.messages);

        BurnRig stored(c.version, c.memory);
        c.prepare(stored);
        SimulatedCamera& camera = stored.plug();
        const auto whole = ReadWholeStorage(camera, c.memory);
        ASSERT_TRUE(whole);
        const std::size_t firstBackupCall = camera.calls().size();
        StorageImageLibrary library(camera, c.memory, *whole);
        ASSERT_TRUE(stored.shown(BackupDeviceData(
            {library, *stored.image, stored.parameters, stored.boxes, stored.sink})))
            << testing::PrintToString(stored.sink.messages);

        for (const SectionInfo& info : kSectionInfos) {
            EXPECT_TRUE(std::ranges::equal(stored.image->section(info.id).bytes(),
                                           device.image->section(info.id).bytes()))
                << info.name;
        }
        EXPECT_EQ(stored.image->BurnSensorTable, device.image->BurnSensorTable);
        EXPECT_EQ(stored.image->SensorTableLength, device.image->SensorTableLength);
        EXPECT_EQ(stored.parameters.ParameterLength, device.parameters.ParameterLength);
        EXPECT_EQ(stored.parameters.EepromCapacity, device.parameters.EepromCapacity);
        const auto& calls = camera.calls();
        EXPECT_TRUE(
            std::none_of(calls.begin() + static_cast<long>(firstBackupCall), calls.end(),
                         [&](const LibraryCall& call) { return ReadsStorage(call, c.memory); }));
        EXPECT_TRUE(
            std::any_of(device.camera->calls().begin(), device.camera->calls().end(),
                        [&](const LibraryCall& call) { return ReadsStorage(call, c.memory); }));
    }
}

} // namespace
} // namespace tindrel
