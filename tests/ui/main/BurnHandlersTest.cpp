// GO in the main window: the run on its worker thread, the window disabled while it lasts and
// restored after, and GO's refusals.
#include "run/RecordsMessages.h"
#include "ui/main/MainWindowIds.h"
#include "ui/main/ProfileString.h"
#include "ui/main/WindowFixture.h"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>

namespace tindrel {
namespace {

namespace m = main_id;

class BurnHandlersTest : public test::WindowFixture {
protected:
    // A Fixed694 camera whose ROM code and parameters hold data, with valid string slots.
    CTindrelDlg& startFixed694(std::vector<Fault> faults = {}) {
        CameraProfile profile;
        profile.faults = std::move(faults);
        CameraImages images = BlankImages(profile);
        for (std::size_t i = 0; i < 0x4800; ++i)
            images.flash[i] = static_cast<std::uint8_t>(i ^ (i >> 8));
        for (std::size_t slot = 1; slot <= 5; ++slot) {
            images.flash[0xC000 + 64 * slot] = 0x0A;
            images.flash[0xC000 + 64 * slot + 1] = 0x03;
        }
        rom.assign(images.flash.begin(), images.flash.begin() + 0x4800);
        return start(profile, std::move(images));
    }
    std::vector<std::uint8_t> rom;
};

TEST_F(BurnHandlersTest, GoBurnsOnTheWorkerAndRestoresTheWindow) {
    auto& w = startFixed694();
    ASSERT_TRUE(messages().empty());
    w.userClick(m::Go);
    host.waitIdle();
    EXPECT_TRUE(w.windowEnabled());
    for (ControlId id : {m::Go, m::LoopTest, m::EzGo})
        EXPECT_TRUE(w.isEnabled(id)) << id;
    EXPECT_EQ(w.text(m::Go), "GO");
    EXPECT_EQ(w.text(m::LoopTest), "Loop Test");
    EXPECT_EQ(w.pos(m::Progress), 68);
    EXPECT_EQ(w.range(m::Progress), std::make_pair(0, 68));
    EXPECT_EQ(w.text(m::EraseIndicator).rfind("ERASE DONE!\n", 0), 0u) << w.text(m::EraseIndicator);
    EXPECT_EQ(w.text(m::CheckIndicator).rfind("ERASE DATA OK!\n", 0), 0u);
    EXPECT_EQ(w.text(m::ProgIndicator).rfind("PROG DONE!\n", 0), 0u);
    EXPECT_EQ(w.text(m::VerifyIndicator).rfind("Verify OK!\n", 0), 0u);
    EXPECT_EQ(w.text(m::ResultIndicator).rfind("SUCCESS\n", 0), 0u);
    EXPECT_TRUE(std::equal(rom.begin(), rom.end(), camera->flash().begin()));
    EXPECT_FALSE(camera->isOpen());
    // The model is the window's again.
    EXPECT_NO_THROW(state());
    (void)messages();
}

// RESULT keeps its texts and tells the outcome by its tone, the failed step's indicator too; the
// other steps stay plain.
TEST_F(BurnHandlersTest, TheOutcomeTonesResultAndTheFailedStep) {
    const struct {
        const char* name;
        std::vector<Fault> faults;
        Tone result;
        // The step that fails; kStaticId for none.
        ControlId failed;
    } cases[] = {{"a good pass", {}, Tone::Good, kStaticId},
                 {"a flipped byte fails the blank check",
                  {{FaultKind::FlipAt, 0x100}},
                  Tone::Bad,
                  m::CheckIndicator}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto& w = startFixed694(c.faults);
        w.userClick(m::Go);
        host.waitIdle();
        (void)messages();
        EXPECT_EQ(w.tone(m::ResultIndicator), c.result) << w.text(m::ResultIndicator);
        for (ControlId step :
             {m::EraseIndicator, m::CheckIndicator, m::ProgIndicator, m::VerifyIndicator})
            EXPECT_EQ(w.tone(step), step == c.failed ? Tone::Bad : Tone::Normal)
                << step << " " << w.text(step);
        EXPECT_TRUE(w.text(m::ResultIndicator) == "RESULT" ||
                    w.text(m::ResultIndicator).starts_with("SUCCESS\n"));
    }
}

// The window's settings file names the records store and serial-number mode; GO writes each pass
// to the store, and a pool the store does not hold refuses the run before the camera is touched.
TEST_F(BurnHandlersTest, GoKeepsItsPassInTheStoreItsSettingsName) {
    auto& w = startFixed694();
    std::ofstream(folder / kSettingsFile) << "[Records]\r\nStore = line.sqlite\r\n";
    w.userClick(m::Go);
    host.waitIdle();
    (void)messages();
    auto store = OpenRecordsStore({"line.sqlite"}, folder.path());
    ASSERT_TRUE(store);
    ASSERT_EQ((*store)->passes({}).size(), 1u);
    EXPECT_EQ((*store)->passes({}).front().result, "SUCCESS");

    std::ofstream(folder / kSettingsFile)
        << "[Records]\r\nStore = line.sqlite\r\nSerialPool = nowhere\r\n";
    w.userClick(m::Go);
    host.waitIdle();
    EXPECT_EQ(messageTexts(),
              std::vector{MessageOf(RecordsMessage::PoolUnknown, {"line.sqlite", "nowhere"}).text});
    EXPECT_EQ((*store)->passes({}).size(), 1u);
    EXPECT_TRUE(w.isEnabled(m::Go));
}

TEST_F(BurnHandlersTest, GoRefusesWithoutTaskOrTarget) {
    auto& w = startFixed694();
    w.userClick(m::BurnToDevice);
    ASSERT_FALSE(w.isChecked(m::BurnToDevice));
    w.userClick(m::Go);
    host.waitIdle();
    auto shown = messages();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "There is NO Task to Do");
    EXPECT_EQ(shown[0].caption, "No Task");

    w.check(m::SaveAll, true);
    w.setText(m::TargetPath, "");
    w.userClick(m::Go);
    host.waitIdle();
    shown = messages();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "Target File is NOT Assigned");
    EXPECT_EQ(shown[0].caption, "Error Occur");
    EXPECT_EQ(w.text(m::ResultIndicator), "RESULT");
    // Only the start-up opened the camera.
    const auto& calls = camera->calls();
    EXPECT_EQ(
        std::count_if(calls.begin(), calls.end(),
                      [](const auto& c) { return c.function == "Initialize_DriverInterface"; }),
        1);
}

} // namespace
} // namespace tindrel
