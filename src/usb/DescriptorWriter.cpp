/*
 * Implements the writer's bounds-checked little-endian appends, the back-filling of a descriptor's
 * length and the patching of earlier bytes; once a failure is recorded, each operation does
 * nothing.
 */
#include "usb/DescriptorWriter.h"

#include <algorithm>

namespace tindrel {

bool DescriptorWriter::fits(std::size_t at, std::size_t count) {
    if (failed())
        return false;
    // at is checked first so that size - at cannot wrap, and the comparison is written so that at
    // + count cannot overflow.
    if (at > buffer_.size() || count > buffer_.size() - at) {
        fail(DescriptorMessage::NotEnoughSpace);
        return false;
    }
    return true;
}

void DescriptorWriter::u8(std::uint8_t value) {
    bytes(std::span<const std::uint8_t>(&value, 1));
}

void DescriptorWriter::u16(std::uint16_t value) {
    // Low byte first, as USB fields are little-endian.
    const std::uint8_t le[2] = {static_cast<std::uint8_t>(value),
                                static_cast<std::uint8_t>(value >> 8)};
    bytes(le);
}

void DescriptorWriter::u32(std::uint32_t value) {
    const std::uint8_t le[4] = {
        static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
        static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 24)};
    bytes(le);
}

void DescriptorWriter::bytes(std::span<const std::uint8_t> data) {
    if (!fits(size_, data.size()))
        return;
    std::copy(data.begin(), data.end(), buffer_.begin() + static_cast<std::ptrdiff_t>(size_));
    size_ += data.size();
}

std::size_t DescriptorWriter::begin(std::uint8_t type) {
    const std::size_t start = size_;
    u8(0);
    u8(type);
    return start;
}

void DescriptorWriter::end(std::size_t start) {
    if (failed())
        return;
    // The length counts from the length byte itself: a descriptor begun at 10 with size_ now 19
    // has length 9.
    const std::size_t length = size_ - start;
    if (length > 0xFF) {
        fail(DescriptorMessage::DescriptorTooLong);
        return;
    }
    patch8(start, static_cast<std::uint8_t>(length));
}

void DescriptorWriter::patch8(std::size_t at, std::uint8_t value) {
    // Only bytes already written can be patched; a position at or beyond size_ is ignored without
    // failing.
    if (at < size_ && !failed())
        buffer_[at] = value;
}

void DescriptorWriter::patch16(std::size_t at, std::uint16_t value) {
    if (at + 1 < size_ && !failed()) {
        buffer_[at] = static_cast<std::uint8_t>(value);
        buffer_[at + 1] = static_cast<std::uint8_t>(value >> 8);
    }
}

void DescriptorWriter::fail(DescriptorMessage message) {
    // The first failure is kept; later messages do not replace it.
    if (!failed())
        failure_ = message;
}

} // namespace tindrel
