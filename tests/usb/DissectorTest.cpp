/*
 * Builds the High Speed and Full Speed descriptor sets of the sample document and wraps each as
 * the answer to a GET_DESCRIPTOR request in a usbmon capture written to a temporary folder. It
 * then runs tshark on that capture and checks the dissected text. RunCommand collects stdout
 * through a pipe and stderr through a file. dissect checks tshark's exit status and stderr before
 * it returns the text, and each test counts labels in that text. One test corrupts a frame
 * descriptor so the malformed checks have something to find.
 */
#include "DescriptorFixture.h"
#include "support/TempFolder.h"
#include "support/UsbmonCapture.h"
#include "timing/SampleDocument.h"
#include "usb/UsbCodes.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/wait.h>

namespace tindrel {
namespace {

// Result of one shell command. status stays -1 when the pipe cannot be opened or the process does
// not exit normally.
struct CommandResult {
    int status = -1;
    std::string out;
    std::string err;
};

CommandResult RunCommand(const std::string& command, const std::filesystem::path& errFile) {
    CommandResult result;
    // The shell sends stderr to errFile, so the pipe carries stdout only. Stderr is read back from
    // the file after the process ends.
    FILE* pipe = ::popen((command + " 2>'" + errFile.string() + "'").c_str(), "r");
    if (pipe == nullptr)
        return result;
    char buffer[4096];
    std::size_t got = 0;
    // Reads stdout in 4096-byte chunks until fread returns 0 at end of input.
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        result.out.append(buffer, got);
    const int status = ::pclose(pipe);
    // WEXITSTATUS yields the shell's own exit code, where 127 means the command was not found;
    // dissect reports that case as tshark missing.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // The file is read after pclose, once the shell has finished writing it.
    std::ifstream err(errFile);
    result.err.assign(std::istreambuf_iterator<char>(err), {});
    return result;
}

// What tshark printed on stderr besides its warning about running as root.
std::vector<std::string> UnexpectedErrors(const std::string& err) {
    std::vector<std::string> lines;
    std::istringstream in(err);
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line.find("Running as user \"root\"") == std::string::npos)
            lines.push_back(line);
    return lines;
}

// Search resumes one character after each match, so overlapping matches count: "aa" in "aaa" gives
// 2.
std::size_t Count(const std::string& text, const std::string& what) {
    std::size_t count = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++count;
    return count;
}

// The High Speed and Full Speed sets of a representative document (two formats, a still, two
// extension units, microphone, speaker and HID), each the answer to a GET_DESCRIPTOR request in a
// usbmon capture, as a real packet dissector reads them.
class DissectorTest : public ::testing::Test {
protected:
    // Owns the folder that receives the capture file and tshark's stderr file.
    test::TempFolder temp;
    // High Speed set, copied from the start of the generated section.
    std::vector<std::uint8_t> high;
    // Full Speed set, copied from sets.fullStart.
    std::vector<std::uint8_t> full;

    void SetUp() override {
        const auto block = test::DescriptorBlock();
        const auto document = test::BuildSampleDocument(TimingBackend::Fixed694);
        SourceSection section = test::ErasedDescriptorSection();
        // ASSERT in SetUp stops the test before any dissection when generation fails.
        ASSERT_TRUE(GenerateDescriptors(block, document, section).ok());
        const test::GeneratedSets sets = test::WalkSets(section);
        const auto bytes = section.bytes();
        // The High Speed set begins at offset 0 of the section and runs for its walked length.
        high.assign(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(sets.high.length));
        const auto fullSet = bytes.subspan(sets.fullStart, sets.full.length);
        full.assign(fullSet.begin(), fullSet.end());
    }

