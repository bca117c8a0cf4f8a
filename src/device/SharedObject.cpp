/*
 * Owns one dlopen handle in a move-only object. open() makes the path absolute, loads it with
 * every symbol bound at once and turns a refusal into a NotLoaded message carrying dlerror's text.
 * The destructor and move assignment dlclose any handle held, and a move leaves the source with a
 * null handle.
 */
#include "device/SharedObject.h"

#include "device/LibraryMessages.h"

#include <dlfcn.h>
#include <utility>

namespace tindrel {

Result<SharedObject> SharedObject::open(const std::filesystem::path& file) {
    // A name without a slash would be looked for on the loader's search path instead.
    const std::filesystem::path absolute = std::filesystem::absolute(file);
    // RTLD_LOCAL keeps the object's symbols out of the global namespace, so objects loaded later
    // do not bind to them.
    void* handle = dlopen(absolute.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* reason = dlerror();
        // The message names the path as the caller gave it, not the absolute one that was loaded.
        return Fail(MessageOf(LibraryMessage::NotLoaded,
                              {file.string(), reason != nullptr ? reason : "unknown reason"}));
    }
    return SharedObject(file, handle);
}

SharedObject::SharedObject(std::filesystem::path file, void* handle)
    : file_(std::move(file)), handle_(handle) {}

SharedObject::~SharedObject() {
    if (handle_ != nullptr)
        dlclose(handle_);
}

SharedObject::SharedObject(SharedObject&& other) noexcept
    : file_(std::move(other.file_)), handle_(std::exchange(other.handle_, nullptr)) {}

SharedObject& SharedObject::operator=(SharedObject&& other) noexcept {
    if (this != &other) {
        // The handle already held is closed before the other's is taken, so it is not leaked.
        if (handle_ != nullptr)
            dlclose(handle_);
        file_ = std::move(other.file_);
        handle_ = std::exchange(other.handle_, nullptr);
    }
    return *this;
}

void* SharedObject::symbol(const char* name) const {
    return dlsym(handle_, name);
}

} // namespace tindrel
