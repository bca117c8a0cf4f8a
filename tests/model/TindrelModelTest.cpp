#include "model/TindrelModel.h"

#include <gtest/gtest.h>
#include <thread>

namespace tindrel {
namespace {

TEST(TindrelModelTest, ARunHoldsTheModelUntilItsAccessEnds) {
    TindrelModel model;
    model.edit()->choices.steps.verify = 0;
    {
        auto run = model.beginRun();
        ASSERT_TRUE(run);
        EXPECT_TRUE(model.runInProgress());
        EXPECT_EQ(model.edit(), nullptr);
        EXPECT_EQ(model.view(), nullptr);
        EXPECT_FALSE(model.beginRun()) << "a second run while one is in progress";
        EXPECT_EQ(run->state().choices.steps.verify, 0);

        // Moving the access keeps the run going; only the last holder ends it.
        auto moved = std::move(*run);
        run.reset();
        EXPECT_TRUE(model.runInProgress());
    }
    EXPECT_FALSE(model.runInProgress());
    ASSERT_NE(model.edit(), nullptr);
    EXPECT_TRUE(model.beginRun());
}

// What a worker wrote is seen by the window thread once the run has ended (checked by the
// ThreadSanitizer build too).
TEST(TindrelModelTest, AWorkerHandsTheStateBackWhenItsRunEnds) {
    TindrelModel model;
    auto run = model.beginRun();
    ASSERT_TRUE(run);
    std::thread worker([access = std::move(*run)]() mutable {
        access.state().parameters.ParameterLength = 42;
        access.state().choices.chipNumber = "471";
    });
    run.reset();
    const ModelState* state = nullptr;
    while (!(state = model.view()))
        std::this_thread::yield();
    EXPECT_EQ(state->parameters.ParameterLength, 42);
    EXPECT_EQ(state->choices.chipNumber, "471");
    worker.join();
}

} // namespace
} // namespace tindrel
