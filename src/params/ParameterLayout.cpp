/*
 * Maps each backend class to the layout of its parameter block and answers small questions about a
 * layout: whether it is compact, and which three-character family marker a compact block carries.
 * The functions keep no state and can be called in any order.
 */
#include "params/ParameterLayout.h"

namespace tindrel {

ParameterLayout LayoutOf(BackendClass backend) {
    switch (backend) {
    case BackendClass::CompactAe:
        return ParameterLayout::CompactAe;
    case BackendClass::CompactVideo:
        return ParameterLayout::CompactVideo;
    case BackendClass::Fixed694:
    case BackendClass::Fixed583:
    case BackendClass::Fixed471:
        return ParameterLayout::Fixed3840;
    case BackendClass::Fixed2048:
        break;
    }
    // Fixed2048 falls through to here. So does any value outside the listed enumerators, so an
    // unexpected backend class is treated as the 2048-byte layout.
    return ParameterLayout::Fixed2048;
}

bool IsCompactLayout(ParameterLayout layout) {
    return layout == ParameterLayout::CompactAe || layout == ParameterLayout::CompactVideo;
}

bool HasDescriptorParameters(BackendClass backend) {
    return backend == BackendClass::Fixed694 || backend == BackendClass::Fixed471;
}

// The fixed layouts carry no marker, so a caller gets nothing rather than text it could compare.
std::optional<std::string_view> FamilyMarker(ParameterLayout layout) {
    switch (layout) {
    case ParameterLayout::CompactAe:
        return "694";
    case ParameterLayout::CompactVideo:
        return "637";
    case ParameterLayout::Fixed2048:
    case ParameterLayout::Fixed3840:
        break;
    }
    return std::nullopt;
}

} // namespace tindrel
