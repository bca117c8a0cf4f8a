/*
 * Implements the bounded accessors of SourceSection over its byte vector. Each check first rules
 * out offset > size() and then compares against size() - offset. That way offset + length is never
 * computed and cannot overflow.
 */
#include "image/SourceSection.h"

#include <algorithm>

namespace tindrel {

void SourceSection::fill(std::uint8_t value) {
    std::fill(bytes_.begin(), bytes_.end(), value);
}

bool SourceSection::write(std::size_t offset, std::span<const std::uint8_t> data) {
    if (offset > bytes_.size() || data.size() > bytes_.size() - offset)
        return false;
    std::copy(data.begin(), data.end(), bytes_.begin() + static_cast<std::ptrdiff_t>(offset));
    return true;
}

std::span<const std::uint8_t> SourceSection::range(std::size_t offset, std::size_t length) const {
    if (offset > bytes_.size() || length > bytes_.size() - offset)
        return {};
    // An offset equal to the size with length 0 passes and gives an empty span at the end.
    return std::span<const std::uint8_t>(bytes_).subspan(offset, length);
}

std::span<std::uint8_t> SourceSection::range(std::size_t offset, std::size_t length) {
    if (offset > bytes_.size() || length > bytes_.size() - offset)
        return {};
    return std::span<std::uint8_t>(bytes_).subspan(offset, length);
}

bool SourceSection::startsErased(std::size_t count) const {
    // Clamping lets a count past the size check the whole buffer; a count of 0 gives true.
    const auto n = std::min(count, bytes_.size());
    return std::all_of(bytes_.begin(), bytes_.begin() + static_cast<std::ptrdiff_t>(n),
                       [](std::uint8_t b) { return b == kErasedByte; });
}

} // namespace tindrel
