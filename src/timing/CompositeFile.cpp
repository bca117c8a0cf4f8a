#include "timing/CompositeFile.h"

#include "common/TextNumber.h"
#include "timing/TimingMessages.h"
#include "timing/TimingText.h"

#include <algorithm>
#include <cstdio>
#include <optional>

namespace tindrel {
namespace {

constexpr std::string_view kTerminatorText = "0xff, 0xff, 0xff, 0xff,";
constexpr std::string_view kXuMarker = "# XU Information";
constexpr std::size_t kXuTokens = 14;

// The two hex digits after the "0x" at `at`.
std::optional<std::size_t> twoDigits(std::string_view header, std::size_t at, MessageSink& sink) {
    const TextNumber number =
        at + 4 <= header.size() ? HexCStringToDec(header.substr(at + 2, 2)) : TextNumber{};
    if (!number.ok) {
        sink.message(MessageOf(TimingMessage::HexFailed));
        return std::nullopt;
    }
    return number.value;
}

// A timing table text without the line breaks around it: the writer puts a blank line after
// every text (and the header's after it), which belongs to no table. Kept, they would pile up
// in front of and behind the texts the editor does not compile again, with every Save All.
std::string withoutOuterLineBreaks(std::string_view text) {
    const std::size_t first = text.find_first_not_of("\r\n");
    if (first == std::string_view::npos)
        return {};
    return std::string(text.substr(first, text.find_last_not_of("\r\n") + 1 - first));
}

Failure headerFailure() {
    return Fail(MessageOf(TimingMessage::HeaderProcessError));
}

Failure partitionFailure() {
    return Fail(MessageOf(TimingMessage::PartitionProcessError));
}

} // namespace

Result<void> CompositeTableHeaderProcess(std::string& fileText, CompositeTableSet& set,
                                         MessageSink& sink) {
    std::string blanked = fileText;
    BlankComments(blanked, kFileComments, sink);
    const std::size_t terminator = blanked.find(kTerminatorText);
    if (terminator == std::string::npos)
        return headerFailure();
    const std::size_t headerEnd = terminator + kTerminatorText.size();
    const std::string_view header = std::string_view(blanked).substr(0, headerEnd);

    std::size_t at = header.find("0x");
    const auto count = twoDigits(header, at == std::string_view::npos ? header.size() : at, sink);
    if (!count)
        return headerFailure();
    // Only one or two timing tables are defined.
    if (*count == 0 || *count > kCompositeCapacity)
        return headerFailure();
    std::array<std::size_t, kCompositeCapacity> first{};
    for (std::size_t i = 0; i < *count; ++i) {
        at = header.find("0x", at + 2);
        const auto number =
            twoDigits(header, at == std::string_view::npos ? header.size() : at, sink);
        if (!number)
            return headerFailure();
        // Timing tables follow one another: a first table number must grow.
        if (i > 0 && *number <= first[i - 1])
            return headerFailure();
        first[i] = *number;
    }
    set.count = *count;
    set.firstTableNumber = first;
    set.tableSize = {};
    for (std::size_t i = 1; i < set.count; ++i)
        set.tableSize[i - 1] = first[i] - first[i - 1];
    set.headerText = fileText.substr(0, headerEnd);
    set.current = 0;
    fileText.erase(0, headerEnd);
    return Done();
}

Result<void> CompositeTablePartitionProcess(std::string bodyText, CompositeTableSet& set,
                                            MessageSink& sink) {
    if (set.count == 0 || set.count > kCompositeCapacity)
        return partitionFailure();
    std::string_view body = bodyText;
    for (std::size_t i = 0; i + 1 < set.count; ++i) {
        std::size_t end = 0;
        for (std::size_t t = 0; t < set.tableSize[i]; ++t) {
            const std::size_t at = body.find(kTerminatorText, end);
            if (at == std::string_view::npos) {
                sink.message(MessageOf(TimingMessage::TableError));
                return partitionFailure();
            }
            end = at + kTerminatorText.size();
        }
        std::string text(body.substr(0, end));
        body.remove_prefix(end);
        // The writer puts a timing table's "# Inherit From VGA" line after its last terminator;
        // it belongs to that table, not to the next one.
        const std::size_t inherit = FindMarker(body, kInheritFromVgaMarker);
        if (inherit != std::string_view::npos && inherit < body.find("0x")) {
            const std::size_t markerEnd = inherit + kInheritFromVgaMarker.size();
            text += body.substr(0, markerEnd);
            body.remove_prefix(markerEnd);
        }
        const std::size_t marker = FindMarker(body, kXuMarker);
        const std::size_t next = std::min(body.find(kTerminatorText), body.size());
        if (marker < next) {
            // The block's tokens stand before the next terminator: those behind it are the next
            // timing table's.
            const std::string_view block = body.substr(0, next);
            std::size_t token = marker;
            for (std::size_t k = 0; k < kXuTokens && token != std::string_view::npos; ++k)
                token = block.find("0x", k == 0 ? marker : token + 2);
            if (token == std::string_view::npos || token + 5 > block.size()) {
                sink.message(MessageOf(TimingMessage::XuDataError));
                return partitionFailure();
            }
            text += body.substr(marker, token + 5 - marker);
            text += "\r\n";
            body.remove_prefix(token + 5);
        }
        set.texts[i] = withoutOuterLineBreaks(text);
    }
    set.texts[set.count - 1] = withoutOuterLineBreaks(body);
    return Done();
}

std::string WriteCompositeHeader(const CompositeTableSet& set) {
    const std::size_t count = std::min(set.count, kCompositeCapacity);
    char line[64];
    std::snprintf(line, sizeof line, "0x%02d\t\t\t\t// ubTableNum\r\n", static_cast<int>(count));
    std::string header = line;
    for (std::size_t i = 0; i < count; ++i) {
        std::snprintf(line, sizeof line, "0x%02x\t\t\t\t// ubTable%d_Section_Offset\r\n",
                      static_cast<unsigned>(set.firstTableNumber[i]), static_cast<int>(i + 1));
        header += line;
    }
    header += "\r\n0xff, 0xff, 0xff, 0xff,\r\n\r\n";
    return header;
}

std::string WriteCompositeFile(CompositeTableSet& set) {
    const std::size_t count = std::min(set.count, kCompositeCapacity);
    set.firstTableNumber[0] = 1;
    for (std::size_t i = 1; i < count; ++i)
        set.firstTableNumber[i] = i * set.tableSize[i - 1] + 1;
    std::string file = WriteCompositeHeader(set);
    for (std::size_t i = 0; i < count; ++i)
        file += set.texts[i] + "\r\n\r\n";
    return file;
}

} // namespace tindrel
