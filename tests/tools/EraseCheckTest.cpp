/*
 * Checks EraseCheck, which reads flash from address 0 in a single 0x10000-byte request. It reports
 * the lowest byte that is not erased, as its index and value in lowercase hex without leading
 * zeros. When the read itself fails, it reports the driver failure message instead.
 */
#include "tools/EraseCheck.h"

#include "support/CallRecord.h"

#include <gtest/gtest.h>
#include <optional>

namespace tindrel {
namespace {

using test::Calls;
using test::kOpen;
using Strings = std::vector<std::string>;

// The check reads the first 64 KiB in one request, all the flash there is; nothing beyond it is
// looked at.
TEST(EraseCheckTest, ReportsTheFirstByteThatIsNotErasedWithinTheFirst64KiB) {
    const struct {
        std::optional<std::size_t> index;
        std::uint8_t value;
        Strings messages;
    } cases[] = {
        {0, 0x00, {"Error! Erase Data[0]==0"}},
        {0xFFFF, 0x7E, {"Error! Erase Data[ffff]==7e"}},
        {0xABC, 0xFE, {"Error! Erase Data[abc]==fe"}},
        {std::nullopt, 0x00, {}},
    };
    for (const auto& c : cases) {
        CameraProfile profile;
        auto images = BlankImages(profile);
        // The blank case leaves every byte erased and expects no message. In the 0xFFFF case,
        // masking 0x7E with 0x7E keeps the value that gets reported.
        if (c.index) {
            images.flash[*c.index] = c.value;
            images.flash[0xFFFF] &= 0x7E; // a later byte is not reported
        }
        SimulatedCamera camera(profile, std::move(images));
        camera.Initialize_DriverInterface();
        const auto blank = EraseCheck(camera);
        EXPECT_EQ(blank.ok(), c.messages.empty());
        EXPECT_EQ(blank.ok() ? Strings{} : Strings{blank.message().text}, c.messages);
        EXPECT_EQ(camera.calls(),
                  (Calls{kOpen, {"ReqToDriver", {request::ReadSerialFlash, 0, 0x10000}}}));
    }
}

TEST(EraseCheckTest, AFailedReadIsReported) {
    CameraProfile profile;
    // The fault sits on the last byte of the single request, and that is enough to fail the whole
    // read.
    profile.faults = {{FaultKind::ReadAt, 0xFFFF}};
    SimulatedCamera camera(profile, BlankImages(profile));
    camera.Initialize_DriverInterface();
    const auto blank = EraseCheck(camera);
    ASSERT_FALSE(blank);
    EXPECT_EQ(blank.message().text, "Request to Driver Failed!");
}

} // namespace
} // namespace tindrel
