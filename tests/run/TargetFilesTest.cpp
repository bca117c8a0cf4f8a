// The target files byte for byte: the composed all-in-one image, the parameter file, the sensor
// table texts, the names, and a target that cannot be written.
#include "run/TargetFiles.h"

#include "device/sim/SimulatedCamera.h"
#include "image/Crc16.h"
#include "params/TestData.h"
#include "support/RecordingSink.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace tindrel {
namespace {

using namespace test;

// Returns a RomVersion whose only field set here is its bytes, which is all the target-file code
// under test is given here.
RomVersion Version(const RomVersionBytes& bytes) {
    RomVersion version;
    version.bytes = bytes;
    return version;
}

// The ASSERT inside this void helper ends only the helper on a failed write; the calling test goes
// on, with the failure recorded.
void Put(BurnImage& image, SectionId id, const Bytes& bytes) {
    ASSERT_TRUE(image.section(id).write(0, bytes));
}

Bytes Slice(const Bytes& bytes, std::size_t offset, std::size_t length) {
    return Bytes(bytes.begin() + static_cast<long>(offset),
                 bytes.begin() + static_cast<long>(offset + length));
}

// Fixed694 layout traced: the ROM pattern is 0x9000 long but only its first 0x4800 bytes land at
// 0; the sensor section fills 0x4800 to 0xC000, the block 0xC000 to 0xCF00, the 24-byte CRC16
// table sits at 0xCF00, the descriptor at 0xD000, and every gap is 0xFF.
TEST(TargetFiles, Fixed694ImagePlacesEverySectionAndFillsTheRest) {
    RecordingSink sink;
    auto image = BurnImage::Create(sink);
    const Bytes rom = Pattern(0x9000);
    const Bytes sensor = Bytes(0x7800, 0x5A);
    Bytes block = Pattern(0xF00);
    // Reversing the pattern keeps the block's bytes unlike the ROM pattern's at the same offsets,
    // so a block read from the wrong offset cannot still match.
    std::reverse(block.begin(), block.end());
    const Bytes descriptor(0x1000, 0x3C);
    Put(*image, SectionId::RomCode, rom);
    Put(*image, SectionId::Sensor, sensor);
    Put(*image, SectionId::Parameters, block);
    Put(*image, SectionId::Descriptor, descriptor);
    ASSERT_TRUE(BuildCrc16Table(*image, BackendClass::Fixed694, MemoryKind::SerialFlash));
    const auto crc = image->section(SectionId::Crc16Table).range(0, 24);

    const Bytes file = ComposeTargetImage(*image, {}, Version(kFixed694), MemoryKind::SerialFlash);
    ASSERT_EQ(file.size(), 0x10000u);
    EXPECT_EQ(Slice(file, 0, 0x4800), Slice(rom, 0, 0x4800));
    EXPECT_EQ(Slice(file, 0x4800, 0x7800), sensor);
    EXPECT_EQ(Slice(file, 0xC000, 0xF00), block);
    EXPECT_EQ(Slice(file, 0xCF00, 24), Bytes(crc.begin(), crc.end()));
    EXPECT_NE(Slice(file, 0xCF00, 24), Bytes(24, 0xFF));
    // 0xCF18 is 0xCF00 plus the table's 24 bytes: from there up to the descriptor only 0xFF may
    // appear.
    EXPECT_EQ(Slice(file, 0xCF18, 0xD000 - 0xCF18), Bytes(0xD000 - 0xCF18, 0xFF));
    EXPECT_EQ(Slice(file, 0xD000, 0x1000), descriptor);
    EXPECT_EQ(Slice(file, 0xE000, 0x2000), Bytes(0x2000, 0xFF));
}

TEST(TargetFiles, SensorTextTokens) {
    {
        SCOPED_TRACE("plain: a run of 0xFF is cut after four bytes");
        const Bytes table{0x01, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x02};
        // Traced: 0x01, then four of the five 0xFF are written; the fifth is dropped and 0x02
        // follows the fourth token with no spacing between them.
        EXPECT_EQ(PlainSensorText(table), "0x01,  0xff,  0xff,  0xff,  0xff,0x02,  ");
    }
    {
        // Only offsets 0 and 0xC00 are not 0xFF, so each of the two lines holds its first byte and
        // four 0xff tokens, ended by CRLF; the long 0xFF runs add nothing more.
        SCOPED_TRACE("plain: the second table's line starts at 0xC00");
        Bytes section(0x7800, 0xFF);
        section[0] = 0x10;
        section[0xC00] = 0x0A;
        EXPECT_EQ(PlainSensorText(section),
                  "0x10,  0xff,  0xff,  0xff,  0xff,\r\n0x0a,  0xff,  0xff,  0xff,  0xff,\r\n");
    }
    {
        SCOPED_TRACE("directory: one line per table, ended by four 0xff tokens");
        // One table at 0x4805 (behind the 5-byte header at 0x4800) up to 0x4807.
        const Bytes section{1, 0x48, 0x05, 0x48, 0x07, 0x10, 0x0A};
        EXPECT_EQ(SensorDirectoryText(section, 0x4800),
                  "0x10,  0x0a,  0xff,  0xff,  0xff,  0xff,\r\n");
    }
    {
        SCOPED_TRACE("directory: addresses below the base read nothing");
        const Bytes section{2, 0x00, 0x01, 0x00, 0x02, 0x00, 0x03, 0x20};
        // Every address in this header lies below 0x4800, so each of the two lines holds only the
        // four-0xff ending.
        EXPECT_EQ(SensorDirectoryText(section, 0x4800),
                  "0xff,  0xff,  0xff,  0xff,\r\n0xff,  0xff,  0xff,  0xff,\r\n");
    }
}

// A Fixed694 camera with its image and state, plugged and open.
struct TargetRig {
    CameraProfile profile;
    std::unique_ptr<SimulatedCamera> camera;
    RecordingSink sink;
    std::unique_ptr<BurnImage> image = BurnImage::Create(sink);
    ParameterState parameters;
    TargetOptions targets;
    RomVersion version;
    MemoryKind storage = MemoryKind::SerialFlash;
    // When true the all-in-one file is the device's flash read back; when false it is composed
    // from the image.
    bool burnToDevice = true;

