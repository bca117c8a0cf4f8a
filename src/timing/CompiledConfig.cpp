/*
 * Converts a ConfigRecord to and from its compiled byte layout. A fixed table gives each field a
 * byte offset, a width taken from the member's type, and a getter and setter built from a member
 * pointer. Encoding and decoding both walk that table and move each value most significant byte
 * first. The offsets leave bytes 20 and 21 free for the table numbers, which other code writes.
 */
#include "timing/CompiledConfig.h"

#include <array>
#include <type_traits>

namespace tindrel {
namespace {

struct ConfigField {
    std::size_t offset;
    std::size_t size;
    std::uint32_t (*get)(const ConfigRecord&);
    void (*set)(ConfigRecord&, std::uint32_t);
};

// The width is sizeof the member type, so a std::uint16_t member takes 2 bytes. The setter narrows
// the 32-bit value back to that type.
template <auto Member> constexpr ConfigField field(std::size_t offset) {
    using T = std::remove_cvref_t<decltype(std::declval<ConfigRecord&>().*Member)>;
    return {offset, sizeof(T), [](const ConfigRecord& c) -> std::uint32_t { return c.*Member; },
            [](ConfigRecord& c, std::uint32_t v) { c.*Member = static_cast<T>(v); }};
}

// Order does not matter for encoding, but the offsets and widths must not overlap. `out` and `in`
// must reach past the highest offset plus its width.
constexpr std::array<ConfigField, 18> kConfigFields{{
    field<&ConfigRecord::formatIndex>(0),
    field<&ConfigRecord::resolutionIndex>(1),
    field<&ConfigRecord::frameInterval>(2),
    field<&ConfigRecord::outputWidth>(4),
    field<&ConfigRecord::outputHeight>(6),
    field<&ConfigRecord::outputHStart>(8),
    field<&ConfigRecord::outputVStart>(10),
    field<&ConfigRecord::inputWidth>(12),
    field<&ConfigRecord::inputHeight>(14),
    field<&ConfigRecord::inputHStart>(16),
    field<&ConfigRecord::inputVStart>(18),
    field<&ConfigRecord::scaling>(22),
    field<&ConfigRecord::pck>(23),
    field<&ConfigRecord::pckPerLine>(27),
    field<&ConfigRecord::payloadSizeHs>(29),
    field<&ConfigRecord::payloadSizeFs>(31),
    field<&ConfigRecord::frameSizeHs>(33),
    field<&ConfigRecord::frameSizeFs>(37),
}};

} // namespace

void EncodeConfigFields(const ConfigRecord& config, std::span<std::uint8_t> out) {
    for (const ConfigField& f : kConfigFields) {
        const std::uint32_t value = f.get(config);
        for (std::size_t i = 0; i < f.size; ++i)
            out[f.offset + i] = static_cast<std::uint8_t>(value >> (8 * (f.size - 1 - i)));
    }
}

void DecodeConfigFields(std::span<const std::uint8_t> in, ConfigRecord& config) {
    for (const ConfigField& f : kConfigFields) {
        std::uint32_t value = 0;
        for (std::size_t i = 0; i < f.size; ++i)
            value = value << 8 | in[f.offset + i];
        f.set(config, value);
    }
}

} // namespace tindrel
