/*
 * Edits the USB string descriptors of a compact parameter block in place. Walking the length bytes
 * finds each string; replacing one shifts the rest of the block; repair puts empty descriptors in
 * place of invalid ones. NormaliseCompactLength and RebuildCompactTail derive the block's working
 * length from the fourth string's end, the S3/S4 info and, for CompactAe, the AE records chosen by
 * flags in the size byte. BlockWriter checks the bounds of each write it makes.
 */
#include "burn/CompactStrings.h"

#include "params/CompactChain.h"

#include <algorithm>
#include <array>

namespace tindrel {
namespace {

constexpr std::uint8_t kStringType = 3;
// The empty descriptor: length 2, type 3, no characters.
constexpr std::array<std::uint8_t, 2> kEmptyString{0x02, kStringType};
constexpr std::array<std::uint8_t, compact::kS3S4InfoSize> kEmptyS3S4Info{0x07, 0xFF, 0xFF, 0xFF,
                                                                          0xFF, 0xFF, 0xFF};
constexpr std::array<std::uint8_t, 2> kEmptyApplicationRecord{0x02, 0x00};

// Writes bytes at the cursor and moves it on; false once anything would leave the block.
class BlockWriter {
public:
    BlockWriter(std::span<std::uint8_t> block, std::size_t at) : block_(block), at_(at) {}

