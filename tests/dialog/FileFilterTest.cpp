/*
 * Checks ParseFileFilter on pipe-separated filter strings. Descriptions and pattern lists
 * alternate, patterns split on semicolons with spaces trimmed, and a missing final pipe still
 * closes the last pair. A description with no pattern field, or an empty one, yields no entry.
 */
#include "dialog/FileFilter.h"

#include <gtest/gtest.h>

namespace tindrel {
namespace {

struct FilterCase {
    const char* filter;
    std::vector<FileFilter> expected;
};

TEST(FileFilterTest, SplitsDescriptionsAndPatterns) {
    const std::vector<FilterCase> cases{
        {"Binary Data (*.bin)|*.bin|All File (*.*)|*.*|",
         {{"Binary Data (*.bin)", {"*.bin"}}, {"All File (*.*)", {"*.*"}}}},
        {"Source File (*.SRC) |*.SRC|All File (*.*)|*.*|",
         {{"Source File (*.SRC)", {"*.SRC"}}, {"All File (*.*)", {"*.*"}}}},
        {"Images|*.bin; *.hex;*.src||", {{"Images", {"*.bin", "*.hex", "*.src"}}}},
        {"No end|*.dat", {{"No end", {"*.dat"}}}},
        {"Dangling|", {}},
        {"", {}},
        {"Empty||Text|*.txt|", {{"Text", {"*.txt"}}}},
    };
    for (const FilterCase& test : cases) {
        EXPECT_EQ(ParseFileFilter(test.filter), test.expected) << test.filter;
    }
}

} // namespace
} // namespace tindrel
