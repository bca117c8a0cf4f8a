#include "tools/EraseCheck.h"

#include "FakeFlashCamera.h"
#include "support/RecordingSink.h"

#include <gtest/gtest.h>

namespace tindrel {
namespace {

using Strings = std::vector<std::string>;

TEST(EraseCheckTest, ReportsTheFirstByteThatIsNotErasedWithinTheFirst64KiB) {
    const struct {
        std::size_t index;
        std::uint8_t value;
        Strings messages;
    } cases[] = {
        {0, 0x00, {"Error! Erase Data[0]==0"}},
        {0xFFFF, 0x7E, {"Error! Erase Data[ffff]==7e"}},
        {0xABC, 0xFE, {"Error! Erase Data[abc]==fe"}},
        {0x10000, 0x00, {}},
    };
    for (const auto& c : cases) {
        test::FakeFlashCamera camera;
        camera.storage.resize(0x20000, 0xFF);
        camera.storage[c.index] = c.value;
        camera.storage[0x1FFFF] = 0x00;
        test::RecordingSink sink;
        EXPECT_EQ(EraseCheck(camera, sink), c.messages.empty());
        EXPECT_EQ(sink.messages, c.messages);
        EXPECT_EQ(camera.calls, Strings{"ReqToDriver 7 0 10000"});
    }
}

TEST(EraseCheckTest, AFailedReadIsReported) {
    test::FakeFlashCamera camera;
    camera.readsWork = false;
    test::RecordingSink sink;
    EXPECT_FALSE(EraseCheck(camera, sink));
    EXPECT_EQ(sink.messages, Strings{"Request to Driver Failed!"});
}

} // namespace
} // namespace tindrel
