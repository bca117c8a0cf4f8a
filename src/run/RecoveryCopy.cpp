#include "run/RecoveryCopy.h"

#include "common/FileAccess.h"
#include "common/FileMessages.h"
#include "run/RecoveryMessages.h"

#include <algorithm>
#include <system_error>
#include <tuple>

namespace tindrel {
namespace {

constexpr std::size_t kTagLength = 4;
constexpr std::string_view kExtension = ".bin";

char lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool sameTag(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return lower(x) == lower(y); });
}

std::string fileName(const std::string& tag, WallTime time, int number) {
    std::string name = tag + "-" + FileStamp(time);
    if (number > 1)
        name += "-" + std::to_string(number);
    return name + std::string(kExtension);
}

// The time and the number of a copy's name for the tag; nothing for any other name.
std::optional<std::pair<WallTime, int>> parseName(const std::string& name, const std::string& tag) {
    if (name.size() <= kExtension.size() || !name.ends_with(kExtension))
        return std::nullopt;
    const std::string_view stem(name.data(), name.size() - kExtension.size());
    if (stem.size() < kTagLength + 1 || !sameTag(stem.substr(0, kTagLength), tag) ||
        stem[kTagLength] != '-')
        return std::nullopt;
    const std::string_view rest = stem.substr(kTagLength + 1);
    constexpr std::size_t kStampLength = 15;
    const auto time = ParseFileStamp(rest.substr(0, std::min(rest.size(), kStampLength)));
    if (!time)
        return std::nullopt;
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
    if (number < 2 || number > kMaxRecoveryNameNumber)
        return std::nullopt;
    return std::pair{*time, number};
}

} // namespace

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

Result<std::filesystem::path> SaveRecoveryCopy(const std::filesystem::path& workingFolder,
                                               const RomVersion& version, WallTime time,
                                               std::span<const std::uint8_t> bytes) {
    const auto folder = workingFolder / kRecoveryFolder;
    const std::string tag = RecoveryTag(version);
    auto file = folder / fileName(tag, time, 1);
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (!error) {
        for (int number = 1; number <= kMaxRecoveryNameNumber; ++number) {
            file = folder / fileName(tag, time, number);
            const bool taken = std::filesystem::exists(file, error);
            if (error)
                break;
            if (taken)
                continue;
            if (WriteWholeFileAtomically(file, bytes, Durability::Flushed))
                return file;
            break;
        }
    }
    return Fail(MessageOf(RecoveryMessage::CopyNotWritten, {file.string()}));
}

std::optional<RecoveryCopy> FindRecoveryCopy(const std::filesystem::path& workingFolder,
                                             const RomVersion& version, std::uintmax_t size) {
    const std::string tag = RecoveryTag(version);
    std::optional<RecoveryCopy> newest;
    std::optional<std::pair<WallTime, int>> newestKey;
    std::error_code error;
    std::filesystem::directory_iterator entries(workingFolder / kRecoveryFolder, error);
    for (; !error && entries != std::filesystem::directory_iterator(); entries.increment(error)) {
        const auto& entry = *entries;
        std::error_code entryError;
        if (!entry.is_regular_file(entryError) || entry.file_size(entryError) != size || entryError)
            continue;
        const auto key = parseName(entry.path().filename().string(), tag);
        if (key && (!newestKey || *newestKey < *key)) {
            newestKey = key;
            newest = RecoveryCopy{entry.path(), key->first};
        }
    }
    return newest;
}

Result<std::vector<std::uint8_t>> ReadRecoveryCopy(const std::filesystem::path& file,
                                                   std::size_t size) {
    auto read = ReadFileBytes(file, 0, size);
    if (!read)
        return Fail(read.message());
    if (read->length != size || read->bytes.size() != size)
        return Fail(MessageOf(FileMessage::CantReadPath, {file.string()}));
    return std::move(read->bytes);
}

} // namespace tindrel
