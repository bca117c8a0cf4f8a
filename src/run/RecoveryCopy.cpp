/*
 * Keeps the recovery store on disk. SaveRecoveryCopy builds a name from the camera's tag, optional
 * port and the run's start stamp, then tries numbered names until saveAs creates one exclusively,
 * holds it and writes the "saved" record beside it. ListRecoveryCopies reads the folder back: it
 * keeps only names parseName accepts, pairs each with its record and its held state, and sorts by
 * time, then by number. OfferableRecoveryCopies filters that list for one blank camera. The Mark
 * functions change only the record's state through mark, and MarkRecoveryCopyDone then also
 * deletes both files, found from the bytes file's path by RecoveryRecordFile.
 */
#include "run/RecoveryCopy.h"

#include "common/FileAccess.h"
#include "common/FileMessages.h"
#include "run/RecoveryMessages.h"

#include <algorithm>
#include <system_error>
#include <tuple>

namespace tindrel {
namespace {

// The four characters RecoveryTag writes; parseName expects the '-' right after them.
constexpr std::size_t kTagLength = 4;
// The length of a yyyymmdd-hhmmss stamp, which parseName cuts from the name before looking for a
// "-N" suffix.
constexpr std::size_t kStampLength = 15;
constexpr std::string_view kExtension = ".bin";
constexpr std::string_view kPortMark = "port";

// ASCII-only lowering, so the comparison does not depend on the locale.
char lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Matches RecoveryTag outputs with letter case ignored; '_' and digits must match exactly.
bool sameTag(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return lower(x) == lower(y); });
}

// Number 1 gets no suffix, so the first copy is "ABCD-<stamp>.bin" and the third on port 2 is
// "ABCD-port2-<stamp>-3.bin".
std::string fileName(const std::string& tag, std::optional<int> port, WallTime time, int number) {
    std::string name = tag + "-";
    if (port)
        name += std::string(kPortMark) + std::to_string(*port) + "-";
    name += FileStamp(time);
    if (number > 1)
        name += "-" + std::to_string(number);
    return name + std::string(kExtension);
}

// The name's part after "port<N>-", or the whole name when it names no port.
std::string_view withoutPort(std::string_view name) {
    if (!name.starts_with(kPortMark))
        return name;
    // The digits start right after "port"; "port-" or "portx" fall back to the whole name, which
    // the stamp parse then rejects.
    const auto digits = name.substr(kPortMark.size());
    const auto end = digits.find_first_not_of("0123456789");
    // end 0 means no digits, and npos means digits to the end with no '-' after them.
    if (end == 0 || end == std::string_view::npos || digits[end] != '-')
        return name;
    return digits.substr(end + 1);
}

// The time and the number of a copy's name (<tag>-[port<P>-]<stamp>[-N].bin); nothing for any
// other name.
std::optional<std::pair<WallTime, int>> parseName(const std::string& name) {
    // At least one character must stand before ".bin".
    if (name.size() <= kExtension.size() || !name.ends_with(kExtension))
        return std::nullopt;
    const std::string_view stem(name.data(), name.size() - kExtension.size());
    // The tag characters themselves are not checked, only their count and the '-' that follows.
    if (stem.size() < kTagLength + 1 || stem[kTagLength] != '-')
        return std::nullopt;
    const std::string_view rest = withoutPort(stem.substr(kTagLength + 1));
    // min keeps substr in range when the rest is shorter than a stamp, and ParseFileStamp then
    // rejects it.
    const auto time = ParseFileStamp(rest.substr(0, std::min(rest.size(), kStampLength)));
    if (!time)
        return std::nullopt;
    // No suffix reads as number 1, mirroring fileName, which never writes "-1".
    if (rest.size() == kStampLength)
        return std::pair{*time, 1};
    const std::string_view suffix = rest.substr(kStampLength);
    // "-N", N from 2 to the largest number a save gives.
    if (suffix.size() < 2 || suffix.size() > 3 || suffix[0] != '-')
        return std::nullopt;
    int number = 0;
    for (const char c : suffix.substr(1)) {
        if (c < '0' || c > '9')
            return std::nullopt;
        number = number * 10 + (c - '0');
    }
    // Two or three characters allow at most two digits, and "-0" and "-1" are refused because no
    // save writes them.
    if (number < 2 || number > kMaxRecoveryNameNumber)
        return std::nullopt;
    return std::pair{*time, number};
}

