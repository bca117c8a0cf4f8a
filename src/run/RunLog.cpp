/*
 * Formats one pass as a CSV row and appends it to log/runs.csv. The header and the rows both go
 * through CsvRow, which quotes every field with csv_write and ends the row in "\r\n". RunLogRow's
 * fields follow kHeader's order. AppendRunLog creates the folder, then passes the row with the
 * header to AppendToFile.
 */
#include "run/RunLog.h"

#include "common/FileAccess.h"
#include "run/RecoveryMessages.h"

#include <cstdio>
#include <csv.h>
#include <system_error>

namespace tindrel {
namespace {

// The column order that RunLogRow must follow, field for field.
constexpr const char* kHeader[] = {"start",   "duration_s",  "rom_version",
                                   "backend", "storage",     "serial_number",
                                   "result",  "image_crc16", "recovery_file"};

// One CSV field, quoted.
std::string quoted(const std::string& field) {
    // A first call with no buffer yields the quoted length. The second fills a string of exactly
    // that size.
    std::string out(csv_write(nullptr, 0, field.data(), field.size()), '\0');
    csv_write(out.data(), out.size(), field.data(), field.size());
    return out;
}

std::string hex(unsigned value, int digits) {
    char text[16];
    std::snprintf(text, sizeof text, "%0*X", digits, value);
    return text;
}

} // namespace

std::string CsvRow(const std::vector<std::string>& fields) {
    std::string text;
    for (const auto& field : fields) {
        if (!text.empty())
            text += ',';
        text += quoted(field);
    }
    return text + "\r\n";
}

std::string ImageCrcField(std::uint16_t crc) {
    return hex(crc, 4);
}

std::string RomVersionField(const RomVersion& version) {
    std::string text;
    // The first five bytes are shown as characters and the rest as comma-separated hex: bytes
    // "694R0" then 0x01 0x20 0x05 give "694R0,01,20,05".
    for (std::size_t i = 0; i < 5; ++i) {
        const auto c = version.bytes[i];
        text += c >= 0x20 && c < 0x7F ? static_cast<char>(c) : '.';
    }
    for (std::size_t i = 5; i < kRomVersionSize; ++i)
        text += "," + hex(version.bytes[i], 2);
    return text;
}

std::vector<std::string> RunLogFieldNames() {
    return {std::begin(kHeader), std::end(kHeader)};
}

std::string SecondsField(std::int64_t milliseconds) {
    char seconds[32];
    // Rounded by printf to two decimals: 1234 ms gives "1.23", and 1235 ms gives "1.24" or "1.23"
    // depending on how the double rounds.
    std::snprintf(seconds, sizeof seconds, "%.2f", static_cast<double>(milliseconds) / 1000.0);
    return seconds;
}

std::string RunLogHeader() {
    return CsvRow(RunLogFieldNames());
}

std::string RunLogRow(const RunLogLine& line) {
    // Must stay in kHeader's order, or values would land under the wrong column names.
    return CsvRow({IsoTime(line.start), SecondsField(line.duration.count()),
                   RomVersionField(line.version), std::string(BackendName(line.backend)),
                   std::string(MemoryKindName(line.storage)), line.serialNumber, line.result,
                   ImageCrcField(line.imageCrc), line.recoveryFile});
}

Result<void> AppendRunLog(const std::filesystem::path& workingFolder, const RunLogLine& line) {
    const auto folder = workingFolder / kRunLogFolder;
    const auto file = folder / kRunLogName;
    // A folder that cannot be made and a failed append both give the same LogNotWritten message.
    const bool folderMade = CreateFolders(folder, Durability::Flushed).ok();
    if (!folderMade || !AppendToFile(file, RunLogRow(line), Durability::Flushed, RunLogHeader()))
        return Fail(MessageOf(RecoveryMessage::LogNotWritten, {file.string()}));
    return Done();
}

} // namespace tindrel
