/*
 * Tests the file helpers for bounded and whole reads, atomic replacement, creating a file only
 * when its name is free, appends and folder creation. Most write tests run once per Durability
 * mode in the same folder, so each loop pass cleans up or picks its own file names. Failures come
 * back as a Result whose Message text names the requested path, and the tests compare that text
 * exactly. Sorted folder listings from NamesIn show that no temporary file is left after a write,
 * whether it succeeds or fails. The last test forks processes that append to one log at the same
 * time.
 */
#include "common/FileAccess.h"

#include "support/TempFolder.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace tindrel {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

class FileAccessTest : public ::testing::Test {
protected:
    // gtest builds a new fixture for each test, so each test gets its own TempFolder instance.
    test::TempFolder folder;
};

// The reported length is always the file's full size, whatever range is asked for.
TEST_F(FileAccessTest, BoundedReadsTakeTheirRangeAndTellTheLength) {
    const auto file = folder.write("data.bin", {1, 2, 3, 4, 5, 6});
    struct Case {
        std::uintmax_t offset;
        std::size_t maxBytes;
        Bytes expected;
    };
    // A range past the end is not a failure. For example, offset 4 with room for 100 gives only
    // {5, 6}, and offset 6 or 1000 gives no bytes.
    const Case cases[] = {
        {0, 100, {1, 2, 3, 4, 5, 6}},
        {2, 3, {3, 4, 5}},
        {4, 100, {5, 6}},
        {0, 0, {}},
        {6, 10, {}},
        {1000, 10, {}},
    };
    for (const auto& c : cases) {
        const auto read = ReadFileBytes(file, c.offset, c.maxBytes);
        ASSERT_TRUE(read) << c.offset;
        EXPECT_EQ(read->length, 6u);
        EXPECT_EQ(read->bytes, c.expected) << c.offset << "+" << c.maxBytes;
    }
}

TEST_F(FileAccessTest, WholeFileKeepsEveryByte) {
    // CR LF, a NUL and 0xFF check that nothing is translated and reading does not stop at NUL. The
    // expected string is built with an explicit length because its literal contains \0.
    const Bytes content{'a', '\r', '\n', 0, 0xFF, 'z'};
    const auto read = ReadWholeFile(folder.write("text.txt", content));
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, std::string("a\r\n\0\xFFz", 6));
}

// A folder opened for a bounded read fails at the open step, but the whole-file reader reports it
// as a read failure.
TEST_F(FileAccessTest, ReadFailuresNameThePath) {
    const auto missing = folder / "missing.bin";
    for (const auto& failed :
         {ReadFileBytes(missing, 0, 10), ReadFileBytes(folder.path(), 0, 10)}) {
        ASSERT_FALSE(failed);
        EXPECT_EQ(failed.message().icon, Icon::Warning);
    }
    EXPECT_EQ(ReadFileBytes(missing, 0, 10).message().text,
              "Can't open file " + missing.string() + "!");
    EXPECT_EQ(ReadWholeFile(folder.path()).message().text,
              "Can't read file " + folder.path().string() + "!");
}

// The names in a folder, sorted.
std::vector<std::string> NamesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // directory_iterator gives no set order, so sorting lets the lists be compared as vectors.
    std::sort(names.begin(), names.end());
    return names;
}

TEST_F(FileAccessTest, AtomicWriteCreatesAndReplacesWhollyAndLeavesNoTemporary) {
    for (const Durability durability : {Durability::Cached, Durability::Flushed}) {
        const auto file = folder / "out.bin";
        ASSERT_TRUE(WriteWholeFileAtomically(file, Bytes(100, 0x11), durability));
        EXPECT_EQ(test::ReadBytes(file), Bytes(100, 0x11));
        // Replacing 100 bytes with 2 must leave exactly 2, so the old file is not just overwritten
        // in place.
        ASSERT_TRUE(WriteWholeFileAtomically(file, std::string_view("ab"), durability));
        EXPECT_EQ(test::ReadBytes(file), (Bytes{'a', 'b'}));
        // Only the target is listed, so the temporary used for the write has been removed or
        // renamed.
        EXPECT_EQ(NamesIn(folder.path()), std::vector<std::string>{"out.bin"});
    }
}

