#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

namespace tindrel {

// SHA-256 of the bytes, 64 lower-case hex digits.
std::string Sha256Hex(std::span<const std::uint8_t> bytes);
// SHA-256 of the file's bytes; nothing when it cannot be read.
std::optional<std::string> FileSha256(const std::filesystem::path& file);

} // namespace tindrel
