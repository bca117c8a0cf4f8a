#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tindrel {

// The audio sample frequencies the descriptors accept: 48000 / k for k up to 6 and 44100 / k
// for k up to 7 where k divides them.
bool IsAcceptedSampleFrequency(std::uint64_t value);
// "48000, 24000, ..." for the message that refuses another value.
std::string AcceptedSampleFrequencyList();

// A list box entry: the number followed by " Hz"; and the number at the start of an entry.
std::string SampleFrequencyEntry(std::uint32_t value);
std::uint32_t SampleFrequencyOfEntry(std::string_view entry);

// The custom value box: decimal digits only, nothing otherwise. Values past 32 bits are kept as
// one past the largest 32-bit value, so that no long text wraps to an accepted value.
std::optional<std::uint64_t> CustomSampleFrequency(std::string_view text);

} // namespace tindrel
