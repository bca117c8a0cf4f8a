/*
 * Checks the static field tables that describe the parameter layout. Every listed table keeps its
 * fields in rising order, without overlap, inside its own range and 1 to 4 bytes wide. Most tables
 * also cover their range with no gap, while the AE records start one byte in. The descriptor table
 * leaves two byte ranges unwritten. The six string areas are indexed in order, and the last two
 * share one end.
 */
#include "params/ParameterFields.h"

#include <gtest/gtest.h>

namespace tindrel {
namespace {

// Every table's fields rise, never overlap and stay inside the table's range.
void expectOrderedInside(const FieldTable& table) {
    // Starting from the table's begin means a first field placed before the range fails just like
    // an overlap would.
    std::size_t previousEnd = table.begin;
    for (const auto& field : table.fields) {
        // GE allows a gap between fields but rejects any field that starts inside the one before
        // it.
        EXPECT_GE(field.offset, previousEnd) << table.name << ": " << field.name;
        EXPECT_LE(field.end(), table.end) << table.name << ": " << field.name;
        EXPECT_TRUE(field.width >= 1 && field.width <= 4) << field.name;
        previousEnd = field.end();
    }
}

// The fields cover the range without a gap.
void expectContiguous(const FieldTable& table) {
    std::size_t at = table.begin;
    for (const auto& field : table.fields) {
        EXPECT_EQ(field.offset, at) << table.name << ": " << field.name;
        at = field.end();
    }
    // Checked after the loop so a gap at the tail also fails; with no fields, begin must already
    // equal end.
    EXPECT_EQ(at, table.end) << table.name;
}

TEST(ParameterFields, TablesAreOrderedAndInsideTheirRanges) {
    for (const FieldTable* table :
         {&kFixedDeviceCapabilities, &kSeries74StringOffsets, &kAudioControlFields,
          &kVideoControlInfo, &kVideoControlParameters1, &kVideoControlParameters2,
          &kDescriptorParameters, &kDriverParameters, &kCompactHeader, &kFirstAeRecord,
          &kSecondAeRecord, &kCompactVideoControlData})
        expectOrderedInside(*table);
}

// The two AE records are left out of the gap check and tested below, because their first field
// sits behind a length byte.
TEST(ParameterFields, RecordsAndRegionsHaveNoGaps) {
    for (const FieldTable* table :
         {&kSeries74StringOffsets, &kAudioControlFields, &kVideoControlInfo,
          &kVideoControlParameters1, &kVideoControlParameters2, &kDriverParameters, &kCompactHeader,
          &kCompactVideoControlData})
        expectContiguous(*table);
    // The AE records begin behind their length byte.
    EXPECT_EQ(kFirstAeRecord.fields.front().offset, 1);
    // The first record's fields run from 1 to 9; the second record's last field ends at 21.
    EXPECT_EQ(kFirstAeRecord.fields.back().end(), 9u);
    EXPECT_EQ(kSecondAeRecord.fields.back().end(), 21u);
}

TEST(ParameterFields, DescriptorParametersLeaveTheUnwrittenBytes) {
    // 0x8F7..0x90F and 0x95D..0x95E belong to no field.
    for (const auto& field : kDescriptorParameters.fields) {
        // Half-open overlap test: a field [offset, end) touches 0x8F7..0x90F exactly when it
        // starts below 0x910 and ends above 0x8F7.
        EXPECT_FALSE(field.offset < 0x910 && field.end() > 0x8F7) << field.name;
        EXPECT_FALSE(field.offset < 0x95F && field.end() > 0x95D) << field.name;
    }
    EXPECT_EQ(kDescriptorParameters.fields.back().end(), 0x9B9u);
}

TEST(ParameterFields, StringAreas) {
    ASSERT_EQ(kFixedStringAreas.size(), 6u);
    for (std::size_t i = 0; i < kFixedStringAreas.size(); ++i)
        EXPECT_EQ(kFixedStringAreas[i].index, static_cast<int>(i));
    // String 4 reaches 0x1BF; String 5 sits on its tail.
    EXPECT_EQ(kFixedStringAreas[4].offset + kFixedStringAreas[4].size, 0x1C0);
    // Both sums are 0x1C0, so String 5 lies entirely inside the last bytes of String 4.
    EXPECT_EQ(kFixedStringAreas[5].offset + kFixedStringAreas[5].size, 0x1C0);
}

} // namespace
} // namespace tindrel