    explicit TargetRig(const RomVersionBytes& rom) {
        profile.romVersion = rom;
        version = Version(rom);
        auto images = BlankImages(profile);
        images.flash = Pattern(0x10000);
        camera = std::make_unique<SimulatedCamera>(profile, images);
        camera->Initialize_DriverInterface();
    }
    // A failure joins what the sink shows, as the run shows it.
    bool write() {
        const auto written = WriteTargetFiles(
            {*camera, *image, parameters, version, storage, targets, burnToDevice});
        if (!written)
            sink.message(written.message());
        return written.ok();
    }
};

// With the flag set "LINE_AIO" gives the base "LINE" and so "LINE-PAR.DAT"; without it the ending
// stays, and "AIO" alone leaves an empty base.
TEST(TargetFiles, NamesComeFromTheTargetPathWithoutItsAioEnding) {
    TempFolder folder;
    TargetRig rig(kFixed694);
    Put(*rig.image, SectionId::Parameters, Bytes(0xF00, 0x42));
    rig.targets.saveParameters = true;
    rig.targets.targetPath = (folder / "LINE_AIO").string();
    rig.targets.aioTargetFlag = true;
    ASSERT_TRUE(rig.write());
    EXPECT_EQ(ReadBytes(folder / "LINE-PAR.DAT"), Bytes(0xF00, 0x42));
    EXPECT_EQ(TargetBaseName({.targetPath = "ab_AIO", .aioTargetFlag = false}), "ab_AIO");
    EXPECT_EQ(TargetBaseName({.targetPath = "AIO", .aioTargetFlag = true}), "");
}

TEST(TargetFiles, AllInOneIsTheDeviceWhenBurnedAndComposedFromFileSources) {
    TempFolder folder;
    TargetRig rig(kFixed694);
    rig.targets.saveAll = true;
    rig.targets.targetPath = (folder / "SOURCE").string();
    ASSERT_TRUE(rig.write());
    const auto flash = rig.camera->flash();
    EXPECT_EQ(ReadBytes(folder / "SOURCE-AIO.SRC"), Bytes(flash.begin(), flash.end()));

    rig.burnToDevice = false;
    Put(*rig.image, SectionId::RomCode, Bytes(0x4800, 0x11));
    ASSERT_TRUE(rig.write());
    EXPECT_EQ(ReadBytes(folder / "SOURCE-AIO.SRC"),
              ComposeTargetImage(*rig.image, rig.parameters, rig.version, rig.storage));
    EXPECT_EQ(ReadBytes(folder / "SOURCE-AIO.SRC").at(0), 0x11);
}

// Fixed694 writes one descriptor and one defect file of 0x1000 bytes each; 745R writes a 0x800
// descriptor and two 0x200 defect files, with no plain DPC.BIN; CompactAe writes neither.
TEST(TargetFiles, EveryFileOfAFixedBackendAndNoneOfTheFixedOnesOnCompact) {
    TempFolder folder;
    {
        TargetRig rig(kFixed694);
        rig.targets = {
            .saveDescriptor = true, .saveDefects = true, .targetPath = (folder / "A").string()};
        Put(*rig.image, SectionId::Descriptor, Bytes(0x1000, 0x77));
        Put(*rig.image, SectionId::Defect, Bytes(0x1000, 0x66));
        ASSERT_TRUE(rig.write());
        EXPECT_EQ(ReadBytes(folder / "A-CUD.SDAT"), Bytes(0x1000, 0x77));
        EXPECT_EQ(ReadBytes(folder / "A-DPC.BIN"), Bytes(0x1000, 0x66));
    }
    {
        TargetRig rig(kTag745);
        rig.targets = {
            .saveDescriptor = true, .saveDefects = true, .targetPath = (folder / "B").string()};
        ASSERT_TRUE(rig.write());
        EXPECT_EQ(ReadBytes(folder / "B-CUD.SDAT").size(), 0x800u);
        EXPECT_EQ(ReadBytes(folder / "B-SXGA_DPC.BIN").size(), 0x200u);
        EXPECT_EQ(ReadBytes(folder / "B-VGA_DPC.BIN").size(), 0x200u);
        EXPECT_FALSE(std::filesystem::exists(folder / "B-DPC.BIN"));
    }
    {
        TargetRig rig(kCompactAe);
        rig.targets = {
            .saveDescriptor = true, .saveDefects = true, .targetPath = (folder / "C").string()};
        ASSERT_TRUE(rig.write());
        EXPECT_FALSE(std::filesystem::exists(folder / "C-CUD.SDAT"));
        EXPECT_FALSE(std::filesystem::exists(folder / "C-DPC.BIN"));
    }
}

TEST(TargetFiles, AFileThatCannotBeWrittenIsNamedAndEndsTheRun) {
    TempFolder folder;
    TargetRig rig(kFixed694);
    rig.targets.saveParameters = true;
    rig.targets.saveSensor = true;
    // The folder "missing" is never created, so the first file written fails.
    rig.targets.targetPath = (folder / "missing" / "SOURCE").string();
    EXPECT_FALSE(rig.write());
    // Exactly one message: after the parameter file fails, the sensor file adds no message of its
    // own.
    ASSERT_EQ(rig.sink.messages.size(), 1u);
    EXPECT_NE(rig.sink.messages[0].find("SOURCE-PAR.DAT"), std::string::npos)
        << rig.sink.messages[0];
}

// The device's copy for the all-in-one file cannot be read: the run ends with the read's message,
// not without a word, and no file is left.
TEST(TargetFiles, AFailedDeviceReadIsNamedAndEndsTheRun) {
    TempFolder folder;
    TargetRig rig(kFixed694);
    rig.profile.faults = {{FaultKind::ReadAt, 0}};
    rig.camera = std::make_unique<SimulatedCamera>(rig.profile, BlankImages(rig.profile));
    rig.camera->Initialize_DriverInterface();
    rig.targets.saveAll = true;
    rig.targets.targetPath = (folder / "SOURCE").string();
    EXPECT_FALSE(rig.write());
    // The sink holds the read's own message and nothing else, so the failure does not pass
    // unreported.
    EXPECT_EQ(rig.sink.messages, std::vector<std::string>{"Request to Driver Failed!"});
    EXPECT_FALSE(std::filesystem::exists(folder / "SOURCE-AIO.SRC"));
}

} // namespace
} // namespace tindrel
