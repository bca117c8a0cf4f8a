#pragma once

#include "common/Result.h"

#include <filesystem>
#include <string_view>

namespace tindrel {

// A shared object loaded with dlopen, unloaded when the last owner lets it go. Every undefined
// symbol is bound at load time, so a file that needs something the process lacks is refused
// there and never fails later, in the middle of an action.
class SharedObject {
public:
    // On failure the message names the file and says why the loader refused it.
    static Result<SharedObject> open(const std::filesystem::path& file);
    ~SharedObject();
    SharedObject(SharedObject&& other) noexcept;
    SharedObject& operator=(SharedObject&& other) noexcept;
    SharedObject(const SharedObject&) = delete;
    SharedObject& operator=(const SharedObject&) = delete;

    // The address the object exports under name; nullptr when it exports none.
    void* symbol(const char* name) const;
    const std::filesystem::path& file() const { return file_; }

private:
    SharedObject(std::filesystem::path file, void* handle);

    std::filesystem::path file_;
    void* handle_ = nullptr;
};

} // namespace tindrel
