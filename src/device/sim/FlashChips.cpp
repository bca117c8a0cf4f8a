/*
 * Holds the fixed table of modelled serial flash parts and the look-ups over it. Each part pairs
 * up to two identification commands with their answer bytes, up to two one-byte chip erase
 * commands and a power-up status. The flash port asks answerTo as answer bytes are received and
 * erasesWith when a frame is released, while callers resolve a part by name with FindFlashChip.
 * The unknown part answers no identification command, and both the unknown and the default part
 * names resolve to entries of the table.
 */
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

// Builds a slot whose length is the answer's byte count; every answer in the table has at most
// four bytes, the size of the slot's array.
constexpr ChipAnswer id(std::uint8_t command, std::initializer_list<std::uint8_t> answer) {
    // The bytes start zeroed, so positions past length stay 0 and answer() never shows them.
    ChipAnswer id{command, {}, static_cast<std::uint8_t>(answer.size())};
    std::copy(answer.begin(), answer.end(), id.bytes.begin());
    return id;
}

// Each named part answers the one identification command its maker's older or newer parts are
// known by; the table covers every answer path of the identification (the JEDEC id with and
// without the 0x7F continuation code, 0x15, 0xD7, 0x90 and 0xAB). The parts at the end answer
// what no named part does: a JEDEC id of an unknown maker or of a memory type outside the named
// ones, and a JEDEC id of an unknown maker besides a 0x90 answer.
constexpr std::array kChips{
    FlashChip{"UNKNOWN", {}, {kErase60, kEraseC7}, 0},
    FlashChip{"MXIC: MX25L512", {id(kManufacturerDeviceId, {0xC2, 0x05})}, {kErase60, kEraseC7}, 0},
    FlashChip{"MXIC: MX25L1005", {id(kJedecId, {0xC2, 0x20, 0x11})}, {kErase60, kEraseC7}, 0},
    FlashChip{"MXIC: MX25L2005", {id(kJedecId, {0xC2, 0x20, 0x12})}, {kErase60, kEraseC7}, 0},
    FlashChip{"MXIC: MX25L4005", {id(kJedecId, {0xC2, 0x20, 0x13})}, {kErase60, kEraseC7}, 0},
    FlashChip{"MXIC: MX25L8005", {id(kJedecId, {0xC2, 0x20, 0x14})}, {kErase60, kEraseC7}, 0},
    FlashChip{"MXIC: MX25L1605", {id(kJedecId, {0xC2, 0x20, 0x15})}, {kErase60, kEraseC7}, 0},
    FlashChip{"MXIC: MX25L3205", {id(kJedecId, {0xC2, 0x20, 0x16})}, {kErase60, kEraseC7}, 0},
    FlashChip{"MXIC: MX25L6405", {id(kJedecId, {0xC2, 0x20, 0x17})}, {kErase60, kEraseC7}, 0},
    FlashChip{"ST: STM25P05", {id(kSignature, {0x05, 0x05})}, {kEraseC7}, 0},
    FlashChip{"ST: STM25P10", {id(kJedecId, {0x20, 0x20, 0x11})}, {kEraseC7}, 0},
    FlashChip{"AT: AT25F512", {id(kAt25Id, {0x1F, 0x65})}, {kErase62}, 0},
    FlashChip{"AT: AT25F1024", {id(kAt25Id, {0x1F, 0x60})}, {kErase62}, 0},
    FlashChip{"AT: AT25F2048", {id(kAt25Id, {0x1F, 0x63})}, {kErase62}, 0},
    FlashChip{"AT: AT25F4096", {id(kAt25Id, {0x1F, 0x64})}, {kErase62}, 0},
    FlashChip{"AT: AT25FS040", {id(kJedecId, {0x1F, 0x66, 0x04})}, {kErase60, kEraseC7}, 0},
    // Page-oriented parts: their chip erase is a four-byte sequence, so no one-byte command
    // erases them.
    FlashChip{"AT: AT45DB011", {id(kDataFlashStatus, {0x0C, 0x0C})}, {}, 0},
    FlashChip{"AT: AT45DB041", {id(kDataFlashStatus, {0x1C, 0x1C})}, {}, 0},
    FlashChip{"SST: SST25VF512",
              {id(kManufacturerDeviceId, {0xBF, 0x48})},
              {kErase60},
              kProtectedAtPowerUp},
    FlashChip{"SST: SST25VF010",
              {id(kManufacturerDeviceId, {0xBF, 0x49})},
              {kErase60},
              kProtectedAtPowerUp},
    FlashChip{
        "WINBOND: W25P10", {id(kManufacturerDeviceId, {0xEF, 0x10})}, {kEraseC7, kErase60}, 0},
    FlashChip{
        "WINBOND: W25P20", {id(kManufacturerDeviceId, {0xEF, 0x11})}, {kEraseC7, kErase60}, 0},
    FlashChip{
        "WINBOND: W25P40", {id(kManufacturerDeviceId, {0xEF, 0x12})}, {kEraseC7, kErase60}, 0},
    FlashChip{"WINBOND: W25P80", {id(kJedecId, {0xEF, 0x20, 0x14})}, {kEraseC7, kErase60}, 0},
    FlashChip{"WINBOND: W25P16", {id(kJedecId, {0xEF, 0x20, 0x15})}, {kEraseC7, kErase60}, 0},
    FlashChip{"WINBOND: W25P32", {id(kJedecId, {0xEF, 0x20, 0x16})}, {kEraseC7, kErase60}, 0},
    FlashChip{
        "WINBOND: W25B40_BB", {id(kManufacturerDeviceId, {0xEF, 0x32})}, {kEraseC7, kErase60}, 0},
    FlashChip{
        "WINBOND: W25B40_TB", {id(kManufacturerDeviceId, {0xEF, 0x42})}, {kEraseC7, kErase60}, 0},
    FlashChip{"WINBOND: W25X10", {id(kJedecId, {0xEF, 0x30, 0x11})}, {kEraseC7, kErase60}, 0},
    FlashChip{"WINBOND: W25X20", {id(kJedecId, {0xEF, 0x30, 0x12})}, {kEraseC7, kErase60}, 0},
    FlashChip{"WINBOND: W25X40", {id(kJedecId, {0xEF, 0x30, 0x13})}, {kEraseC7, kErase60}, 0},
    FlashChip{"WINBOND: W25X80", {id(kJedecId, {0xEF, 0x30, 0x14})}, {kEraseC7, kErase60}, 0},
    FlashChip{"PMC: PM25LV512", {id(kJedecId, {0x7F, 0x9D, 0x7B, 0x00})}, {kEraseC7, kErase60}, 0},
    FlashChip{"PMC: PM25LV010", {id(kJedecId, {0x7F, 0x9D, 0x7C, 0x00})}, {kEraseC7, kErase60}, 0},
    FlashChip{"PMC: PM25LV020", {id(kJedecId, {0x9D, 0x7D, 0x00})}, {kEraseC7, kErase60}, 0},
    FlashChip{"PMC: PM25LV040", {id(kSignature, {0x9D, 0x7E})}, {kEraseC7, kErase60}, 0},
    FlashChip{"AMIC: A25L05PT", {id(kJedecId, {0x37, 0x20, 0x20})}, {kEraseC7, kErase60}, 0},
    FlashChip{"AMIC: A25L05PU", {id(kJedecId, {0x37, 0x20, 0x10})}, {kEraseC7, kErase60}, 0},
    FlashChip{"AMIC: A25L10PT", {id(kJedecId, {0x37, 0x20, 0x21})}, {kEraseC7, kErase60}, 0},
    FlashChip{"AMIC: A25L10PU", {id(kJedecId, {0x37, 0x20, 0x11})}, {kEraseC7, kErase60}, 0},
    FlashChip{"AMIC: A25L20PT", {id(kJedecId, {0x37, 0x20, 0x22})}, {kEraseC7, kErase60}, 0},
    FlashChip{"AMIC: A25L20PU", {id(kJedecId, {0x37, 0x20, 0x12})}, {kEraseC7, kErase60}, 0},
    FlashChip{"AMIC: JEDEC 37 30 21", {id(kJedecId, {0x37, 0x30, 0x21})}, {kEraseC7, kErase60}, 0},
    FlashChip{"MXIC: JEDEC C2 24 14", {id(kJedecId, {0xC2, 0x24, 0x14})}, {kErase60, kEraseC7}, 0},
    FlashChip{"OTHER: JEDEC 45 20 10", {id(kJedecId, {0x45, 0x20, 0x10})}, {kErase60, kEraseC7}, 0},
    FlashChip{"OTHER: JEDEC 00 20 10", {id(kJedecId, {0x00, 0x20, 0x10})}, {kErase60, kEraseC7}, 0},
    FlashChip{"OTHER: JEDEC 45 20 10, 90 BF 48",
              {id(kJedecId, {0x45, 0x20, 0x10}), id(kManufacturerDeviceId, {0xBF, 0x48})},
              {kErase60},
              kProtectedAtPowerUp},
};

} // namespace

