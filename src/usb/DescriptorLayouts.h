#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace tindrel {

// How a field's value is shown.
enum class FieldKind : std::uint8_t { Dec8, Hex8, Dec16, Hex16, Dec24, Dec32, Guid };

// One field of a descriptor. A field with a count repeats as often as the named earlier field
// says (times count2 when given), together with the group - 1 fields after it; the count
// kRestOfDescriptor repeats it until only the fields after it are left.
struct FieldLayout {
    std::string_view name;
    FieldKind kind;
    std::string_view count = {};
    std::string_view count2 = {};
    std::uint8_t group = 1;
};

inline constexpr std::string_view kRestOfDescriptor = "*";

// The interface class a class-specific descriptor belongs to.
enum class InterfaceContext : std::uint8_t {
    None,
    VideoControl,
    VideoStreaming,
    AudioControl,
    AudioStreaming,
    Other,
};

struct DescriptorLayout {
    std::uint8_t type;
    InterfaceContext context; // None: the layout holds in every context
    std::optional<std::uint8_t> subtype;
    std::string_view name;
    std::span<const FieldLayout> fields; // the fields after bLength, type and subtype
    // The descriptor's wTotalLength counts it and the class descriptors right after it.
    bool classTotal = false;
};

// Every layout we know.
extern const std::span<const DescriptorLayout> kDescriptorLayouts;

// The layout of a descriptor met in the given interface context; nothing for one we do not know.
const DescriptorLayout* FindDescriptorLayout(std::uint8_t type, InterfaceContext context,
                                             std::uint8_t subtype);

InterfaceContext ContextOfInterface(std::uint8_t interfaceClass, std::uint8_t subclass);

std::size_t FieldWidth(FieldKind kind);

} // namespace tindrel
