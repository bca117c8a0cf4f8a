/*
 * Computes a 32-bit byte-sum checksum of a file and formats it as a signed decimal.
 * ChecksumFile::load reads the file in 1 MiB chunks and feeds each one to AddBytes, carrying the
 * running sum. It stores path, length and sum only when every read succeeds.
 */
#include "tools/Checksum.h"

#include "common/FileAccess.h"
#include "tools/ToolMessages.h"

#include <cstring>

namespace tindrel {

// Adds every byte to sum modulo 2^32; e.g. bytes 1, 2, 3 with sum 10 give 16, through the byte
// loop since there are fewer than 1024 bytes.
std::uint32_t AddBytes(std::span<const std::uint8_t> bytes, std::uint32_t sum) {
    // Eight bytes at a time into four 16-bit lanes (even and odd bytes apart); a block of 128
    // words adds at most 128 * 510 to a lane, so no lane overflows before the block is folded.
    constexpr std::size_t kWord = sizeof(std::uint64_t);
    constexpr std::size_t kBlock = 128 * kWord;
    constexpr std::uint64_t kEvenBytes = 0x00FF00FF00FF00FFull;
    constexpr std::uint64_t kEvenHalves = 0x0000FFFF0000FFFFull;
    std::size_t i = 0;
    for (; i + kBlock <= bytes.size(); i += kBlock) {
        std::uint64_t lanes = 0;
        for (std::size_t j = 0; j < kBlock; j += kWord) {
            std::uint64_t word;
            std::memcpy(&word, bytes.data() + i + j, kWord);
            lanes += (word & kEvenBytes) + ((word >> 8) & kEvenBytes);
        }
        // Folds the four 16-bit lanes into two 32-bit halves and adds them; the cast keeps the low
        // 32 bits, which hold the block total of at most 4 * 65280.
        lanes = (lanes & kEvenHalves) + ((lanes >> 16) & kEvenHalves);
        sum += static_cast<std::uint32_t>(lanes + (lanes >> 32));
    }
    for (; i < bytes.size(); ++i)
        sum += bytes[i];
    return sum;
}

std::string ChecksumText(std::uint32_t sum) {
    // The sum is printed as signed, so a sum of 0xFFFFFFFF reads "-1".
    return std::to_string(static_cast<std::int32_t>(sum));
}

bool ChecksumFile::load(const std::filesystem::path& path, MessageSink& sink) {
    if (path.empty()) {
        sink.message(MessageOf(ToolMessage::PathError));
        return false;
    }
    constexpr std::size_t kChunkSize = 1 << 20;
    std::uint64_t length = 0;
    std::uint32_t sum = 0;
    // Each read asks for up to kChunkSize bytes at the count read so far. The loop stops on an
    // empty read or once that count reaches the length the read reports. A failed read returns
    // before path_, length_ and sum_ change.
    while (true) {
        const auto chunk = ReadFileBytes(path, length, kChunkSize);
        if (!chunk) {
            sink.message(chunk.message());
            return false;
        }
        sum = AddBytes(chunk->bytes, sum);
        length += chunk->bytes.size();
        if (chunk->bytes.empty() || length >= chunk->length)
            break;
    }
    path_ = path;
    length_ = length;
    sum_ = sum;
    return true;
}

} // namespace tindrel
