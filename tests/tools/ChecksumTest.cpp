/*
 * Tests the byte checksum: ChecksumFile loads a file and keeps its path, length and sum; AddBytes
 * adds bytes to a running 32-bit total; and ChecksumText shows a total as a signed 32-bit decimal.
 * The sum is taken once at load, and a failed load leaves the previously loaded file's values in
 * place.
 */
#include "tools/Checksum.h"

#include "support/RecordingSink.h"
#include "support/TempFolder.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace tindrel {
namespace {

using Strings = std::vector<std::string>;

class ChecksumTest : public ::testing::Test {
protected:
    std::filesystem::path file(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        const auto path = folder / name;
        test::WriteBytes(path, bytes);
        return path;
    }

    test::TempFolder folder;
    test::RecordingSink sink;
    ChecksumFile checksum;
};

// 511 = 255 + 255 + 1. For 9 MiB, 9437184 × 255 = 2406481920, which exceeds 2^31; less 2^32 it
// shows as -1888485376.
TEST_F(ChecksumTest, SumsEveryByteUnsignedAndShowsASigned32BitNumber) {
    const struct {
        const char* label;
        std::vector<std::uint8_t> bytes;
        const char* shown;
    } cases[] = {
        {"empty", {}, "0"},
        {"three bytes", {0xFF, 0xFF, 0x01}, "511"},
        // 9 MiB of 0xFF pass 2^31 and read in several chunks.
        {"9 MiB", std::vector<std::uint8_t>(9 << 20, 0xFF), "-1888485376"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        ASSERT_TRUE(checksum.load(file(c.label, c.bytes), sink));
        EXPECT_EQ(checksum.length(), c.bytes.size());
        EXPECT_EQ(ChecksumText(checksum.sum()), c.shown);
        EXPECT_EQ(checksum.path(), folder / c.label);
    }
    EXPECT_TRUE(sink.messages.empty());
}

TEST_F(ChecksumTest, TheSumWrapsAt32Bits) {
    // 0xFFFFFFFE + 2 + 3 = 2^32 + 3, which wraps to 3.
    EXPECT_EQ(AddBytes(std::vector<std::uint8_t>{0x02, 0x03}, 0xFFFFFFFEu), 3u);
    EXPECT_EQ(ChecksumText(0x80000000u), "-2147483648");
    EXPECT_EQ(ChecksumText(0x7FFFFFFFu), "2147483647");
}

TEST_F(ChecksumTest, BlockAdditionMatchesAddingByteByByte) {
    std::vector<std::uint8_t> bytes(5000);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<std::uint8_t>(i * 151 + (i >> 3));
    std::ranges::fill(std::span(bytes).subspan(1024, 2048), 0xFF);
    // Odd offsets and lengths on both sides of 1024 and 4096, across a run of 0xFF bytes, are
    // compared with a plain loop. The seed 17 checks that the start value is kept.
    for (std::size_t offset : {0, 1, 7}) {
        for (std::size_t length : {0, 1, 1023, 1024, 1025, 2049, 4096, 4993}) {
            const auto part = std::span<const std::uint8_t>(bytes).subspan(offset, length);
            std::uint32_t expected = 17;
            for (std::uint8_t b : part)
                expected += b;
            EXPECT_EQ(AddBytes(part, 17), expected) << offset << " " << length;
        }
    }
}

TEST_F(ChecksumTest, NothingLoadedSumsToZero) {
    EXPECT_EQ(ChecksumText(checksum.sum()), "0");
    EXPECT_TRUE(checksum.path().empty());
}

// Each failure is reported once and leaves the good file's path, its sum 6 = 1 + 2 + 3 and its
// length 3.
TEST_F(ChecksumTest, ABadPathIsReportedAndTheLoadedFileStays) {
    const auto good = file("good.bin", {1, 2, 3});
    ASSERT_TRUE(checksum.load(good, sink));
    const auto missing = folder / "missing.bin";
    const struct {
        std::filesystem::path path;
        std::string message;
    } cases[] = {
        {"", "Path Error!"},
        {missing, "Can't open file " + missing.string() + "!"},
        {folder.path(), "Can't read file " + folder.path().string() + "!"},
    };
    for (const auto& c : cases) {
        test::RecordingSink caseSink;
        EXPECT_FALSE(checksum.load(c.path, caseSink));
        EXPECT_EQ(caseSink.messages, Strings{c.message});
        EXPECT_EQ(checksum.path(), good);
        EXPECT_EQ(checksum.sum(), 6u);
        EXPECT_EQ(checksum.length(), 3u);
    }
}

TEST_F(ChecksumTest, TheSumIsThatOfTheContentWhenLoaded) {
    const auto path = file("changing.bin", {10, 20});
    ASSERT_TRUE(checksum.load(path, sink));
    test::WriteBytes(path, {1});
    // The file now holds {1}, but the sum stays 10 + 20 from when it was loaded.
    EXPECT_EQ(checksum.sum(), 30u);
}

} // namespace
} // namespace tindrel