TEST_F(FileAccessTest, AFailedWriteLeavesTheOldFileAndNoTemporary) {
    for (const Durability durability : {Durability::Cached, Durability::Flushed}) {
        const auto inMissingFolder = folder / "no-such-folder" / "out.bin";
        const auto missing = WriteWholeFileAtomically(inMissingFolder, Bytes{1}, durability);
        ASSERT_FALSE(missing);
        EXPECT_EQ(missing.message().text, "Can't open file " + inMissingFolder.string() + "!");
        EXPECT_FALSE(fs::exists(inMissingFolder));

        // A folder where the file should be: the temporary is written but cannot replace it.
        fs::create_directories(folder / "taken");
        // The target path is a folder, so the write fails at the replace step and reports "Can't
        // write" rather than "Can't open".
        const auto taken = WriteWholeFileAtomically(folder / "taken", Bytes{1}, durability);
        ASSERT_FALSE(taken);
        EXPECT_EQ(taken.message().text, "Can't write file " + (folder / "taken").string() + "!");
        EXPECT_TRUE(fs::is_directory(folder / "taken"));
        // The failed write into a missing folder and the blocked replace have both left nothing
        // behind.
        EXPECT_EQ(NamesIn(folder.path()), std::vector<std::string>{"taken"});

        // A folder in the temporary's place: the old file stays as it was.
        const auto kept = folder.write("kept.bin", {7, 7});
        // A folder under the fixed temporary name blocks the write, and the error names the
        // target, not the temporary.
        fs::create_directories(folder / "kept.bin.tmp");
        const auto refused = WriteWholeFileAtomically(kept, Bytes{1, 2, 3}, durability);
        ASSERT_FALSE(refused);
        EXPECT_EQ(refused.message().text, "Can't open file " + kept.string() + "!");
        EXPECT_EQ(test::ReadBytes(kept), (Bytes{7, 7}));
        // Both are removed so that the next pass's listing at the "taken" check again holds only
        // "taken".
        fs::remove(kept);
        fs::remove(folder / "kept.bin.tmp");
    }
}

// A new file never replaces one of the same name, whatever it holds, and appears whole; its
// temporary is its own, so what another writer left under a fixed name does not stand in the way.
TEST_F(FileAccessTest, ANewFileNeverReplacesOne) {
    for (const Durability durability : {Durability::Cached, Durability::Flushed}) {
        const auto file = folder / "copy.bin";
        // Removing the file here gives the second Durability pass a free name too. fs::remove
        // returns false on a missing path and does not throw.
        fs::remove(file);
        const auto first = WriteNewFile(file, Bytes(300, 0x22), durability);
        ASSERT_TRUE(first);
        EXPECT_EQ(*first, NewFile::Written);
        const auto second = WriteNewFile(file, Bytes{1}, durability);
        ASSERT_TRUE(second);
        // A taken name is a successful result with a value, not a failure, and the file keeps its
        // 300 bytes.
        EXPECT_EQ(*second, NewFile::NameTaken);
        EXPECT_EQ(test::ReadBytes(file), Bytes(300, 0x22));
        EXPECT_EQ(NamesIn(folder.path()), std::vector<std::string>{"copy.bin"});
    }
    // WriteWholeFileAtomically was blocked by a folder at name.tmp, but WriteNewFile still
    // succeeds with one there.
    fs::create_directories(folder / "other.bin.tmp");
    const auto other = WriteNewFile(folder / "other.bin", Bytes{5}, Durability::Flushed);
    ASSERT_TRUE(other);
    EXPECT_EQ(*other, NewFile::Written);
    EXPECT_EQ(test::ReadBytes(folder / "other.bin"), Bytes{5});
    const auto inMissingFolder = folder / "no-such-folder" / "copy.bin";
    const auto missing = WriteNewFile(inMissingFolder, Bytes{1}, Durability::Flushed);
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.message().text, "Can't open file " + inMissingFolder.string() + "!");
}

