/*
 * Reads three firmware version strings from the device storage at addresses chosen by the ROM
 * version and joins them into one message. FirmwareVersionAddressesFor scans kFirmwareRows, and
 * the first match wins. ReadFirmwareVersion opens the connection and, for rows that need serial
 * flash, probes the storage first. It then reads two fields of kFieldLength bytes and one short
 * field, and closes the connection. Each field is decoded from Windows-1252 up to its first zero
 * byte.
 */
#include "tools/FirmwareVersion.h"

#include "common/Windows1252.h"
#include "device/DeviceConnection.h"
#include "tools/ToolMessages.h"
#include "tools/VersionMatch.h"

#include <algorithm>
#include <array>
#include <span>

namespace tindrel {
namespace {

// Both long fields have this length, and every field buffer has this size; a short field uses only
// its first shortLength bytes.
constexpr std::size_t kFieldLength = 10;

// For a "694R" tag the backend class picks the block: CompactAe takes kCompactBlock and Fixed694
// takes kTimingLowBlock.
struct FirmwareRow {
    VersionMatch match;
    FirmwareVersionAddresses addresses;
};

constexpr FirmwareVersionAddresses kHighBlock{0x5E0A, 0x5E14, 0x01F3, 5, false};
constexpr FirmwareVersionAddresses kLowBlock{0x1E0A, 0x1E14, 0x01F3, 5, false};
constexpr FirmwareVersionAddresses kMiddleBlock{0x3E0A, 0x3E14, 0x01F3, 5, false};
constexpr FirmwareVersionAddresses kCompactBlock{0x7E0A, 0x7E14, 0x61F3, 5, true};
constexpr FirmwareVersionAddresses kTimingLowBlock{0x0FDA, 0x0FE4, 0x0153, 5, false};
constexpr FirmwareVersionAddresses kTimingMiddleBlock{0x3E0A, 0x3E14, 0x0153, 5, false};
// Of all blocks, only kOtherBlock has a 4-byte short field; every other block uses 5.
constexpr FirmwareVersionAddresses kOtherBlock{0x5E0A, 0x5E14, 0x000B, 4, false};

// The first matching row decides; any other ROM version takes kOtherBlock.
constexpr FirmwareRow kFirmwareRows[] = {
    {{"748R", 3}, kHighBlock},
    {{"847R"}, kHighBlock},
    {{"758R"}, kLowBlock},
    {{"637R", 1, 1}, kLowBlock},
    {{"814R"}, kMiddleBlock},
    {{"769R"}, kMiddleBlock},
    {{"825R"}, kMiddleBlock},
    {{.tag = "694R", .backend = BackendClass::CompactAe}, kCompactBlock},
    {{"637R", 2, 2}, kCompactBlock},
    {{.tag = "694R", .backend = BackendClass::Fixed694}, kTimingLowBlock},
    {{.tag = "583R", .backend = BackendClass::Fixed583}, kTimingMiddleBlock},
    {{"471R"}, kTimingLowBlock},
};

// Reads a field into a blank-filled buffer; a failed read leaves the blanks (not checked).
std::array<std::uint8_t, kFieldLength> readField(TindrelLib& lib, std::uint16_t address,
                                                 std::size_t length) {
    std::array<std::uint8_t, kFieldLength> field;
    // Bytes past the requested length keep their blanks. For example, a 5-byte short field leaves
    // bytes 5 to 9 as spaces, and the caller later trims them with first(shortLength).
    field.fill(' ');
    lib.ReqToDriver(request::ReadSerialFlash, address, std::span(field).first(length));
    return field;
}

// The field's bytes as text, up to its first zero byte.
std::string fieldText(std::span<const std::uint8_t> field) {
    // Without a zero byte the whole span is kept, trailing blanks included. For example, "1.02"
    // followed by a zero gives "1.02".
    const auto end = std::ranges::find(field, 0);
    return Windows1252ToUtf8(std::string(field.begin(), end));
}

bool storageHoldsVersion(DeviceConnection& connection, MessageSink& sink) {
    if (!connection.probeMemory())
        return false;
    // EEPROM storage and any kind other than serial flash each show their own message before
    // giving up.
    if (connection.memoryKind() == MemoryKind::Eeprom) {
        sink.message(MessageOf(ToolMessage::EepromMode));
        return false;
    }
    if (connection.memoryKind() != MemoryKind::SerialFlash) {
        sink.message(MessageOf(ToolMessage::NoMemory));
        return false;
    }
    return true;
}

} // namespace

FirmwareVersionAddresses FirmwareVersionAddressesFor(const RomVersion& version) {
    for (const auto& row : kFirmwareRows)
        if (Matches(row.match, version))
            return row.addresses;
    return kOtherBlock;
}

std::optional<Message> ReadFirmwareVersion(TindrelLib& lib, MessageSink& sink) {
    DeviceConnection connection(lib, sink, InitFailureText::Capitalised);
    if (connection.open() != OpenStatus::Open)
        return std::nullopt;
    const auto addresses = FirmwareVersionAddressesFor(connection.romVersion());
    // Only rows with needsSerialFlash set, which in the table means kCompactBlock, probe the
    // storage.
    if (addresses.needsSerialFlash && !storageHoldsVersion(connection, sink))
        return std::nullopt;
    const auto field1 = readField(lib, addresses.field1, kFieldLength);
    const auto field2 = readField(lib, addresses.field2, kFieldLength);
    const auto shortField = readField(lib, addresses.shortField, addresses.shortLength);
    // All three fields are already copied into local arrays, so the connection can close before
    // the message is built.
    connection.close();
    return MessageOf(ToolMessage::FirmwareVersion,
                     {fieldText(std::span(shortField).first(addresses.shortLength)),
                      fieldText(field1), fieldText(field2)});
}

} // namespace tindrel
