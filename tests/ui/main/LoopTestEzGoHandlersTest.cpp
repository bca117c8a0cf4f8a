// Loop Test and EZ GO in the main window: what the window keeps when they stop before a run.
#include "params/TestData.h"
#include "ui/main/MainWindowIds.h"
#include "ui/main/WindowFixture.h"

#include <gtest/gtest.h>

namespace tindrel {
namespace {

namespace m = main_id;

class LoopTestEzGoHandlersTest : public test::WindowFixture {
protected:
    // A compact camera whose 256-byte EEPROM holds no parameter block, in the separate mode.
    CTindrelDlg& startBlankEeprom() {
        CameraProfile profile;
        profile.romVersion = test::kCompactAe;
        profile.memory = MemoryKind::Eeprom;
        auto& w = start(profile);
        w.userClick(m::SeparateMode);
        EXPECT_TRUE(messageTexts().empty());
        return w;
    }
};

TEST_F(LoopTestEzGoHandlersTest, ALoopCountErrorLeavesNoWholeEepromModeForGo) {
    auto& w = startBlankEeprom();
    ASSERT_TRUE(w.isChecked(m::ParamFlash));
    w.userType(m::LoopCount, "0");
    w.userClick(m::LoopTest);
    host.waitIdle();
    EXPECT_EQ(messageTexts(), (std::vector<std::string>{"EEPROMSize = 256", "Loop Count Error!"}));
    EXPECT_FALSE(state().image->WholeEepromImage);
    EXPECT_EQ(state().parameters.EepromCapacity, 256);
    EXPECT_EQ(w.text(m::ResultIndicator), "RESULT");
}

TEST_F(LoopTestEzGoHandlersTest, EzGoKeepsTheSourcesDecidedBeforeItStops) {
    CameraProfile profile;
    profile.romVersion = test::kFixed2048;
    profile.bypassLength = 0x10;
    auto& w = start(profile);
    w.userClick(m::SeparateMode);
    std::filesystem::create_directories(folder / "SF Data");
    test::WriteBytes(folder / "SF Data" / "code.bin", test::Pattern(0x100));
    // A value with the digit g: not a valid descriptor dump.
    const std::string dump = "Configuration Descriptor\r\nbLength 0x0g\r\n";
    test::WriteBytes(folder / "SF Data" / "desc.SDAT", {dump.begin(), dump.end()});
    w.check(m::KeepDescriptor, true);
    w.userClick(m::EzGo);
    host.waitIdle();
    EXPECT_EQ(messageTexts(), std::vector<std::string>{"Descriptor Data Process Error"});
    EXPECT_TRUE(w.isChecked(m::RomFile));
    EXPECT_FALSE(w.isChecked(m::RomFlash));
    EXPECT_EQ(w.text(m::RomPath), (folder / "SF Data" / "code.bin").string());
    EXPECT_TRUE(state().image->RomCodeFromFile);
    EXPECT_FALSE(w.isChecked(m::DescriptorFile));
    EXPECT_EQ(w.text(m::DescriptorPath), "");
    // The parameters and the sensor table were not reached; no run started.
    EXPECT_TRUE(w.isChecked(m::ParamFlash));
    EXPECT_EQ(w.text(m::ResultIndicator), "RESULT");
}

} // namespace
} // namespace tindrel
