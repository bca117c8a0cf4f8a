/*
 * Test helpers for files on disk. ReadBytes and WriteBytes move whole files as raw bytes, and
 * TempFolder owns a folder for its lifetime, building paths inside it and reading and writing
 * files there by name.
 */
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace tindrel::test {

// A file that cannot be opened reads as an empty vector.
inline std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// An existing file is replaced, not appended to.
inline void WriteBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

// A fresh folder under the system's temporary folder, removed with everything in it. The name
// holds the process id and a counter, so tests running side by side never share one.
class TempFolder {
public:
    TempFolder() {
        static std::atomic<int> counter{0};
        path_ = std::filesystem::temp_directory_path() /
                ("tindrel-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        // Clears anything left under the same name, for instance by an earlier process that had
        // the same id.
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() {
        // The error_code overload keeps the destructor from throwing when removal fails.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    // Not copyable, so that only one object ever removes the folder.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

    // Returns the full path, ready to pass to code under test.
    std::filesystem::path write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        WriteBytes(path_ / name, bytes);
        return path_ / name;
    }
    std::vector<std::uint8_t> read(const std::string& name) const {
        return ReadBytes(path_ / name);
    }

private:
    std::filesystem::path path_;
};

} // namespace tindrel::test
