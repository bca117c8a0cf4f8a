#pragma once

#include <filesystem>
#include <optional>

namespace tindrel {

// A living program's hold on a recovery copy: an exclusive lock on the copy's bytes file (an
// open-file-description lock, kept by this object's descriptor and let go when it closes, also
// when the program dies). While it lasts, no other program is offered the copy or can hold it; a
// copy left "saved" that nobody holds belongs to a program that died in its pass. The bytes file
// carries the lock because it is never replaced, while its record is rewritten at each change.
class RecoveryHold {
public:
    // Holds the file; nothing when it cannot be opened or another hold (of any program, this one
    // included) has it.
    static std::optional<RecoveryHold> Take(const std::filesystem::path& file);

    ~RecoveryHold();
    RecoveryHold(RecoveryHold&& other) noexcept;
    RecoveryHold(const RecoveryHold&) = delete;
    RecoveryHold& operator=(const RecoveryHold&) = delete;
    RecoveryHold& operator=(RecoveryHold&&) = delete;

    const std::filesystem::path& file() const { return file_; }

private:
    RecoveryHold(std::filesystem::path file, int fd) : file_(std::move(file)), fd_(fd) {}

    std::filesystem::path file_;
    int fd_;
};

// True when a hold of any program has the file, or the file cannot be opened to tell.
bool IsRecoveryCopyHeld(const std::filesystem::path& file);

} // namespace tindrel
