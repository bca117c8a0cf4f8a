/*
 * Hashes bytes or a whole file with SHA-256 through OpenSSL's one-shot EVP_Digest and spells the
 * digest in lower-case hex; the file form reads the whole file first and hands its characters to
 * the byte form as bytes.
 */
#include "run/FileDigest.h"

#include "common/FileAccess.h"

#include <array>
#include <cstdio>
#include <openssl/evp.h>

namespace tindrel {

std::string Sha256Hex(std::span<const std::uint8_t> bytes) {
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest.data(), &length, EVP_sha256(), nullptr) != 1)
        return {};
    std::string text;
    // Each digest byte becomes two hex digits, so a 32-byte digest gives 64 characters.
    for (unsigned int i = 0; i < length && i < digest.size(); ++i) {
        char pair[3];
        std::snprintf(pair, sizeof pair, "%02x", digest[i]);
        text += pair;
    }
    return text;
}

std::optional<std::string> FileSha256(const std::filesystem::path& file) {
    const auto text = ReadWholeFile(file);
    if (!text)
        return std::nullopt;
    return Sha256Hex({reinterpret_cast<const std::uint8_t*>(text->data()), text->size()});
}

} // namespace tindrel
