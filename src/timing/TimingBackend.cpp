/*
 * Maps device backend classes and ROM versions to the timing table's chip families, and picks the
 * MJPG format button's caption per family.
 */
#include "timing/TimingBackend.h"

namespace tindrel {

TimingBackend TimingBackendOf(BackendClass backend) {
    switch (backend) {
    case BackendClass::Fixed694:
        return TimingBackend::Fixed694;
    case BackendClass::Fixed471:
        return TimingBackend::Fixed471;
    case BackendClass::Fixed583:
        return TimingBackend::Fixed583;
    // Every backend class other than the three fixed ones maps to None.
    default:
        return TimingBackend::None;
    }
}

TimingBackend TimingBackendFromRom(const RomVersion& version) {
    // The ROM version is classified first; a version with no known class ends as None through the
    // default case.
    return TimingBackendOf(ClassifyBackend(version));
}

std::string_view MjpgButtonCaption(TimingBackend backend) {
    switch (backend) {
    case TimingBackend::Fixed694:
    case TimingBackend::Fixed471:
        return "MJPG(Bypass)";
    case TimingBackend::Fixed583:
        return "MJPG";
    case TimingBackend::None:
        break;
    }
    // None returns an empty view, which the header treats as keeping the default caption.
    return {};
}

} // namespace tindrel
