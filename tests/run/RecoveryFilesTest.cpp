// The pieces of the run's records: the file stamps, the serial number text and the run log's
// quoting.
#include "params/CompactBlock.h"
#include "params/TestData.h"
#include "run/RunLog.h"
#include "run/SerialNumberText.h"
#include "run/WallTime.h"

#include <gtest/gtest.h>

namespace tindrel {
namespace {

using namespace test;
using namespace std::chrono;

RomVersion Version(const RomVersionBytes& bytes) {
    RomVersion version;
    version.bytes = bytes;
    return version;
}

WallTime At(int y, unsigned mo, unsigned d, int h, int mi, int s) {
    return sys_days(year(y) / month(mo) / day(d)) + hours(h) + minutes(mi) + seconds(s);
}

TEST(WallTime, StampsAndTheirTimes) {
    const WallTime t = At(2026, 2, 3, 4, 5, 6);
    EXPECT_EQ(FileStamp(t), "20260203-040506");
    EXPECT_EQ(IsoTime(t), "2026-02-03T04:05:06Z");
    EXPECT_EQ(DisplayTime(t), "2026-02-03 04:05:06 UTC");
    EXPECT_EQ(ParseFileStamp("20260203-040506"), t);
    EXPECT_EQ(ParseFileStamp("20240229-235959"), At(2024, 2, 29, 23, 59, 59));
    for (const char* bad : {"20260230-000000", "20261301-000000", "20260101-240000",
                            "20260101-006000", "20260101-000060", "2026010-1000000",
                            "20260101_000000", "2026O101-000000", "20260101-00000", ""}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(ParseFileStamp(bad));
    }
}

TEST(SerialNumberText, FromTheFixedSlotAndTheCompactChain) {
    Bytes fixed(0xF00, 0xFF);
    const Bytes serial{0x0A, 0x03, 'S', 0, 'N', 0, 0xE9, 0, 0xAC, 0x20};
    std::copy(serial.begin(), serial.end(), fixed.begin() + 0xC0);
    EXPECT_EQ(SerialNumberText(fixed, BackendClass::Fixed694), "SN\xC3\xA9\xE2\x82\xAC");
    fixed[0xC1] = 0x04;
    EXPECT_EQ(SerialNumberText(fixed, BackendClass::Fixed694), "");
    fixed[0xC1] = 0x03;
    fixed[0xC0] = 0x40;
    EXPECT_EQ(SerialNumberText(fixed, BackendClass::Fixed2048), "");

    Bytes compact = CompactBase("694", {4, 10, 6, 8}, kFirstAe, true);
    const std::size_t string2 = 0x15 + 4 + 10;
    compact[string2 + 2] = 'A';
    compact[string2 + 4] = 0x01;
    EXPECT_EQ(SerialNumberText(compact, BackendClass::CompactAe), "A?");
    // A chain that leaves the block has no serial number.
    EXPECT_EQ(SerialNumberText(std::span(compact).first(string2 + 3), BackendClass::CompactAe), "");
    compact[0x15] = 0;
    EXPECT_EQ(SerialNumberText(compact, BackendClass::CompactVideo), "");
}

TEST(RunLog, FieldsAreQuotedWithTheirQuotesDoubled) {
    RunLogLine line;
    line.start = At(2026, 1, 2, 3, 4, 5);
    line.duration = 12340ms;
    line.version = Version({'7', '4', '5', 'R', 0, 1, 0xAB, 0xFF});
    line.backend = BackendClass::Fixed2048;
    line.storage = MemoryKind::SerialFlash;
    line.serialNumber = "A,\"B\"";
    line.result = "VERIFY: Rom Code Compare Fail!";
    line.imageCrc = 0x0ABC;
    EXPECT_EQ(RunLogRow(line), "\"2026-01-02T03:04:05Z\",\"12.34\",\"745R.,01,AB,FF\","
                               "\"Fixed2048\",\"serial flash\",\"A,\"\"B\"\"\","
                               "\"VERIFY: Rom Code Compare Fail!\",\"0ABC\",\"\"\r\n");
}

} // namespace
} // namespace tindrel
