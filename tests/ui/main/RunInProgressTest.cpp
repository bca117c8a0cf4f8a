// While a burn runs every window of the program is held: none takes input, the main window's
// close is refused with a word, and nothing else reaches the camera. The run is stopped at a
// chosen library call (from the camera's side, without any sleep) to look at the program then.
#include "device/DeviceMessages.h"
#include "support/CallGate.h"
#include "ui/main/MainWindowIds.h"
#include "ui/main/WindowFixture.h"
#include "ui/main/WindowMessages.h"
#include "ui/params/SetParamDialog.h"
#include "ui/timing/ConfigDlg.h"
#include "ui/timing/TimingTableDlg.h"
#include "ui/timing/TimingTableIds.h"

#include <gtest/gtest.h>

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

} // namespace
} // namespace tindrel
