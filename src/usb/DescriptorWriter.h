#pragma once

#include "usb/DescriptorMessages.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace tindrel {

// Writes USB descriptor fields (little-endian) into a fixed buffer. A write that would pass the
// buffer's end writes nothing and fails the writer with NotEnoughSpace; after the first failure
// every write is ignored, so a generator runs to its end and its caller looks once.
class DescriptorWriter {
public:
    explicit DescriptorWriter(std::span<std::uint8_t> buffer) : buffer_(buffer) {}

    void u8(std::uint8_t value);
    void u16(std::uint16_t value);
    void u32(std::uint32_t value);
    void bytes(std::span<const std::uint8_t> data);

    // Starts a descriptor: a length byte, filled in by end(), and the type.
    std::size_t begin(std::uint8_t type);
    // Sets the length byte of the descriptor begun at start; above 255 bytes the writer fails.
    void end(std::size_t start);

    // Overwrite bytes already written (a count or a total known only later).
    void patch8(std::size_t at, std::uint8_t value);
    void patch16(std::size_t at, std::uint16_t value);

    void fail(DescriptorMessage message);

    std::size_t size() const { return size_; }
    DescriptorMessage failure() const { return failure_; }
    bool failed() const { return failure_ != DescriptorMessage::None; }
    std::span<const std::uint8_t> written() const { return buffer_.first(size_); }

private:
    bool fits(std::size_t at, std::size_t count);

    std::span<std::uint8_t> buffer_;
    std::size_t size_ = 0;
    DescriptorMessage failure_ = DescriptorMessage::None;
};

} // namespace tindrel
