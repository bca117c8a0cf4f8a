#include "tools/FlashFile.h"

#include "device/DeviceConnection.h"
#include "device/DeviceMessages.h"
#include "tools/EraseCheck.h"
#include "tools/OutputFile.h"
#include "tools/ToolMessages.h"

#include <vector>

namespace tindrel {
namespace {

struct FlashFileJob {
    FileWriteMode mode;
    std::optional<ToolMessage> cancelMessage;
    std::optional<ToolMessage> successMessage;
};

bool copyFlashToFile(TindrelLib& lib, MessageSink& sink, const FlashFileChooser& chooseFile,
                     const FlashFileJob& job) {
    DeviceConnection connection(lib, sink, InitFailureText::Lower);
    if (connection.open(false) != OpenStatus::Open)
        return false;
    const auto path = chooseFile();
    if (!path) {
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
    OutputFile file;
    if (!file.open(*path, job.mode, sink))
        return false;
    if (!file.writeAndClose(data, sink))
        return false;
    if (job.successMessage)
        sink.message(MessageOf(*job.successMessage));
    return true;
}

} // namespace

bool DumpFlashToFile(TindrelLib& lib, MessageSink& sink, const FlashFileChooser& chooseFile) {
    return copyFlashToFile(
        lib, sink, chooseFile,
        {FileWriteMode::Replace, ToolMessage::FlashDumpFailed, ToolMessage::FlashDumpOk});
}

bool WriteFlashOverFile(TindrelLib& lib, MessageSink& sink, const FlashFileChooser& chooseFile) {
    return copyFlashToFile(lib, sink, chooseFile,
                           {FileWriteMode::Overwrite, std::nullopt, std::nullopt});
}

} // namespace tindrel
