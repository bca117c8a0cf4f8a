/*
 * Checks that a timing table file written by Save All loads with Load File and saves again
 * unchanged. Each document builder is compiled and saved for each backend row through savedFile.
 * RunFileRoundTrip then loads that text into an empty document and runs the cycle, reporting
 * acceptance, messages and a fault text. The first test sends the ASIC and XU checks through real
 * dialogs on a simulated camera. The second alters the saved text first (line breaks, truncation,
 * merged hex runs) and uses plain DocumentSubEditors.
 */
#include "timing/FileRoundTrip.h"

#include "SettingsWindows.h"
#include "device/sim/SimulatedCamera.h"
#include "dialog/ScriptedHost.h"
#include "support/RecordingSink.h"
#include "timing/SampleDocument.h"
#include "timing/TimingCompiler.h"
#include "timing/TimingFile.h"
#include "timing/TreeEdits.h"
#include "ui/timing/ASICDlg.h"
#include "ui/timing/XUDlg.h"

#include <functional>
#include <gtest/gtest.h>

namespace tindrel {
namespace {

// Pairs a backend with the ROM version bytes that both the saved file and the device carry; the
// first four bytes label each row in SCOPED_TRACE.
struct BackendRow {
    TimingBackend backend;
    RomVersionBytes rom;
};

constexpr BackendRow kBackends[] = {
    {TimingBackend::Fixed694, {'6', '9', '4', 'R', '0', 0x01, 0x20, 0x05}},
    {TimingBackend::Fixed583, {'5', '8', '3', 'R', '0', 0x01, 0x30, 0x05}},
    {TimingBackend::Fixed471, {'4', '7', '1', 'R', '0', 0x01, 0x00, 0x01}},
};

// New with YUY2 at position 1, MJPG at position 2 and the "VGA" preset.
TimingTableDocument newDocument(TimingBackend backend) {
    TimingTableDocument document(backend);
    test::RecordingSink sink;
    // The sink collects every message the build reports, so a new document must build silently.
    BuildNewDocument(document, {1, 2, 0}, 0, sink);
    EXPECT_TRUE(sink.messages.empty());
    return document;
}

TimingTableDocument sampleDocument(TimingBackend backend) {
    return test::BuildSampleDocument(backend);
}

// Four 0xff tokens in a row inside a config, and eight where the last field meets the terminator.
TimingTableDocument frameSizeOfAllOnes(TimingBackend backend) {
    TimingTableDocument document = test::BuildSampleDocument(backend);
    document.config(1).frameSizeHs = 0xFFFFFFFF;
    return document;
}

TimingTableDocument lastFieldOfAllOnes(TimingBackend backend) {
    TimingTableDocument document = test::BuildSampleDocument(backend, test::ConfigLayout::Short41);
    // Configs are numbered from 1, so configCount addresses the last one; the Short41 layout is
    // used so that frameSizeFs is the field just before the terminator.
    document.config(document.configCount).frameSizeFs = 0xFFFFFFFF;
    return document;
}

// Every table typed without its trailing comma, one with a token of five bytes.
TimingTableDocument withoutTrailingCommas(TimingBackend backend) {
    TimingTableDocument document = test::BuildSampleDocument(backend);
    for (TableKind kind :
         {TableKind::SensorPowerControl, TableKind::PowerDownSequence, TableKind::CommonHead,
          TableKind::CommonTail, TableKind::Initial, TableKind::Iq, TableKind::FrameRate}) {
        for (std::size_t i = 0; i < document.tableCount(kind); ++i) {
            std::string text = document.table(kind, i).text;
            EXPECT_TRUE(text.ends_with(','));
            // find_last_not_of(',') + 1 drops every trailing comma at once, e.g. "0x01, 0x02,"
            // becomes "0x01, 0x02"; an all-comma text would become empty because npos + 1 wraps to
            // 0.
            text.resize(text.find_last_not_of(',') + 1);
            test::SetTable(document, kind, i, text);
        }
    }
    test::SetTable(document, TableKind::Initial, 1, "0x01, 0x02, 0x03, 0x04, 0xf0ffffffff");
    return document;
}

struct DocumentCase {
    const char* name;
    // std::function lets the plain builder functions above share one array with the case name.
    std::function<TimingTableDocument(TimingBackend)> build;
};

const DocumentCase kDocuments[] = {
    {"new", newDocument},
    {"sample", sampleDocument},
    {"frame size 0xFFFFFFFF", frameSizeOfAllOnes},
    {"last field 0xFFFFFFFF", lastFieldOfAllOnes},
    {"without trailing commas", withoutTrailingCommas},
};

// The file Save All writes for the document.
std::string savedFile(TimingTableDocument document, const RomVersion& device) {
    // The document is taken by value, so compiling it leaves the caller's copy untouched; the
    // compile must succeed before the text is produced, or the expectation fails.
    DocumentSubEditors editors(document);
    test::RecordingSink sink;
    EXPECT_TRUE(CompileTimingTable(document, editors, sink));
    return SavedTimingTableText(device, document);
}

// Load File and Save All with the ASIC settings and XU editors' own checks, on every backend with
// a timing table: the second cycle reads the same texts and writes the same file.
TEST(FileRoundTripTest, FilesTheEditorWroteLoadAndSaveUnchanged) {
    for (const BackendRow& row : kBackends) {
        CameraProfile profile;
        profile.romVersion = row.rom;
        const RomVersion device{row.rom};
        for (const DocumentCase& c : kDocuments) {
            SCOPED_TRACE(std::string(c.name) + " on " +
                         std::string(row.rom.begin(), row.rom.begin() + 4));
            // The file comes from a separately built document; the dialogs below work on a fresh
            // empty document of the same backend.
            const std::string file = savedFile(c.build(row.backend), device);
            ScriptedHost host;
            SimulatedCamera camera{profile, BlankImages(profile)};
            TimingTableDocument document(row.backend);
            CASICDlg asic(host, document, camera);
            CXUDlg xu(host, document);
            host.createWindow(asic);
            host.createWindow(xu);
            // Routes the ASIC and XU sub-editor checks to these two dialogs and every other
            // sub-editor to the document alone.
            test::SettingsWindows windows(document, asic, xu);

            const test::FileRoundTrip trip =
                test::RunFileRoundTrip(file, device, document, windows);
            EXPECT_TRUE(trip.accepted) << ::testing::PrintToString(trip.messages);
            // An empty fault means the second cycle read the same texts and wrote the same file.
            EXPECT_EQ(trip.fault, "") << ::testing::PrintToString(trip.messages);
        }
    }
}

// Files written elsewhere: their texts load with the bytes they give and save as they loaded.
TEST(FileRoundTripTest, TextsFromElsewhereLoadAndSaveUnchanged) {
    struct Change {
        const char* name;
        std::function<std::string(std::string)> apply;
    };
    const Change changes[] = {
        {"line breaks without carriage returns",
         [](std::string text) {
             // Erases only the '\r' of each pair; the next search starts at the same offset, which
             // now holds '\n', so adjacent pairs are not skipped.
             for (std::size_t at = text.find("\r\n"); at != std::string::npos;
                  at = text.find("\r\n", at))
                 text.erase(at, 1);
             return text;
         }},
        {"ends inside the last terminator",
         [](std::string text) { return text.substr(0, text.rfind("0xff, 0xff,")); }},
        {"a run of hex digits across two tables",
         [](std::string text) {
             const std::size_t head = text.find("0xaa, 0x83");
             // Erases from the comma before head up to head + 2, i.e. the comma, the break and the
             // "0x" prefix, so "0x12,\r\n0xaa, 0x83" becomes "0x12aa, 0x83".
             text.erase(text.rfind(",", head - 1), head + 2 - text.rfind(",", head - 1));
             return text;
         }},
    };
    for (const BackendRow& row : kBackends) {
        if (row.backend == TimingBackend::Fixed471)
            continue; // a composite file: the changes would cut its header
        const RomVersion device{row.rom};
        // Saved once per backend; each change receives its own copy, because apply takes the text
        // by value.
        const std::string file = savedFile(sampleDocument(row.backend), device);
        for (const Change& change : changes) {
            SCOPED_TRACE(std::string(change.name) + " on " +
                         std::string(row.rom.begin(), row.rom.begin() + 4));
            TimingTableDocument document(row.backend);
            DocumentSubEditors editors(document);
            const test::FileRoundTrip trip =
                test::RunFileRoundTrip(change.apply(file), device, document, editors);
            EXPECT_TRUE(trip.accepted) << ::testing::PrintToString(trip.messages);
            EXPECT_EQ(trip.fault, "") << ::testing::PrintToString(trip.messages);
        }
    }
}

} // namespace
} // namespace tindrel