// Scans both slots and returns the first used one with that command; the last part, with two
// answers, thus answers two commands, and asking for command 0 finds nothing because unused slots
// are skipped.
std::span<const std::uint8_t> FlashChip::answerTo(std::uint8_t command) const {
    auto slot = std::find_if(ids.begin(), ids.end(), [&](const ChipAnswer& a) {
        return a.command != 0 && a.command == command;
    });
    // The empty span makes the flash port answer 0xFF to every receive after a command the part
    // does not know.
    return slot == ids.end() ? std::span<const std::uint8_t>{} : slot->answer();
}

// Zero never counts, so the zero-filled unused slots and the page-oriented parts with no slots
// accept no erase command; the order of the listed commands has no effect.
bool FlashChip::erasesWith(std::uint8_t command) const {
    return command != 0 && std::find(chipEraseCommands.begin(), chipEraseCommands.end(), command) !=
                               chipEraseCommands.end();
}

// The table lives for the whole program, so the span stays valid; entries come in table order,
// with the unknown part first.
std::span<const FlashChip> FlashChips() {
    return kChips;
}

// Linear scan by exact string equality; the pointer points into the static table and stays valid,
// and on a name listed twice the first entry wins.
const FlashChip* FindFlashChip(std::string_view name) {
    auto chip = std::find_if(kChips.begin(), kChips.end(),
                             [&](const FlashChip& c) { return c.name == name; });
    return chip == kChips.end() ? nullptr : &*chip;
}

} // namespace tindrel
