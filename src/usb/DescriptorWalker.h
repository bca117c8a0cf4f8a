#pragma once

#include "usb/DescriptorLayouts.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tindrel {

struct DecodedField {
    std::string_view name;
    std::optional<std::size_t> index; // the repetition of a repeated field
    std::uint32_t value = 0;          // 0 for a GUID
    std::string text;
};

struct DecodedDescriptor {
    std::size_t offset = 0;
    std::uint8_t length = 0;
    std::uint8_t type = 0;
    std::uint8_t subtype = 0; // byte 2 of a class-specific descriptor, else 0
    InterfaceContext context = InterfaceContext::None;
    const DescriptorLayout* layout = nullptr; // nothing for a descriptor we do not know
    std::vector<DecodedField> fields;         // every byte, from bLength on

    std::string_view name() const;
    std::optional<std::uint32_t> value(std::string_view field) const;
    std::vector<std::uint32_t> values(std::string_view field) const;
    // Context None matches every context.
    bool is(std::uint8_t type, InterfaceContext context, std::uint8_t subtype = 0) const;
};

// One speed's configuration decoded descriptor by descriptor, with what does not add up: a
// length chain that leaves the set or misses its wTotalLength, a class header whose wTotalLength
// disagrees with the descriptors after it, an interface count or a format or frame count that
// disagrees with what follows, a descriptor shorter than its fields or of an unknown kind.
struct DescriptorSetWalk {
    std::size_t length = 0; // the configuration's wTotalLength, bounded by the data
    std::vector<DecodedDescriptor> descriptors;
    std::vector<std::string> problems;

    std::vector<const DecodedDescriptor*> all(std::uint8_t type, InterfaceContext context,
                                              std::uint8_t subtype = 0) const;
};

DescriptorSetWalk WalkDescriptorSet(std::span<const std::uint8_t> bytes);

// "name: field value, field value ..." on one line.
std::string DescriptorLine(const DecodedDescriptor& descriptor);

} // namespace tindrel
