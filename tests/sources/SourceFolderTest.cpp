// The "SF Data" folder search: the first file of a kind, by name, letter case ignored.
#include "sources/SourceFolder.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace tindrel {
namespace {

using namespace test;

// The directory 0.bin is skipped, and only the last extension counts: a.Bin.txt is a txt file, and
// a.src.bak is no src file. Names compare regardless of case, so b.bin comes before C.BIN; between
// A.BIN and a.bin, which are equal but for case, A.BIN is expected.
TEST(SourceFolder, TakesTheFirstFileOfTheKindByNameWhateverItsLetterCase) {
    TempFolder folder;
    for (const char* name : {"b.bin", "C.BIN", "a.Bin.txt", "A.SDAT", "z.dat", "a.src.bak"})
        WriteBytes(folder.path() / name, {1});
    std::filesystem::create_directory(folder.path() / "0.bin");
    struct Case {
        const char* extension;
        std::optional<std::string> first;
    };
    const Case cases[] = {
        {"bin", "b.bin"},   {"BIN", "b.bin"}, {"txt", "a.Bin.txt"},
        {"sdat", "A.SDAT"}, {"dat", "z.dat"}, {"src", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.extension);
        const auto found = FirstFileWithExtension(folder.path(), c.extension);
        EXPECT_EQ(found ? std::optional(found->filename().string()) : std::nullopt, c.first);
    }
    WriteBytes(folder.path() / "A.BIN", {1});
    WriteBytes(folder.path() / "a.bin", {1});
    EXPECT_EQ(FirstFileWithExtension(folder.path(), "bin")->filename(), "A.BIN");
}

// A folder that does not exist gives no file rather than an error.
TEST(SourceFolder, FindsNothingInAMissingFolder) {
    TempFolder folder;
    EXPECT_EQ(FirstFileWithExtension(folder.path() / "SF Data", "bin"), std::nullopt);
}

} // namespace
} // namespace tindrel