std::optional<RecoveryRecord> readRecord(const std::filesystem::path& copyFile) {
    // A missing, unreadable or unparsable record all give nothing, which lists the copy but keeps
    // it from being offered.
    const auto text = ReadWholeFile(RecoveryRecordFile(copyFile));
    return text ? ParseRecoveryRecord(*text) : std::nullopt;
}

Result<void> writeRecord(const std::filesystem::path& copyFile, const RecoveryRecord& record) {
    return WriteWholeFileAtomically(RecoveryRecordFile(copyFile), RecoveryRecordText(record),
                                    Durability::Flushed);
}

// The error_code overload reports failures instead of throwing, and a file that is already gone is
// not an error.
void removeQuietly(const std::filesystem::path& path) {
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
}

// Writes the bytes under the name when nobody has it, holds them and records them "saved";
// nothing when the name is taken. A failure leaves neither bytes nor record.
Result<std::optional<RecoveryHold>> saveAs(const std::filesystem::path& file,
                                           const RecoveryRecord& record,
                                           std::span<const std::uint8_t> bytes) {
    // Built once so that every failure below returns the same message, naming this file.
    const auto notWritten = Fail(MessageOf(RecoveryMessage::CopyNotWritten, {file.string()}));
    const auto written = WriteNewFile(file, bytes, Durability::Flushed);
    if (!written)
        return notWritten;
    // An empty optional tells SaveRecoveryCopy to try the next number. A failure stops the save
    // instead.
    if (*written == NewFile::NameTaken)
        return std::optional<RecoveryHold>();
    // Held before the record says "saved": no other program ever sees the pass's copy unheld.
    auto hold = RecoveryHold::Take(file);
    if (!hold || !writeRecord(file, record)) {
        removeQuietly(file);
        removeQuietly(RecoveryRecordFile(file));
        return notWritten;
    }
    return hold;
}

// Only the state changes; the camera and the run's start are rewritten as read. A missing record
// fails with the caller's message.
Result<void> mark(const std::filesystem::path& file, RecoveryState state, RecoveryMessage failure) {
    auto record = readRecord(file);
    if (!record)
        return Fail(MessageOf(failure, {file.string()}));
    record->state = state;
    if (!writeRecord(file, *record))
        return Fail(MessageOf(failure, {file.string()}));
    return Done();
}

} // namespace

bool IsOfferable(const RecoveryCopy& copy) {
    // A copy with no record is never offered, and a Done record is never offered even while its
    // files remain.
    return copy.record && !copy.held && copy.record->state != RecoveryState::Done;
}

