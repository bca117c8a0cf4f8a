/*
 * Tests the sensor source message table: each row's id matches its index, each text is non-empty
 * and unique, the row count equals SensorSourceMessage::Count, and SensorSourceText puts the file
 * name into the texts that take one.
 */
#include "sources/SensorSourceMessages.h"

#include <gtest/gtest.h>
#include <set>

namespace tindrel {
namespace {

TEST(SensorSourceMessages, EveryIdHasItsRowInOrderAndEveryTextIsThereOnce) {
    std::set<std::string_view> texts;
    for (std::size_t i = 0; i < kSensorSourceMessages.size(); ++i) {
        const auto& row = kSensorSourceMessages[i];
        EXPECT_EQ(static_cast<std::size_t>(row.id), i);
        EXPECT_FALSE(row.text.empty());
        EXPECT_TRUE(texts.insert(row.text).second) << row.text;
    }
    EXPECT_EQ(kSensorSourceMessages.size(), static_cast<std::size_t>(SensorSourceMessage::Count));
}

TEST(SensorSourceMessages, FileNameTakesItsPlace) {
    EXPECT_EQ(SensorSourceText(SensorSourceMessage::FileFormatError, "init.txt"),
              "init.txt file format error");
    // SensorDataProcessError ignores the file name it is given.
    EXPECT_EQ(SensorSourceText(SensorSourceMessage::SensorDataProcessError, "init.txt"),
              "Sensor Data Process Error");
}

} // namespace
} // namespace tindrel
