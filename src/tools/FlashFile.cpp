/*
 * Copies the first 64 KiB of the flash into a file the user picks, either replacing the file or
 * overwriting only its start. copyFlashToFile keeps a fixed order: open the device, ask for the
 * path, read the flash, then write. FlashFileJob chooses the write mode and the messages that
 * separate Flash Dump from Flash Verify.
 */
#include "tools/FlashFile.h"

#include "common/FileAccess.h"
#include "common/FileMessages.h"
#include "device/DeviceConnection.h"
#include "device/DeviceMessages.h"
#include "tools/EraseCheck.h"
#include "tools/ToolMessages.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace tindrel {
namespace {

// Flash Verify keeps what lies in the file beyond the bytes read; a file that is not there is
// not created.
Result<void> writeOverBeginning(const std::filesystem::path& path,
                                std::span<const std::uint8_t> data) {
    // The whole file is read with no size limit. The buffer only grows: a 100 KiB file keeps its
    // last 36 KiB, while a 10 KiB file grows to 64 KiB.
    auto file = ReadFileBytes(path, 0, std::numeric_limits<std::size_t>::max());
    if (!file)
        return Fail(MessageOf(FileMessage::CantOpenPath, {path.string()}));
    std::vector<std::uint8_t>& bytes = file->bytes;
    bytes.resize(std::max(bytes.size(), data.size()));
    std::copy(data.begin(), data.end(), bytes.begin());
    return WriteWholeFileAtomically(path, bytes);
}

struct FlashFileJob {
    bool overBeginning;
    std::optional<ToolMessage> cancelMessage;
    std::optional<ToolMessage> successMessage;
};

bool copyFlashToFile(TindrelLib& lib, MessageSink& sink, const FlashFileChooser& chooseFile,
                     const FlashFileJob& job) {
    DeviceConnection connection(lib, sink, InitFailureText::Lower);
    if (connection.open(false) != OpenStatus::Open)
        return false;
    // The dialog appears only after the device opened, so a missing device never asks for a file.
    const auto path = chooseFile();
    if (!path) {
        // Only Flash Dump has a cancel message; Flash Verify ends without one.
        if (job.cancelMessage)
            sink.message(MessageOf(*job.cancelMessage));
        return false;
    }
    // The flash is read before the file is opened, so a failed read leaves the file as it was.
    std::vector<std::uint8_t> data(kFlashCheckSize);
    if (!lib.ReqToDriver(request::ReadSerialFlash, 0, data)) {
        sink.message(MessageOf(DeviceMessage::RequestFailed));
        return false;
    }
    const auto written =
        job.overBeginning ? writeOverBeginning(*path, data) : WriteWholeFileAtomically(*path, data);
    if (!written) {
        sink.message(written.message());
        return false;
    }
    if (job.successMessage)
        sink.message(MessageOf(*job.successMessage));
    return true;
}

} // namespace

bool DumpFlashToFile(TindrelLib& lib, MessageSink& sink, const FlashFileChooser& chooseFile) {
    return copyFlashToFile(lib, sink, chooseFile,
                           {false, ToolMessage::FlashDumpFailed, ToolMessage::FlashDumpOk});
}

bool WriteFlashOverFile(TindrelLib& lib, MessageSink& sink, const FlashFileChooser& chooseFile) {
    return copyFlashToFile(lib, sink, chooseFile, {true, std::nullopt, std::nullopt});
}

} // namespace tindrel
