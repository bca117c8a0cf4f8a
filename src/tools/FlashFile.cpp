#include "tools/FlashFile.h"

#include "device/DeviceConnection.h"
#include "tools/EraseCheck.h"
#include "tools/OutputFile.h"
#include "tools/ToolMessages.h"

#include <vector>

namespace tindrel {
namespace {

struct FlashFileJob {
    FileWriteMode mode;
    const char* cancelMessage;
    const char* successMessage;
};

bool copyFlashToFile(TindrelLib& lib, MessageSink& sink, const FlashFileChooser& chooseFile,
                     const FlashFileJob& job) {
    DeviceConnection connection(lib, sink, InitFailureText::Lower);
    if (connection.open(false) != OpenStatus::Open)
        return false;
    const auto path = chooseFile();
    if (!path) {
        if (job.cancelMessage)
            sink.message(job.cancelMessage);
        return false;
    }
    // The flash is read before the file is opened, so a failed read leaves the file as it was.
    std::vector<std::uint8_t> data(kFlashCheckSize);
    if (!lib.ReqToDriver(request::ReadSerialFlash, 0, data)) {
        sink.message(tool_text::RequestFailed);
        return false;
    }
    OutputFile file;
    if (!file.open(*path, job.mode, sink))
        return false;
    if (!file.writeAndClose(data, sink))
        return false;
    if (job.successMessage)
        sink.message(job.successMessage);
    return true;
}

} // namespace

bool DumpFlashToFile(TindrelLib& lib, MessageSink& sink, const FlashFileChooser& chooseFile) {
    return copyFlashToFile(
        lib, sink, chooseFile,
        {FileWriteMode::Replace, tool_text::FlashDumpFailed, tool_text::FlashDumpOk});
}

bool WriteFlashOverFile(TindrelLib& lib, MessageSink& sink, const FlashFileChooser& chooseFile) {
    return copyFlashToFile(lib, sink, chooseFile, {FileWriteMode::Overwrite, nullptr, nullptr});
}

} // namespace tindrel
