/*
 * Replays through TindrelLib the register sequences the flash tools use to talk to the serial
 * flash and decide its family and model. Every byte goes through the send, start, wait and receive
 * registers. frame() wraps bytes between chip select low and high, and mode on and mode off
 * bracket whole operations in identify(), eraseWith() and blockProtectStatus(). identify() asks
 * the JEDEC command first and falls back to identifyByOlderCommands() when the maker is unknown.
 * Both look their results up in the constant tables here, and ModelName() turns a model code into
 * its display name.
 */
#include "device/sim/FlashToolDriver.h"

#include <algorithm>
#include <array>

namespace tindrel::test {
namespace {

// Register addresses for mode, transfer start, send byte, receive byte and chip select; chip
// select 0 selects the part and 1 releases it.
constexpr std::uint16_t kMode = 0x1080;
constexpr std::uint16_t kStart = 0x1081;
constexpr std::uint16_t kSend = 0x1082;
constexpr std::uint16_t kReceive = 0x1083;
constexpr std::uint16_t kChipSelect = 0x1091;

// The wildcard value in a ModelRow. Passed as an argument, it matches only rows that hold kAny in
// that place.
constexpr int kAny = -1;

// A model decided by up to two answer bytes (kAny matches every value).
struct ModelRow {
    int key;
    int first;
    int second;
    int model;
};

// Returns the model of the first row whose key matches and whose first and second bytes each match
// or are kAny, and 0 when no row does, so row order decides overlaps. Example: key 0x9D, first
// 0x7C, second 0x00 hits {0x9D, 0x7C, kAny, 0x81} and gives 0x81.
int modelFrom(const auto& rows, int key, int first, int second) {
    auto row = std::find_if(rows.begin(), rows.end(), [&](const ModelRow& r) {
        return r.key == key && (r.first == kAny || r.first == first) &&
               (r.second == kAny || r.second == second);
    });
    return row == rows.end() ? 0 : row->model;
}

struct MakerFamily {
    int maker;
    int family;
};

// Maps the maker byte of a JEDEC answer to a family number; an unlisted maker gives family 0
// through familyOf.
constexpr auto kJedecFamilies =
    std::to_array<MakerFamily>({{0xC2, 1}, {0x20, 2}, {0x1F, 5}, {0xEF, 7}, {0x9D, 8}, {0x37, 10}});

// JEDEC answers: maker, memory type, capacity.
constexpr auto kJedecModels = std::to_array<ModelRow>({
    {0xC2, 0x20, 0x10, 1},    {0xC2, 0x20, 0x11, 2},    {0xC2, 0x20, 0x12, 3},
    {0xC2, 0x20, 0x13, 4},    {0xC2, 0x20, 0x14, 5},    {0xC2, 0x20, 0x15, 6},
    {0xC2, 0x20, 0x16, 7},    {0xC2, 0x20, 0x17, 8},    {0x20, 0x20, 0x10, 0x10},
    {0x20, 0x20, 0x11, 0x11}, {0x1F, 0x66, 0x04, 0x30}, {0xEF, 0x20, 0x14, 0x73},
    {0xEF, 0x20, 0x15, 0x74}, {0xEF, 0x20, 0x16, 0x75}, {0xEF, 0x30, 0x11, 0x78},
    {0xEF, 0x30, 0x12, 0x79}, {0xEF, 0x30, 0x13, 0x7A}, {0xEF, 0x30, 0x14, 0x7B},
    {0x9D, 0x7B, kAny, 0x80}, {0x9D, 0x7C, kAny, 0x81}, {0x9D, 0x7D, kAny, 0x82},
    {0x9D, 0x7E, kAny, 0x83}, {0x37, kAny, 0x10, 0x91}, {0x37, kAny, 0x11, 0x93},
    {0x37, kAny, 0x12, 0x95}, {0x37, kAny, 0x20, 0x90}, {0x37, kAny, 0x21, 0x92},
    {0x37, kAny, 0x22, 0x94},
});

// Answers to 0x90: maker, device.
constexpr auto kLegacyFamilies = std::to_array<MakerFamily>({{0xBF, 3}, {0xEF, 7}, {0xC2, 1}});
// Rows are keyed by maker with the device byte as first; no row uses the second byte.
constexpr auto kLegacyModels = std::to_array<ModelRow>({
    {0xBF, 0x48, kAny, 0x50},
    {0xBF, 0x49, kAny, 0x51},
    {0xEF, 0x10, kAny, 0x70},
    {0xEF, 0x11, kAny, 0x71},
    {0xEF, 0x12, kAny, 0x72},
    {0xEF, 0x13, kAny, 0x73},
    {0xEF, 0x14, kAny, 0x74},
    {0xEF, 0x15, kAny, 0x75},
    {0xEF, 0x32, kAny, 0x76},
    {0xEF, 0x42, kAny, 0x77},
    {0xC2, 0x05, kAny, 1},
    {0xC2, 0x10, kAny, 2},
    {0xC2, 0x11, kAny, 3},
    {0xC2, 0x12, kAny, 4},
    {0xC2, 0x13, kAny, 5},
    {0xC2, 0x14, kAny, 6},
    {0xC2, 0x15, kAny, 7},
    {0xC2, 0x16, kAny, 8},
});

// Answers to 0x15.
constexpr auto kAt25Models = std::to_array<ModelRow>({
    {0x1F, 0x65, kAny, 0x20},
    {0x1F, 0x60, kAny, 0x21},
    {0x1F, 0x63, kAny, 0x22},
    {0x1F, 0x64, kAny, 0x23},
});

struct NamedModel {
    int model;
    std::string_view name;
};

// Model codes as the tools show them. Code 0 is the name reported when nothing decides, and table
// order is the order ModelNames returns.
constexpr auto kModelNames = std::to_array<NamedModel>({
    {0, "UNKNOWN"},
    {1, "MXIC: MX25L512"},
    {2, "MXIC: MX25L1005"},
    {3, "MXIC: MX25L2005"},
    {4, "MXIC: MX25L4005"},
    {5, "MXIC: MX25L8005"},
    {6, "MXIC: MX25L1605"},
    {7, "MXIC: MX25L3205"},
    {8, "MXIC: MX25L6405"},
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
});

// Returns the family of the first row for this maker, or 0.
int familyOf(const auto& families, int maker) {
    auto row = std::find_if(families.begin(), families.end(),
                            [&](const MakerFamily& f) { return f.maker == maker; });
    return row == families.end() ? 0 : row->family;
}

} // namespace

std::uint8_t FlashToolDriver::readRegister(std::uint16_t reg) {
    std::uint8_t value = 0;
    lib_.ProcReadFromASIC(reg, value);
    return value;
}

// Sends one byte: load the send register, start a transfer with 1 and wait until ready, without
// reading the receive register.
void FlashToolDriver::sendWithoutRead(std::uint8_t byte) {
    lib_.ProcWriteToASIC(kSend, byte);
    lib_.ProcWriteToASIC(kStart, 1);
    lib_.SF_WaitReady();
}

void FlashToolDriver::send(std::uint8_t byte) {
    sendWithoutRead(byte);
    readRegister(kReceive);
}

std::uint8_t FlashToolDriver::receive() {
    lib_.ProcWriteToASIC(kReceive, 0);
    lib_.ProcWriteToASIC(kStart, 1);
    lib_.SF_WaitReady();
    return readRegister(kReceive);
}

// Leaves the mode register alone, so the caller must switch the mode on first. A count of 0 gives
// an empty answer after the command bytes.
std::vector<std::uint8_t> FlashToolDriver::frame(const std::vector<std::uint8_t>& bytes,
                                                 std::size_t count) {
    lib_.ProcWriteToASIC(kChipSelect, 0);
    for (auto byte : bytes)
        send(byte);
    std::vector<std::uint8_t> answer;
    for (std::size_t i = 0; i < count; ++i)
        answer.push_back(receive());
    lib_.ProcWriteToASIC(kChipSelect, 1);
    return answer;
}

// Each inner vector is its own chip-select frame. So {{0x06},{0x60}} is two frames rather than one
// two-byte frame, which the port would not take as an erase.
void FlashToolDriver::eraseWith(const std::vector<std::vector<std::uint8_t>>& frames) {
    lib_.ProcWriteToASIC(kMode, 1);
    for (const auto& bytes : frames) {
        lib_.ProcWriteToASIC(kChipSelect, 0);
        for (auto byte : bytes)
            sendWithoutRead(byte);
        lib_.ProcWriteToASIC(kChipSelect, 1);
    }
    std::uint8_t status = 0;
    lib_.SF_CMDread_Status(status);
    lib_.ProcWriteToASIC(kMode, 0);
}

// Switches the mode off without releasing chip select, so the simulated port has to end the frame
// when the mode goes off.
std::uint8_t FlashToolDriver::blockProtectStatus() {
    lib_.ProcWriteToASIC(kMode, 1);
    lib_.ProcWriteToASIC(kChipSelect, 0);
    send(0x05);
    lib_.ProcWriteToASIC(kReceive, 0);
    lib_.ProcWriteToASIC(kStart, 2);
    lib_.SF_WaitReady();
    auto status = readRegister(kReceive);
    lib_.ProcWriteToASIC(kMode, 0);
    return status;
}

// Returns undecided unchanged when no step decides, so a family of 255 set by identify survives.
// Examples: an answer of 1F 60 to 0x15 gives family 4 and model 0x21; a 0xD7 status byte of 0x1C
// gives family 6 and model 0x41; a 0xAB signature of 9D 7E gives family 8 and model 0x83 through
// the JEDEC table.
FlashToolDriver::Identification FlashToolDriver::identifyByOlderCommands(Identification undecided) {
    auto at25 = frame({0x15}, 2);
    if (at25[0] == 0x1F)
        return {4, modelFrom(kAt25Models, at25[0], at25[1], kAny)};
    // Only the second byte of the 0xD7 answer is checked.
    auto status = frame({0xD7}, 2)[1];
    if (status == 0x0C || status == 0x1C)
        return {6, status == 0x0C ? 0x40 : 0x41};
    auto legacy = frame({0x90, 0x00, 0x00, 0x00}, 2);
    if (int family = familyOf(kLegacyFamilies, legacy[0]); family != 0)
        return {family, modelFrom(kLegacyModels, legacy[0], legacy[1], kAny)};
    auto signature = frame({0xAB, 0x00, 0x00, 0x00}, 2);
    if (signature[0] == 0x05 || signature[0] == 0x10)
        return {2, signature[0] == 0x05 ? 0x10 : 0x11};
    if (signature[0] == 0x9D)
        return {8, modelFrom(kJedecModels, 0x9D, signature[1], kAny)};
    return undecided;
}

FlashToolDriver::Identification FlashToolDriver::identify() {
    Identification result;
    lib_.ProcWriteToASIC(kMode, 1);
    auto jedec = frame({0x9F}, 3);
    // A first byte of 0x7F leads a longer ID. The command is sent again to read four bytes and the
    // first is dropped, so 7F 9D 7C 00 becomes 9D 7C 00.
    if (jedec[0] == 0x7F) {
        auto longer = frame({0x9F}, 4);
        jedec = {longer[1], longer[2], longer[3]};
    }
    int maker = jedec[0];
    int type = jedec[1];
    // For maker 0x1F, the capacity comes from a fresh read of the receive register after the
    // frame, not from the third answer byte.
    int capacity = maker == 0x1F ? readRegister(kReceive) : jedec[2];
    if (int family = familyOf(kJedecFamilies, maker); family != 0) {
        result = {family, modelFrom(kJedecModels, maker, type, capacity)};
    } else {
        // An unknown maker with type 0x20 marks family 255 before the older commands run; an idle
        // bus (FF FF FF) leaves family 0. Example: 45 20 10 sets 255, then 0x15 and 0xD7 read FF,
        // and a 0x90 answer of BF 48 gives family 3 and model 0x50.
        if (maker != 0 && type == 0x20)
            result.family = 255;
        result = identifyByOlderCommands(result);
    }
    lib_.ProcWriteToASIC(kMode, 0);
    return result;
}

// Families 2, 7, 8 and 10 erase with C7. Family 3 first sends 0x50 and clears the status with 01
// 00, and family 4 uses 62. Every other value, including 0, 1, 6 and 255, gets 06 then 60.
std::vector<std::vector<std::uint8_t>> EraseFramesFor(int family) {
    switch (family) {
    case 2:
    case 7:
    case 8:
    case 10:
        return {{0x06}, {0xC7}};
    case 3:
        return {{0x50}, {0x01, 0x00}, {0x06}, {0x60}};
    case 4:
        return {{0x06}, {0x62}};
    default:
        return {{0x06}, {0x60}};
    }
}

// Searches kModelNames in order; a code not in the table gives an empty view.
std::string_view ModelName(int model) {
    auto row = std::find_if(kModelNames.begin(), kModelNames.end(),
                            [&](const NamedModel& m) { return m.model == model; });
    return row == kModelNames.end() ? std::string_view{} : row->name;
}

// Returns the names in table order, so the first is the name for code 0.
std::vector<std::string_view> ModelNames() {
    std::vector<std::string_view> names;
    for (const auto& row : kModelNames)
        names.push_back(row.name);
    return names;
}

} // namespace tindrel::test
