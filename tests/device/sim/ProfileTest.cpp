/*
 * Checks the text form of CameraProfile. FormatProfile and ParseProfile must round-trip any
 * profile, and the parser accepts comments, blank lines and padding. Each rejected line raises a
 * SimError that names its line number. The rom-version text is tested on its own through
 * ParseRomVersionText and RomVersionText.
 */
#include "device/sim/CameraProfile.h"
#include "device/sim/SimError.h"

#include <gtest/gtest.h>

namespace tindrel {
namespace {

TEST(CameraProfile, RoundTripsThroughItsText) {
    CameraProfile profile;
    // The last three ROM version bytes are raw values, not characters, and they appear as hex in
    // the text.
    profile.romVersion = {'5', '8', '3', 'R', '0', 0x01, 0x30, 0xFE};
    profile.memory = MemoryKind::Eeprom;
    profile.eepromSize = 1024;
    profile.flashChip = "PMC: PM25LV010";
    profile.flashStatus = 0x9C;
    profile.bypassLength = 4096;
    profile.newSensorTable = true;
    profile.openResult = -2;
    profile.resetResult = 0;
    profile.timing = SimTiming::Realistic;
    // Covers every fault kind, including the extremes 0xFFFF and fail-nth 4096, so each kind and
    // each large value must survive formatting and parsing.
    profile.faults = {
        {FaultKind::RomVersion, 0},    {FaultKind::ReadAt, 0xFFFF}, {FaultKind::StuckAt, 0x20},
        {FaultKind::WriteAt, 0},       {FaultKind::Bypass, 0},      {FaultKind::Close, 0},
        {FaultKind::FlipAt, 0xABCD},   {FaultKind::FailNth, 1},     {FaultKind::FailNth, 4096},
        {FaultKind::DisconnectAt, 12}, {FaultKind::ThrowNth, 3}};
    EXPECT_EQ(ParseProfile(FormatProfile(profile)), profile);

    CameraProfile defaults;
    EXPECT_EQ(ParseProfile(FormatProfile(defaults)), defaults);

    CameraProfile unknownStorage;
    // A memory value outside the enum is written as its number and read back unchanged, and a
    // numeric 2 parses as Eeprom.
    unknownStorage.memory = static_cast<MemoryKind>(7);
    EXPECT_NE(FormatProfile(unknownStorage).find("memory = 7\n"), std::string::npos);
    EXPECT_EQ(ParseProfile(FormatProfile(unknownStorage)), unknownStorage);
    EXPECT_EQ(ParseProfile("rom-version = 694R0,01,20,05\nmemory = 2\n").memory,
              MemoryKind::Eeprom);
}

TEST(CameraProfile, ReadsCommentsBlanksAndSpacesAroundValues) {
    // Leading spaces, a trailing CR, spaces around '=' and lowercase hex digits are all accepted.
    // Values keep their inner spaces, as in the flash chip name.
    auto profile = ParseProfile("# a camera\n\n  rom-version=471RO,02,00,0a  \r\n"
                                "flash-chip =  AT: AT25F512\nfail = stuck@0x10\n"
                                "fail = fail-nth@10\nfail = disconnect@7\nfail = flip@a0\n"
                                "fail = bypass\nfail = close\n");
    EXPECT_EQ(profile.romVersion, (RomVersionBytes{'4', '7', '1', 'R', 'O', 2, 0, 0x0A}));
    EXPECT_EQ(profile.flashChip, "AT: AT25F512");
    EXPECT_EQ(profile.faults, (std::vector<Fault>{{FaultKind::StuckAt, 0x10},
                                                  {FaultKind::FailNth, 10},
                                                  {FaultKind::DisconnectAt, 7},
                                                  {FaultKind::FlipAt, 0xA0},
                                                  {FaultKind::Bypass, 0},
                                                  {FaultKind::Close, 0}}));
    // Formatting writes fail-nth and disconnect counts in decimal and the flip address as four
    // uppercase hex digits.
    EXPECT_NE(FormatProfile(profile).find("fail = fail-nth@10\nfail = disconnect@7\n"
                                          "fail = flip@00A0\nfail = bypass\nfail = close\n"),
              std::string::npos);
    // A profile with no flash-status line leaves the optional empty.
    EXPECT_FALSE(profile.flashStatus.has_value());
}

TEST(CameraProfile, RefusesBadLinesNamingTheLine) {
    // Each entry is a whole profile. All but the first begin with a valid rom-version, so only the
    // second line is at fault; fail-nth@1a fails because counts are decimal.
    const std::vector<std::string> bad{
        "memory = flash\n",                                   // no rom-version
        "rom-version = 694R0,01,20,05\nmemory = rom\n",       // unknown value
        "rom-version = 694R0,01,20,05\nmemory = 256\n",       // not a probe answer
        "rom-version = 694R0,01,20,05\ncolour = red\n",       // unknown key
        "rom-version = 694R0,01,20,05\njust words\n",         // no '='
        "rom-version = 694R0,01,20,05\neeprom-size = 300\n",  // not a size
        "rom-version = 694R0,01,20,05\nflash-status = 100\n", // above a byte
        "rom-version = 694R0,01,20,05\nfail = read@10000\n",  // beyond 64 KiB
        "rom-version = 694R0,01,20,05\nfail = erase@10\n",    // erase takes no address
        "rom-version = 694R0,01,20,05\nfail = read\n",        // read needs one
        "rom-version = 694R0,01,20,05\nfail = fail-nth@0\n",  // calls count from 1
        "rom-version = 694R0,01,20,05\nfail = disconnect@0\n",
        "rom-version = 694R0,01,20,05\nfail = fail-nth@x\n",
        "rom-version = 694R0,01,20,05\nfail = fail-nth@-1\n",
        "rom-version = 694R0,01,20,05\nfail = fail-nth@1a\n", // decimal
        "rom-version = 694R0,01,20,05\nfail = disconnect\n",
        "rom-version = 694R0,01,20,05\nfail = flip@zz\n",
        "rom-version = 694R0,01,20,05\nfail = flip@10000\n",
        "rom-version = 694R0,01,20,05\nfail = flip\n",
        "rom-version = 694R0,01,20,05\nfail = bypass@10\n",
        "rom-version = 694R0,01,20,05\nfail = close@1\n",
        "rom-version = 694R0,01,20,05\nfail = unplug\n",
        "rom-version = 694R0,01,20,05\nopen-result = two\n",
        "rom-version = 694R0,01,20,05\nbypass-length = -1\n",
        "rom-version = 694R0,01,20,05\nflash-chip = mxic: mx25l8005\n",
    };
    for (const auto& text : bad)
        EXPECT_THROW(ParseProfile(text), SimError) << text;
    try {
        ParseProfile("rom-version = 694R0,01,20,05\n\nmemory = rom\n");
        FAIL();
    } catch (const SimError& error) {
        EXPECT_EQ(std::string(error.what()),
                  "profile line 3: memory: \"rom\" is not flash, eeprom, none or a probe answer "
                  "0..255");
    }
}

TEST(RomVersionText, ReadsFiveCharactersAndThreeHexBytes) {
    // The five leading characters keep their case. Each byte takes one or two hex digits in either
    // case and is formatted back as two uppercase digits.
    EXPECT_EQ(ParseRomVersionText("694R0,01,20,05"),
              (RomVersionBytes{'6', '9', '4', 'R', '0', 0x01, 0x20, 0x05}));
    EXPECT_EQ(ParseRomVersionText("694r0,90,0,ff"),
              (RomVersionBytes{'6', '9', '4', 'r', '0', 0x90, 0x00, 0xFF}));
    EXPECT_EQ(RomVersionText({'7', '4', '5', 'R', 'A', 0x0B, 0x00, 0xC0}), "745RA,0B,00,C0");
    // These are refused: four or six leading characters, too few or too many bytes, a trailing
    // comma, a value over 0xFF, an empty field, a space among the characters, and separators other
    // than commas.
    for (const char* bad :
         {"694R,01,20,05", "694R00,01,20,05", "694R0,01,20", "694R0,01,20,05,", "694R0,01,20,05,06",
          "694R0,100,20,05", "694R0,,20,05", "69 R0,01,20,05", "694R0;01;20;05"})
        EXPECT_THROW(ParseRomVersionText(bad), SimError) << bad;
}

} // namespace
} // namespace tindrel
