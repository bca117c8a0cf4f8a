// A connection whose close fails tells the user: the simulated camera keeps what an action
// changed only when the library closes it.
#include "device/DeviceConnection.h"
#include "device/sim/CameraBus.h"
#include "device/sim/CameraFolder.h"
#include "device/sim/PluggedCameraLibrary.h"
#include "support/RecordingSink.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace tindrel {
namespace {

class ConnectionCloseTest : public ::testing::Test {
protected:
    ConnectionCloseTest() {
        std::filesystem::create_directories(camera);
        WriteCameraFolder(camera, {CameraProfile{}, BlankImages(CameraProfile{})});
        PlugCamera(bus, camera);
    }
    // The camera folder can still be read but its flash image no longer replaced.
    void blockTheFlashImage() { std::filesystem::create_directories(camera / "flash.bin.tmp"); }

    test::TempFolder folder;
    const std::filesystem::path bus = folder / "bus";
    const std::filesystem::path camera = folder / "cam";
    NoWait waiter;
    PluggedCameraLibrary lib{bus, waiter};
    test::RecordingSink sink;
};

TEST_F(ConnectionCloseTest, AFailedCloseIsReportedOnce) {
    blockTheFlashImage();
    {
        DeviceConnection connection(lib, sink, InitFailureText::Lower);
        ASSERT_EQ(connection.open(), OpenStatus::Open);
        connection.close();
        EXPECT_FALSE(connection.isOpen());
    } // nothing left to close
    ASSERT_EQ(sink.messages, std::vector<std::string>{"Close Device Failed!"});
    EXPECT_EQ(sink.shown[0].icon, Icon::Warning);

    test::RecordingSink later;
    {
        DeviceConnection connection(lib, later, InitFailureText::Lower);
        ASSERT_EQ(connection.open(), OpenStatus::Open);
    } // the destructor closes, and reports as well
    EXPECT_EQ(later.messages, std::vector<std::string>{"Close Device Failed!"});
}

TEST_F(ConnectionCloseTest, AGoodCloseSaysNothing) {
    {
        DeviceConnection connection(lib, sink, InitFailureText::Lower);
        ASSERT_EQ(connection.open(), OpenStatus::Open);
    }
    EXPECT_TRUE(sink.messages.empty());
}

} // namespace
} // namespace tindrel
