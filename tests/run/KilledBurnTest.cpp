// A burn whose program dies after it took its serial number: the number stays spent.
#include "RunRig.h"
#include "run/RecordsLocation.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

namespace tindrel {
namespace {

using namespace test;

// Ends the process, as a pulled plug or a killed program would, when the camera is erased.
class DieAtErase : public CallObserver {
public:
    void received(const LibraryCall& call) override {
        if (call.function == "EraseSF")
            _exit(9);
    }
};

TEST(KilledBurnTest, ANumberTakenByABurnThatDiedIsSpentAndNeverGivenAgain) {
    RunRig rig(kFixed694);
    rig.fillFixed694();
    rig.state.parameters.ParametersLoaded = true;
    rig.options.records.serialPool = "line";
    {
        auto store = OpenRecordsStore({}, rig.work.path());
        ASSERT_TRUE(store);
        ASSERT_TRUE((*store)->addPool(
            {.name = "line", .prefix = "TL-", .width = 6, .first = 1, .last = 9}));
    }
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        DieAtErase die;
        rig.calls = &die;
        rig.run();
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 9) << "the burn died at the erase";

    auto store = std::move(*OpenRecordsStore({}, rig.work.path()));
    const auto spent = store->spentSerials("line");
    ASSERT_EQ(spent.size(), 1u);
    EXPECT_EQ(spent[0].text, "TL-000001");
    EXPECT_EQ(spent[0].result, "") << "no pass was recorded for it";
    EXPECT_EQ(store->takeSerial("line", {"next", "host", std::nullopt, "t"})->text, "TL-000002");
}

} // namespace
} // namespace tindrel
