#include "device/sim/SimulatedCamera.h"
#include "params/TestData.h"
#include "sources/AllInOneFile.h"
#include "support/RecordingSink.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace tindrel {
namespace {

using namespace test;

// The pick opens the device, offers the dialog, takes the file in and only then reads the ROM
// version; a failed read ends the pick with the file's name in view and the radios as they are.
TEST(AllInOnePick, RomVersionIsReadAfterTheFileIsIn) {
    CameraProfile profile;
    profile.faults.push_back({FaultKind::RomVersion, 0});
    SimulatedCamera camera(profile, BlankImages(profile));
    RecordingSink sink;
    auto image = BurnImage::Create(sink);
    ParameterState state;
    TempFolder folder;
    const Bytes content = Pattern(0x10000);
    const auto file = folder.write("line.SRC", content);

    std::vector<std::string> callsAtDialog;
    std::vector<std::string> messagesAtDialog;
    const SourcePick pick = PickAllInOneFile(
        camera, sink,
        [&]() -> std::optional<std::filesystem::path> {
            for (const auto& call : camera.calls())
                callsAtDialog.push_back(call.function);
            messagesAtDialog = sink.messages;
            return file;
        },
        *image, state);

    EXPECT_EQ(callsAtDialog, std::vector<std::string>{"Initialize_DriverInterface"});
    EXPECT_TRUE(messagesAtDialog.empty());
    EXPECT_EQ(sink.messages, std::vector<std::string>{"GetRomVersion Failed!"});
    EXPECT_EQ(pick.outcome, PickOutcome::NotSplit);
    EXPECT_EQ(pick.path, file);
    EXPECT_FALSE(camera.isOpen());
    EXPECT_EQ(camera.calls().back().function, "UnInitialize_DriverInterface");
    // The file was read before the version; nothing was split.
    const auto aio = image->section(SectionId::AllInOne).bytes();
    EXPECT_TRUE(std::equal(content.begin(), content.end(), aio.begin()));
    EXPECT_FALSE(image->RomCodeFromFile || image->SensorTableFromFile || state.ParametersLoaded);
}

} // namespace
} // namespace tindrel
