/*
 * Both functions give the same pages for a given chip and storage kind, in different orders.
 * Compact layouts depend on the storage kind. The other layouts ignore it and add DescriptorParam
 * only where HasDescriptorParameters holds.
 */
#include "ui/params/PageSet.h"

#include "params/ParameterLayout.h"

namespace tindrel {

std::vector<PageKind> PagesOf(BackendClass backend, MemoryKind storage) {
    using P = PageKind;
    if (!IsCompactBackend(backend)) {
        std::vector<PageKind> pages{P::DevCap, P::DevStrng, P::VideoControlInfo,
                                    P::Param,  P::Param2,   P::Param3};
        if (HasDescriptorParameters(backend))
            pages.push_back(P::DescriptorParam);
        return pages;
    }
    if (storage == MemoryKind::Eeprom)
        return {P::DevCap2};
    if (storage != MemoryKind::SerialFlash)
        return {};
    // Only CompactVideo adds Param4.
    if (backend == BackendClass::CompactVideo)
        return {P::DevCap2, P::Param3, P::Param4};
    return {P::DevCap2, P::Param3};
}

// Activation ends on the page left in front: DevCap for the full layouts, and for compact serial
// flash DevCap2, or Param4 on CompactVideo.
std::vector<PageKind> ActivationOrder(BackendClass backend, MemoryKind storage) {
    using P = PageKind;
    if (!IsCompactBackend(backend)) {
        std::vector<PageKind> order;
        if (HasDescriptorParameters(backend))
            order.push_back(P::DescriptorParam);
        order.insert(order.end(),
                     {P::DevStrng, P::VideoControlInfo, P::Param, P::Param2, P::Param3, P::DevCap});
        return order;
    }
    if (storage == MemoryKind::Eeprom)
        return {P::DevCap2};
    if (storage != MemoryKind::SerialFlash)
        return {};
    if (backend == BackendClass::CompactVideo)
        return {P::Param3, P::DevCap2, P::Param4};
    return {P::Param3, P::DevCap2};
}

} // namespace tindrel
