/*
 * Builds the ROM dump file name and runs a dump. The hex range is checked, the device is opened,
 * the inclusive range is read into one buffer, the connection is closed and the buffer is written
 * to the file in one step. Each failure sends its message and returns false before the file is
 * touched.
 */
#include "tools/RomDump.h"

#include "common/FileAccess.h"
#include "device/DeviceConnection.h"
#include "tools/HexField.h"
#include "tools/ToolMessages.h"

#include <vector>

namespace tindrel {

std::filesystem::path RomDumpFileName(const std::string& targetPath, bool aioTarget) {
    constexpr std::size_t kAioSuffixLength = 4;
    std::string name = targetPath;
    if (aioTarget)
        name.resize(name.size() > kAioSuffixLength ? name.size() - kAioSuffixLength : 0);
    return std::filesystem::path(name + "-ROM.BIN");
}

bool DumpRom(TindrelLib& lib, MessageSink& sink, const RomDumpRequest& request) {
    const auto first = ReadHexField(request.firstText);
    const auto last = ReadHexField(request.lastText);
    if (!first || !last || *last <= *first) {
        sink.message(MessageOf(ToolMessage::RomDumpRangeInvalid));
        return false;
    }
    DeviceConnection connection(lib, sink, InitFailureText::Capitalised);
    if (connection.open(false) != OpenStatus::Open)
        return false;
    // A range past the ROM address space cannot be read; it fails as a refused read would,
    // without a buffer the size of the range.
    if (*last >= kRomAddressSpace) {
        sink.message(MessageOf(ToolMessage::RomCommunicationError));
        return false;
    }
    // The range is inclusive: first 0x100 and last 0x1FF give 0x100 bytes.
    std::vector<std::uint8_t> rom(*last - *first + 1);
    if (!lib.ReqToDriver(request::ReadRom, *first, rom)) {
        sink.message(MessageOf(ToolMessage::RomCommunicationError));
        return false;
    }
    connection.close();
    const auto written =
        WriteWholeFileAtomically(RomDumpFileName(request.targetPath, request.aioTarget), rom);
    if (!written) {
        sink.message(written.message());
        return false;
    }
    sink.message(MessageOf(ToolMessage::RomDumpOk));
    return true;
}

} // namespace tindrel
