#include "common/FileAccess.h"
#include "common/FileMessages.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <utility>
#include <vector>

namespace tindrel {
namespace {

// Names a temporary may take before the write gives up: only leftovers of programs that died
// under the same process id take one.
constexpr int kTemporaryAttempts = 100;

Failure failure(FileMessage message, const std::filesystem::path& path) {
    return Fail(MessageOf(message, {path.string()}));
}

// A file descriptor closed on every way out.
class Descriptor {
public:
    Descriptor(const std::filesystem::path& path, int flags)
        : fd_(::open(path.c_str(), flags | O_CLOEXEC, 0666)) {}
    ~Descriptor() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    Descriptor& operator=(Descriptor&&) = delete;

    bool opened() const { return fd_ >= 0; }

    // Writes every byte (a write may take fewer than it is given); a flushed write also waits
    // until they are on the disk.
    bool writeAll(std::span<const std::uint8_t> bytes, Durability durability) {
        while (!bytes.empty()) {
            const ssize_t written = ::write(fd_, bytes.data(), bytes.size());
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0)
                return false;
            bytes = bytes.subspan(static_cast<std::size_t>(written));
        }
        return durability == Durability::Cached || sync();
    }

    bool sync() { return ::fsync(fd_) == 0; }

    // Closes now, so that a failing close is seen; false when it failed.
    bool close() {
        const int fd = std::exchange(fd_, -1);
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

std::filesystem::path folderOf(const std::filesystem::path& path) {
    return path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
}

// A name created, renamed or removed in a folder lasts once the folder is flushed.
bool syncFolder(const std::filesystem::path& folder) {
    Descriptor descriptor(folder, O_RDONLY | O_DIRECTORY);
    return descriptor.opened() && descriptor.sync();
}

void removeQuietly(const std::filesystem::path& path) {
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
}

// Writes the bytes into the opened temporary and closes it; its path. The temporary is gone when
// this fails.
Result<std::filesystem::path> fill(Descriptor& out, const std::filesystem::path& temporary,
                                   const std::filesystem::path& path,
                                   std::span<const std::uint8_t> bytes, Durability durability) {
    if (!out.writeAll(bytes, durability) || !out.close()) {
        removeQuietly(temporary);
        return failure(FileMessage::CantWritePath, path);
    }
    return temporary;
}

// The temporary of a file that is replaced: the file's name with ".tmp", as a file has one writer
// at a time.
Result<std::filesystem::path> writeReplacement(const std::filesystem::path& path,
                                               std::span<const std::uint8_t> bytes,
                                               Durability durability) {
    auto temporary = path;
    temporary += ".tmp";
    Descriptor out(temporary, O_WRONLY | O_CREAT | O_TRUNC);
    if (!out.opened())
        return failure(FileMessage::CantOpenPath, path);
    return fill(out, temporary, path, bytes, durability);
}

// The temporary of a new file: created exclusively under a name of this process and attempt
// ("NAME.PID-N.tmp"), as programs sharing a folder may create files of one name at once.
Result<std::filesystem::path> writeNewcomer(const std::filesystem::path& path,
                                            std::span<const std::uint8_t> bytes,
                                            Durability durability) {
    static std::atomic<unsigned> attempt{0};
    for (int i = 0; i < kTemporaryAttempts; ++i) {
        auto temporary = path;
        temporary += "." + std::to_string(::getpid()) + "-" + std::to_string(attempt++) + ".tmp";
        Descriptor out(temporary, O_WRONLY | O_CREAT | O_EXCL);
        if (out.opened())
            return fill(out, temporary, path, bytes, durability);
        if (errno != EEXIST)
            break;
    }
    return failure(FileMessage::CantOpenPath, path);
}

// The file opened for appending; created tells whether this call created it.
Descriptor openForAppend(const std::filesystem::path& path, bool& created) {
    Descriptor existing(path, O_WRONLY | O_APPEND);
    if (existing.opened() || errno != ENOENT)
        return existing;
    Descriptor made(path, O_WRONLY | O_APPEND | O_CREAT | O_EXCL);
    created = made.opened();
    if (made.opened() || errno != EEXIST)
        return made;
    // Another program created it in between.
    return Descriptor(path, O_WRONLY | O_APPEND);
}

std::span<const std::uint8_t> bytesOf(std::string_view text) {
    return std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

} // namespace

Result<void> WriteWholeFileAtomically(const std::filesystem::path& path,
                                      std::span<const std::uint8_t> bytes, Durability durability) {
    const auto temporary = writeReplacement(path, bytes, durability);
    if (!temporary)
        return Fail(temporary.message());
    std::error_code error;
    std::filesystem::rename(*temporary, path, error);
    if (error) {
        removeQuietly(*temporary);
        return failure(FileMessage::CantWritePath, path);
    }
    if (durability == Durability::Flushed && !syncFolder(folderOf(path)))
        return failure(FileMessage::CantWritePath, path);
    return Done();
}

Result<void> WriteWholeFileAtomically(const std::filesystem::path& path, std::string_view text,
                                      Durability durability) {
    return WriteWholeFileAtomically(path, bytesOf(text), durability);
}

Result<NewFile> WriteNewFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                             Durability durability) {
    const auto temporary = writeNewcomer(path, bytes, durability);
    if (!temporary)
        return Fail(temporary.message());
    const bool linked = ::link(temporary->c_str(), path.c_str()) == 0;
    const int linkError = errno;
    removeQuietly(*temporary);
    if (!linked && linkError == EEXIST)
        return NewFile::NameTaken;
    if (!linked)
        return failure(FileMessage::CantWritePath, path);
    if (durability == Durability::Flushed && !syncFolder(folderOf(path))) {
        // The caller is told the file is not there to rely on; it should not find it either.
        removeQuietly(path);
        return failure(FileMessage::CantWritePath, path);
    }
    return NewFile::Written;
}

Result<void> AppendToFile(const std::filesystem::path& path, std::string_view text,
                          Durability durability, std::string_view header) {
    bool created = false;
    if (std::error_code error; !header.empty() && !std::filesystem::exists(path, error) && !error) {
        // Of several writers creating the file at once, one link lands and the others find it.
        const auto made = WriteNewFile(path, bytesOf(header), durability);
        if (!made)
            return Fail(made.message());
    }
    Descriptor out = openForAppend(path, created);
    if (!out.opened())
        return failure(FileMessage::CantOpenPath, path);
    if (!out.writeAll(bytesOf(text), durability) || !out.close())
        return failure(FileMessage::CantWritePath, path);
    if (created && durability == Durability::Flushed && !syncFolder(folderOf(path)))
        return failure(FileMessage::CantWritePath, path);
    return Done();
}

Result<void> CreateFolders(const std::filesystem::path& folder, Durability durability) {
    auto normal = folder.lexically_normal();
    if (!normal.has_filename() && normal.has_parent_path())
        normal = normal.parent_path();
    // The missing folders, innermost first.
    std::vector<std::filesystem::path> missing;
    std::error_code error;
    for (auto at = normal; !at.empty(); at = at.parent_path()) {
        if (std::filesystem::exists(at, error) || error || at == at.parent_path())
            break;
        missing.push_back(at);
    }
    if (error)
        return failure(FileMessage::CantWritePath, normal);
    for (auto at = missing.rbegin(); at != missing.rend(); ++at) {
        // A folder another program created meanwhile is as good as one of ours.
        if (::mkdir(at->c_str(), 0777) != 0 &&
            (errno != EEXIST || !std::filesystem::is_directory(*at, error)))
            return failure(FileMessage::CantWritePath, *at);
        if (durability == Durability::Flushed && !syncFolder(folderOf(*at)))
            return failure(FileMessage::CantWritePath, *at);
    }
    if (!std::filesystem::is_directory(normal, error))
        return failure(FileMessage::CantWritePath, normal);
    return Done();
}

} // namespace tindrel
