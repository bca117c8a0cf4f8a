// Loop Test's preparations: the task check, the loop count, the EEPROM size probe and the look at
// a compact EEPROM for a block without the family marker.
#include "run/LoopTestStart.h"

#include "device/sim/SimulatedCamera.h"
#include "params/CompactBlock.h"
#include "params/TestData.h"
#include "run/EepromProbe.h"
#include "support/RecordingSink.h"

#include <climits>
#include <gtest/gtest.h>

namespace tindrel {
namespace {

using namespace test;

SimulatedCamera EepromCamera(std::size_t size, std::vector<Fault> faults = {}) {
    CameraProfile profile;
    profile.romVersion = kCompactAe;
    profile.memory = MemoryKind::Eeprom;
    profile.eepromSize = size;
    profile.faults = std::move(faults);
    CameraImages images = BlankImages(profile);
    images.eeprom = Pattern(size);
    return SimulatedCamera(profile, images);
}

TEST(EepromProbe, FindsEverySizeAndLeavesTheEepromAsItWas) {
    for (const int size : kProbedEepromSizes) {
        SCOPED_TRACE(size);
        SimulatedCamera camera = EepromCamera(static_cast<std::size_t>(size));
        ASSERT_GT(camera.Initialize_DriverInterface(), 0);
        RecordingSink sink;
        EXPECT_EQ(ProbeEepromSize(camera, sink), size);
        EXPECT_EQ(sink.messages, std::vector<std::string>{"EEPROMSize = " + std::to_string(size)});
        const auto eeprom = camera.eeprom();
        EXPECT_EQ(std::vector(eeprom.begin(), eeprom.end()),
                  Pattern(static_cast<std::size_t>(size)));
    }
}

TEST(EepromProbe, ReportsAFailedRequestOrNoSize) {
    struct Case {
        const char* name;
        std::size_t size;
        std::vector<Fault> faults;
        const char* message;
    };
    const Case cases[] = {
        {"no size keeps the marker",
         1024,
         {{FaultKind::FlipAt, 1023},
          {FaultKind::FlipAt, 511},
          {FaultKind::FlipAt, 255},
          {FaultKind::FlipAt, 127},
          {FaultKind::FlipAt, 63}},
         "EEPROMSize < 64 or EEPROMSize > 1024 !!"},
        {"the write of the second size fails",
         512,
         {{FaultKind::WriteAt, 511}},
         "Request to Driver Failed!"},
        {"the read of the first size fails",
         1024,
         {{FaultKind::ReadAt, 1023}},
         "Request to Driver Failed!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SimulatedCamera camera = EepromCamera(c.size, c.faults);
        ASSERT_GT(camera.Initialize_DriverInterface(), 0);
        RecordingSink sink;
        EXPECT_EQ(ProbeEepromSize(camera, sink), std::nullopt);
        EXPECT_EQ(sink.messages, std::vector<std::string>{c.message});
    }
}

// The first size's marker goes out as call 3 (after the open and the read of the byte it
// replaces), its read-back is call 4 and its put-back call 5. Whatever the read-back does, the
// byte is put back before anything is shown; a put-back that fails is reported.
TEST(EepromProbe, PutsTheByteBackOnEveryWayOut) {
    const std::string notPutBack = "The EEPROM size probe could not put back the byte at 0x3ff: it "
                                   "held 0xa6 before the probe and may now hold 0x78.";
    struct Case {
        const char* name;
        std::vector<Fault> faults;
        bool throws;
        std::vector<std::string> messages;
        bool putBack;
    };
    const Case cases[] = {
        {"the read-back fails",
         {{FaultKind::FailNth, 4}},
         false,
         {"Request to Driver Failed!"},
         true},
        {"the read-back throws", {{FaultKind::ThrowNth, 4}}, true, {}, true},
        {"the put-back fails", {{FaultKind::FailNth, 5}}, false, {notPutBack}, false},
        {"the read-back and the put-back fail",
         {{FaultKind::FailNth, 4}, {FaultKind::FailNth, 5}},
         false,
         {"Request to Driver Failed!", notPutBack},
         false},
        {"the read-back throws and the put-back fails",
         {{FaultKind::ThrowNth, 4}, {FaultKind::FailNth, 5}},
         true,
         {notPutBack},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SimulatedCamera camera = EepromCamera(1024, c.faults);
        ASSERT_GT(camera.Initialize_DriverInterface(), 0);
        RecordingSink sink;
        if (c.throws)
            EXPECT_ANY_THROW(ProbeEepromSize(camera, sink));
        else
            EXPECT_EQ(ProbeEepromSize(camera, sink), std::nullopt);
        EXPECT_EQ(sink.messages, c.messages);
        Bytes expected = Pattern(1024);
        ASSERT_EQ(expected[1023], 0xA6);
        if (!c.putBack)
            expected[1023] = kEepromProbeByte;
        const auto eeprom = camera.eeprom();
        EXPECT_EQ(std::vector(eeprom.begin(), eeprom.end()), expected);
    }
}

TEST(LoopTestStart, CountsTheDefectBoxAsATaskThatNeedsATarget) {
    struct Case {
        const char* name;
        bool saveDefects;
        bool saveParameters;
        const char* targetPath;
        bool burnToDevice;
        std::optional<std::string> refusal;
    };
    const Case cases[] = {
        {"defects alone, no target", true, false, "", false, "Target File is NOT Assigned"},
        {"defects alone, a target", true, false, "t", false, std::nullopt},
        {"parameters, no target", false, true, "", true, "Target File is NOT Assigned"},
        {"nothing to save, no burn", false, false, "", false, "There is NO Task to Do"},
        {"nothing to save, burn", false, false, "", true, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BurnOptions options;
        options.targets.saveDefects = c.saveDefects;
        options.targets.saveParameters = c.saveParameters;
        options.targets.targetPath = c.targetPath;
        options.burnToDevice = c.burnToDevice;
        const auto refusal = RefuseBurn(options, DefectSaving::Task);
        EXPECT_EQ(refusal ? std::optional(refusal->text) : std::nullopt, c.refusal);
    }
    // GO does not count the defect box: the same choice is refused for having nothing to do.
    BurnOptions defectsOnly;
    defectsOnly.targets.saveDefects = true;
    defectsOnly.burnToDevice = false;
    EXPECT_EQ(RefuseBurn(defectsOnly)->text, "There is NO Task to Do");
}

TEST(LoopTestStart, ReadsTheLoopCountWithoutItsSuccessFlag) {
    const std::pair<const char*, int> cases[] = {
        {"3", 3}, {"3x", 3}, {" 12", 12}, {"0", 0}, {"", 0}, {"x3", 0}, {"4294967295", INT_MAX},
    };
    for (const auto& [text, count] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(LoopCountOf(text), count);
    }
}

// A compact camera on EEPROM with the program's image and parameter state.
struct EepromRig {
    RecordingSink sink;
    std::unique_ptr<BurnImage> image = BurnImage::Create(sink);
    ParameterState parameters;
};

TEST(LoopTestStart, BurnsAnEepromWithoutTheFamilyMarkerAsAWholeImage) {
    SimulatedCamera camera = EepromCamera(512);
    EepromRig rig;
    ASSERT_TRUE(PrepareLoopTestStorage(camera, rig.sink, *rig.image, rig.parameters, true));
    EXPECT_TRUE(rig.image->WholeEepromImage);
    EXPECT_EQ(rig.parameters.EepromCapacity, 512);
    EXPECT_EQ(rig.sink.messages, std::vector<std::string>{"EEPROMSize = 512"});
    const auto block = rig.image->section(SectionId::Parameters).bytes();
    EXPECT_EQ(std::vector(block.begin(), block.begin() + 4), Bytes(Pattern(4)));
    EXPECT_EQ(block[4], 0xFF);
}

TEST(LoopTestStart, LeavesAnEepromWithTheFamilyMarkerToAnOrdinaryRun) {
    CameraProfile profile;
    profile.romVersion = kCompactAe;
    profile.memory = MemoryKind::Eeprom;
    CameraImages images = BlankImages(profile);
    const auto base = CompactBase("694", {4, 4, 4, 4}, 0x04, true);
    std::copy(base.begin(), base.end(), images.eeprom.begin());
    SimulatedCamera camera(profile, images);
    EepromRig rig;
    ASSERT_TRUE(PrepareLoopTestStorage(camera, rig.sink, *rig.image, rig.parameters, true));
    EXPECT_FALSE(rig.image->WholeEepromImage);
    EXPECT_TRUE(rig.sink.messages.empty());
}

TEST(LoopTestStart, LooksAtTheEepromOnlyWhenTheParametersStayOnTheDevice) {
    SimulatedCamera camera = EepromCamera(256);
    EepromRig rig;
    ASSERT_TRUE(PrepareLoopTestStorage(camera, rig.sink, *rig.image, rig.parameters, false));
    EXPECT_FALSE(rig.image->WholeEepromImage);
    EXPECT_TRUE(FilledWith(rig.image->section(SectionId::Parameters).bytes(), 0xFF));
    EXPECT_TRUE(rig.sink.messages.empty());
}

TEST(LoopTestStart, StopsWithoutTheWholeImageWhenTheProbeFails) {
    SimulatedCamera camera = EepromCamera(256, {{FaultKind::WriteAt, 511}});
    EepromRig rig;
    EXPECT_FALSE(PrepareLoopTestStorage(camera, rig.sink, *rig.image, rig.parameters, true));
    EXPECT_FALSE(rig.image->WholeEepromImage);
    EXPECT_EQ(rig.sink.messages, std::vector<std::string>{"Request to Driver Failed!"});
}

} // namespace
} // namespace tindrel
