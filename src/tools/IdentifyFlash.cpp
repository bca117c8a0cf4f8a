/*
 * Identifies the serial flash by trying up to five commands in a fixed order: JEDEC id 0x9F, Atmel
 * 0x15, AT45DB status 0xD7, legacy id 0x90 and electronic signature 0xAB. It stops at the first
 * that names a family. Answers are matched against tables: MakerFamily rows give the family from a
 * maker, ModelRow rows add the model by up to two more bytes, and AnswerRow rows fix both from one
 * byte. The read settings for the chosen family are then written, which turns access mode off.
 */
#include "tools/IdentifyFlash.h"

#include "tools/SerialFlashPort.h"

#include <optional>
#include <span>

namespace tindrel {
namespace {

// -1 lies outside every byte value, so it can only act as the wildcard; that is why ModelRow's
// byte columns are int.
constexpr int kAny = -1;

struct MakerFamily {
    std::uint8_t maker;
    FlashFamily family;
};

// A model named by a maker (or first answer byte) and up to two further answer bytes.
struct ModelRow {
    std::uint8_t maker;
    int first;
    int second;
    // A matched family whose bytes find no row keeps model 0, the "UNKNOWN" code.
    FlashModel model;
};

// An answer byte that alone decides family and model.
struct AnswerRow {
    std::uint8_t answer;
    FlashIdentity identity;
};

// A JEDEC answer that starts with this continuation code is read again with four bytes, and the
// first byte is dropped.
constexpr std::uint8_t kContinuationCode = 0x7F;
constexpr std::uint8_t kAtmelMaker = 0x1F;
constexpr std::uint8_t kPmcMaker = 0x9D;
constexpr std::uint8_t kUnknownMakerType = 0x20;

// JEDEC id answers (maker, memory type, capacity).
constexpr MakerFamily kJedecFamilies[] = {
    {0xC2, FlashFamily::Mxic},    {0x20, FlashFamily::St},  {0x1F, FlashFamily::At25fs},
    {0xEF, FlashFamily::Winbond}, {0x9D, FlashFamily::Pmc}, {0x37, FlashFamily::Amic},
};

// PMC rows match on the memory type with any capacity, and AMIC rows on the capacity with any
// type. byElectronicSignature also reuses the PMC rows.
constexpr ModelRow kJedecModels[] = {
    {0xC2, 0x20, 0x10, 0x01}, {0xC2, 0x20, 0x11, 0x02}, {0xC2, 0x20, 0x12, 0x03},
    {0xC2, 0x20, 0x13, 0x04}, {0xC2, 0x20, 0x14, 0x05}, {0xC2, 0x20, 0x15, 0x06},
    {0xC2, 0x20, 0x16, 0x07}, {0xC2, 0x20, 0x17, 0x08}, {0x20, 0x20, 0x10, 0x10},
    {0x20, 0x20, 0x11, 0x11}, {0x1F, 0x66, 0x04, 0x30}, {0xEF, 0x20, 0x14, 0x73},
    {0xEF, 0x20, 0x15, 0x74}, {0xEF, 0x20, 0x16, 0x75}, {0xEF, 0x30, 0x11, 0x78},
    {0xEF, 0x30, 0x12, 0x79}, {0xEF, 0x30, 0x13, 0x7A}, {0xEF, 0x30, 0x14, 0x7B},
    {0x9D, 0x7B, kAny, 0x80}, {0x9D, 0x7C, kAny, 0x81}, {0x9D, 0x7D, kAny, 0x82},
    {0x9D, 0x7E, kAny, 0x83}, {0x37, kAny, 0x10, 0x91}, {0x37, kAny, 0x11, 0x93},
    {0x37, kAny, 0x12, 0x95}, {0x37, kAny, 0x20, 0x90}, {0x37, kAny, 0x21, 0x92},
    {0x37, kAny, 0x22, 0x94},
};

// Command 0x15 answers (maker, device).
constexpr ModelRow kAt25fModels[] = {
    {kAtmelMaker, 0x65, kAny, 0x20},
    {kAtmelMaker, 0x60, kAny, 0x21},
    {kAtmelMaker, 0x63, kAny, 0x22},
    {kAtmelMaker, 0x64, kAny, 0x23},
};

// Command 0xD7: the second answer byte (the status) names the part.
constexpr AnswerRow kAt45dbStatus[] = {
    {0x0C, {FlashFamily::At45db, 0x40}},
    {0x1C, {FlashFamily::At45db, 0x41}},
};

// Command 0x90 answers (maker, device).
constexpr MakerFamily kLegacyFamilies[] = {
    {0xBF, FlashFamily::Sst},
    {0xEF, FlashFamily::Winbond},
    {0xC2, FlashFamily::Mxic},
};

// Only the device byte decides; findModel is passed 0 as the second byte, which kAny accepts.
constexpr ModelRow kLegacyModels[] = {
    {0xBF, 0x48, kAny, 0x50}, {0xBF, 0x49, kAny, 0x51}, {0xEF, 0x10, kAny, 0x70},
    {0xEF, 0x11, kAny, 0x71}, {0xEF, 0x12, kAny, 0x72}, {0xEF, 0x13, kAny, 0x73},
    {0xEF, 0x14, kAny, 0x74}, {0xEF, 0x15, kAny, 0x75}, {0xEF, 0x32, kAny, 0x76},
    {0xEF, 0x42, kAny, 0x77}, {0xC2, 0x05, kAny, 0x01}, {0xC2, 0x10, kAny, 0x02},
    {0xC2, 0x11, kAny, 0x03}, {0xC2, 0x12, kAny, 0x04}, {0xC2, 0x13, kAny, 0x05},
    {0xC2, 0x14, kAny, 0x06}, {0xC2, 0x15, kAny, 0x07}, {0xC2, 0x16, kAny, 0x08},
};

// Command 0xAB: the first answer byte names the part (a PMC maker code names it by the second
// byte, through the JEDEC rows).
constexpr AnswerRow kElectronicSignatures[] = {
    {0x05, {FlashFamily::St, 0x10}},
    {0x10, {FlashFamily::St, 0x11}},
    {kPmcMaker, {FlashFamily::Pmc, 0}},
};

bool matches(int wanted, std::uint8_t value) {
    return wanted == kAny || wanted == value;
}

// The first row that matches returns its model; no match gives 0.
FlashModel findModel(std::span<const ModelRow> rows, std::uint8_t maker, std::uint8_t first,
                     std::uint8_t second) {
    for (const auto& row : rows)
        if (row.maker == maker && matches(row.first, first) && matches(row.second, second))
            return row.model;
    return 0;
}

std::optional<FlashFamily> findFamily(std::span<const MakerFamily> rows, std::uint8_t maker) {
    for (const auto& row : rows)
        if (row.maker == maker)
            return row.family;
    return std::nullopt;
}

std::optional<FlashIdentity> findAnswer(std::span<const AnswerRow> rows, std::uint8_t answer) {
    for (const auto& row : rows)
        if (row.answer == answer)
            return row.identity;
    return std::nullopt;
}

std::optional<FlashIdentity> byJedecId(SerialFlashPort& port, FlashFamily& fallback) {
    auto id = port.frame({0x9F}, 3);
    // For example, 7F a b on the first read becomes a four-byte read 7F a b c, leaving a b c.
    if (id[0] == kContinuationCode) {
        const auto extended = port.frame({0x9F}, 4);
        id.assign(extended.begin() + 1, extended.end());
    }
    const std::uint8_t maker = id[0];
    const std::uint8_t type = id[1];
    std::uint8_t capacity = id[2];
    const auto family = findFamily(kJedecFamilies, maker);
    if (!family) {
        // The fallback is set only for a nonzero maker with memory type 0x20. For example, 01 20
        // 15 sets UnknownJedec, and later commands may still override it.
        if (maker != 0 && type == kUnknownMakerType)
            fallback = FlashFamily::UnknownJedec;
        return std::nullopt;
    }
    // For an Atmel maker, the byte compared as the capacity comes from the ReceivedByte register
    // instead of the third answer byte.
    if (maker == kAtmelMaker)
        capacity = port.read(flash_reg::ReceivedByte);
    return FlashIdentity{*family, findModel(kJedecModels, maker, type, capacity)};
}

std::optional<FlashIdentity> byAt25fId(SerialFlashPort& port) {
    const auto answer = port.frame({0x15}, 2);
    if (answer[0] != kAtmelMaker)
        return std::nullopt;
    // The device byte picks the model; a device byte in no row keeps At25f with model 0.
    return FlashIdentity{FlashFamily::At25f, findModel(kAt25fModels, answer[0], answer[1], 0)};
}

std::optional<FlashIdentity> byAt45dbStatus(SerialFlashPort& port) {
    return findAnswer(kAt45dbStatus, port.frame({0xD7}, 2)[1]);
}

std::optional<FlashIdentity> byLegacyId(SerialFlashPort& port) {
    const auto answer = port.frame({0x90, 0x00, 0x00, 0x00}, 2);
    const auto family = findFamily(kLegacyFamilies, answer[0]);
    if (!family)
        return std::nullopt;
    return FlashIdentity{*family, findModel(kLegacyModels, answer[0], answer[1], 0)};
}

std::optional<FlashIdentity> byElectronicSignature(SerialFlashPort& port) {
    const auto answer = port.frame({0xAB, 0x00, 0x00, 0x00}, 2);
    auto identity = findAnswer(kElectronicSignatures, answer[0]);
    // A PMC signature takes its model from the JEDEC rows by the second byte. For example, 9D 7C
    // gives 0x81, PM25LV010.
    if (identity && answer[0] == kPmcMaker)
        identity->model = findModel(kJedecModels, kPmcMaker, answer[1], 0);
    return identity;
}

void writeAccessSettings(SerialFlashPort& port, FlashFamily family) {
    port.setAccessMode(false);
    port.write(flash_reg::Setting8C, 0);
    port.write(flash_reg::Setting8D, 7);
    port.write(flash_reg::Setting8E, 7);
    port.write(flash_reg::Setting8F, 7);
    // Setting8C is written twice for AT45DB, first 0 and finally 4; every other family ends with
    // 0.
    if (family == FlashFamily::At45db) {
        // The status-read and continuous-read commands of that family.
        port.write(flash_reg::StatusCommand, 0xD7);
        port.write(flash_reg::ReadCommand, 0xE8);
        port.write(flash_reg::Setting92, 0x80);
        port.write(flash_reg::Setting93, 1);
        port.write(flash_reg::Setting8C, 4);
    } else {
        // The common status-read 0x05 and read 0x03 commands.
        port.write(flash_reg::StatusCommand, 0x05);
        port.write(flash_reg::ReadCommand, 0x03);
        port.write(flash_reg::Setting92, 0x01);
        port.write(flash_reg::Setting93, 0x00);
    }
}

} // namespace

FlashIdentity IdentifyFlash(TindrelLib& lib) {
    SerialFlashPort port(lib);
    // Access mode stays on for every probe, and writeAccessSettings turns it off at the end.
    port.setAccessMode(true);
    FlashFamily fallback = FlashFamily::None;
    // Only the JEDEC step can set the fallback, and it is used only when every command fails.
    auto identity = byJedecId(port, fallback);
    if (!identity)
        identity = byAt25fId(port);
    if (!identity)
        identity = byAt45dbStatus(port);
    if (!identity)
        identity = byLegacyId(port);
    if (!identity)
        identity = byElectronicSignature(port);
    // If nothing matched, the result is the fallback family (None or UnknownJedec) with model 0.
    const FlashIdentity result = identity.value_or(FlashIdentity{fallback, 0});
    // The settings are written even for None, in which case the common read commands 0x05 and 0x03
    // are used.
    writeAccessSettings(port, result.family);
    return result;
}

} // namespace tindrel
