/*
 * Holds the table of audio sample frequencies the descriptors accept and converts between numbers,
 * list box entries and custom box text. A compile-time check ties the table's contents and order
 * to the divisor rule, so an edit that breaks the rule stops the build.
 */
#include "ui/params/SampleFrequencies.h"

#include "common/TextNumber.h"

#include <algorithm>
#include <array>
#include <utility>

namespace tindrel {
namespace {

constexpr std::array<std::uint32_t, 13> kAccepted{48000, 24000, 16000, 12000, 9600, 8000, 44100,
                                                  22050, 14700, 11025, 8820,  7350, 6300};
// 2^32, the value that CustomSampleFrequency clamps to; the table never contains it.
constexpr std::uint64_t kPastLargest = 0x100000000;

// The table is the rule written out: 48000 / k for k up to 6, 44100 / k for k up to 7, wherever
// the division leaves no remainder.
constexpr bool tableFollowsRule() {
    std::size_t at = 0;
    // The order is part of the rule: the 48000 family first, then 44100, each by rising k, so
    // entry 5 must be 48000 / 6 = 8000.
    for (const auto& [family, most] : {std::pair{48000u, 6u}, std::pair{44100u, 7u}}) {
        for (std::uint32_t k = 1; k <= most; ++k) {
            if (family % k != 0)
                continue;
            if (at >= kAccepted.size() || kAccepted[at] != family / k)
                return false;
            ++at;
        }
    }
    // Every entry must have been matched; an extra entry after 6300 fails here.
    return at == kAccepted.size();
}
static_assert(tableFollowsRule());

} // namespace

bool IsAcceptedSampleFrequency(std::uint64_t value) {
    return std::find(kAccepted.begin(), kAccepted.end(), value) != kAccepted.end();
}

std::string AcceptedSampleFrequencyList() {
    std::string list;
    for (std::uint32_t value : kAccepted)
        list += (list.empty() ? "" : ", ") + std::to_string(value);
    return list;
}

std::string SampleFrequencyEntry(std::uint32_t value) {
    return std::to_string(value) + " Hz";
}

std::uint32_t SampleFrequencyOfEntry(std::string_view entry) {
    return DecCStringToDec(entry).value;
}

std::optional<std::uint64_t> CustomSampleFrequency(std::string_view text) {
    const bool digits = !text.empty() && std::all_of(text.begin(), text.end(),
                                                     [](char c) { return c >= '0' && c <= '9'; });
    if (!digits)
        return std::nullopt;
    std::uint64_t value = 0;
    // Clamping at every digit keeps value * 10 + 9 below 2^64, so a long text cannot wrap. For
    // example, "4294967296" and "99999999999" both give 2^32, which IsAcceptedSampleFrequency
    // refuses.
    for (char c : text)
        value =
            std::min<std::uint64_t>(value * 10 + static_cast<std::uint64_t>(c - '0'), kPastLargest);
    return value;
}

} // namespace tindrel
