// A self-check over every domain's message table: each text is defined once, so it always shows
// with the same caption and icon, and its placeholders are ones the formatter fills.
#include "common/FileMessages.h"
#include "device/DeviceMessages.h"
#include "device/LibraryMessages.h"
#include "dialog/DialogMessages.h"
#include "image/ImageMessages.h"
#include "params/ParameterMessages.h"
#include "run/RunMessages.h"
#include "sources/SourceMessages.h"
#include "timing/TimingMessages.h"
#include "tools/ToolMessages.h"
#include "ui/main/WindowMessages.h"
#include "ui/params/EditorMessages.h"
#include "usb/DescriptorMessages.h"

#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace tindrel {
namespace {

// One message row, with the table name and row index kept so that failures can point to it.
struct Entry {
    std::string table;
    std::size_t row;
    std::string_view text;
    std::string_view caption;
    Icon icon;
};

// first skips leading rows that are not messages. Every row from first up to N is copied.
template <typename Id, std::size_t N>
void collect(std::vector<Entry>& entries, const char* table, const MessageTable<Id, N>& rows,
             std::size_t first = 0) {
    for (std::size_t i = first; i < N; ++i)
        entries.push_back({table, i, rows[i].text, rows[i].caption, rows[i].icon});
}

std::vector<Entry> everyMessage() {
    std::vector<Entry> entries;
    // Its first row stands for "nothing went wrong" and has no text.
    collect(entries, "descriptor", kDescriptorMessages, 1);
    collect(entries, "file", kFileMessages);
    collect(entries, "run", kRunMessages);
    collect(entries, "device", kDeviceMessages);
    collect(entries, "library", kLibraryMessages);
    collect(entries, "image", kImageMessages);
    collect(entries, "parameter", kParameterMessages);
    collect(entries, "editor", kEditorMessages);
    collect(entries, "source", kSourceMessages);
    collect(entries, "timing", kTimingMessages);
    collect(entries, "tool", kToolMessages);
    collect(entries, "window", kWindowMessages);
    collect(entries, "dialog", kDialogMessages);
    return entries;
}

std::string where(const Entry& entry) {
    return entry.table + " row " + std::to_string(entry.row);
}

TEST(MessageTables, EveryTextIsDefinedOnce) {
    std::map<std::string_view, Entry> seen;
    for (const Entry& entry : everyMessage()) {
        // Texts are keyed by content, so a second row with the same text is always reported. A
        // different caption or icon only adds a note to the failure.
        const auto [first, added] = seen.emplace(entry.text, entry);
        if (added)
            continue;
        const Entry& other = first->second;
        const bool same = other.caption == entry.caption && other.icon == entry.icon;
        ADD_FAILURE() << "\"" << entry.text << "\" in " << where(other) << " and " << where(entry)
                      << (same ? "" : ", with a different caption or icon");
    }
}

TEST(MessageTables, TextsAreSetAndPlaceholdersAreKnown) {
    for (const Entry& entry : everyMessage()) {
        EXPECT_FALSE(entry.text.empty()) << where(entry);
        EXPECT_NE(entry.icon, Icon::None) << where(entry);
        for (std::size_t at = entry.text.find('%'); at != std::string_view::npos;
             at = entry.text.find('%', at + 1)) {
            // A '%' at the very end reads '\0' and fails. Because any '%' must be followed by s, d
            // or x, a plain percent sign cannot appear in a table text.
            const char letter = at + 1 < entry.text.size() ? entry.text[at + 1] : '\0';
            EXPECT_TRUE(letter == 's' || letter == 'd' || letter == 'x')
                << where(entry) << ": " << entry.text;
        }
    }
}

// A message that reports success shows the information icon; the others warn or ask.
TEST(MessageTables, SuccessReportsCarryTheInformationIcon) {
    for (const Entry& entry : everyMessage()) {
        // A success report is recognised only by these three substrings.
        const bool success = entry.text.find("OK!") != std::string_view::npos ||
                             entry.text.find("OK !!") != std::string_view::npos ||
                             entry.text.find("ok!") != std::string_view::npos;
        if (success) {
            EXPECT_EQ(entry.icon, Icon::Information) << where(entry) << ": " << entry.text;
        } else if (entry.caption.empty()) {
            EXPECT_NE(entry.icon, Icon::Information) << where(entry) << ": " << entry.text;
        }
    }
}

} // namespace
} // namespace tindrel
