// EZ GO's choice of sources from the "SF Data" folder, against the simulated camera: what each
// group shows, the flags and sections it sets, and where a refusal stops it.
#include "run/EzGo.h"

#include "device/sim/SimulatedCamera.h"
#include "params/CompactBlock.h"
#include "params/TestData.h"
#include "support/RecordingSink.h"
#include "support/TempFolder.h"
#include "timing/TimingBackend.h"

#include <gtest/gtest.h>

namespace tindrel {
namespace {

using namespace test;

// A camera, the program's state and a working directory with an "SF Data" folder.
struct EzGoRig {
    CameraProfile profile;
    CameraImages images;
    RecordingSink sink;
    ModelState state;
    TempFolder working;
    std::filesystem::path folder = working.path() / kEzGoFolder;

    explicit EzGoRig(const RomVersionBytes& version, MemoryKind memory = MemoryKind::SerialFlash) {
        profile.romVersion = version;
        profile.memory = memory;
        images = BlankImages(profile);
        state.image = BurnImage::Create(sink);
        RomVersion rom;
        rom.bytes = version;
        if (IsTimingBackend(rom))
            state.timingDocument = std::make_unique<TimingTableDocument>(TimingBackendFromRom(rom));
        std::filesystem::create_directories(folder);
    }

    void put(const std::string& name, const Bytes& bytes) { WriteBytes(folder / name, bytes); }

