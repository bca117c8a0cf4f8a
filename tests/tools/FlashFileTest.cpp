/*
 * Checks DumpFlashToFile and WriteFlashOverFile. Both open the device before asking the chooser
 * for a path and read the first 64 KiB of flash in one request. Dump replaces the file with
 * exactly those bytes and reports success. WriteFlashOverFile writes them over the start of an
 * existing file, keeps the file's length, and stays silent on success and on cancel. A file that
 * cannot be opened is named in the message, and a failed open never reaches the chooser.
 */
#include "tools/FlashFile.h"

#include "support/CallRecord.h"
#include "support/RecordingSink.h"
#include "support/TempFolder.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace tindrel {
namespace {

using test::Calls;
using test::kClose;
using test::kOpen;
using Strings = std::vector<std::string>;
using Bytes = std::vector<std::uint8_t>;

const LibraryCall kReadFlash{"ReqToDriver", {request::ReadSerialFlash, 0, 0x10000}};

// A camera whose flash holds a pattern that changes with every byte.
SimulatedCamera patternCamera(std::vector<Fault> faults = {}, int openResult = 2) {
    CameraProfile profile;
    profile.faults = std::move(faults);
    profile.openResult = openResult;
    auto images = BlankImages(profile);
    // Each byte is i ^ (i >> 8) truncated to a byte; i = 0x0102 gives 0x03.
    for (std::size_t i = 0; i < images.flash.size(); ++i)
        images.flash[i] = static_cast<std::uint8_t>(i ^ (i >> 8));
    return SimulatedCamera(profile, std::move(images));
}

// A camera whose flash reads fail.
SimulatedCamera unreadableCamera() {
    // The fault address 0x8000 lies inside the single 64 KiB request, so the whole read fails.
    return patternCamera({{FaultKind::ReadAt, 0x8000}});
}

// Each test gets a fresh pattern camera, message sink and temporary folder. flash() copies the
// camera's current flash so it can be compared with file contents.
class FlashFileTest : public ::testing::Test {
protected:
    Bytes flash() const { return {camera.flash().begin(), camera.flash().end()}; }

    FlashFileChooser choose(const std::filesystem::path& path) {
        return [path] { return std::optional<std::filesystem::path>(path); };
    }
    static std::optional<std::filesystem::path> cancel() { return std::nullopt; }

    SimulatedCamera camera = patternCamera();
    test::RecordingSink sink;
    test::TempFolder folder;
};

TEST_F(FlashFileTest, DumpWritesTheFirst64KiBIntoANewFile) {
    const auto path = folder / "dump.bin";
    // The old 128 KiB file is truncated and ends up holding exactly the 64 KiB read.
    test::WriteBytes(path, std::vector<std::uint8_t>(0x20000, 0x11));
    EXPECT_TRUE(DumpFlashToFile(camera, sink, choose(path)));
    EXPECT_EQ(test::ReadBytes(path), flash());
    EXPECT_EQ(sink.messages, Strings{"Flash Dump OK!"});
    EXPECT_EQ(camera.calls(), (Calls{kOpen, kReadFlash, kClose}));
}

TEST_F(FlashFileTest, DumpCancelOrFailedReadIsReportedAndClosesTheDevice) {
    EXPECT_FALSE(DumpFlashToFile(camera, sink, cancel));
    EXPECT_EQ(sink.messages, Strings{"Flash Dump Failed!"});
    EXPECT_EQ(camera.calls().back(), kClose);

    // A failed read leaves the chosen file as it was.
    auto unreadable = unreadableCamera();
    const auto path = folder / "kept.bin";
    const std::vector<std::uint8_t> old(100, 0x22);
    test::WriteBytes(path, old);
    test::RecordingSink readSink;
    EXPECT_FALSE(DumpFlashToFile(unreadable, readSink, choose(path)));
    EXPECT_EQ(readSink.messages, Strings{"Request to Driver Failed!"});
    EXPECT_EQ(test::ReadBytes(path), old);
    EXPECT_EQ(unreadable.calls(), (Calls{kOpen, kReadFlash, kClose}));
}

TEST_F(FlashFileTest, AFileThatCannotBeCreatedIsNamed) {
    const auto path = folder / "missing" / "dump.bin";
    EXPECT_FALSE(DumpFlashToFile(camera, sink, choose(path)));
    // The flash read still happens before the open fails, and no file is left behind.
    EXPECT_EQ(sink.messages, Strings{"Can't open file " + path.string() + "!"});
    EXPECT_EQ(camera.calls(), (Calls{kOpen, kReadFlash, kClose}));
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(FlashFileTest, VerifyWritesOverTheBeginningOfAnExistingFile) {
    const auto path = folder / "image.bin";
    test::WriteBytes(path, std::vector<std::uint8_t>(0x10010, 0x5A));
    EXPECT_TRUE(WriteFlashOverFile(camera, sink, choose(path)));
    const auto bytes = test::ReadBytes(path);
    // The file keeps its 0x10010-byte length. Only the first 0x10000 bytes change, and 0x5A
    // remains at offset 0x10000.
    ASSERT_EQ(bytes.size(), 0x10010u);
    EXPECT_TRUE(std::ranges::equal(flash(), Bytes(bytes.begin(), bytes.begin() + 0x10000)));
    EXPECT_EQ(bytes[0x10000], 0x5A);
    EXPECT_TRUE(sink.messages.empty());
}

TEST_F(FlashFileTest, VerifyCancelIsSilentAndAMissingFileIsNotCreated) {
    EXPECT_FALSE(WriteFlashOverFile(camera, sink, cancel));
    EXPECT_TRUE(sink.messages.empty());
    EXPECT_EQ(camera.calls().back(), kClose);

    const auto path = folder / "absent.bin";
    EXPECT_FALSE(WriteFlashOverFile(camera, sink, choose(path)));
    EXPECT_EQ(sink.messages, Strings{"Can't open file " + path.string() + "!"});
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(FlashFileTest, VerifyAfterAFailedReadLeavesTheFileAsItWas) {
    const auto path = folder / "image.bin";
    const std::vector<std::uint8_t> before(100, 0x33);
    test::WriteBytes(path, before);
    auto unreadable = unreadableCamera();
    EXPECT_FALSE(WriteFlashOverFile(unreadable, sink, choose(path)));
    EXPECT_EQ(sink.messages, Strings{"Request to Driver Failed!"});
    EXPECT_EQ(test::ReadBytes(path), before);
    EXPECT_EQ(unreadable.calls().back(), kClose);
}

TEST_F(FlashFileTest, TheDeviceIsOpenedBeforeTheDialogAndAFailedOpenAsksNothing) {
    auto refusing = patternCamera({}, -2);
    bool asked = false;
    const FlashFileChooser chooser = [&] {
        asked = true;
        return std::optional<std::filesystem::path>();
    };
    // With open result -2, neither call reaches the chooser, and each reports the backend message
    // once.
    EXPECT_FALSE(DumpFlashToFile(refusing, sink, chooser));
    EXPECT_FALSE(WriteFlashOverFile(refusing, sink, chooser));
    EXPECT_FALSE(asked);
    EXPECT_EQ(sink.messages, (Strings{"Unknown Backend!", "Unknown Backend!"}));
}

} // namespace
} // namespace tindrel
