/*
 * Checks the sensor-table and descriptor source boxes of the main window in separate mode. A click
 * on a source box opens a file dialog that the host answers from its queue; the picked file then
 * either becomes the source, shown by its name in the path box and recorded in the burn image's
 * flags, or is refused or cancelled, which puts the source back to the device. The descriptor file
 * and the Keep Descriptor box turn each other off, and leaving the descriptor file resets that
 * image section to 0xFF.
 */
#include "image/Sections.h"
#include "params/TestData.h"
#include "ui/main/MainWindowIds.h"
#include "ui/main/WindowFixture.h"

#include <gtest/gtest.h>

namespace tindrel {
namespace {

namespace m = main_id;

using test::Bytes;
using test::FilledWith;

class SensorSourceHandlersTest : public test::WindowFixture {
protected:
    // The answer must be queued before the click, since the click opens the dialog that takes it.
    void pickFile(ControlId control, const std::filesystem::path& file) {
        host.queueAnswer({AnswerKind::File, file.string()});
        window->userClick(control);
    }
    void pickNothing(ControlId control) {
        host.queueAnswer({AnswerKind::Cancel, ""});
        window->userClick(control);
    }
    // Writes into the test's temporary folder and returns the full path that is picked.
    std::filesystem::path writeText(const std::string& name, const std::string& text) {
        return folder.write(name, Bytes(text.begin(), text.end()));
    }
    // The state after a refused or cancelled sensor file: device source, empty path, focus on the
    // device radio and no file flag.
    void expectSensorFlash() {
        EXPECT_TRUE(window->isChecked(m::SensorFlash));
        EXPECT_FALSE(window->isChecked(m::SensorFile));
        EXPECT_EQ(window->text(m::SensorPath), "");
        EXPECT_EQ(window->focus(), m::SensorFlash);
        EXPECT_FALSE(state().image->SensorTableFromFile);
    }
};

TEST_F(SensorSourceHandlersTest, CompactCameraKeepsThePickedSensorFile) {
    CameraProfile profile;
    profile.romVersion = test::kCompactAe;
    auto& w = start(profile);
    w.userClick(m::SeparateMode);
    pickFile(m::SensorFile, writeText("init.txt", "0x01 0xff 0xff 0xff 0xff"));
    EXPECT_TRUE(messages().empty());
    EXPECT_TRUE(w.isChecked(m::SensorFile));
    EXPECT_FALSE(w.isChecked(m::SensorFlash));
    // The full path was picked, yet the box and the stored name hold only the file name.
    EXPECT_EQ(w.text(m::SensorPath), "init.txt");
    EXPECT_TRUE(state().image->SensorTableFromFile);
    EXPECT_EQ(state().sensorFile.SensorFileName, "init.txt");

    pickNothing(m::SensorFile);
    EXPECT_TRUE(messages().empty());
    expectSensorFlash();
}

// With the default profile the same text is refused as no timing table, and the source goes back
// to the device.
TEST_F(SensorSourceHandlersTest, Fixed694RefusesATextThatIsNoTimingTable) {
    auto& w = start();
    w.userClick(m::SeparateMode);
    pickFile(m::SensorFile, writeText("init.txt", "0x01 0xff 0xff 0xff 0xff"));
    EXPECT_EQ(messageTexts(),
              std::vector<std::string>{"This File Is Not Timing Table Structure !!"});
    expectSensorFlash();
}

// Fixed2048 is the backend whose descriptor source box is enabled in the separate mode.
TEST_F(SensorSourceHandlersTest, DescriptorFileAndKeepingTheDevicesDescriptorExcludeEachOther) {
    CameraProfile profile;
    profile.romVersion = test::kFixed2048;
    auto& w = start(profile);
    w.userClick(m::SeparateMode);
    w.userClick(m::KeepDescriptor);
    ASSERT_TRUE(w.isChecked(m::KeepDescriptor));

    pickFile(m::DescriptorFile,
             writeText("desc.sdat", "Configuration Descriptor\r\nbLength 0x09\r\n"));
    EXPECT_TRUE(messages().empty());
    EXPECT_TRUE(w.isChecked(m::DescriptorFile));
    EXPECT_EQ(w.text(m::DescriptorPath), "desc.sdat");
    EXPECT_FALSE(w.isChecked(m::KeepDescriptor));
    const auto descriptor = state().image->section(SectionId::Descriptor).bytes();
    EXPECT_EQ(descriptor[0], 0x09);
    EXPECT_TRUE(state().image->DescriptorFromFile);

    // Reserving the descriptor again clears the file and fills the whole section with 0xFF.
    w.userClick(m::KeepDescriptor);
    EXPECT_FALSE(w.isChecked(m::DescriptorFile));
    EXPECT_EQ(w.text(m::DescriptorPath), "");
    EXPECT_TRUE(FilledWith(state().image->section(SectionId::Descriptor).bytes(), 0xFF));
    EXPECT_FALSE(state().image->DescriptorFromFile);
}

TEST_F(SensorSourceHandlersTest, RefusedOrCancelledDescriptorFileUnchecksTheBox) {
    CameraProfile profile;
    profile.romVersion = test::kFixed2048;
    auto& w = start(profile);
    w.userClick(m::SeparateMode);
    // Three raw bytes in a .bin file are accepted as a descriptor source.
    pickFile(m::DescriptorFile, folder.write("desc.bin", Bytes{1, 2, 3}));
    ASSERT_TRUE(state().image->DescriptorFromFile);

    // Unchecking the box forgets the file without a dialog.
    w.userClick(m::DescriptorFile);
    // No answer was queued and none is left, so no dialog was needed to forget the file.
    EXPECT_EQ(host.queuedAnswers(), 0u);
    EXPECT_EQ(w.text(m::DescriptorPath), "");
    EXPECT_FALSE(state().image->DescriptorFromFile);
    EXPECT_TRUE(FilledWith(state().image->section(SectionId::Descriptor).bytes(), 0xFF));

    // The value 0x1z is no hex number, so the file is refused and the box is unchecked.
    pickFile(m::DescriptorFile, writeText("bad.sdat", "Configuration Descriptor 0x1z\r\n"));
    EXPECT_EQ(messageTexts(), std::vector<std::string>{"Descriptor Data Process Error"});
    EXPECT_FALSE(w.isChecked(m::DescriptorFile));
    EXPECT_EQ(w.text(m::DescriptorPath), "");
    EXPECT_FALSE(state().image->DescriptorFromFile);

    // A cancelled dialog leaves the box unchecked and reports nothing.
    pickNothing(m::DescriptorFile);
    EXPECT_FALSE(w.isChecked(m::DescriptorFile));
    EXPECT_EQ(w.text(m::DescriptorPath), "");
    EXPECT_TRUE(messages().empty());
}

} // namespace
} // namespace tindrel