// Appends add at the end of a file they create when it is missing.
TEST_F(FileAccessTest, AppendsAddAtTheEnd) {
    for (const Durability durability : {Durability::Cached, Durability::Flushed}) {
        // Each mode gets its own log, so the second pass does not append to the first pass's
        // lines.
        const auto log = folder / (durability == Durability::Cached ? "cached.csv" : "flushed.csv");
        ASSERT_TRUE(AppendToFile(log, "a,b\n", durability));
        ASSERT_TRUE(AppendToFile(log, "c\n", durability));
        EXPECT_EQ(test::ReadBytes(log), (Bytes{'a', ',', 'b', '\n', 'c', '\n'}));
        const auto inMissingFolder = folder / "no-such-folder" / "log.csv";
        const auto missing = AppendToFile(inMissingFolder, "x", durability);
        ASSERT_FALSE(missing);
        EXPECT_EQ(missing.message().text, "Can't open file " + inMissingFolder.string() + "!");
    }
}

TEST_F(FileAccessTest, FoldersAreCreatedWithTheMissingOnesAbove) {
    for (const Durability durability : {Durability::Cached, Durability::Flushed}) {
        const auto top = folder / (durability == Durability::Cached ? "cached" : "flushed");
        // A trailing slash is accepted, and the missing "a" folder is created as well.
        ASSERT_TRUE(CreateFolders(top / "a" / "b/", durability));
        EXPECT_TRUE(fs::is_directory(top / "a" / "b"));
        // One that exists is fine.
        ASSERT_TRUE(CreateFolders(top / "a", durability));
        // A file in the way.
        folder.write("file", {1});
        const auto refused = CreateFolders(folder / "file" / "x", durability);
        ASSERT_FALSE(refused);
        // A regular file in the path fails with "Can't write" and the full requested path.
        EXPECT_EQ(refused.message().text,
                  "Can't write file " + (folder / "file" / "x").string() + "!");
        // A regular file already at the path is not accepted as an existing folder.
        EXPECT_FALSE(CreateFolders(folder / "file", durability));
    }
}

// Eight processes append to one file that none of them found: one header, first, and every line
// whole, as eight burns of a station append to one run log.
TEST_F(FileAccessTest, ProcessesAppendingAtOnceLeaveOneHeaderAndWholeLines) {
    constexpr int kWriters = 8;
    constexpr int kLines = 200;
    const auto log = folder / "runs.csv";
    const std::string header = "writer,line\n";
    std::vector<pid_t> writers;
    for (int writer = 0; writer < kWriters; ++writer) {
        // Each child writes on its own, and only the parent runs the gtest assertions that follow.
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            bool written = true;
            for (int line = 0; line < kLines; ++line) {
                // Lines longer than a pipe's atomic size, so that a split write would show.
                const std::string text = std::to_string(writer) + "," + std::to_string(line) + "," +
                                         std::string(5000, static_cast<char>('a' + writer)) + "\n";
                // Putting "&& written" last makes every line be appended even after an earlier
                // failure. The header argument is expected to reach the file once, as its first
                // line.
                written = AppendToFile(log, text, Durability::Cached, header).ok() && written;
            }
            ::_exit(written ? 0 : 1);
        }
        writers.push_back(pid);
    }
    for (const pid_t pid : writers) {
        int status = 0;
        // Each child's exit status reports whether all of its 200 appends succeeded.
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    const auto bytes = test::ReadBytes(log);
    std::istringstream in(std::string(bytes.begin(), bytes.end()));
    std::string line;
    ASSERT_TRUE(std::getline(in, line));
    EXPECT_EQ(line + "\n", header);
    std::map<int, int> linesOf;
    while (std::getline(in, line)) {
        const auto first = line.find(',');
        const auto second = line.find(',', first + 1);
        ASSERT_NE(second, std::string::npos) << line.substr(0, 40);
        const int writer = std::stoi(line.substr(0, first));
        ASSERT_TRUE(writer >= 0 && writer < kWriters) << line.substr(0, 40);
        EXPECT_EQ(line.substr(second + 1), std::string(5000, static_cast<char>('a' + writer)));
        // Each writer's line numbers must appear as 0, 1, 2 and so on: linesOf[writer] is compared
        // first and then incremented, so lost or reordered lines show up.
        EXPECT_EQ(std::stoi(line.substr(first + 1, second - first - 1)), linesOf[writer]++);
    }
    for (int writer = 0; writer < kWriters; ++writer)
        EXPECT_EQ(linesOf[writer], kLines) << writer;
    // The folder must hold only runs.csv after all the writers finish.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 1)
        << "a temporary of the header was left";
}

} // namespace
} // namespace tindrel
