/*
 * Holds the table of flash model codes and their display names. FlashModelNames exposes the whole
 * table, and FlashModelText finds one name by a linear scan.
 */
#include "tools/FlashModels.h"

namespace tindrel {
namespace {

// Codes rise strictly, which FlashModelNames promises. The high nibble groups them by maker: 0x0
// MXIC, 0x1 ST, 0x2 to 0x4 AT, 0x5 SST, 0x7 WINBOND, 0x8 PMC, 0x9 AMIC. IdentifyFlash's model
// columns use these codes.
constexpr FlashModelName kModelNames[] = {
    {0x00, "UNKNOWN"},
    {0x01, "MXIC: MX25L512"},
    {0x02, "MXIC: MX25L1005"},
    {0x03, "MXIC: MX25L2005"},
    {0x04, "MXIC: MX25L4005"},
    {0x05, "MXIC: MX25L8005"},
    {0x06, "MXIC: MX25L1605"},
    {0x07, "MXIC: MX25L3205"},
    {0x08, "MXIC: MX25L6405"},
    {0x10, "ST: STM25P05"},
    {0x11, "ST: STM25P10"},
    {0x20, "AT: AT25F512"},
    {0x21, "AT: AT25F1024"},
    {0x22, "AT: AT25F2048"},
    {0x23, "AT: AT25F4096"},
    {0x30, "AT: AT25FS040"},
    {0x40, "AT: AT45DB011"},
    {0x41, "AT: AT45DB041"},
    {0x50, "SST: SST25VF512"},
    {0x51, "SST: SST25VF010"},
    {0x70, "WINBOND: W25P10"},
    {0x71, "WINBOND: W25P20"},
    {0x72, "WINBOND: W25P40"},
    {0x73, "WINBOND: W25P80"},
    {0x74, "WINBOND: W25P16"},
    {0x75, "WINBOND: W25P32"},
    {0x76, "WINBOND: W25B40_BB"},
    {0x77, "WINBOND: W25B40_TB"},
    {0x78, "WINBOND: W25X10"},
    {0x79, "WINBOND: W25X20"},
    {0x7A, "WINBOND: W25X40"},
    {0x7B, "WINBOND: W25X80"},
    {0x80, "PMC: PM25LV512"},
    {0x81, "PMC: PM25LV010"},
    {0x82, "PMC: PM25LV020"},
    {0x83, "PMC: PM25LV040"},
    {0x90, "AMIC: A25L05PT"},
    {0x91, "AMIC: A25L05PU"},
    {0x92, "AMIC: A25L10PT"},
    {0x93, "AMIC: A25L10PU"},
    {0x94, "AMIC: A25L20PT"},
    {0x95, "AMIC: A25L20PU"},
};

} // namespace

std::span<const FlashModelName> FlashModelNames() {
    return kModelNames;
}

std::string_view FlashModelText(FlashModel model) {
    for (const auto& entry : kModelNames)
        if (entry.model == model)
            return entry.name;
    // A code in a gap gives an empty view. For example, 0x09 lies between the MXIC and ST rows and
    // returns empty.
    return {};
}

} // namespace tindrel
