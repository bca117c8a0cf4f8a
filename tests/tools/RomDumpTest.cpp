/*
 * Drives DumpRom against a simulated camera and checks three things: how it parses the hex range,
 * which bytes land in the dump file beside the target path, and the single message each outcome
 * leaves in the sink. The fixture's request and dumpFile share one naming rule: the target path
 * plus "-ROM.BIN". Invalid ranges are refused before the camera is opened. Reads past the ROM and
 * a failed read both open the device and close it again.
 */
#include "tools/RomDump.h"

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

// Builds a simulated camera from a default profile with the given faults and open result. The
// default result of 2 is one DumpRom treats as a working connection, as the passing tests show.
SimulatedCamera cameraWith(std::vector<Fault> faults = {}, int openResult = 2) {
    CameraProfile profile;
    profile.faults = std::move(faults);
    profile.openResult = openResult;
    return SimulatedCamera(profile, BlankImages(profile));
}

class RomDumpTest : public ::testing::Test {
protected:
    // The fields are first, last, target path and the AIO flag, in the order RomDumpRequest takes
    // them.
    RomDumpRequest request(const char* first, const char* last) const {
        return {first, last, (folder / "SOURCE").string(), false};
    }
    std::filesystem::path dumpFile() const { return folder / "SOURCE-ROM.BIN"; }

    // One camera serves every case of a test, so its call log spans all loop iterations.
    SimulatedCamera camera = cameraWith();
    test::RecordingSink sink;
    test::TempFolder folder;
};

TEST_F(RomDumpTest, DumpsTheInclusiveRange) {
    const struct {
        const char* first;
        const char* last;
        std::uint32_t start;
        std::size_t length;
    } cases[] = {
        {"0", "ff", 0, 0x100},        {"zz", "10", 0, 0x11},
        {"0x10", "0X1F", 0x10, 0x10}, {"  fff0", "ffff", 0xFFF0, 0x10},
        {"ab", "ac", 0xAB, 2},
    };
    // Worked cases: "zz" reads as 0, so "zz" to "10" dumps 0x11 bytes. The range is inclusive, so
    // "ab" to "ac" is 2 bytes. A 0x or 0X prefix and leading spaces are accepted. Each case
    // overwrites the same dump file before it is read back.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.first) + " to " + c.last);
        test::RecordingSink caseSink;
        EXPECT_TRUE(DumpRom(camera, caseSink, request(c.first, c.last)));
        EXPECT_EQ(caseSink.messages, Strings{"Rom Dump OK!"});
        const auto bytes = test::ReadBytes(dumpFile());
        ASSERT_EQ(bytes.size(), c.length);
        EXPECT_TRUE(std::ranges::equal(bytes, camera.rom().subspan(c.start, c.length)));
    }
}

TEST_F(RomDumpTest, EmptyOrNonIncreasingRangesAreRefusedWithoutTheDevice) {
    const std::pair<const char*, const char*> cases[] = {
        {"0", "0"}, {"", "10"}, {"10", ""}, {"20", "1f"}, {"zz", "zz"}, {"ffffffff", "ffffffff"},
    };
    // Equal ends are refused, so a one-byte dump such as "0" to "0" is impossible. Backward ranges
    // like "20" to "1f" and blank ends are refused too.
    for (const auto& [first, last] : cases) {
        test::RecordingSink caseSink;
        EXPECT_FALSE(DumpRom(camera, caseSink, request(first, last)));
        EXPECT_EQ(caseSink.messages, Strings{"ROM Dump range invalid!"});
    }
    // Every refusal happens before any device call and before the file is created.
    EXPECT_TRUE(camera.calls().empty());
    EXPECT_FALSE(std::filesystem::exists(dumpFile()));
}

TEST_F(RomDumpTest, RangesBeyondTheRomOrAFailedReadAreACommunicationError) {
    // The ROM holds 0x10000 bytes ("fff0" to "ffff" is its last sixteen), so any last address from
    // 10000 up fails. "123456789" exceeds 32 bits and fails the same way. These ranges open and
    // close the device without any read request.
    const std::pair<const char*, const char*> cases[] = {
        {"0", "10000"}, {"fff0", "1ffff"}, {"0", "ffffffff"}, {"0", "123456789"}};
    for (const auto& [first, last] : cases) {
        SCOPED_TRACE(last);
        auto chip = cameraWith();
        test::RecordingSink caseSink;
        EXPECT_FALSE(DumpRom(chip, caseSink, request(first, last)));
        EXPECT_EQ(caseSink.messages, Strings{"ROM communication error!"});
        EXPECT_EQ(chip.calls(), (Calls{kOpen, kClose}));
    }
    auto failing = cameraWith({{FaultKind::ReadAt, 0x80}});
    EXPECT_FALSE(DumpRom(failing, sink, request("0", "ff")));
    EXPECT_EQ(sink.messages, Strings{"ROM communication error!"});
    // The fault at 0x80 lies inside the range, yet the log shows one ReadRom request for all 0x100
    // bytes from 0. The whole range is therefore fetched in a single call, and nothing is written
    // when that call fails.
    EXPECT_EQ(failing.calls(),
              (Calls{kOpen, {"ReqToDriver", {request::ReadRom, 0, 0x100}}, kClose}));
    EXPECT_FALSE(std::filesystem::exists(dumpFile()));
}

TEST_F(RomDumpTest, ConnectionFailuresUseTheCapitalisedWording) {
    const std::pair<int, const char*> cases[] = {
        {-1, "No Device!"}, {-2, "Unknown Backend!"}, {-5, "Camera Init Failed!"}};
    // Each negative open result maps to its own capitalised message.
    for (const auto& [openResult, text] : cases) {
        auto chip = cameraWith({}, openResult);
        test::RecordingSink caseSink;
        EXPECT_FALSE(DumpRom(chip, caseSink, request("0", "ff")));
        EXPECT_EQ(caseSink.messages, Strings{text});
    }
}

TEST_F(RomDumpTest, AnAioTargetDropsItsSuffixFromTheFileName) {
    // With the AIO flag the "_AIO" ending is dropped before "-ROM.BIN" is added; a bare "AIO"
    // leaves only the suffix.
    EXPECT_EQ(RomDumpFileName("C:/work/target/SOURCE", false),
              std::filesystem::path("C:/work/target/SOURCE-ROM.BIN"));
    EXPECT_EQ(RomDumpFileName("C:/work/target/SOURCE_AIO", true),
              std::filesystem::path("C:/work/target/SOURCE-ROM.BIN"));
    EXPECT_EQ(RomDumpFileName("AIO", true), std::filesystem::path("-ROM.BIN"));

    RomDumpRequest aio = request("0", "ff");
    aio.targetPath = (folder / "SOURCE_AIO").string();
    aio.aioTarget = true;
    EXPECT_TRUE(DumpRom(camera, sink, aio));
    EXPECT_TRUE(std::filesystem::exists(dumpFile()));
}

TEST_F(RomDumpTest, AFileThatCannotBeCreatedIsNamed) {
    RomDumpRequest blocked = request("0", "ff");
    blocked.targetPath = (folder / "no-such-folder" / "SOURCE").string();
    EXPECT_FALSE(DumpRom(camera, sink, blocked));
    // The refusal names the full path it tried to create, and the device is still closed last.
    EXPECT_EQ(sink.messages,
              Strings{"Can't open file " + (folder / "no-such-folder" / "SOURCE-ROM.BIN").string() +
                      "!"});
    EXPECT_EQ(camera.calls().back(), kClose);
}

} // namespace
} // namespace tindrel
