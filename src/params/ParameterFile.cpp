/*
 * Loads a parameter file into the image's Parameters section, and saves that section or the
 * all-in-one image back to the file named in ParameterState. Loading needs an open device
 * connection: the backend fixes the layout and so how many bytes are read, and compact blocks are
 * checked against the probed storage kind. Saving sizes the data with ParameterFileSize unless
 * AioSourceFlag is set, then writes the whole file at once.
 */
#include "params/ParameterFile.h"

#include "common/FileAccess.h"
#include "common/FileMessages.h"
#include "common/Result.h"
#include "device/DeviceConnection.h"
#include "params/AioPlacement.h"
#include "params/CompactChain.h"
#include "params/ParameterMessages.h"

namespace tindrel {
namespace {

constexpr std::size_t kFixed2048Size = 0x800;

// A failed or cancelled load leaves the block erased.
SourcePick refuse(PickOutcome outcome, const std::filesystem::path& path, BurnImage& image,
                  ParameterState& state) {
    // Every refused path clears ParametersLoaded, so a partly checked file never counts as loaded.
    image.section(SectionId::Parameters).fill();
    state.ParametersLoaded = false;
    return {outcome, path};
}

// Checks a compact block for its storage; fails with the message of the first failure.
Result<void> checkCompactFile(std::span<const std::uint8_t> block, ParameterLayout layout,
                              MemoryKind storage, ParameterState& state) {
    // Checked in order: marker, then chain, then capacity. Example: a size byte of 3 gives 192
    // bytes, so a ParameterLength of 200 fails. ComputeParameterLength may already have changed
    // the state when the last check fails.
    const bool eeprom = storage == MemoryKind::Eeprom;
    if (eeprom && !HasFamilyMarker(block, layout))
        return Fail(MessageOf(ParameterMessage::FileInvalid));
    if (!ComputeParameterLength(block, layout, storage, state))
        return Fail(MessageOf(ParameterMessage::InvalidFile));
    if (eeprom && state.ParameterLength > state.EepromCapacity)
        return Fail(MessageOf(ParameterMessage::LargerThanEeprom));
    return Done();
}

} // namespace

std::optional<std::size_t> ParameterFileSize(std::span<const std::uint8_t> block,
                                             ParameterLayout layout, MemoryKind storage,
                                             int parameterLength) {
    // Fixed layouts have a constant size, whatever the block holds or ParameterLength says.
    switch (layout) {
    case ParameterLayout::Fixed3840:
        return kParameterBlockSize;
    case ParameterLayout::Fixed2048:
        return kFixed2048Size;
    case ParameterLayout::CompactAe:
    case ParameterLayout::CompactVideo:
        break;
    }
    // A ParameterLength of 0, meaning none was computed, gives nothing.
    if (parameterLength <= 0 || static_cast<std::size_t>(parameterLength) > block.size())
        return std::nullopt;
    const auto base = static_cast<std::size_t>(parameterLength);
    // EEPROM files hold only the base part. On serial flash the tail is added; for example, base
    // 0x40 with L = 0x40 on CompactAe gives 0x40 + 96 = 0xA0.
    if (storage == MemoryKind::Eeprom)
        return base;
    if (storage != MemoryKind::SerialFlash)
        return std::nullopt;
    const auto tail = CompactTailLength(block, base, layout);
    if (!tail)
        return std::nullopt;
    return base + *tail;
}

SourcePick LoadParameterFile(TindrelLib& lib, MessageSink& sink, const FilePicker& pick,
                             BurnImage& image, ParameterState& state) {
    DeviceConnection connection(lib, sink, InitFailureText::Capitalised);
    const OpenStatus status = connection.open();
    // A failed connection clears the flag but leaves the section as it was, unlike refuse.
    if (status != OpenStatus::Open) {
        state.ParametersLoaded = false;
        return {FailedConnectionOutcome(status), {}};
    }

    const auto path = pick();
    if (!path)
        return refuse(PickOutcome::Cancelled, {}, image, state);
    const ParameterLayout layout = LayoutOf(connection.backend());
    // Compact layouts are read with the Fixed2048 cap as well.
    const std::size_t readSize =
        layout == ParameterLayout::Fixed3840 ? kParameterBlockSize : kFixed2048Size;
    const auto file = ReadFileBytes(*path, 0, readSize);
    if (!file) {
        sink.message(MessageOf(FileMessage::CantOpenName, {path->stem().string()}));
        return refuse(PickOutcome::Unreadable, *path, image, state);
    }
    SourceSection& block = image.section(SectionId::Parameters);
    // Filling first means bytes past a short file do not keep an earlier block's contents.
    block.fill();
    block.write(0, file->bytes);

    if (IsCompactLayout(layout)) {
        // The probe comes after the file is in the block, so a failure still erases it through
        // refuse.
        if (!connection.probeMemory())
            return refuse(PickOutcome::DeviceFailed, *path, image, state);
        if (const auto checked =
                checkCompactFile(block.bytes(), layout, connection.memoryKind(), state);
            !checked) {
            sink.message(checked.message());
            return refuse(PickOutcome::Refused, *path, image, state);
        }
    }
    state.ParametersLoaded = true;
    // The source and file fields are set only on success, and a later save writes back to this
    // folder and name.
    state.ParameterSource = parameter_source::File;
    state.ParameterFileName = path->filename().string();
    state.ParameterFileFolder = path->parent_path();
    return {PickOutcome::Loaded, *path};
}

bool SaveParameterFile(BurnImage& image, const ParameterState& state, const RomVersion& version,
                       MemoryKind storage, MessageSink& sink) {
    std::optional<std::span<const std::uint8_t>> data;
    if (state.AioSourceFlag) {
        data = PlaceParametersInAio(image, state, version, storage, sink);
    } else {
        const auto block = image.section(SectionId::Parameters).bytes();
        // The layout comes from the version's backend class, not from an open connection.
        const auto size = ParameterFileSize(block, LayoutOf(ClassifyBackend(version)), storage,
                                            state.ParameterLength);
        if (size)
            data = block.first(*size);
    }
    if (!data) {
        sink.message(MessageOf(ParameterMessage::InvalidFile));
        return false;
    }
    const std::filesystem::path name(state.ParameterFileName);
    // Written as a whole under the folder and name recorded at load time.
    if (!WriteWholeFileAtomically(state.ParameterFileFolder / name, *data)) {
        sink.message(MessageOf(FileMessage::CantOpenName, {name.stem().string()}));
        return false;
    }
    sink.message(MessageOf(ParameterMessage::SavedToFile));
    return true;
}

} // namespace tindrel
