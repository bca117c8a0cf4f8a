#include "tools/Checksum.h"

#include "tools/OutputFile.h"
#include "tools/ToolMessages.h"

#include <fstream>
#include <numeric>
#include <vector>

namespace tindrel {

std::uint32_t AddBytes(std::span<const std::uint8_t> bytes, std::uint32_t sum) {
    return std::accumulate(bytes.begin(), bytes.end(), sum,
                           [](std::uint32_t total, std::uint8_t b) { return total + b; });
}

std::string ChecksumText(std::uint32_t sum) {
    return std::to_string(static_cast<std::int32_t>(sum));
}

bool ChecksumFile::load(const std::filesystem::path& path, MessageSink& sink) {
    if (path.empty()) {
        sink.message(tool_text::PathError);
        return false;
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        sink.message(CantOpenFileText(path));
        return false;
    }
    constexpr std::size_t kChunkSize = 1 << 20;
    std::vector<std::uint8_t> chunk(kChunkSize);
    std::uint64_t length = 0;
    std::uint32_t sum = 0;
    while (file) {
        file.read(reinterpret_cast<char*>(chunk.data()),
                  static_cast<std::streamsize>(chunk.size()));
        const auto got = static_cast<std::size_t>(file.gcount());
        sum = AddBytes(std::span(chunk).first(got), sum);
        length += got;
    }
    if (!file.eof()) {
        sink.message("Can't read file " + path.string() + "!");
        return false;
    }
    path_ = path;
    length_ = length;
    sum_ = sum;
    return true;
}

} // namespace tindrel
