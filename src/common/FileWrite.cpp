#include "common/FileAccess.h"
#include "common/FileMessages.h"

#include <cerrno>
#include <fcntl.h>
#include <system_error>
#include <unistd.h>

namespace tindrel {
namespace {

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
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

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
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

// The rename itself lives in the folder's entry: flushing the folder makes it last.
void syncFolder(const std::filesystem::path& file) {
    const auto folder = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
    Descriptor descriptor(folder, O_RDONLY | O_DIRECTORY);
    // The file is whole either way; a folder that cannot be flushed only leaves the rename to the
    // system's own flushing.
    if (descriptor.opened())
        descriptor.sync();
}

std::span<const std::uint8_t> bytesOf(std::string_view text) {
    return std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

} // namespace

Result<void> WriteWholeFileAtomically(const std::filesystem::path& path,
                                      std::span<const std::uint8_t> bytes, Durability durability) {
    auto temporary = path;
    temporary += ".tmp";
    std::error_code ignored;
    {
        Descriptor out(temporary, O_WRONLY | O_CREAT | O_TRUNC);
        if (!out.opened())
            return failure(FileMessage::CantOpenPath, path);
        if (!out.writeAll(bytes, durability) || !out.close()) {
            std::filesystem::remove(temporary, ignored);
            return failure(FileMessage::CantWritePath, path);
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    if (error) {
        std::filesystem::remove(temporary, ignored);
        return failure(FileMessage::CantWritePath, path);
    }
    if (durability == Durability::Flushed)
        syncFolder(path);
    return Done();
}

Result<void> WriteWholeFileAtomically(const std::filesystem::path& path, std::string_view text,
                                      Durability durability) {
    return WriteWholeFileAtomically(path, bytesOf(text), durability);
}

namespace {

// Creates the file holding the header unless it exists: of several processes trying at once, one
// link succeeds and the others find the file there.
Result<void> createWithHeader(const std::filesystem::path& path, std::string_view header,
                              Durability durability) {
    auto temporary = path;
    temporary += "." + std::to_string(::getpid()) + ".tmp";
    std::error_code ignored;
    {
        Descriptor out(temporary, O_WRONLY | O_CREAT | O_TRUNC);
        if (!out.opened())
            return failure(FileMessage::CantOpenPath, path);
        if (!out.writeAll(bytesOf(header), durability) || !out.close()) {
            std::filesystem::remove(temporary, ignored);
            return failure(FileMessage::CantWritePath, path);
        }
    }
    const bool linked = ::link(temporary.c_str(), path.c_str()) == 0 || errno == EEXIST;
    std::filesystem::remove(temporary, ignored);
    if (!linked)
        return failure(FileMessage::CantWritePath, path);
    if (durability == Durability::Flushed)
        syncFolder(path);
    return Done();
}

} // namespace

Result<void> AppendToFile(const std::filesystem::path& path, std::string_view text,
                          Durability durability, std::string_view header) {
    int flags = O_WRONLY | O_APPEND;
    if (header.empty()) {
        flags |= O_CREAT;
    } else if (std::error_code error; !std::filesystem::exists(path, error) && !error) {
        if (auto created = createWithHeader(path, header, durability); !created)
            return created;
    }
    Descriptor out(path, flags);
    if (!out.opened())
        return failure(FileMessage::CantOpenPath, path);
    if (!out.writeAll(bytesOf(text), durability) || !out.close())
        return failure(FileMessage::CantWritePath, path);
    return Done();
}

} // namespace tindrel
