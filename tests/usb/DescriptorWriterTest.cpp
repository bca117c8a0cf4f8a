/*
 * Tests DescriptorWriter, which writes little-endian values into a fixed buffer and fills a
 * descriptor's length byte when it ends. It patches earlier values in place, but only within bytes
 * already written. After its first failed write it ignores every later write and patch.
 */
#include "usb/DescriptorWriter.h"

#include <array>
#include <gtest/gtest.h>
#include <vector>

namespace tindrel {
namespace {

// begin writes a length placeholder and the type and returns the start; end stores the byte count
// since then, here 2 + 2 + 2 + 4 = 10.
TEST(DescriptorWriter, WritesLittleEndianAndSetsLengths) {
    std::array<std::uint8_t, 16> buffer{};
    DescriptorWriter w(buffer);
    const std::size_t start = w.begin(0x24);
    w.u16(0x1234);
    // size() taken before a write is that value's offset, 4 here, which patch16 later overwrites
    // with 0xBEEF.
    const std::size_t total = w.size();
    w.u16(0);
    w.u32(0x00E4E1C0);
    w.end(start);
    w.patch16(total, 0xBEEF);
    EXPECT_FALSE(w.failed());
    EXPECT_EQ(std::vector<std::uint8_t>(w.written().begin(), w.written().end()),
              (std::vector<std::uint8_t>{10, 0x24, 0x34, 0x12, 0xEF, 0xBE, 0xC0, 0xE1, 0xE4, 0}));
}

TEST(DescriptorWriter, AWriteThatWouldPassTheEndWritesNothing) {
    std::array<std::uint8_t, 5> buffer{};
    buffer.fill(0xAA);
    // The writer sees only the first four bytes, so the fifth, still 0xAA, would show any write
    // past its view.
    DescriptorWriter w(std::span<std::uint8_t>(buffer).first(4));
    w.u16(0x0102);
    w.u32(0x03040506); // two bytes too many
    EXPECT_EQ(w.failure(), DescriptorMessage::NotEnoughSpace);
    w.u8(7); // ignored after the failure, though it would fit
    // Neither the write nor the patch changes anything once the writer has failed, so size stays
    // at the 2 bytes written before.
    w.patch16(0, 0xFFFF);
    EXPECT_EQ(w.size(), 2u);
    EXPECT_EQ(buffer, (std::array<std::uint8_t, 5>{0x02, 0x01, 0xAA, 0xAA, 0xAA}));
}

TEST(DescriptorWriter, PatchesStayInsideWhatWasWritten) {
    std::array<std::uint8_t, 4> buffer{};
    DescriptorWriter w(buffer);
    w.u8(1);
    // Patches landing on bytes not yet written are dropped without marking the writer failed.
    w.patch16(0, 0x0202); // its second byte was not written yet
    w.patch8(1, 3);
    EXPECT_EQ(buffer, (std::array<std::uint8_t, 4>{1, 0, 0, 0}));
    EXPECT_FALSE(w.failed());
}

TEST(DescriptorWriter, ADescriptorLongerThan255BytesFails) {
    std::vector<std::uint8_t> buffer(600);
    // A 2-byte header plus 253 body bytes is 255, the most a one-byte length holds; 254 makes 256,
    // so end fails and the length byte keeps the buffer's 0.
    for (std::size_t body : {253u, 254u}) {
        DescriptorWriter w(buffer);
        const std::size_t start = w.begin(0x24);
        for (std::size_t i = 0; i < body; ++i)
            w.u8(0);
        w.end(start);
        EXPECT_EQ(w.failed(), body == 254u) << body;
        EXPECT_EQ(buffer[0], body == 254u ? 0 : 255);
    }
}

} // namespace
} // namespace tindrel
