/*
 * Checks CpuRateSelection, which says whether the CPU rate is raised for a ROM version and a force
 * flag. A forced call returns false for every version tried. An unforced call either asks the
 * camera for its flash type or decides from the version bytes alone. The tests tell these two
 * paths apart by counting GetFlashType calls.
 */
#include "tools/CpuRate.h"

#include "support/CallRecord.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace tindrel {
namespace {

// Builds a RomVersion from the first five characters of tag and puts generation in byte 5, leaving
// bytes 6 and 7 at their defaults; version("758R0", 2) gives '7','5','8','R','0',2.
RomVersion version(const char* tag, std::uint8_t generation) {
    RomVersion v;
    std::copy_n(tag, 5, v.bytes.begin());
    v.bytes[5] = generation;
    return v;
}

TEST(CpuRateTest, TheForceFlagAlwaysKeeps12MHz) {
    for (const auto& v :
         {version("694R0", 1), version("758R0", 2), version("637R0", 2), version("999R0", 0)}) {
        CameraProfile profile;
        SimulatedCamera camera(profile, BlankImages(profile));
        camera.Initialize_DriverInterface();
        camera.SetFlashType(flash_type::Pmc);
        EXPECT_FALSE(CpuRateSelection(camera, v, true));
        EXPECT_EQ(camera.calls().size(), 2u);
    }
}

TEST(CpuRateTest, SomeBackendsDecideByTheFlashType) {
    // The lowercase tag 758r0 is decided like 758R0. The generation byte alone can switch the
    // rule: 758R0 generation 4 and 637R0 generation 2 skip the query that generations 2 and 1
    // make.
    const struct {
        RomVersion version;
        bool byFlashType;
        bool raised;
    } cases[] = {
        {version("758R0", 2), true, true},   {version("758r0", 3), true, true},
        {version("758R0", 4), false, true},  {version("637R0", 1), true, true},
        {version("769R0", 2), true, true},   {version("769R0", 1), false, true},
        {version("814R0", 1), true, true},   {version("825R0", 0), true, true},
        {version("836R0", 9), true, true},   {version("637R0", 2), false, false},
        {version("637R0", 5), false, false}, {version("694R0", 1), false, true},
        {version("637R0", 0), false, true},  {version("637R0", 0x90), false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.version.bytes.begin(), c.version.bytes.begin() + 4) + " " +
                     std::to_string(c.version.bytes[5]));
        for (int flashType : {0, flash_type::Sst, flash_type::Pmc}) {
            CameraProfile profile;
            SimulatedCamera camera(profile, BlankImages(profile));
            camera.Initialize_DriverInterface();
            camera.SetFlashType(flashType);
            // When the flash type decides, only SST gives false: for 758R0 generation 2, codes 0
            // and Pmc give true and Sst gives false. Otherwise the case's fixed answer holds for
            // all three codes.
            const bool expected = c.byFlashType ? flashType != flash_type::Sst : c.raised;
            EXPECT_EQ(CpuRateSelection(camera, c.version, false), expected);
            EXPECT_EQ(test::CountCalls(camera, "GetFlashType"), c.byFlashType ? 1 : 0);
        }
    }
}

} // namespace
} // namespace tindrel
