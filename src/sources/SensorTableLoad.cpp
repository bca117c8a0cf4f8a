/*
 * Loads a picked sensor table file into the burn image. On compact backends it first works out
 * where the table may start, by probing device memory and computing or reading the parameter block
 * on copies. Then it reads the file, compiles the ISP IQ part for a CompactVideo text on serial
 * flash, and lays out the sensor (and defect) bytes through PrepareSensorTable. Last, it checks
 * that parameters plus table fit compact storage. The image is written only after every step has
 * passed, except that a capacity refusal fills the sensor section. SensorTableFromFile is cleared
 * on entry and set only on success.
 */
#include "common/FileAccess.h"
#include "common/FileMessages.h"
#include "device/DeviceMessages.h"
#include "image/SensorDirectory.h"
#include "params/CompactChain.h"
#include "params/DeviceRead.h"
#include "params/ParameterLayout.h"
#include "params/ParameterMessages.h"
#include "params/WriteProtectionLift.h"
#include "sources/SensorTableFile.h"
#include "sources/SensorTableLayout.h"
#include "sources/SensorText.h"
#include "sources/SourceTextLimit.h"

#include <optional>

namespace tindrel {
namespace {

// Compared exactly with the extension the picker stored lower-cased, so "Table.TXT" is read as
// text; any other extension is read as binary.
constexpr std::string_view kTextExtension = "txt";

// Where a compact table starts, worked out on copies of the block and its state.
struct CompactStart {
    // The memory kind the probe reports; only Eeprom and SerialFlash let the load go on.
    MemoryKind storage = MemoryKind::None;
    ParameterLayout layout = ParameterLayout::CompactAe;
    // A copy of the image's parameter section; a read may change it, and it is written back only
    // when the whole load succeeds.
    std::vector<std::uint8_t> block;
    // A copy of the caller's state; its ParameterLength becomes the table's base address and is
    // committed only at the end.
    ParameterState state;
};

// Gives nothing when the probe fails (no message here), when the memory kind is unsupported, or
// when the length computation or device read fails. Already loaded parameters are measured from
// the image's block; otherwise the block is read from the device.
std::optional<CompactStart> findCompactStart(DeviceConnection& connection, const BurnImage& image,
                                             const ParameterState& parameters, MessageSink& sink) {
    if (!connection.probeMemory())
        return std::nullopt;
    const auto block = image.section(SectionId::Parameters).bytes();
    CompactStart start{connection.memoryKind(),
                       LayoutOf(connection.backend()),
                       {block.begin(), block.end()},
                       parameters};
    if (start.storage != MemoryKind::Eeprom && start.storage != MemoryKind::SerialFlash) {
        sink.message(MessageOf(DeviceMessage::NoMemory));
        return std::nullopt;
    }
    const ParameterLayout layout = start.layout;
    if (parameters.ParametersLoaded) {
        if (ComputeParameterLength(start.block, layout, start.storage, start.state))
            return start;
        sink.message(MessageOf(SourceMessage::SensorDataProcessError));
        return std::nullopt;
    }
    Result<void> read = Done();
    {
        // The lift lives only inside these braces, so on EEPROM it spans just the read and ends
        // before the result is judged; serial flash gets none.
        std::optional<WriteProtectionLift> lift;
        if (start.storage == MemoryKind::Eeprom)
            lift.emplace(connection.lib());
        read = ReadCompactParameters(connection.lib(), layout, start.storage, start.block,
                                     start.state);
    }
    if (read)
        return start;
    // A block that is not valid reads as the sensor table load words it.
    sink.message(read.message() == MessageOf(ParameterMessage::DeviceParameterInvalid)
                     ? MessageOf(SourceMessage::DeviceParametersInvalid)
                     : read.message());
    return std::nullopt;
}

// The file's bytes: a text whole, a binary up to the section's capacity.
std::optional<std::vector<std::uint8_t>> readSensorFile(const SensorFileChoice& file, bool text,
                                                        MessageSink& sink) {
    // A text must be read whole, up to kSourceTextLimit; a binary is read only up to the sensor
    // section's capacity.
    const std::size_t limit = text ? kSourceTextLimit : InfoOf(SectionId::Sensor).capacity;
    auto bytes = ReadFileBytes(file.SensorFilePath, 0, limit);
    if (!bytes) {
        sink.message(MessageOf(FileMessage::CantOpenName, {file.SensorFilePath.stem().string()}));
        return std::nullopt;
    }
    // The reported length can exceed the bytes read. A text past the limit is refused rather than
    // compiled cut short, while a longer binary is not checked here and simply keeps its first
    // bytes.
    if (text && bytes->length > limit) {
        sink.message(MessageOf(SourceMessage::SensorDataProcessError));
        return std::nullopt;
    }
    return std::move(bytes->bytes);
}

// Compact backends: parameters and table together must fit the EEPROM or the first 4 KiB.
std::optional<SourceFailure> storageRefusal(const CompactStart& start, std::size_t tableLength) {
    // For example, a parameter length of 0x180 plus a 0x300 table uses 0x480. On EEPROM that is
    // refused if the capacity read from the block is smaller; on serial flash the bound is the
    // layout's CompactBase area length.
    const std::size_t used = static_cast<std::size_t>(start.state.ParameterLength) + tableLength;
    if (start.storage == MemoryKind::Eeprom &&
        used > static_cast<std::size_t>(EepromCapacityOf(start.block)))
        return SourceMessage::LargerThanEeprom;
    if (start.storage == MemoryKind::SerialFlash &&
        used > CompactSerialFlashLayout(start.layout).at(StorageArea::CompactBase).length)
        return SourceMessage::LargerThan4K;
    return std::nullopt;
}

} // namespace

// Returns false after a message on any failure; the order matters because the base address of a
// compact table comes from the parameter length found first.
bool LoadSensorTableFile(DeviceConnection& connection, const SensorFileChoice& file,
                         BurnImage& image, ParameterState& parameters,
                         TimingTableDocument* document, MessageSink& sink) {
    image.SensorTableFromFile = false;
    const BackendClass backend = connection.backend();
    std::optional<CompactStart> compact;
    if (IsCompactBackend(backend)) {
        compact = findCompactStart(connection, image, parameters, sink);
        if (!compact)
            return false;
    }
    const bool text = file.SensorFileExt == kTextExtension;
    const auto bytes = readSensorFile(file, text, sink);
    if (!bytes)
        return false;

    // Compiled before the sensor table so that an IQ error writes nothing. It stays empty for
    // every other case, which skips the IspIq write below; without the marker it holds the
    // section's own bytes unchanged.
    std::vector<std::uint8_t> ispIq;
    if (text && backend == BackendClass::CompactVideo &&
        compact->storage == MemoryKind::SerialFlash) {
        const auto section = image.section(SectionId::IspIq).bytes();
        ispIq.assign(section.begin(), section.end());
        const SourceStatus iq = CompileIspIqText(*bytes, ispIq);
        if (!iq) {
            sink.message(SourceFailureMessage(iq.failure(), file.SensorFileName));
            sink.message(MessageOf(SourceMessage::IqDataProcessError));
            return false;
        }
    }

    SensorTableRequest request;
    request.backend = backend;
    // A compact table sits right after the parameters; the fixed backends use their fixed storage
    // address.
    request.base = compact ? static_cast<std::uint16_t>(compact->state.ParameterLength)
                           : SensorTableAddress(backend);
    // The device library decides between the directory form and the plain form.
    request.directoryForm = connection.lib().IsNewSensorTable();
    const auto prepared =
        PrepareSensorTable(*bytes, text, file.SensorFileName, request, document, sink);
    if (!prepared)
        return false;

    std::size_t tableLength = 0;
    if (compact) {
        // Only compact backends measure the table, since only they must fit it beside the
        // parameters.
        const auto length = SensorTableLength(prepared->sensor);
        if (!length) {
            sink.message(MessageOf(SourceMessage::SensorDataProcessError));
            return false;
        }
        if (const auto refusal = storageRefusal(*compact, *length)) {
            sink.message(SourceFailureMessage(*refusal));
            // Unlike the other failures, a capacity refusal does not leave the image as it was:
            // the sensor section is filled.
            image.section(SectionId::Sensor).fill();
            return false;
        }
        tableLength = *length;
    }

    // All sections are written only here, after every check, so a failure earlier leaves the image
    // as it was (apart from the fill above).
    image.section(SectionId::Sensor).write(0, prepared->sensor);
    if (!prepared->defects.empty())
        image.section(SectionId::Defect).write(0, prepared->defects);
    if (!ispIq.empty())
        image.section(SectionId::IspIq).write(0, ispIq);
    if (compact) {
        image.section(SectionId::Parameters).write(0, compact->block);
        parameters.ParameterLength = compact->state.ParameterLength;
        // Recomputed from the committed block so the state matches the parameters just written.
        parameters.EepromCapacity = EepromCapacityOf(compact->block);
        image.SensorTableLength = static_cast<int>(tableLength);
    }
    image.DefectTableCount = prepared->defectTableCount;
    image.SensorTableFromFile = true;
    return true;
}

} // namespace tindrel