    // Each call builds a fresh capture from the current high and full, so bytes a test edits
    // beforehand are what tshark reads.
    std::string dissect(const std::string& options) {
        test::UsbmonCapture capture;
        capture.addGetDescriptor(2, usb::kConfiguration, high);
        capture.addGetDescriptor(3, usb::kConfiguration, full);
        const auto file = temp.write("descriptors.pcap", capture.bytes());
        const CommandResult result =
            RunCommand("tshark -r '" + file.string() + "' " + options, temp / "err");
        // A status of 127 would also fail the next check; this message names the cause.
        EXPECT_NE(result.status, 127) << "tshark is not installed; scripts/deps.sh installs it";
        EXPECT_EQ(result.status, 0) << result.err;
        // Any non-empty stderr line other than the root warning fails the test, listed line by
        // line.
        EXPECT_EQ(UnexpectedErrors(result.err), std::vector<std::string>{});
        return result.out;
    }
};

TEST_F(DissectorTest, NoMalformedPacketOrErrorItem) {
    const std::string tree = dissect("-V");
    // One configuration descriptor per set, two in all.
    EXPECT_EQ(Count(tree, "CONFIGURATION DESCRIPTOR"), 2u) << tree;
    EXPECT_EQ(Count(tree, "Malformed"), 0u) << tree;
    EXPECT_EQ(Count(tree, "Expert Info (Error"), 0u) << tree;
    // The expert summary is a second, independent view of the same capture, checked for any error
    // entry.
    const std::string expert = dissect("-q -z expert,error");
    EXPECT_EQ(Count(expert, "Error"), 0u) << expert;
}

// The check above can fail: a frame descriptor that claims more intervals than it holds is
// reported.
TEST_F(DissectorTest, ABrokenFrameIsReportedMalformed) {
    // The walk is taken before the edit, so frame->offset locates the first MJPEG frame within
    // high. The edit then lands in the bytes that dissect captures.
    const DescriptorSetWalk walk = WalkDescriptorSet(high);
    const auto frame =
        walk.all(usb::kClassInterface, InterfaceContext::VideoStreaming, usb::kVsFrameMjpeg).at(0);
    high.at(frame->offset + 25) = 3; // bFrameIntervalType
    EXPECT_GE(Count(dissect("-V"), "Expert Info (Error/Malformed)"), 1u);
    EXPECT_GE(Count(dissect("-q -z expert,error"), "Malformed"), 1u);
}

// Counts cover both sets. Extension Unit is 4 for two units per set. Frame Uncompressed is 3: two
// at High Speed and one at Full Speed. Format MJPEG, Frame MJPEG and Still Image Frame appear
// once, in the High Speed set only.
TEST_F(DissectorTest, VideoClassDescriptorsAreRecognised) {
    const std::string tree = dissect("-V");
    struct Seen {
        const char* text;
        std::size_t count; // over both sets
    };
    for (const Seen& seen : {
             Seen{"VIDEO CONTROL INTERFACE DESCRIPTOR [Header]", 2},
             Seen{"VIDEO CONTROL INTERFACE DESCRIPTOR [Input Terminal]", 2},
             Seen{"VIDEO CONTROL INTERFACE DESCRIPTOR [Output Terminal]", 2},
             Seen{"VIDEO CONTROL INTERFACE DESCRIPTOR [Processing Unit]", 2},
             Seen{"VIDEO CONTROL INTERFACE DESCRIPTOR [Extension Unit]", 4},
             Seen{"VIDEO STREAMING INTERFACE DESCRIPTOR [Input Header]", 2},
             Seen{"VIDEO STREAMING INTERFACE DESCRIPTOR [Format Uncompressed]", 2},
             Seen{"VIDEO STREAMING INTERFACE DESCRIPTOR [Frame Uncompressed]", 3},
             Seen{"VIDEO STREAMING INTERFACE DESCRIPTOR [Format MJPEG]", 1},
             Seen{"VIDEO STREAMING INTERFACE DESCRIPTOR [Frame MJPEG]", 1},
             Seen{"VIDEO STREAMING INTERFACE DESCRIPTOR [Still Image Frame]", 1},
             Seen{"VIDEO STREAMING INTERFACE DESCRIPTOR [Colorformat]", 2},
             Seen{"Class-specific Audio Control Interface Descriptor: Header Descriptor", 2},
             Seen{"HID DESCRIPTOR", 2},
         })
        EXPECT_EQ(Count(tree, seen.text), seen.count) << seen.text << "\n" << tree;
}

} // namespace
} // namespace tindrel
