// While a burn runs every window of the program is held: none takes input, the main window's
// close is refused with a word, and nothing else reaches the camera. The run is stopped at a
// chosen library call (from the camera's side, without any sleep) to look at the program then.
#include "device/DeviceMessages.h"
#include "sources/SensorText.h"
#include "support/CallGate.h"
#include "timing/SampleDocument.h"
#include "timing/TimingBackend.h"
#include "ui/main/MainWindowIds.h"
#include "ui/main/WindowFixture.h"
#include "ui/main/WindowMessages.h"
#include "ui/params/SetParamDialog.h"
#include "ui/timing/ConfigDlg.h"
#include "ui/timing/TimingTableDlg.h"
#include "ui/timing/TimingTableIds.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

namespace tindrel {
namespace {

namespace m = main_id;

class RunInProgressTest : public test::WindowFixture {
protected:
    template <typename Window> Window* find() {
        for (Dialog* dialog : host.windows()) {
            if (auto* window = dynamic_cast<Window*>(dialog))
                return window;
        }
        return nullptr;
    }
    std::size_t calls() const { return camera->calls().size(); }
    // Every label of the tree, depth first, one line each.
    static std::string treeText(const Dialog& editor) {
        std::string text;
        const auto walk = [&](const auto& self, TreeItemId parent, int depth) -> void {
            for (TreeItemId item : editor.treeChildren(timing_id::Tree, parent)) {
                text +=
                    std::string(2 * depth, ' ') + editor.treeItemText(timing_id::Tree, item) + "\n";
                self(self, item, depth + 1);
            }
        };
        walk(walk, kNoTreeItem, 0);
        return text;
    }
};

TEST_F(RunInProgressTest, EveryWindowIsHeldAndTheCameraKeptForTheRunUntilItEnds) {
    auto& w = start();
    w.userClick(m::AioEditParameter);
    auto* parameters = find<SetParamDialog>();
    auto* timing = find<CTimingTableDlg>();
    auto* config = find<CConfigDlg>();
    ASSERT_TRUE(parameters && timing && config);
    (void)messageTexts();

    test::CallGate gate("EraseSF");
    camera->observeCalls(&gate);
    w.userClick(m::Go);
    gate.waitReached();

    for (Dialog* window : std::initializer_list<Dialog*>{&w, parameters, timing, config})
        EXPECT_FALSE(window->windowEnabled()) << window->title();
    w.userClose();
    EXPECT_FALSE(w.ended());
    EXPECT_EQ(messageTexts(), std::vector<std::string>{MessageOf(WindowMessage::BurnRunning).text});

    // Reached by a program rather than a user, a service function and the editor's Load File still
    // do not get to the camera.
    const std::size_t before = calls();
    w.command(m::BpStatus);
    host.queueAnswer({AnswerKind::File, (folder / "a.txt").string()});
    timing->command(timing_id::LoadFile);
    EXPECT_EQ(calls(), before);
    const std::string busy = MessageOf(DeviceMessage::DeviceBusy).text;
    EXPECT_EQ(messageTexts(), (std::vector<std::string>{busy, busy}));

    gate.release();
    host.waitIdle();
    camera->observeCalls(nullptr);
    EXPECT_EQ(w.text(m::ResultIndicator).rfind("SUCCESS", 0), 0u) << w.text(m::ResultIndicator);
    for (Dialog* window : std::initializer_list<Dialog*>{&w, parameters, timing, config})
        EXPECT_TRUE(window->windowEnabled()) << window->title();
    for (ControlId id : {m::Go, m::LoopTest, m::EzGo})
        EXPECT_TRUE(w.isEnabled(id)) << id;
    (void)messageTexts();

    w.userClose();
    EXPECT_TRUE(w.ended());
}

// A hundred runs in one program leave no thread behind.
TEST_F(RunInProgressTest, ManyRunsKeepNoThreads) {
    auto& w = start();
    for (int k = 0; k < 100; ++k) {
        w.userClick(m::Go);
        host.waitIdle();
        EXPECT_LE(host.heldThreads(), 1u);
    }
    EXPECT_EQ(w.text(m::ResultIndicator).rfind("SUCCESS", 0), 0u) << w.text(m::ResultIndicator);
    EXPECT_TRUE(w.windowEnabled());
    (void)messageTexts();
}

// The run decodes the camera's timing table into the document and, after its last pass, leaves
// it as the editor's New does; the open editor, which showed a document of its own before, shows
// that document once the run has ended.
TEST_F(RunInProgressTest, TheTimingEditorShowsTheDocumentTheRunLeft) {
    CameraProfile profile;
    CameraImages images = BlankImages(profile);
    for (std::size_t i = 0; i < 0x4800; ++i)
        images.flash[i] = static_cast<std::uint8_t>(i ^ (i >> 8));
    std::ifstream file(std::filesystem::path(TINDREL_EXAMPLES_DIR) / "fixed694-new.txt",
                       std::ios::binary);
    std::vector<std::uint8_t> table{std::istreambuf_iterator<char>(file), {}};
    const SensorTextCompile compiled = CompileSensorText(table);
    ASSERT_TRUE(compiled.status) << "the example's timing table compiles";
    std::copy_n(table.begin(), compiled.byteCount, images.flash.begin() + 0x4800);
    std::fill_n(images.flash.begin() + 0xC000, 4, 0x01);
    for (std::size_t slot = 1; slot <= 5; ++slot) {
        images.flash[0xC000 + 64 * slot] = 0x0A;
        images.flash[0xC000 + 64 * slot + 1] = 0x03;
    }
    auto& w = start(profile, std::move(images));
    w.userClick(m::AioEditParameter);
    auto* timing = find<CTimingTableDlg>();
    ASSERT_TRUE(timing);
    RomVersion version;
    version.bytes = profile.romVersion;
    *model.edit()->timingDocument = test::BuildSampleDocument(TimingBackendFromRom(version));
    timing->refreshTree();
    const std::string before = treeText(*timing);

    w.userClick(m::Go);
    host.waitIdle();
    (void)messageTexts();
    EXPECT_EQ(w.text(m::ResultIndicator).rfind("SUCCESS", 0), 0u) << w.text(m::ResultIndicator);
    const std::string afterRun = treeText(*timing);
    timing->userClick(timing_id::New);
    host.waitIdle();
    (void)messageTexts();
    EXPECT_NE(afterRun, before);
    EXPECT_EQ(afterRun, treeText(*timing));
}

} // namespace
} // namespace tindrel
