/*
 * Runs the timing command-line tool through RunTimingTool with argument vectors, capturing
 * standard output and error in string streams and checking exit codes and text. Exit code 0 is
 * success, 1 a refused or unreadable file, and 2 a usage error. Every test writes its input with
 * writeSample, which builds the sample document, compiles it and stores the compiled text. An
 * optional edit is applied afterwards and the text is rewritten, so a file can hold values the
 * compile checks reject. Because the streams accumulate across runs, tests clear them between
 * runs.
 */
#include "SampleDocument.h"
#include "TimingTool.h"
#include "support/RecordingSink.h"
#include "support/TempFolder.h"
#include "timing/TimingCompiler.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace tindrel {
namespace {

class TimingToolTest : public ::testing::Test {
protected:
    test::TempFolder temp;
    std::filesystem::path dir = temp.path();
    std::ostringstream out;
    std::ostringstream err;

    // Without an edit the file is the compiler's own composite text. With one, PrepareCompile and
    // WriteTimingTableText turn the edited document back into text.
    std::string writeSample(TimingBackend backend, void (*edit)(TimingTableDocument&) = nullptr) {
        TimingTableDocument document = test::BuildSampleDocument(backend);
        test::RecordingSink sink;
        DocumentSubEditors editors(document);
        EXPECT_TRUE(CompileTimingTable(document, editors, sink));
        std::string text = document.composite.texts[0];
        if (edit != nullptr) {
            edit(document);
            PrepareCompile(document);
            text = WriteTimingTableText(document);
        }
        const auto path = dir / "table.txt";
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }
    int run(std::vector<std::string> args) { return RunTimingTool(args, out, err); }
};

TEST_F(TimingToolTest, CheckPrintsMessagesAndSummary) {
    const std::string file = writeSample(TimingBackend::Fixed694);
    // Counts follow the sample: resolutions 4 = 2 YUY2 + 1 MJPG at High Speed + 1 at Full Speed,
    // and frame rates 5 = 2 + 1 + 1 + 1.
    EXPECT_EQ(run({"check", file, "--backend", "1"}), 0);
    EXPECT_EQ(out.str(), "formats High Speed 2, Full Speed 1, resolutions 4, frame rates 5, "
                         "stills 1, configs 6, initial tables 2, frame rate tables 1, IQ tables "
                         "0\n");
    // Clears the captured output so the next expectation sees one run only.
    out.str("");
    // In engine mode a file for another backend is refused: exit 1 and every count 0.
    EXPECT_EQ(run({"check", file, "--backend", "2", "--mode", "engine"}), 1);
    EXPECT_EQ(out.str(), "The File Is Not For This Backend !!\nformats High Speed 0, Full Speed "
                         "0, resolutions 0, frame rates 0, stills 0, configs 0, initial tables "
                         "0, frame rate tables 0, IQ tables 0\n");
    out.str("");
    // Without a mode the same mismatch only warns that the settings will be cleared, and the run
    // succeeds.
    EXPECT_EQ(run({"check", file, "--backend", "2"}), 0);
    EXPECT_TRUE(out.str().starts_with(
        "The File Is Not For This Backend !! The ASIC Settings Will Be Cleared !!\n"));
    EXPECT_TRUE(err.str().empty());
}

TEST_F(TimingToolTest, CompileWritesTheSameTextBack) {
    const std::string file = writeSample(TimingBackend::Fixed583);
    const std::string output = (dir / "out.txt").string();
    // Compiling an unchanged compiler output must reproduce it byte for byte, first to the -o file
    // and then to standard output when -o is absent.
    EXPECT_EQ(run({"compile", file, "--backend", "2", "-o", output}), 0);
    std::ifstream a(file, std::ios::binary), b(output, std::ios::binary);
    const std::string original{std::istreambuf_iterator<char>(a), {}};
    const std::string compiled{std::istreambuf_iterator<char>(b), {}};
    EXPECT_EQ(compiled, original);
    EXPECT_EQ(run({"compile", file, "--backend", "2"}), 0);
    EXPECT_EQ(out.str(), original);
    EXPECT_TRUE(err.str().empty());
}

TEST_F(TimingToolTest, CompileStopsOnACheck) {
    // Zeroing both frame sizes of config 2 trips the check shown below.
    const std::string file = writeSample(TimingBackend::Fixed694, [](TimingTableDocument& d) {
        d.config(2).frameSizeHs = 0;
        d.config(2).frameSizeFs = 0;
    });
    // Answering cancel stops the compile with exit 1, the message on standard error and nothing
    // written.
    EXPECT_EQ(run({"compile", file, "--backend", "1", "--answer", "cancel"}), 1);
    EXPECT_EQ(err.str(), "Config 2 => Frame Size is 0 !!\n");
    EXPECT_TRUE(out.str().empty());
}

TEST_F(TimingToolTest, BackendsGoByNumberOrClassName) {
    const std::string file = writeSample(TimingBackend::Fixed583);
    ASSERT_EQ(run({"check", file, "--backend", "2"}), 0);
    const std::string byNumber = out.str();
    out.str("");
    // A lowercase class name gives the same output as number 2.
    ASSERT_EQ(run({"check", file, "--backend", "fixed583"}), 0);
    EXPECT_EQ(out.str(), byNumber);
    // An unknown name is a usage error, and the message names it.
    EXPECT_EQ(run({"check", file, "--backend", "Fixed9000"}), 2);
    EXPECT_NE(err.str().find("Fixed9000"), std::string::npos) << err.str();
}

TEST_F(TimingToolTest, HelpExplainsTheBackendsAndVersionAnswers) {
    ASSERT_EQ(run({"--help"}), 0);
    for (const char* command : {"check", "compile", "new", "descriptors"})
        EXPECT_NE(out.str().find(command), std::string::npos) << command;
    out.str("");
    ASSERT_EQ(run({"check", "--help"}), 0);
    EXPECT_NE(out.str().find("0 or None (no timing table), 1 or Fixed694"), std::string::npos)
        << out.str();
    out.str("");
    ASSERT_EQ(run({"--version"}), 0);
    EXPECT_TRUE(out.str().starts_with("tindrel-timing 1.")) << out.str();
}

// A new document reads back without a message, and the example kept in the repository is what
// the program writes today.
TEST_F(TimingToolTest, NewWritesTheDefaultDocumentAsTheExampleShowsIt) {
    const auto written = dir / "new.txt";
    // The new command takes the backend by class name, while check takes it by number.
    ASSERT_EQ(run({"new", "--backend", "Fixed694", "-o", written.string()}), 0) << err.str();
    out.str("");
    EXPECT_EQ(run({"check", written.string(), "--backend", "1"}), 0) << out.str();
    const auto read = [](const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    };
    const std::string text = read(written);
    ASSERT_FALSE(text.empty());
    // The example file must equal the new output byte for byte.
    EXPECT_EQ(read(std::filesystem::path(TINDREL_EXAMPLES_DIR) / "fixed694-new.txt"), text)
        << "regenerate examples/fixed694-new.txt with tindrel-timing new --backend Fixed694";
}

TEST_F(TimingToolTest, UsageAndUnreadableFiles) {
    // Each list exits 2 although x.txt does not exist, so arguments are rejected before any file
    // is read.
    const std::vector<std::vector<std::string>> bad = {
        {},
        {"check"},
        {"check", "x.txt"},
        {"check", "x.txt", "--backend", "4"},
        {"check", "x.txt", "--backend", "1", "--answer", "yes"},
        {"compile", "x.txt", "--backend", "1", "--mode", "engine"},
        {"compile", "x.txt", "--backend"},
        {"burn", "x.txt", "--backend", "1"},
        {"check", "x.txt", "--backend", "1", "--bogus"},
        {"new"},
        {"descriptors", "x.txt", "--backend", "0", "--params", "p.dat"},
    };
    for (const auto& args : bad)
        EXPECT_EQ(run(args), 2);
    // Drops the usage messages so the prefix check sees only the missing-file run.
    err.str("");
    // An unreadable file is exit 1, not a usage error.
    EXPECT_EQ(run({"check", (dir / "missing.txt").string(), "--backend", "0"}), 1);
    EXPECT_TRUE(err.str().starts_with("cannot read "));
}

} // namespace
} // namespace tindrel
