#pragma once

#include "image/Sections.h"

#include <span>
#include <vector>

namespace tindrel {

// A fixed-size byte buffer of the burn image. Every access is bounded by the capacity: a copy
// that would leave the section fails and changes nothing.
class SourceSection {
public:
    explicit SourceSection(std::vector<std::uint8_t> storage) : bytes_(std::move(storage)) {}

    std::size_t size() const { return bytes_.size(); }
    std::span<std::uint8_t> bytes() { return bytes_; }
    std::span<const std::uint8_t> bytes() const { return bytes_; }

    void fill(std::uint8_t value = kErasedByte);
    // Copies data to offset; false (and no change) when it would pass the end.
    bool write(std::size_t offset, std::span<const std::uint8_t> data);
    // The range [offset, offset + length), or an empty span when it would pass the end.
    std::span<const std::uint8_t> range(std::size_t offset, std::size_t length) const;
    std::span<std::uint8_t> range(std::size_t offset, std::size_t length);
    // True when the first count bytes are all 0xFF (a count past the end compares what there is).
    bool startsErased(std::size_t count) const;

private:
    std::vector<std::uint8_t> bytes_;
};

} // namespace tindrel
