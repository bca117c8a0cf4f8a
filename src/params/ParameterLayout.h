#pragma once

#include "device/Backend.h"

#include <cstddef>
#include <optional>
#include <string_view>

namespace tindrel {

// The two fixed layouts put every field at a fixed offset; the two compact layouts pack a header,
// length-prefixed strings and optional records one after another.
enum class ParameterLayout { Fixed2048, Fixed3840, CompactAe, CompactVideo };

inline constexpr std::size_t kParameterBlockSize = 0xF00;

ParameterLayout LayoutOf(BackendClass backend);
bool IsCompactLayout(ParameterLayout layout);

// Fixed694 and Fixed471 blocks also carry String 5 and the descriptor parameters.
bool HasDescriptorParameters(BackendClass backend);

// The three bytes at offset 1 of a compact block: "694" or "637"; nothing for the fixed layouts.
std::optional<std::string_view> FamilyMarker(ParameterLayout layout);

} // namespace tindrel