    EzGoOutcome choose(bool separate) {
        SimulatedCamera camera(profile, images);
        return ChooseEzGoSources({camera, sink, state, working.path(), separate});
    }
};

TEST(EzGo, RefusesACompactEepromParameterFileWithoutMarkerOrRoom) {
    struct Case {
        const char* name;
        Bytes file;
        const char* message;
    };
    const Case cases[] = {
        {"no family marker", CompactBase("637", {4, 4, 4, 4}, 0x04, true),
         "Invalid Parameter File!"},
        {"larger than the EEPROM", CompactBase("694", {4, 4, 4, 4}, 0x00, true),
         "Parameters size is greater than EEPROM size!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EzGoRig rig(kCompactAe, MemoryKind::Eeprom);
        rig.put("code.bin", Pattern(64));
        rig.put("params.dat", c.file);
        rig.state.parameters.ParametersLoaded = true;
        const EzGoOutcome outcome = rig.choose(true);
        EXPECT_FALSE(outcome.startBurn);
        EXPECT_EQ(rig.sink.messages, std::vector<std::string>{c.message});
        EXPECT_FALSE(rig.state.parameters.ParametersLoaded);
        EXPECT_TRUE(FilledWith(rig.state.image->section(SectionId::Parameters).bytes(), 0xFF));
        // No ROM code is looked for on an EEPROM; the stop comes before the sensor table.
        ASSERT_EQ(outcome.shown.size(), 2u);
        EXPECT_EQ(outcome.shown[0].source, EzGoSource::RomCode);
        EXPECT_FALSE(outcome.shown[0].fromFile);
        EXPECT_EQ(outcome.shown[1].source, EzGoSource::Parameters);
        EXPECT_FALSE(outcome.shown[1].fromFile);
        EXPECT_EQ(outcome.shown[1].edit, EzGoEdit::Empty);
        EXPECT_TRUE(outcome.shown[1].focusFlash);
    }
}

TEST(EzGo, StopsAtARomCodeFileShorterThanTheBypassLength) {
    EzGoRig rig(kFixed2048);
    rig.profile.bypassLength = 0x100;
    rig.put("code.bin", Pattern(0xFF));
    rig.put("init.txt", {'0', 'x', '0', '1'});
    const EzGoOutcome outcome = rig.choose(true);
    EXPECT_FALSE(outcome.startBurn);
    EXPECT_EQ(rig.sink.messages, std::vector<std::string>{"Incorrect Source File"});
    ASSERT_EQ(outcome.shown.size(), 1u);
    EXPECT_FALSE(outcome.shown[0].fromFile);
    EXPECT_EQ(outcome.shown[0].edit, EzGoEdit::Keep);
    EXPECT_FALSE(rig.state.image->SensorTableFromFile);
}

TEST(EzGo, ClearsTheTimingTableAndKeepsTheTextForTheRun) {
    EzGoRig rig(kFixed694);
    const std::string text = "0x01, 0xff, 0xff, 0xff, 0xff,\r\n";
    rig.put("Init.TXT", Bytes(text.begin(), text.end()));
    rig.state.timingDocument->configCount = 3;
    const EzGoOutcome outcome = rig.choose(true);
    EXPECT_TRUE(outcome.startBurn);
    EXPECT_TRUE(rig.sink.messages.empty());
    EXPECT_EQ(rig.state.timingDocument->configCount, 0u);
    EXPECT_EQ(rig.state.timingDocument->composite.count, 1u);
    EXPECT_EQ(rig.state.timingDocument->composite.texts[0], text);
    EXPECT_EQ(rig.state.sensorFile.SensorFileExt, "txt");
    EXPECT_EQ(rig.state.sensorFile.SensorFileName, "Init.TXT");
    EXPECT_EQ(rig.state.sensorFile.SensorFilePath, rig.folder / "Init.TXT");
    EXPECT_TRUE(rig.state.image->SensorTableFromFile);
    // Every group without a file is given back to the device.
    ASSERT_EQ(outcome.shown.size(), 3u);
    EXPECT_FALSE(outcome.shown[0].fromFile);
    EXPECT_FALSE(outcome.shown[1].fromFile);
    EXPECT_TRUE(outcome.shown[2].fromFile);
    EXPECT_EQ(outcome.shown[2].path, rig.folder / "Init.TXT");
}

TEST(EzGo, TakesTheIqTableOfACompactVideoImageOnSerialFlash) {
    EzGoRig rig(kCompactVideo);
    Bytes image(0x10000, 0xFF);
    const auto base = CompactBase("637", {4, 4, 4, 4}, 0x04, false);
    std::copy(base.begin(), base.end(), image.begin());
    image[0x5100] = 1;
    const Bytes iq = Pattern(0x1000);
    std::copy(iq.begin(), iq.end(), image.begin() + 0x3000);
    rig.put("all.Src", image);
    const EzGoOutcome outcome = rig.choose(false);
    EXPECT_TRUE(outcome.startBurn);
    EXPECT_TRUE(rig.sink.messages.empty());
    const auto section = rig.state.image->section(SectionId::IspIq).bytes();
    EXPECT_EQ(Bytes(section.begin(), section.end()), iq);
    EXPECT_TRUE(rig.state.parameters.AioSourceFlag);
    EXPECT_EQ(rig.state.parameters.ParameterSource, parameter_source::File);
    ASSERT_FALSE(outcome.shown.empty());
    EXPECT_EQ(outcome.shown.back().path, rig.folder / "all.Src");
    EXPECT_TRUE(outcome.shown.back().fromFile);
}

TEST(EzGo, ForgetsEverySourceWithoutAnAllInOneFile) {
    EzGoRig rig(kFixed2048);
    rig.put("image.bin", Pattern(64));
    rig.state.image->RomCodeFromFile = true;
    rig.state.image->SensorTableFromFile = true;
    rig.state.parameters.ParametersLoaded = true;
    const EzGoOutcome outcome = rig.choose(false);
    EXPECT_FALSE(outcome.startBurn);
    EXPECT_EQ(rig.sink.messages, std::vector<std::string>{"No found *.SRC File!"});
    EXPECT_FALSE(rig.state.image->RomCodeFromFile);
    EXPECT_FALSE(rig.state.image->SensorTableFromFile);
    EXPECT_FALSE(rig.state.parameters.ParametersLoaded);
    ASSERT_EQ(outcome.shown.size(), 1u);
    EXPECT_FALSE(outcome.shown[0].fromFile);
}

} // namespace
} // namespace tindrel
