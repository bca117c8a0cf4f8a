/*
 * Picks the burn sources from the EzGo folder under the working directory and loads them into the
 * model's image and parameter state, recording in the outcome what should be shown for each
 * source. choose opens a device connection, then takes one of two paths. The separate-sources path
 * handles ROM code, descriptor, parameters and sensor table in that order and stops at the first
 * refusal. The all-in-one path reads one file and splits it by the device's ROM version. Only when
 * the chosen path succeeds is the connection closed and startBurn set; otherwise the sink has the
 * messages and startBurn stays false.
 */
#include "run/EzGo.h"

#include "common/FileAccess.h"
#include "device/DeviceConnection.h"
#include "device/DeviceMessages.h"
#include "image/StorageLayout.h"
#include "params/CompactChain.h"
#include "params/ParameterLayout.h"
#include "params/ParameterMessages.h"
#include "run/StartMessages.h"
#include "sources/AllInOneFile.h"
#include "sources/DescriptorFile.h"
#include "sources/SensorTableFile.h"
#include "sources/SourceFolder.h"
#include "sources/SourceMessages.h"
#include "sources/SourceTextLimit.h"

#include <utility>

namespace tindrel {
namespace {

// The file kinds of the "SF Data" folder, by extension.
constexpr const char* kRomCodeExtension = "bin";
constexpr const char* kDescriptorExtension = "sdat";
constexpr const char* kParameterExtension = "dat";
constexpr const char* kSensorExtension = "txt";
constexpr const char* kAllInOneExtension = "src";

// Asks ReadFileBytes for zero bytes at offset 0 and uses only the reported length; a file that
// cannot be opened yields nothing.
std::optional<std::uintmax_t> fileLength(const std::filesystem::path& path) {
    const auto file = ReadFileBytes(path, 0, 0);
    return file ? std::optional(file->length) : std::nullopt;
}

// A file of the folder that can be opened; nothing otherwise.
std::optional<std::filesystem::path> openableFile(const std::filesystem::path& folder,
                                                  const char* extension) {
    // A file that exists but cannot be opened counts as absent, so the caller falls back exactly
    // as if the folder had no such file.
    auto path = FirstFileWithExtension(folder, extension);
    if (path && !fileLength(*path))
        return std::nullopt;
    return path;
}

// One source choice, used once per ChooseEzGoSources call. It holds references into the request's
// state, so every load writes straight into the model's image and parameters.
class EzGo {
public:
    explicit EzGo(const EzGoRequest& request)
        : request_(request), sink_(request.sink), image_(*request.state.image),
          parameters_(request.state.parameters), folder_(request.workingDir / kEzGoFolder),
          connection_(request.lib, request.sink, InitFailureText::Capitalised) {}

    EzGoOutcome choose();

private:
    bool separateSources();
    bool romCode(const std::optional<std::filesystem::path>& file);
    bool descriptor(const std::optional<std::filesystem::path>& file);
    bool parameters(const std::optional<std::filesystem::path>& file);
    bool parametersFrom(const std::filesystem::path& file, std::span<const std::uint8_t> bytes);
    std::optional<Message> refuseCompactParameters();
    bool sensorTable(const std::optional<std::filesystem::path>& file);
    bool allInOne();
    bool splitAllInOne(const RomVersion& version);

    // Each call appends a new entry, so one source can gain several. For example, the all-in-one
    // path appends a from-file entry before reading and then a second one with either its path or
    // Empty.
    void show(EzGoSource source, bool fromFile, EzGoEdit edit, std::filesystem::path path = {},
              bool focusFlash = false) {
        outcome_.shown.push_back({source, fromFile, edit, std::move(path), focusFlash});
    }
    void showFlash(EzGoSource source) { show(source, false, EzGoEdit::Empty, {}, true); }
    // Shows the message and returns false, so a step can end with return stop(...).
    bool stop(const Message& message) {
        sink_.message(message);
        return false;
    }

