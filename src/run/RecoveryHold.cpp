#include "run/RecoveryHold.h"

#include <fcntl.h>
#include <unistd.h>
#include <utility>

namespace tindrel {
namespace {

// A write lock over the whole file.
struct flock wholeFile() {
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    return lock;
}

} // namespace

std::optional<RecoveryHold> RecoveryHold::Take(const std::filesystem::path& file) {
    // A write lock needs a descriptor open for writing; nothing is written through it.
    const int fd = ::open(file.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    struct flock lock = wholeFile();
    if (::fcntl(fd, F_OFD_SETLK, &lock) != 0) {
        ::close(fd);
        return std::nullopt;
    }
    return RecoveryHold(file, fd);
}

RecoveryHold::~RecoveryHold() {
    if (fd_ >= 0)
        ::close(fd_);
}

RecoveryHold::RecoveryHold(RecoveryHold&& other) noexcept
    : file_(std::move(other.file_)), fd_(std::exchange(other.fd_, -1)) {}

bool IsRecoveryCopyHeld(const std::filesystem::path& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return true;
    // Asks without taking: a look never keeps a program from taking its hold.
    struct flock lock = wholeFile();
    const bool asked = ::fcntl(fd, F_OFD_GETLK, &lock) == 0;
    ::close(fd);
    return !asked || lock.l_type != F_UNLCK;
}

} // namespace tindrel
