#include "device/sim/FlashChips.h"

#include <algorithm>

namespace tindrel {
namespace {

constexpr std::uint8_t kJedecId = 0x9F;
constexpr std::uint8_t kAt25Id = 0x15;
constexpr std::uint8_t kDataFlashStatus = 0xD7;
constexpr std::uint8_t kManufacturerDeviceId = 0x90;
constexpr std::uint8_t kSignature = 0xAB;

constexpr std::uint8_t kEraseC7 = 0xC7;
constexpr std::uint8_t kErase60 = 0x60;
constexpr std::uint8_t kErase62 = 0x62;

// Block-protect bits set: the part powers up write-protected.
constexpr std::uint8_t kProtectedAtPowerUp = 0x0C;

// Each part answers the one identification command its maker's older or newer parts are known
// by; the table covers every answer path of the identification (the JEDEC id with and without
// the 0x7F continuation code, 0x15, 0xD7, 0x90 and 0xAB).
constexpr std::array kChips{
    FlashChip{"UNKNOWN", 0, {}, 0, {kErase60, kEraseC7}, 0},
    FlashChip{"MXIC: MX25L512", kManufacturerDeviceId, {0xC2, 0x05}, 2, {kErase60, kEraseC7}, 0},
    FlashChip{"MXIC: MX25L1005", kJedecId, {0xC2, 0x20, 0x11}, 3, {kErase60, kEraseC7}, 0},
    FlashChip{"MXIC: MX25L2005", kJedecId, {0xC2, 0x20, 0x12}, 3, {kErase60, kEraseC7}, 0},
    FlashChip{"MXIC: MX25L4005", kJedecId, {0xC2, 0x20, 0x13}, 3, {kErase60, kEraseC7}, 0},
    FlashChip{"MXIC: MX25L8005", kJedecId, {0xC2, 0x20, 0x14}, 3, {kErase60, kEraseC7}, 0},
    FlashChip{"MXIC: MX25L1605", kJedecId, {0xC2, 0x20, 0x15}, 3, {kErase60, kEraseC7}, 0},
    FlashChip{"MXIC: MX25L3205", kJedecId, {0xC2, 0x20, 0x16}, 3, {kErase60, kEraseC7}, 0},
    FlashChip{"MXIC: MX25L6405", kJedecId, {0xC2, 0x20, 0x17}, 3, {kErase60, kEraseC7}, 0},
    FlashChip{"ST: STM25P05", kSignature, {0x05, 0x05}, 2, {kEraseC7}, 0},
    FlashChip{"ST: STM25P10", kJedecId, {0x20, 0x20, 0x11}, 3, {kEraseC7}, 0},
    FlashChip{"AT: AT25F512", kAt25Id, {0x1F, 0x65}, 2, {kErase62}, 0},
    FlashChip{"AT: AT25F1024", kAt25Id, {0x1F, 0x60}, 2, {kErase62}, 0},
    FlashChip{"AT: AT25F2048", kAt25Id, {0x1F, 0x63}, 2, {kErase62}, 0},
    FlashChip{"AT: AT25F4096", kAt25Id, {0x1F, 0x64}, 2, {kErase62}, 0},
    FlashChip{"AT: AT25FS040", kJedecId, {0x1F, 0x66, 0x04}, 3, {kErase60, kEraseC7}, 0},
    // Page-oriented parts: their chip erase is a four-byte sequence, so no one-byte command
    // erases them.
    FlashChip{"AT: AT45DB011", kDataFlashStatus, {0x0C, 0x0C}, 2, {}, 0},
    FlashChip{"AT: AT45DB041", kDataFlashStatus, {0x1C, 0x1C}, 2, {}, 0},
    FlashChip{
        "SST: SST25VF512", kManufacturerDeviceId, {0xBF, 0x48}, 2, {kErase60}, kProtectedAtPowerUp},
    FlashChip{
        "SST: SST25VF010", kManufacturerDeviceId, {0xBF, 0x49}, 2, {kErase60}, kProtectedAtPowerUp},
    FlashChip{"WINBOND: W25P10", kManufacturerDeviceId, {0xEF, 0x10}, 2, {kEraseC7, kErase60}, 0},
    FlashChip{"WINBOND: W25P20", kManufacturerDeviceId, {0xEF, 0x11}, 2, {kEraseC7, kErase60}, 0},
    FlashChip{"WINBOND: W25P40", kManufacturerDeviceId, {0xEF, 0x12}, 2, {kEraseC7, kErase60}, 0},
    FlashChip{"WINBOND: W25P80", kJedecId, {0xEF, 0x20, 0x14}, 3, {kEraseC7, kErase60}, 0},
    FlashChip{"WINBOND: W25P16", kJedecId, {0xEF, 0x20, 0x15}, 3, {kEraseC7, kErase60}, 0},
    FlashChip{"WINBOND: W25P32", kJedecId, {0xEF, 0x20, 0x16}, 3, {kEraseC7, kErase60}, 0},
    FlashChip{
        "WINBOND: W25B40_BB", kManufacturerDeviceId, {0xEF, 0x32}, 2, {kEraseC7, kErase60}, 0},
    FlashChip{
        "WINBOND: W25B40_TB", kManufacturerDeviceId, {0xEF, 0x42}, 2, {kEraseC7, kErase60}, 0},
    FlashChip{"WINBOND: W25X10", kJedecId, {0xEF, 0x30, 0x11}, 3, {kEraseC7, kErase60}, 0},
    FlashChip{"WINBOND: W25X20", kJedecId, {0xEF, 0x30, 0x12}, 3, {kEraseC7, kErase60}, 0},
    FlashChip{"WINBOND: W25X40", kJedecId, {0xEF, 0x30, 0x13}, 3, {kEraseC7, kErase60}, 0},
    FlashChip{"WINBOND: W25X80", kJedecId, {0xEF, 0x30, 0x14}, 3, {kEraseC7, kErase60}, 0},
    FlashChip{"PMC: PM25LV512", kJedecId, {0x7F, 0x9D, 0x7B, 0x00}, 4, {kEraseC7, kErase60}, 0},
    FlashChip{"PMC: PM25LV010", kJedecId, {0x7F, 0x9D, 0x7C, 0x00}, 4, {kEraseC7, kErase60}, 0},
    FlashChip{"PMC: PM25LV020", kJedecId, {0x9D, 0x7D, 0x00}, 3, {kEraseC7, kErase60}, 0},
    FlashChip{"PMC: PM25LV040", kSignature, {0x9D, 0x7E}, 2, {kEraseC7, kErase60}, 0},
    FlashChip{"AMIC: A25L05PT", kJedecId, {0x37, 0x20, 0x20}, 3, {kEraseC7, kErase60}, 0},
    FlashChip{"AMIC: A25L05PU", kJedecId, {0x37, 0x20, 0x10}, 3, {kEraseC7, kErase60}, 0},
    FlashChip{"AMIC: A25L10PT", kJedecId, {0x37, 0x20, 0x21}, 3, {kEraseC7, kErase60}, 0},
    FlashChip{"AMIC: A25L10PU", kJedecId, {0x37, 0x20, 0x11}, 3, {kEraseC7, kErase60}, 0},
    FlashChip{"AMIC: A25L20PT", kJedecId, {0x37, 0x20, 0x22}, 3, {kEraseC7, kErase60}, 0},
    FlashChip{"AMIC: A25L20PU", kJedecId, {0x37, 0x20, 0x12}, 3, {kEraseC7, kErase60}, 0},
};

} // namespace

bool FlashChip::erasesWith(std::uint8_t command) const {
    return command != 0 && std::find(chipEraseCommands.begin(), chipEraseCommands.end(), command) !=
                               chipEraseCommands.end();
}

std::span<const FlashChip> FlashChips() {
    return kChips;
}

const FlashChip* FindFlashChip(std::string_view name) {
    auto chip = std::find_if(kChips.begin(), kChips.end(),
                             [&](const FlashChip& c) { return c.name == name; });
    return chip == kChips.end() ? nullptr : &*chip;
}

} // namespace tindrel
