/*
 * Fills the parameter block from the device in one of two ways. Compact blocks are read piece by
 * piece, and each read's length comes from a byte that an earlier read brought in. Fixed blocks
 * are read in up to two pieces at the Parameters and ParametersUpper areas of the backend's
 * serial-flash layout. BlockReader carries the block, the request code and a sticky status through
 * the chain, so the step functions call it without checking and the outcome is taken once at the
 * end. ReadParametersFromDevice picks the path from the connection's backend and turns a failure
 * into a message and a closed connection.
 */
#include "params/DeviceRead.h"

#include "device/DeviceMessages.h"
#include "image/StorageLayout.h"
#include "params/CompactChain.h"
#include "params/ParameterMessages.h"
#include "params/WriteProtectionLift.h"

#include <optional>

namespace tindrel {
namespace {

// Covers bytes 0x00 to 0x15: the family marker, the size byte at 0x14 and the first string's
// length byte at 0x15.
constexpr std::size_t kHeaderReadSize = 0x16;

enum class ChainStep { Reading, ReadFailed, Invalid };

// Reads into the block at its own offsets. A read that would pass the block is refused before the
// device is asked; after the first failure every later step does nothing, so a chain of reads
// stops at its first failure and reports it.
class BlockReader {
public:
    BlockReader(TindrelLib& lib, std::uint8_t requestCode, std::span<std::uint8_t> block)
        : lib_(lib), request_(requestCode), block_(block) {}

