// Exceptions inside a run, from the device library or from the observer, in each step of a pass:
// the run ends like a failed step, and every part of the end-of-run restore still runs.
#include "RunRig.h"
#include "common/FileAccess.h"
#include "run/RecoveryMessages.h"
#include "run/RunMessages.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace tindrel {
namespace {

using namespace test;

// Block-protect bits set, as a camera leaves the factory: the run lifts them and must put them
// back.
constexpr std::uint8_t kProtectedStatus = 0x1C;

std::string KeptCopyText(const RunRig& rig) {
    const auto copy = rig.work / "recovery" / "694R-20261213-223802.bin";
    return MessageOf(RecoveryMessage::CopyKept, {copy.string()}).text;
}

std::string LastLogLine(const RunRig& rig) {
    const auto log = ReadWholeFile(rig.work / "log" / "runs.csv");
    if (!log)
        return {};
    const std::string& text = *log;
    const auto end = text.rfind("\r\n");
    const auto start = text.rfind("\r\n", end == 0 ? 0 : end - 1);
    return text.substr(start == std::string::npos ? 0 : start + 2, end - start - 2);
}

void PrepareFixed694(RunRig& rig) {
    rig.fillFixed694();
    rig.profile.flashStatus = kProtectedStatus;
}

// Everything a run leaves behind when an exception ended its pass: the restore ran to its end,
// the protection is back, the camera is closed, and the log line names the failure.
void ExpectRestoredAfterFailure(RunRig& rig, const std::string& failure) {
    EXPECT_TRUE(EndsWith(rig.observer.events, kRestore))
        << testing::PrintToString(rig.observer.events);
    EXPECT_EQ(rig.camera->flashStatus(), kProtectedStatus);
    EXPECT_FALSE(rig.camera->isOpen());
    EXPECT_EQ(rig.callNames().back(), "UnInitialize_DriverInterface");
    EXPECT_NE(LastLogLine(rig).find(failure), std::string::npos) << LastLogLine(rig);
}

// The library throws at the first call of each step in turn.
TEST(RunExceptions, ALibraryThatThrowsInAnyStepEndsThePassAndTheRestoreRuns) {
    RunRig good(kFixed694);
    PrepareFixed694(good);
    ASSERT_TRUE(good.run()) << testing::PrintToString(good.observer.events);
    EXPECT_EQ(good.camera->flashStatus(), kProtectedStatus);
    const auto at = [&](const std::string& caption) {
        const auto found = good.observer.callsAtCaption.find(caption);
        EXPECT_NE(found, good.observer.callsAtCaption.end()) << caption;
        return found == good.observer.callsAtCaption.end() ? 0u : found->second;
    };
    const struct {
        const char* step;
        std::size_t call;
        const char* failedCaption;
        // The storage was saved before the step: the failure names the copy.
        bool kept;
        // The part the observer hears the pass failed in.
        PassPart part;
    } cases[] = {
        {"backup", at("ERASE=ERASE.....") + 1, nullptr, false, PassPart::Erase},
        {"blank check", at("CHECK=CHECK.....") + 1, "CHECK=ERASE DATA ERR!", true, PassPart::Check},
        {"program", at("PROG=PROG.....") + 1, "PROG=PROG FAIL!", true, PassPart::Prog},
        {"verify", at("VERIFY=VERIFY.....") + 1, "VERIFY=Verify FAIL!", true, PassPart::Verify},
        {"CRC16", at("VERIFY=Verify OK!\n0.00 s") + 1, nullptr, true, PassPart::Crc16},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        RunRig rig(kFixed694);
        PrepareFixed694(rig);
        rig.profile.faults = {{FaultKind::ThrowNth, static_cast<std::uint32_t>(c.call)}};
        EXPECT_FALSE(rig.run());
        EXPECT_EQ(rig.observer.failedParts, std::vector{c.part});

        const auto texts = rig.observer.messageTexts();
        const auto stopped = std::find_if(texts.begin(), texts.end(), [](const std::string& t) {
            return t.starts_with("The burn stopped on an unexpected error: the library threw at "
                                 "call ");
        });
        ASSERT_NE(stopped, texts.end()) << testing::PrintToString(texts);
        if (c.failedCaption) {
            EXPECT_NE(
                std::find(rig.observer.events.begin(), rig.observer.events.end(), c.failedCaption),
                rig.observer.events.end());
        }
        EXPECT_EQ(std::find(texts.begin(), texts.end(), KeptCopyText(rig)) != texts.end(), c.kept);
        ExpectRestoredAfterFailure(rig, "the library threw at call " + std::to_string(c.call));
        EXPECT_EQ(std::filesystem::exists(rig.work / "recovery" / "694R-20261213-223802.bin"),
                  c.kept);
    }
}

// An observer that throws when a step starts working, as a window whose control call fails.
class ThrowingObserver : public RecordingObserver {
public:
    explicit ThrowingObserver(std::string at) : at_(std::move(at)) {}
    void caption(RunCaption which, const std::string& text) override {
        RecordingObserver::caption(which, text);
        if (std::string(CaptionName(which)) + "=" + text == at_)
            throw std::runtime_error("the window could not be told");
    }

private:
    std::string at_;
};

TEST(RunExceptions, AnObserverThatThrowsInAnyStepEndsThePassAndTheRestoreRuns) {
    const struct {
        const char* at;
        bool kept;
    } cases[] = {
        {"ERASE=ERASE.....", false},  {"ERASE=ERASE DONE!\n0.00 s", true},
        {"CHECK=CHECK.....", true},   {"PROG=PROG.....", true},
        {"VERIFY=VERIFY.....", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.at);
        RunRig rig(kFixed694);
        PrepareFixed694(rig);
        ThrowingObserver observer(c.at);
        rig.camera = std::make_unique<SimulatedCamera>(rig.profile, rig.images);
        EXPECT_FALSE(BurnWorker({*rig.camera, rig.state, rig.options, observer,
                                 [] { return std::chrono::milliseconds(0); }, kHeartbeatPeriod,
                                 [] { return RigWallTime(); }}));
        const auto texts = observer.messageTexts();
        EXPECT_NE(
            std::find(texts.begin(), texts.end(),
                      MessageOf(RunMessage::RunStopped, {"the window could not be told"}).text),
            texts.end())
            << testing::PrintToString(texts);
        EXPECT_EQ(std::find(texts.begin(), texts.end(), KeptCopyText(rig)) != texts.end(), c.kept);
        EXPECT_TRUE(EndsWith(observer.events, kRestore)) << testing::PrintToString(observer.events);
        EXPECT_EQ(rig.camera->flashStatus(), kProtectedStatus);
        EXPECT_FALSE(rig.camera->isOpen());
        EXPECT_NE(LastLogLine(rig).find("the window could not be told"), std::string::npos)
            << LastLogLine(rig);
    }
}

// From PROG on every report throws, the restore's own included: the camera still gets its
// protection back and is closed, and the log line names the failure.
TEST(RunExceptions, AnObserverThatThrowsOnEveryReportStillLeavesTheCameraRestored) {
    class Unreachable : public RecordingObserver {
    public:
        void message(const Message& message) override {
            RecordingObserver::message(message);
            fail();
        }
        void caption(RunCaption which, const std::string& text) override {
            armed_ = armed_ || (which == RunCaption::Prog && text == "PROG.....");
            fail();
        }
        void windowEnabled(bool) override { fail(); }
        void startButtonsEnabled(bool) override { fail(); }

    private:
        void fail() const {
            if (armed_)
                throw std::runtime_error("gone");
        }
        bool armed_ = false;
    } observer;
    RunRig rig(kFixed694);
    PrepareFixed694(rig);
    rig.camera = std::make_unique<SimulatedCamera>(rig.profile, rig.images);
    EXPECT_FALSE(BurnWorker({*rig.camera, rig.state, rig.options, observer,
                             [] { return std::chrono::milliseconds(0); }, kHeartbeatPeriod,
                             [] { return RigWallTime(); }}));
    EXPECT_EQ(rig.camera->flashStatus(), kProtectedStatus);
    EXPECT_FALSE(rig.camera->isOpen());
    EXPECT_NE(LastLogLine(rig).find("gone"), std::string::npos) << LastLogLine(rig);
    EXPECT_TRUE(std::filesystem::exists(rig.work / "recovery" / "694R-20261213-223802.bin"));
}

} // namespace
} // namespace tindrel
