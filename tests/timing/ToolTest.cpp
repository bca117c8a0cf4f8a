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
    EXPECT_EQ(run({"check", file, "--backend", "1"}), 0);
    EXPECT_EQ(out.str(), "formats High Speed 2, Full Speed 1, resolutions 4, frame rates 5, "
                         "stills 1, configs 6, initial tables 2, frame rate tables 1, IQ tables "
                         "0\n");
    out.str("");
    EXPECT_EQ(run({"check", file, "--backend", "2", "--mode", "engine"}), 1);
    EXPECT_EQ(out.str(), "The File Is Not For This Backend !!\nformats High Speed 0, Full Speed "
                         "0, resolutions 0, frame rates 0, stills 0, configs 0, initial tables "
                         "0, frame rate tables 0, IQ tables 0\n");
    out.str("");
    EXPECT_EQ(run({"check", file, "--backend", "2"}), 0);
    EXPECT_TRUE(out.str().starts_with(
        "The File Is Not For This Backend !! The ASIC Settings Will Be Cleared !!\n"));
    EXPECT_TRUE(err.str().empty());
}

TEST_F(TimingToolTest, CompileWritesTheSameTextBack) {
    const std::string file = writeSample(TimingBackend::Fixed583);
    const std::string output = (dir / "out.txt").string();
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
    const std::string file = writeSample(TimingBackend::Fixed694, [](TimingTableDocument& d) {
        d.config(2).frameSizeHs = 0;
        d.config(2).frameSizeFs = 0;
    });
    EXPECT_EQ(run({"compile", file, "--backend", "1", "--answer", "cancel"}), 1);
    EXPECT_EQ(err.str(), "Config 2 => Frame Size is 0 !!\n");
    EXPECT_TRUE(out.str().empty());
}

TEST_F(TimingToolTest, UsageAndUnreadableFiles) {
    const std::vector<std::vector<std::string>> bad = {
        {},
        {"check"},
        {"check", "x.txt"},
        {"check", "x.txt", "--backend", "4"},
        {"check", "x.txt", "--backend", "1", "--answer", "yes"},
        {"compile", "x.txt", "--backend", "1", "--mode", "engine"},
        {"compile", "x.txt", "--backend"},
        {"burn", "x.txt", "--backend", "1"},
    };
    for (const auto& args : bad)
        EXPECT_EQ(run(args), 2);
    err.str("");
    EXPECT_EQ(run({"check", (dir / "missing.txt").string(), "--backend", "0"}), 1);
    EXPECT_TRUE(err.str().starts_with("cannot read "));
}

} // namespace
} // namespace tindrel
