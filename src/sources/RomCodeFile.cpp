/*
 * Handles the ROM code source, using the device's bypass length. PickRomCodeFile only checks the
 * chosen file against that length, opening and closing a connection of its own. LoadRomCodeFile
 * runs later inside an open connection and copies the code found past the bypass length into the
 * image's ROM code section. RomCodeMaximum caps that copy at the backend's ROM code area. Only the
 * load sets RomCodeFromFile; the pick clears it through forgetRomCode when the picker is cancelled
 * or the file cannot be opened.
 */
#include "sources/RomCodeFile.h"

#include "common/FileAccess.h"
#include "common/FileMessages.h"
#include "device/DeviceConnection.h"
#include "device/DeviceMessages.h"
#include "image/StorageLayout.h"
#include "sources/SourceMessages.h"

#include <algorithm>
#include <array>

namespace tindrel {
namespace {

SourcePick forgetRomCode(PickOutcome outcome, const std::filesystem::path& path, BurnImage& image) {
    image.section(SectionId::RomCode).fill();
    image.RomCodeFromFile = false;
    return {outcome, path};
}

} // namespace

// The ROM code area of the backend's serial flash.
std::size_t RomCodeMaximum(BackendClass backend) {
    return SerialFlashLayout(backend, false).at(StorageArea::RomCode).length;
}

Result<RomCodeLoad> LoadRomCodeFile(const std::filesystem::path& path, TindrelLib& lib,
                                    BackendClass backend, BurnImage& image) {
    // A read of zero bytes opens the file and gives its full length. A file that cannot be opened
    // is skipped quietly, leaving the section as it was.
    const auto probe = ReadFileBytes(path, 0, 0);
    if (!probe)
        return RomCodeLoad::Skipped;
    std::uint32_t bypass = 0;
    if (!lib.GetBypassLength(bypass))
        return Fail(MessageOf(DeviceMessage::RequestFailed));
    // The code begins after bypass bytes, so a bypass of 256 needs a file of at least 256 bytes. A
    // file exactly that long loads nothing and leaves the section filled.
    if (probe->length < bypass)
        return Fail(MessageOf(SourceMessage::IncorrectSourceFileCode));
    SourceSection& section = image.section(SectionId::RomCode);
    // The read starts at offset bypass and is cut to the smaller of the backend's area and the
    // section.
    const auto code =
        ReadFileBytes(path, bypass, std::min(RomCodeMaximum(backend), section.size()));
    if (!code)
        return RomCodeLoad::Skipped;
    // Filling first ensures that bytes past a shorter code hold no leftovers from an earlier file.
    section.fill();
    section.write(0, code->bytes);
    image.RomCodeFromFile = true;
    return RomCodeLoad::Loaded;
}

SourcePick PickRomCodeFile(TindrelLib& lib, MessageSink& sink, const FilePicker& pick,
                           BurnImage& image) {
    const auto path = pick();
    if (!path)
        return forgetRomCode(PickOutcome::Cancelled, {}, image);
    const auto file = ReadFileBytes(*path, 0, 0);
    if (!file) {
        sink.message(MessageOf(FileMessage::CantOpenName, {path->stem().string()}));
        return forgetRomCode(PickOutcome::Unreadable, *path, image);
    }

    DeviceConnection connection(lib, sink, InitFailureText::Capitalised);
    const OpenStatus status = connection.open();
    // A failed open is turned into an outcome by FailedConnectionOutcome and returns together with
    // the path.
    if (status != OpenStatus::Open)
        return {FailedConnectionOutcome(status), *path};
    std::uint32_t bypass = 0;
    const bool known = lib.GetBypassLength(bypass);
    // The connection is closed as soon as the length has been asked for, before either check can
    // report.
    connection.close();
    if (!known) {
        sink.message(MessageOf(DeviceMessage::RequestFailed));
        return {PickOutcome::DeviceFailed, *path};
    }
    // No bytes are loaded here, so a refused file leaves the section and RomCodeFromFile as they
    // were.
    if (file->length < bypass) {
        sink.message(MessageOf(SourceMessage::IncorrectSourceFile));
        return {PickOutcome::Refused, *path};
    }
    return {PickOutcome::Loaded, *path};
}

} // namespace tindrel
