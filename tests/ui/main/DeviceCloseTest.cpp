#include "ui/main/MainWindowIds.h"
#include "ui/main/PluggedWindowFixture.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace tindrel {
namespace {

namespace m = main_id;

// A camera whose changes cannot be written back when the library closes it: the flash image in
// its folder cannot be replaced.
class DeviceCloseTest : public test::PluggedWindowFixture {
protected:
    void blockTheFlashImage(const std::filesystem::path& camera) {
        std::filesystem::create_directories(camera / "flash.bin.tmp");
    }
};

TEST_F(DeviceCloseTest, AnEraseWhoseResultIsLostSaysSoAfterItsOwnMessage) {
    CameraProfile profile;
    CameraImages images = BlankImages(profile);
    const auto camera = plug("cam", profile);
    images.flash[0x10] = 0x00;
    WriteCameraFolder(camera, {profile, images});
    auto& w = start();
    messageTexts();
    blockTheFlashImage(camera);
    w.check(m::AutoReset, false);
    w.userClick(m::EraseSf);
    EXPECT_EQ(messageTexts(), (std::vector<std::string>{"SF Erase OK!", "Close Device Failed!"}));
    // The erase never reached the camera's folder.
    EXPECT_EQ(test::ReadBytes(camera / "flash.bin")[0x10], 0x00);
}

TEST_F(DeviceCloseTest, EveryActionReportsTheFailedClose) {
    const auto camera = plug("cam");
    auto& w = start();
    messageTexts();
    blockTheFlashImage(camera);
    host.queueAnswer({AnswerKind::File, (folder / "dump.bin").string()});
    w.command(m::FlashDump);
    EXPECT_EQ(messageTexts(), (std::vector<std::string>{"Flash Dump OK!", "Close Device Failed!"}));
    w.userClick(m::SeparateMode);
    EXPECT_EQ(messageTexts(), std::vector<std::string>{"Close Device Failed!"});
}

} // namespace
} // namespace tindrel