    // The bound is written as size minus cursor, so a large count cannot overflow the sum.
    bool put(std::span<const std::uint8_t> bytes) {
        if (at_ > block_.size() || bytes.size() > block_.size() - at_)
            return false;
        std::copy(bytes.begin(), bytes.end(), block_.begin() + static_cast<std::ptrdiff_t>(at_));
        at_ += bytes.size();
        return true;
    }
    // Writes one record of `length` bytes: the length byte itself, then length - 1 bytes of 0xFF.
    bool record(std::uint8_t length) {
        if (at_ > block_.size() || length > block_.size() - at_)
            return false;
        block_[at_] = length;
        std::fill_n(block_.begin() + static_cast<std::ptrdiff_t>(at_ + 1), length - 1, 0xFF);
        at_ += length;
        return true;
    }
    bool erased(std::size_t count) {
        if (at_ > block_.size() || count > block_.size() - at_)
            return false;
        std::fill_n(block_.begin() + static_cast<std::ptrdiff_t>(at_), count, 0xFF);
        at_ += count;
        return true;
    }
    std::size_t at() const { return at_; }

private:
    std::span<std::uint8_t> block_;
    std::size_t at_;
};

// The first AE record: its length byte 9 and 8 bytes 0xFF; the second: 0x15 and 20 bytes 0xFF.
constexpr std::uint8_t kFirstAeRecord = 0x09;
constexpr std::uint8_t kSecondAeRecord = 0x15;

} // namespace

std::optional<std::size_t> CompactStringOffset(std::span<const std::uint8_t> block,
                                               std::size_t index) {
    std::size_t at = compact::kFirstString;
    // Each step adds the current length byte. With lengths 4 and 6, string 2 starts at 0x15 + 4 +
    // 6 = 0x1F.
    for (std::size_t i = 0; i < index && at < block.size(); ++i)
        at += block[at];
    if (at >= block.size())
        return std::nullopt;
    return at;
}

std::optional<int> ReplaceCompactString(std::span<std::uint8_t> block, std::size_t index,
                                        std::span<const std::uint8_t> descriptor) {
    const auto at = CompactStringOffset(block, index);
    if (!at)
        return std::nullopt;
    const std::size_t oldLength = block[*at];
    const std::size_t newLength = descriptor.size();
    // room counts from the string to the block's end, and both the old and the new length must fit
    // within it.
    const std::size_t room = block.size() - *at;
    if (oldLength > room || newLength > room)
        return std::nullopt;
    const auto begin = block.begin() + static_cast<std::ptrdiff_t>(*at);
    const auto oldEnd = begin + static_cast<std::ptrdiff_t>(oldLength);
    const auto newEnd = begin + static_cast<std::ptrdiff_t>(newLength);
    // Growing moves the tail right by the difference, and the last bytes fall off the end.
    // Shrinking moves it left and fills the freed end with 0xFF. Old 6 and new 10 moves the tail
    // right by 4.
    if (newLength > oldLength) {
        std::copy_backward(oldEnd, block.end() - static_cast<std::ptrdiff_t>(newLength - oldLength),
                           block.end());
    } else if (newLength < oldLength) {
        const auto kept = std::copy(oldEnd, block.end(), newEnd);
        std::fill(kept, block.end(), 0xFF);
    }
    std::copy(descriptor.begin(), descriptor.end(), begin);
    // Positive when the string grew: +4 in the example above.
    return static_cast<int>(newLength) - static_cast<int>(oldLength);
}

bool IsValidCompactString(std::span<const std::uint8_t> block, std::size_t offset) {
    // Both the length byte and the type byte must lie inside the block.
    if (offset + 1 >= block.size())
        return false;
    return block[offset] >= 2 && block[offset] <= 62 && block[offset + 1] == kStringType;
}

bool RepairCompactStrings(std::span<std::uint8_t> block) {
    std::size_t at = compact::kFirstString;
    bool repairing = false;
    for (std::size_t i = 0; i < compact::kStringCount; ++i) {
        // Once one string is invalid, every later one is replaced too, since the lengths behind it
        // cannot be walked.
        repairing = repairing || !IsValidCompactString(block, at);
        if (repairing) {
            BlockWriter writer(block, at);
            // A block too short for the empty string still counts as repaired, and the S3/S4 info
            // is not written.
            if (!writer.put(kEmptyString))
                return true;
            at = writer.at();
        } else {
            // A valid string is skipped by its own length byte.
            at += block[at];
        }
    }
    if (repairing)
        BlockWriter(block, at).put(kEmptyS3S4Info);
    return repairing;
}

std::optional<std::size_t> NormaliseCompactLength(std::span<std::uint8_t> block,
                                                  ParameterLayout layout) {
    const auto fourth = CompactStringOffset(block, compact::kStringCount - 1);
    if (!fourth)
        return std::nullopt;
    // The base length is the fourth string's end plus the 7-byte S3/S4 info: a fourth string at
    // 0x30 of length 0x0A gives 0x30 + 0x0A + 7 = 0x41.
    std::size_t length = *fourth + block[*fourth] + compact::kS3S4InfoSize;
    if (layout == ParameterLayout::CompactAe) {
        const std::uint8_t flags = block[compact::kSizeByte];
        // The first record's own length byte is added. The second record's length is added when
        // its flag is set; otherwise that byte is set to 1.
        if (flags & compact::kFirstAeFlag) {
            if (length >= block.size())
                return std::nullopt;
            length += block[length];
            if (length >= block.size())
                return std::nullopt;
            if (flags & compact::kSecondAeFlag) {
                length += block[length];
            } else {
                block[length] = 1;
                length += 1;
            }
        } else {
            // Without the first flag, both records become one-byte records of length 1.
            if (length + 1 >= block.size())
                return std::nullopt;
            block[length] = 1;
            block[length + 1] = 1;
            length += 2;
        }
    }
    // The length may equal the block size but not exceed it.
    if (length > block.size())
        return std::nullopt;
    return length;
}

std::optional<std::size_t> RebuildCompactTail(std::span<std::uint8_t> block,
                                              ParameterLayout layout) {
    const auto fourth = CompactStringOffset(block, compact::kStringCount - 1);
    if (!fourth)
        return std::nullopt;
    // Writing starts at the same base length that NormaliseCompactLength computes.
    BlockWriter writer(block, *fourth + block[*fourth] + compact::kS3S4InfoSize);
    bool fits = true;
    if (layout == ParameterLayout::CompactAe) {
        const std::uint8_t flags = block[compact::kSizeByte];
        if (flags & compact::kFirstAeFlag) {
            fits = writer.record(kFirstAeRecord) &&
                   ((flags & compact::kSecondAeFlag) ? writer.record(kSecondAeRecord)
                                                     : writer.record(1));
        } else {
            fits = writer.record(1) && writer.record(1);
        }
    }
    // The returned length stops before the application record, the driver parameters and the video
    // data, which are written behind it but not counted.
    const std::size_t length = writer.at();
    fits = fits && writer.put(kEmptyApplicationRecord) &&
           writer.erased(compact::kDriverParametersSize) &&
           (layout != ParameterLayout::CompactVideo || writer.erased(compact::kVideoControlSize));
    if (!fits)
        return std::nullopt;
    return length;
}

} // namespace tindrel
