/*
 * A non-empty option wins, then a non-empty variable; with neither, null and empty alike, nothing
 * is chosen, which the test name calls the built-in library.
 */
#include "DeviceLibraryOption.h"

#include <gtest/gtest.h>

namespace tindrel {
namespace {

TEST(DeviceLibraryOptionTest, TheOptionWinsOverTheVariableAndNeitherMeansBuiltIn) {
    struct Case {
        std::string option;
        const char* variable;
        std::optional<std::filesystem::path> chosen;
    };
    const Case cases[] = {
        {"", nullptr, std::nullopt},
        {"", "", std::nullopt},
        {"", "/opt/maker/libcam.so", "/opt/maker/libcam.so"},
        {"./libcam.so", "/opt/maker/libcam.so", "./libcam.so"},
        {"./libcam.so", nullptr, "./libcam.so"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChosenDeviceLibrary(c.option, c.variable), c.chosen) << c.option;
}

} // namespace
} // namespace tindrel
