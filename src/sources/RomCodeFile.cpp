#include "sources/RomCodeFile.h"

#include "common/FileAccess.h"
#include "common/FileMessages.h"
#include "common/KeyedTable.h"
#include "device/DeviceConnection.h"
#include "device/DeviceMessages.h"
#include "sources/SourceMessages.h"

#include <algorithm>
#include <array>

namespace tindrel {
namespace {

struct RomCodeRow {
    BackendClass backend;
    std::size_t maximum;
};

// One row per backend, in BackendClass order.
constexpr std::array<RomCodeRow, 6> kRomCodeMaximum{{
    {BackendClass::CompactAe, 0x9000},
    {BackendClass::CompactVideo, 0x9000},
    {BackendClass::Fixed694, 0x4800},
    {BackendClass::Fixed583, 0x6000},
    {BackendClass::Fixed471, 0x4800},
    {BackendClass::Fixed2048, 0x7800},
}};
static_assert(RowsInKeyOrder(kRomCodeMaximum, &RomCodeRow::backend));

SourcePick forgetRomCode(PickOutcome outcome, const std::filesystem::path& path, BurnImage& image) {
    image.section(SectionId::RomCode).fill();
    image.RomCodeFromFile = false;
    return {outcome, path};
}

} // namespace

std::size_t RomCodeMaximum(BackendClass backend) {
    return kRomCodeMaximum.at(static_cast<std::size_t>(backend)).maximum;
}

Result<RomCodeLoad> LoadRomCodeFile(const std::filesystem::path& path, TindrelLib& lib,
                                    BackendClass backend, BurnImage& image) {
    const auto probe = ReadFileBytes(path, 0, 0);
    if (!probe)
        return RomCodeLoad::Skipped;
    std::uint32_t bypass = 0;
    if (!lib.GetBypassLength(bypass))
        return Fail(MessageOf(DeviceMessage::RequestFailed));
    if (probe->length < bypass)
        return Fail(MessageOf(SourceMessage::IncorrectSourceFileCode));
    SourceSection& section = image.section(SectionId::RomCode);
    const auto code =
        ReadFileBytes(path, bypass, std::min(RomCodeMaximum(backend), section.size()));
    if (!code)
        return RomCodeLoad::Skipped;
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
    if (status != OpenStatus::Open)
        return {FailedConnectionOutcome(status), *path};
    std::uint32_t bypass = 0;
    const bool known = lib.GetBypassLength(bypass);
    connection.close();
    if (!known) {
        sink.message(MessageOf(DeviceMessage::RequestFailed));
        return {PickOutcome::DeviceFailed, *path};
    }
    if (file->length < bypass) {
        sink.message(MessageOf(SourceMessage::IncorrectSourceFile));
        return {PickOutcome::Refused, *path};
    }
    return {PickOutcome::Loaded, *path};
}

} // namespace tindrel