    void read(std::uint32_t address, std::size_t offset, std::size_t length) {
        if (status_ != ChainStep::Reading)
            return;
        // Written as length > size - offset so a large offset plus length cannot wrap. A
        // zero-length read is bounds-checked but never sent to the driver.
        if (offset > block_.size() || length > block_.size() - offset)
            status_ = ChainStep::Invalid;
        else if (length > 0 && !lib_.ReqToDriver(request_, address, block_.subspan(offset, length)))
            status_ = ChainStep::ReadFailed;
    }
    // The base part lies from device address 0, so block offset and address are the same.
    void readInPlace(std::size_t offset, std::size_t length) {
        read(static_cast<std::uint32_t>(offset), offset, length);
    }
    void set(std::size_t offset, std::uint8_t value) {
        if (status_ != ChainStep::Reading)
            return;
        if (offset >= block_.size())
            status_ = ChainStep::Invalid;
        else
            block_[offset] = value;
    }
    void refuse() {
        if (status_ == ChainStep::Reading)
            status_ = ChainStep::Invalid;
    }
    // A byte of the block; 0 once the chain has stopped or past the block.
    std::size_t at(std::size_t offset) const {
        // After a failure this returns 0, so later length arithmetic stays small, and every later
        // read is skipped anyway.
        return status_ == ChainStep::Reading && offset < block_.size() ? block_[offset] : 0;
    }
    bool reading() const { return status_ == ChainStep::Reading; }
    // The outcome of the chain of reads.
    Result<void> result() const {
        switch (status_) {
        case ChainStep::Reading:
            break;
        case ChainStep::ReadFailed:
            return Fail(MessageOf(DeviceMessage::RequestFailed));
        case ChainStep::Invalid:
            return Fail(MessageOf(ParameterMessage::DeviceParameterInvalid));
        }
        return Done();
    }

private:
    TindrelLib& lib_;
    std::uint8_t request_;
    std::span<std::uint8_t> block_;
    ChainStep status_ = ChainStep::Reading;
};

// The AE area behind the S3/S4 info; the first record's read also brings the second's length.
std::size_t readAeArea(BlockReader& reader, std::uint8_t flags, std::size_t length) {
    if (!(flags & compact::kFirstAeFlag)) {
        // With bit 5 clear, the two bytes are written as 1 rather than read, and the length grows
        // by 2, as CompactBaseLength counts it.
        reader.set(length, 1);
        reader.set(length + 1, 1);
        return length + 2;
    }
    const std::size_t first = reader.at(length);
    // Reads from the first record's length byte through one byte past the record. Example: first =
    // 9 at 0x40 reads 0x40..0x49, so the second record's length at 0x49 is in the block before it
    // is used.
    reader.readInPlace(length, first + 1);
    length += first;
    if (flags & compact::kSecondAeFlag) {
        const std::size_t second = reader.at(length);
        reader.readInPlace(length, second);
        return length + second;
    }
    // With bit 6 clear, a 1 stands in for the second record, matching the chain's count of 1.
    reader.set(length, 1);
    return length + 1;
}

// The application parameters record, the driver parameters and the video control data.
void readSerialFlashTail(BlockReader& reader, ParameterLayout layout, std::size_t length) {
    const StorageLayout& areas = CompactSerialFlashLayout(layout);
    const std::uint32_t application = areas.at(StorageArea::ApplicationParameters).address;
    // Only the length byte L is read first; the rest of the record is read once L is known.
    reader.read(application, length, 1);
    const std::size_t record = reader.at(length);
    // With L = 0, record - 1 would wrap and the driver parameters would land on the record's own
    // byte.
    if (record == 0) {
        reader.refuse();
        return;
    }
    reader.read(application + 1, length + 1, record - 1);
    // The parts are packed behind each other in the block, even though on the device they sit at
    // separate area addresses.
    reader.read(areas.at(StorageArea::DriverParameters).address, length + record,
                compact::kDriverParametersSize);
    // Only layouts that have a VideoControl area get this read.
    if (const auto video = areas.find(StorageArea::VideoControl))
        reader.read(video->address, length + record + compact::kDriverParametersSize,
                    compact::kVideoControlSize);
}

} // namespace

Result<void> ReadCompactParameters(TindrelLib& lib, ParameterLayout layout, MemoryKind storage,
                                   std::span<std::uint8_t> block, ParameterState& state) {
    // Other storage kinds read nothing and leave the state unchanged.
    if (storage != MemoryKind::Eeprom && storage != MemoryKind::SerialFlash)
        return Done();
    const bool eeprom = storage == MemoryKind::Eeprom;
    BlockReader reader(lib, eeprom ? request::ReadEeprom : request::ReadSerialFlash, block);

    reader.readInPlace(0, kHeaderReadSize);
    // The marker is checked only on EEPROM, right after the header read, so a foreign block stops
    // before any length byte is trusted.
    if (reader.reading() && eeprom && !HasFamilyMarker(block, layout))
        reader.refuse();
    // Read before the string loop; this is 0 if the header read failed.
    const auto flags = static_cast<std::uint8_t>(reader.at(compact::kSizeByte));
    // Each read brings the rest of one string and the length byte of the next element.
    std::size_t s = compact::kFirstString;
    for (std::size_t i = 0; i < compact::kStringCount; ++i) {
        const std::size_t stringLength = reader.at(s);
        reader.readInPlace(s + 1, stringLength);
        s += stringLength;
    }
    // The byte at s came with the last string read, so this read takes the rest of the seven info
    // bytes plus the byte after them. For CompactAe, that byte is the first AE record's length.
    reader.readInPlace(s + 1, compact::kS3S4InfoSize);
    std::size_t length = s + compact::kS3S4InfoSize;
    if (layout == ParameterLayout::CompactAe)
        length = readAeArea(reader, flags, length);
    if (!eeprom)
        readSerialFlashTail(reader, layout, length);
    // Every failure returns here, before the state is touched.
    if (!reader.reading())
        return reader.result();

    // Only the base part is counted; the serial-flash tail read above is not included.
    state.ParameterLength = static_cast<int>(length);
    if (eeprom)
        state.EepromCapacity = EepromCapacityOf(block);
    return Done();
}

Result<void> ReadFixedParameters(TindrelLib& lib, const RomVersion& version,
                                 std::span<std::uint8_t> block) {
    const auto& layout = SerialFlashLayout(version);
    BlockReader reader(lib, request::ReadSerialFlash, block);
    // A layout without a Parameters area is refused, while the upper area is optional.
    if (const auto lower = layout.find(StorageArea::Parameters))
        reader.read(lower->address, 0, lower->length);
    else
        reader.refuse();
    if (const auto upper = layout.find(StorageArea::ParametersUpper))
        reader.read(upper->address, kFixed2048UpperParameterOffset, upper->length);
    return reader.result();
}

bool ReadParametersFromDevice(DeviceConnection& connection, int flashType,
                              std::span<std::uint8_t> block, ParameterState& state,
                              MessageSink& sink) {
    TindrelLib& lib = connection.lib();
    // Any other flash type leaves the library's setting as it is.
    if (flashType == flash_type::Sst || flashType == flash_type::Pmc)
        lib.SetFlashType(flashType);
    const ParameterLayout layout = LayoutOf(connection.backend());
    Result<void> read = Done();
    if (IsCompactLayout(layout)) {
        // A failed probe returns false at once, without the close that a failed read gets below.
        if (!connection.probeMemory())
            return false;
        // The lift exists only inside this branch, so it is destroyed before the read's outcome is
        // handled.
        std::optional<WriteProtectionLift> lift;
        if (connection.memoryKind() == MemoryKind::Eeprom)
            lift.emplace(lib);
        read = ReadCompactParameters(lib, layout, connection.memoryKind(), block, state);
    } else {
        read = ReadFixedParameters(lib, connection.romVersion(), block);
    }
    if (!read) {
        sink.message(read.message());
        connection.close();
        return false;
    }
    // ParametersLoaded is set only here; ParameterSource and the file fields are left untouched.
    state.ParametersLoaded = true;
    return true;
}

} // namespace tindrel