    const EzGoRequest& request_;
    MessageSink& sink_;
    BurnImage& image_;
    ParameterState& parameters_;
    const std::filesystem::path folder_;
    DeviceConnection connection_;
    // The all-in-one path never sets backend_, so it stays Fixed2048 there. storage_ changes from
    // SerialFlash only after a compact backend's memory probe.
    BackendClass backend_ = BackendClass::Fixed2048;
    MemoryKind storage_ = MemoryKind::SerialFlash;
    EzGoOutcome outcome_;
};

EzGoOutcome EzGo::choose() {
    // The all-in-one mode reads its file before the ROM version.
    if (connection_.open(request_.separateSources) != OpenStatus::Open)
        return outcome_;
    // A failed path returns the outcome with its entries so far and without closing the connection
    // here.
    if (request_.separateSources ? separateSources() : allInOne()) {
        connection_.close();
        outcome_.startBurn = true;
    }
    return outcome_;
}

bool EzGo::separateSources() {
    backend_ = connection_.backend();
    const bool compact = IsCompactBackend(backend_);
    // Only compact backends probe memory to learn their storage kind; a failed probe ends the
    // choice.
    if (compact) {
        if (!connection_.probeMemory())
            return false;
        storage_ = connection_.memoryKind();
    }
    // A compact backend on EEPROM looks up no ROM code file, so romCode gets nothing, fills the
    // section and shows flash focus. The descriptor file is only looked up for Fixed2048.
    const bool romCodeWanted = !compact || storage_ == MemoryKind::SerialFlash;
    const auto romFile = romCodeWanted ? openableFile(folder_, kRomCodeExtension) : std::nullopt;
    const auto descriptorFile = backend_ == BackendClass::Fixed2048
                                    ? openableFile(folder_, kDescriptorExtension)
                                    : std::nullopt;
    const auto parameterFile = openableFile(folder_, kParameterExtension);
    const auto sensorFile = openableFile(folder_, kSensorExtension);
    // Short-circuiting stops at the first refusal, so the sources after it are neither loaded nor
    // shown.
    return romCode(romFile) && descriptor(descriptorFile) && parameters(parameterFile) &&
           sensorTable(sensorFile);
}

bool EzGo::romCode(const std::optional<std::filesystem::path>& file) {
    const auto length = file ? fileLength(*file) : std::nullopt;
    if (!length) {
        image_.section(SectionId::RomCode).fill();
        showFlash(EzGoSource::RomCode);
        image_.RomCodeFromFile = false;
        return true;
    }
    std::uint32_t bypass = 0;
    // Compares the file's length with the device's bypass length. For example, with a bypass of
    // 0x2000 and a 0x1800-byte file, a Keep entry is shown and the run stops with
    // IncorrectSourceFile.
    if (!request_.lib.GetBypassLength(bypass))
        return stop(MessageOf(DeviceMessage::RequestFailed));
    if (*length < bypass) {
        show(EzGoSource::RomCode, false, EzGoEdit::Keep);
        return stop(MessageOf(SourceMessage::IncorrectSourceFile));
    }
    // The run loads the code behind the bypass length.
    show(EzGoSource::RomCode, true, EzGoEdit::Path, *file);
    image_.RomCodeFromFile = true;
    return true;
}

bool EzGo::descriptor(const std::optional<std::filesystem::path>& file) {
    if (backend_ != BackendClass::Fixed2048) {
        image_.DescriptorFromFile = false;
        return true;
    }
    // No file is handled as Unreadable, which fills the section and continues. Invalid instead
    // stops the choice.
    const DescriptorLoad load =
        file ? LoadDescriptorFile(*file, image_) : DescriptorLoad::Unreadable;
    if (load == DescriptorLoad::Invalid) {
        show(EzGoSource::Descriptor, false, EzGoEdit::Empty);
        image_.DescriptorFromFile = false;
        return stop(MessageOf(SourceMessage::DescriptorDataProcessError));
    }
    if (load == DescriptorLoad::Unreadable) {
        image_.section(SectionId::Descriptor).fill();
        show(EzGoSource::Descriptor, false, EzGoEdit::Empty);
        image_.DescriptorFromFile = false;
        return true;
    }
    show(EzGoSource::Descriptor, true, EzGoEdit::Path, *file);
    return true;
}

bool EzGo::parameters(const std::optional<std::filesystem::path>& file) {
    // The section is filled before every load, so bytes the file does not supply keep the fill. A
    // file that cannot be read falls back just like no file.
    image_.section(SectionId::Parameters).fill();
    if (file) {
        if (const auto bytes = ReadFileBytes(*file, 0, kParameterBlockSize))
            return parametersFrom(*file, bytes->bytes);
    }
    showFlash(EzGoSource::Parameters);
    parameters_.ParametersLoaded = false;
    return true;
}

bool EzGo::parametersFrom(const std::filesystem::path& file, std::span<const std::uint8_t> bytes) {
    SourceSection& block = image_.section(SectionId::Parameters);
    // The block is written first because refuseCompactParameters reads the section; on refusal it
    // is filled again, so nothing of the file stays in the image.
    block.write(0, bytes);
    if (IsCompactBackend(backend_)) {
        if (const auto refusal = refuseCompactParameters()) {
            block.fill();
            showFlash(EzGoSource::Parameters);
            parameters_.ParametersLoaded = false;
            return stop(*refusal);
        }
    }
    show(EzGoSource::Parameters, true, EzGoEdit::Path, file);
    parameters_.ParametersLoaded = true;
    return true;
}

// A compact block must walk inside the block; for an EEPROM it must also carry the family marker
// and fit the EEPROM its byte 0x14 names.
std::optional<Message> EzGo::refuseCompactParameters() {
    const auto block = std::as_const(image_).section(SectionId::Parameters).bytes();
    const ParameterLayout layout = LayoutOf(backend_);
    const bool eeprom = storage_ == MemoryKind::Eeprom;
    // ComputeParameterLength runs first because it sets ParameterLength in parameters_, which the
    // capacity check then reads. For example, a length of 300 on an EEPROM of 256 bytes is refused
    // as larger than the EEPROM.
    if (!ComputeParameterLength(block, layout, storage_, parameters_) ||
        (eeprom && !HasFamilyMarker(block, layout)))
        return MessageOf(ParameterMessage::InvalidFile);
    if (eeprom && parameters_.ParameterLength > parameters_.EepromCapacity)
        return MessageOf(ParameterMessage::LargerThanEeprom);
    return std::nullopt;
}

bool EzGo::sensorTable(const std::optional<std::filesystem::path>& file) {
    if (!file) {
        showFlash(EzGoSource::Sensor);
        image_.SensorTableFromFile = false;
        return true;
    }
    SensorFileChoice& choice = request_.state.sensorFile;
    // The extension and path are recorded before the timing parse, so a failed parse leaves them
    // set while SensorFileName stays unchanged.
    choice.SensorFileExt = kSensorExtension;
    choice.SensorFilePath = *file;
    TimingTableDocument* document = request_.state.timingDocument.get();
    // Only timing backends with a document parse the text here; any other backend just records the
    // file.
    if (IsTimingBackend(backend_) && document) {
        const auto text = ReadFileBytes(*file, 0, kSourceTextLimit);
        // The file's length is checked against the limit, so a file longer than kSourceTextLimit
        // is refused even though only that many bytes were read.
        if (!text || text->length > kSourceTextLimit)
            return stop(MessageOf(SourceMessage::SensorDataProcessError));
        auto set = ReadTimingTableSet(std::string(text->bytes.begin(), text->bytes.end()), backend_,
                                      sink_);
        // ReadTimingTableSet reports to the sink itself, so no further message is shown.
        if (!set)
            return false;
        // The run reads the text into the document again.
        document->composite = std::move(*set);
        document->ClearAsNew();
    }
    choice.SensorFileName = file->filename().string();
    show(EzGoSource::Sensor, true, EzGoEdit::Path, *file);
    image_.SensorTableFromFile = true;
    return true;
}

bool EzGo::allInOne() {
    const auto path = FirstFileWithExtension(folder_, kAllInOneExtension);
    // With no all-in-one file, every from-file flag is cleared and a Keep entry is shown.
    if (!path) {
        show(EzGoSource::AllInOne, false, EzGoEdit::Keep);
        image_.SensorTableFromFile = false;
        parameters_.ParametersLoaded = false;
        image_.DescriptorFromFile = false;
        image_.RomCodeFromFile = false;
        return stop(MessageOf(StartMessage::NoSourceFile));
    }
    show(EzGoSource::AllInOne, true, EzGoEdit::Keep);
    // On a failed read the parameter source is set back to the device and the all-in-one flag
    // cleared.
    if (!ReadAllInOneFile(*path, image_)) {
        show(EzGoSource::AllInOne, false, EzGoEdit::Empty);
        parameters_.ParameterSource = parameter_source::Device;
        parameters_.AioSourceFlag = false;
        return stop(MessageOf(StartMessage::InvalidSourceFile));
    }
    RomVersion version;
    // The version comes straight from the lib, because this path never asks the connection for a
    // backend.
    if (!request_.lib.GetRomVersion(version.bytes))
        return stop(MessageOf(DeviceMessage::RomVersionFailed));
    if (IsCompactBackend(version)) {
        if (!connection_.probeMemory())
            return false;
        storage_ = connection_.memoryKind();
    }
    if (!splitAllInOne(version))
        return false;
    // The parameter file fields are set only after the split succeeded.
    parameters_.ParameterSource = parameter_source::File;
    parameters_.AioSourceFlag = true;
    parameters_.ParameterFileName = path->filename().string();
    parameters_.ParameterFileFolder = path->parent_path();
    show(EzGoSource::AllInOne, true, EzGoEdit::Path, *path);
    return true;
}

bool EzGo::splitAllInOne(const RomVersion& version) {
    switch (SplitAllInOne(image_, parameters_, version, storage_)) {
    case AioSplit::NoMemory:
        return stop(MessageOf(DeviceMessage::NoMemory));
    case AioSplit::ParametersTooLarge:
    case AioSplit::InvalidParameters:
        // As the all-in-one pick refuses such an image: its sensor table would have no room.
        image_.section(SectionId::Parameters).fill();
        parameters_.ParametersLoaded = false;
        show(EzGoSource::AllInOne, false, EzGoEdit::Empty, {}, true);
        // Both failure kinds give the same message for a storage kind: LargerThanEeprom on EEPROM
        // and InvalidFile on serial flash.
        return stop(MessageOf(storage_ == MemoryKind::Eeprom ? ParameterMessage::LargerThanEeprom
                                                             : ParameterMessage::InvalidFile));
    case AioSplit::Done:
        break;
    }
    // A CompactVideo serial-flash image carries its ISP IQ table.
    const auto iqArea = SerialFlashLayout(version).find(StorageArea::IspIq);
    if (iqArea && storage_ == MemoryKind::SerialFlash) {
        SourceSection& iq = image_.section(SectionId::IspIq);
        iq.write(
            0,
            std::as_const(image_).section(SectionId::AllInOne).range(iqArea->address, iq.size()));
    }
    return true;
}

} // namespace

// Every call builds a fresh EzGo, so no chosen backend, storage or outcome carries over between
// calls.
EzGoOutcome ChooseEzGoSources(const EzGoRequest& request) {
    return EzGo(request).choose();
}

} // namespace tindrel