// Takes the version's first kTagLength bytes: 'A', 'b', ' ', '7' gives "Ab_7".
std::string RecoveryTag(const RomVersion& version) {
    std::string tag;
    for (std::size_t i = 0; i < kTagLength; ++i) {
        const char c = static_cast<char>(version.bytes[i]);
        const bool plain =
            (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        tag += plain ? c : '_';
    }
    return tag;
}

std::filesystem::path RecoveryRecordFile(const std::filesystem::path& copyFile) {
    auto record = copyFile;
    // Swaps ".bin" for kRecoveryRecordExtension, so "X-<stamp>.bin" has its record in
    // "X-<stamp>.info".
    return record.replace_extension(kRecoveryRecordExtension);
}

Result<RecoveryHold> SaveRecoveryCopy(const std::filesystem::path& workingFolder,
                                      const RecoveryCamera& camera, WallTime runStart,
                                      std::span<const std::uint8_t> bytes) {
    const auto folder = workingFolder / kRecoveryFolder;
    const std::string tag = RecoveryTag(camera.version);
    // Set before the folder is created, so that a failure there still names a path.
    auto file = folder / fileName(tag, camera.port, runStart, 1);
    if (!CreateFolders(folder, Durability::Flushed))
        return Fail(MessageOf(RecoveryMessage::CopyNotWritten, {file.string()}));
    const RecoveryRecord record{RecoveryState::Saved, camera, runStart};
    // Only a taken name moves on to the next number. Any failure to write ends the save at once.
    for (int number = 1; number <= kMaxRecoveryNameNumber; ++number) {
        file = folder / fileName(tag, camera.port, runStart, number);
        auto saved = saveAs(file, record, bytes);
        if (!saved)
            return Fail(saved.message());
        if (*saved)
            return std::move(**saved);
    }
    // Every number up to kMaxRecoveryNameNumber was taken, and the message names the last one
    // tried.
    return Fail(MessageOf(RecoveryMessage::CopyNotWritten, {file.string()}));
}

std::vector<RecoveryCopy> ListRecoveryCopies(const std::filesystem::path& workingFolder) {
    std::vector<std::tuple<WallTime, int, RecoveryCopy>> found;
    std::error_code error;
    // A missing folder sets error, so the loop never runs and the list is empty.
    std::filesystem::directory_iterator entries(workingFolder / kRecoveryFolder, error);
    for (; !error && entries != std::filesystem::directory_iterator(); entries.increment(error)) {
        const auto& entry = *entries;
        const auto name = parseName(entry.path().filename().string());
        std::error_code entryError;
        // An is_regular_file error makes it return false, which skips the entry.
        if (!name || !entry.is_regular_file(entryError))
            continue;
        RecoveryCopy copy{entry.path(), name->first, entry.file_size(entryError),
                          readRecord(entry.path()), IsRecoveryCopyHeld(entry.path())};
        // Set here only by file_size, and that entry is skipped.
        if (entryError)
            continue;
        // The record's run start takes precedence over the name's time, which only seconds
        // resolve.
        if (copy.record)
            copy.saved = copy.record->runStart;
        found.emplace_back(copy.saved, name->second, std::move(copy));
    }
    // The path comes last so that copies of different tags with the same time and number still
    // sort in one fixed order.
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        return std::tie(std::get<0>(a), std::get<1>(a), std::get<2>(a).file) <
               std::tie(std::get<0>(b), std::get<1>(b), std::get<2>(b).file);
    });
    std::vector<RecoveryCopy> copies;
    for (auto& entry : found)
        copies.push_back(std::move(std::get<2>(entry)));
    return copies;
}

std::vector<RecoveryCopy> OfferableRecoveryCopies(const std::filesystem::path& workingFolder,
                                                  const RomVersion& version, std::uintmax_t size,
                                                  std::optional<int> port) {
    auto copies = ListRecoveryCopies(workingFolder);
    // erase_if keeps the remaining copies in the listed order, oldest first. A missing port equals
    // only a missing port.
    std::erase_if(copies, [&](const RecoveryCopy& copy) {
        return !IsOfferable(copy) || copy.size != size || copy.record->camera.port != port ||
               !sameTag(RecoveryTag(copy.record->camera.version), RecoveryTag(version));
    });
    return copies;
}

Result<void> MarkRecoveryCopyFailed(const std::filesystem::path& file) {
    return mark(file, RecoveryState::Failed, RecoveryMessage::CopyNotMarkedFailed);
}

Result<void> MarkRecoveryCopyDone(const std::filesystem::path& file) {
    // When marking fails, both files stay and the caller gets the failure.
    if (auto marked = mark(file, RecoveryState::Done, RecoveryMessage::CopyNotMarkedDone); !marked)
        return marked;
    // Marked done, the copy is never offered again, whether or not these go.
    removeQuietly(file);
    removeQuietly(RecoveryRecordFile(file));
    return Done();
}

Result<std::vector<std::uint8_t>> ReadRecoveryCopy(const std::filesystem::path& file,
                                                   std::size_t size) {
    // Reads from offset 0, so a file that has grown still yields its first size bytes.
    auto read = ReadFileBytes(file, 0, size);
    if (!read)
        return Fail(read.message());
    // A file that is now shorter returns fewer bytes, which fails here.
    if (read->length != size || read->bytes.size() != size)
        return Fail(MessageOf(FileMessage::CantReadPath, {file.string()}));
    return std::move(read->bytes);
}

} // namespace tindrel
