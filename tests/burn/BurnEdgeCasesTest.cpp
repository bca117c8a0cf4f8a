// The burn steps' rules one at a time: string grafts and repairs, the directory move and its
// test, the string slots, the descriptor emptiness and regeneration, the Fixed471 composite.
#include "BurnRig.h"
#include "burn/CompactStrings.h"
#include "burn/FixedStringSlots.h"
#include "burn/TimingDescriptors.h"
#include "params/CompactBlock.h"
#include "sources/SensorTableFile.h"
#include "sources/SensorTableLayout.h"
#include "timing/SampleDocument.h"
#include "timing/TimingCompiler.h"
#include "usb/DescriptorFixture.h"

#include <gtest/gtest.h>

namespace tindrel {
namespace {

using namespace test;

// The low 16 bits of value, high byte first: 0x780D gives 78 0D.
Bytes bigEndian(int value) {
    return {static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value)};
}

// A directory of two tables of 10 and 6 bytes at address `at`.
Bytes directoryAt(int at) {
    // Byte count 2, then three big-endian addresses: the 7-byte directory ends at at + 7, the
    // 10-byte table runs to at + 17 and the 6-byte one to at + 23.
    Bytes table{2};
    for (int offset : {7, 17, 23}) {
        const Bytes a = bigEndian(at + offset);
        table.insert(table.end(), a.begin(), a.end());
    }
    // 16 data bytes 0x40 .. 0x4F, the two tables' 10 + 6.
    for (int i = 0; i < 16; ++i)
        table.push_back(static_cast<std::uint8_t>(0x40 + i));
    return table;
}

TEST(BurnBackup, Fixed694SerialNumberComesFromTheDeviceIntoTheFilesParameters) {
    BurnRig rig(kFixed694);
    rig.images.flash = Pattern(0x10000);
    PutValidSlots(std::span(rig.images.flash).subspan(0xC000, 0xF00));
    Bytes file(0xF00);
    // File bytes cycle through 0x80 .. 0xEF every 0x70 bytes.
    for (std::size_t i = 0; i < file.size(); ++i)
        file[i] = static_cast<std::uint8_t>(0x80 + i % 0x70);
    PutValidSlots(file);
    ASSERT_TRUE(rig.image->section(SectionId::Parameters).write(0, file));
    rig.parameters.ParametersLoaded = true;
    rig.boxes.serialNumber = true;
    rig.image->DescriptorFromFile = true;

    ASSERT_TRUE(rig.cycle()) << testing::PrintToString(rig.sink.messages);
    Bytes expected = file;
    // Only the 64 bytes at 0xC0, slot 3, come from the device's block at 0xC000; every other byte
    // is the file's.
    std::copy_n(rig.images.flash.begin() + 0xC0C0, 64, expected.begin() + 0xC0);
    const auto stored = rig.camera->flash().subspan(0xC000, 0xF00);
    EXPECT_EQ(Bytes(stored.begin(), stored.end()), expected);
}

// The device's serial number is 8 bytes longer than the file's: the rest of the block moves up
// by 8 and so do the addresses of the file's sensor table.
TEST(BurnBackup, CompactSerialNumberGraftLengthensTheBlockAndMovesTheDirectory) {
    BurnRig rig(kCompactAe);
    // Device and file blocks differ only in the third string's length, 0x1A against 0x12, so the
    // grafted block is 8 bytes longer.
    const Bytes device = CompactBase("694", {4, 10, 0x1A, 8}, kFirstAe, true);
    rig.put(rig.images.flash, 0, device);
    const Bytes file = CompactBase("694", {4, 10, 0x12, 8}, kFirstAe, true);
    ASSERT_TRUE(rig.image->section(SectionId::Parameters).write(0, file));
    const int length = static_cast<int>(file.size());
    // The file's directory addresses assume the table sits right behind the block, at its
    // ParameterLength.
    ASSERT_TRUE(rig.image->section(SectionId::Sensor).write(0, directoryAt(length)));
    rig.parameters.ParametersLoaded = true;
    rig.parameters.ParameterLength = length;
    rig.image->SensorTableFromFile = true;
    rig.image->SensorTableLength = 23;
    rig.boxes.serialNumber = true;

    rig.plug();
    ASSERT_TRUE(rig.backup()) << testing::PrintToString(rig.sink.messages);
    EXPECT_EQ(rig.parameters.ParameterLength, length + 8);
    const auto block = rig.image->section(SectionId::Parameters).bytes();
    // The third string starts at 0x15 + 14, behind strings of 4 and 10 bytes; the device's 0x1A
    // bytes are expected there.
    EXPECT_TRUE(std::equal(block.begin() + 0x15 + 14, block.begin() + 0x15 + 14 + 0x1A,
                           device.begin() + 0x15 + 14));
    // The rest of the file's block follows, read from past the file's shorter string.
    EXPECT_TRUE(std::equal(block.begin() + 0x15 + 14 + 0x1A, block.begin() + length + 8,
                           file.begin() + 0x15 + 14 + 0x12));
    // Each address 8 higher: at + 15, at + 25, at + 31.
    const Bytes moved = directoryAt(length + 8);
    const auto sensor = rig.image->section(SectionId::Sensor).bytes();
    EXPECT_TRUE(std::equal(moved.begin(), moved.end(), sensor.begin()));

    // Burning the result puts the moved directory right behind the lengthened block.
    ASSERT_TRUE(rig.camera->EraseSF() && rig.compose() && rig.verify())
        << testing::PrintToString(rig.sink.messages);
    EXPECT_TRUE(std::equal(moved.begin(), moved.end(), rig.camera->flash().begin() + length + 8));
}

TEST(BurnBackup, EqualDirectoryAddressesLeaveTheSensorTableAlone) {
    BurnRig rig(kCompactVideo, MemoryKind::Eeprom);
    rig.profile.eepromSize = 512;
    rig.images.eeprom.assign(512, 0xFF);
    const Bytes block = CompactBase("637", {4, 10, 12, 8}, 8, false);
    rig.put(rig.images.eeprom, 0, block);
    Bytes table = directoryAt(static_cast<int>(block.size()));
    // Copies the first address over the second, so both read at + 7.
    std::copy_n(table.begin() + 1, 2, table.begin() + 3);
    rig.put(rig.images.eeprom, block.size(), table);

    ASSERT_TRUE(rig.cycle()) << testing::PrintToString(rig.sink.messages);
    // With these addresses the test expects the sensor table not to be burned and its bytes to
    // stay as the camera had them.
    EXPECT_FALSE(rig.image->BurnSensorTable);
    const auto kept = rig.camera->eeprom().subspan(block.size(), table.size());
    EXPECT_EQ(Bytes(kept.begin(), kept.end()), table);
}

// String 1 of length 0x40 is not valid: it and every later string become 02 03, the block is
// rebuilt behind them and the compact serial flash image lands at 0x6010 .. 0xEFFF.
TEST(BurnCompose, CompactVideoStringRepairRebuildsTheBlock) {
    BurnRig rig(kCompactVideo);
    // String 1 claims 0x40 bytes, which the test treats as invalid; string 0 of 4 bytes stays.
    Bytes block = CompactBase("637", {4, 0x40, 12, 8}, 0, false);
    const Bytes tail = CompactTail(5, true);
    block.insert(block.end(), tail.begin(), tail.end());
    ASSERT_TRUE(rig.image->section(SectionId::Parameters).write(0, block));
    ASSERT_TRUE(rig.image->section(SectionId::RomCode).write(0, Pattern(0x9000)));
    rig.image->BurnSensorTable = false;

    // compose runs without backup, on the file's sections only.
    ASSERT_TRUE(rig.plug().EraseSF());
    ASSERT_TRUE(rig.compose()) << testing::PrintToString(rig.sink.messages);
    EXPECT_TRUE(rig.image->StringsRepaired);
    // Strings end at 0x15 + 4 + 3 × 2 = 31, where 0x07 is expected, and 31 + 7 = 38.
    EXPECT_EQ(rig.parameters.ParameterLength, 38);
    const auto repaired = rig.image->section(SectionId::Parameters).bytes();
    // String 0 keeps its length 4, type 3 and two content bytes; each later string is the two
    // bytes 02 03.
    const Bytes strings{0x04, 0x03, block[0x17], block[0x18], 0x02, 0x03, 0x02, 0x03, 0x02, 0x03};
    EXPECT_TRUE(std::equal(strings.begin(), strings.end(), repaired.begin() + 0x15));
    EXPECT_EQ(repaired[31], 0x07);
    EXPECT_EQ(repaired[38], 0x02);
    EXPECT_EQ(repaired[39], 0x00);
    // Behind the rebuilt bytes the section is 0xFF for at least 150 bytes.
    EXPECT_TRUE(FilledWith(repaired.subspan(40, 150), 0xFF));

    const auto flash = rig.camera->flash();
    EXPECT_TRUE(std::equal(repaired.begin(), repaired.begin() + 38, flash.begin()));
    EXPECT_EQ(flash[0x5100], 0x02);
    // compose alone leaves the ROM code's first 16 bytes at 0x6000 erased; its other 0x8FF0 bytes
    // run from 0x6010 up to 0xEFFF.
    EXPECT_TRUE(FilledWith(flash.subspan(0x6000, 16), 0xFF));
    const Bytes rom = Pattern(0x9000);
    EXPECT_TRUE(std::equal(rom.begin() + 16, rom.end(), flash.begin() + 0x6010));
    // The last 4 KiB stay erased.
    EXPECT_TRUE(FilledWith(flash.subspan(0xF000), 0xFF));
}

TEST(BurnCompose, CompactStringRepairKeepsValidStrings) {
    Bytes block = CompactBase("694", {4, 10, 12, 8}, 0, false);
    block.resize(0xF00, 0xFF);
    const Bytes before = block;
    // A block with valid strings is left untouched and reported as not repaired.
    EXPECT_FALSE(RepairCompactStrings(block));
    EXPECT_EQ(block, before);
    // String 0's length becomes 1; the expected result turns all four strings into 02 03 with the
    // 0x07 moved up behind them.
    block[0x15] = 0x01;
    EXPECT_TRUE(RepairCompactStrings(block));
    const Bytes empty{0x02, 0x03, 0x02, 0x03, 0x02, 0x03, 0x02, 0x03, 0x07, 0xFF};
    EXPECT_TRUE(std::equal(empty.begin(), empty.end(), block.begin() + 0x15));
}

TEST(BurnCompose, Fixed694EmptyParametersSkipTheDescriptorsButNotTheCustomSpace) {
    BurnRig rig(kFixed694);
    rig.images.flash = Pattern(0x10000);
    PutValidSlots(std::span(rig.images.flash).subspan(0xC000, 0xF00));
    // Four 0xFF bytes at the block's start are the empty parameters this test sets up.
    std::fill_n(rig.images.flash.begin() + 0xC000, 4, 0xFF);
    rig.boxes.customSpace = true;

    ASSERT_TRUE(rig.cycle()) << testing::PrintToString(rig.sink.messages);
    ASSERT_EQ(rig.notices.size(), 1u);
    EXPECT_EQ(rig.notices[0].text,
              "Parameters or Timing Table Is Empty!! The Descriptor Would Not Be Burned!!");
    const auto flash = rig.camera->flash();
    // The descriptor area is erased, while the custom space comes back as the camera had it.
    EXPECT_TRUE(FilledWith(flash.subspan(0xD000, 0x1000), 0xFF));
    EXPECT_TRUE(std::equal(flash.begin() + 0xE000, flash.begin() + 0xF000,
                           rig.images.flash.begin() + 0xE000));
    // The parameters from 0xC004 on are kept; the first four bytes are not compared.
    EXPECT_TRUE(std::equal(flash.begin() + 0xC004, flash.begin() + 0xCF00,
                           rig.images.flash.begin() + 0xC004));
}

TEST(BurnCompose, FixedStringSlots) {
    const struct {
        const char* name;
        RomVersionBytes version;
        std::size_t invalidSlot;
        // Bytes 0x20 .. 0x2B afterwards and the invalid slot's first bytes.
        Bytes words;
        Bytes slot;
    } cases[] = {
        {"745R, all valid",
         kTag745,
         0,
         {0xEE, 0xEE, 0x00, 0x40, 0x00, 0x80, 0x00, 0xC0, 0x01, 0x00, 0x01, 0x40},
         {}},
        {"745R, fifth invalid stays",
         kTag745,
         5,
         {0xEE, 0xEE, 0x00, 0x40, 0x00, 0x80, 0x00, 0xC0, 0x01, 0x00, 0xEE, 0xEE},
         {0x55, 0x55}},
        {"745R, second invalid",
         kTag745,
         2,
         {0xEE, 0xEE, 0x00, 0x40, 0x00, 0x00, 0x00, 0xC0, 0x01, 0x00, 0x01, 0x40},
         {0x02, 0x03, 0xFF}},
        {"Fixed2048, other tag",
         kFixed2048,
         5,
         {0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE},
         {0x02, 0x03, 0xFF}},
        {"Fixed694",
         kFixed694,
         3,
         {0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE},
         {0x02, 0x03, 0xFF}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // 0xEE everywhere marks bytes the repair is expected to leave alone.
        Bytes block(0xF00, 0xEE);
        PutValidSlots(block);
        // Slot k is the 64 bytes at 64 × k; a 0x55 fill makes it invalid.
        if (c.invalidSlot != 0)
            std::fill_n(block.begin() + 64 * c.invalidSlot, 64, 0x55);
        RomVersion version;
        version.bytes = c.version;
        RepairFixedStringSlots(block, version);
        // On 745R, bytes 0x22 .. 0x2B are expected to hold slots 1 to 5's big-endian offsets 0x40
        // .. 0x140; an invalid slot 2 gets offset 0 and 02 03 FF, while an invalid slot 5 keeps
        // its bytes and its word stays EE EE. The other versions leave all twelve bytes at 0xEE.
        EXPECT_EQ(Bytes(block.begin() + 0x20, block.begin() + 0x2C), c.words);
        if (c.invalidSlot != 0) {
            EXPECT_EQ(Bytes(block.begin() + 64 * c.invalidSlot,
                            block.begin() + 64 * c.invalidSlot + c.slot.size()),
                      c.slot);
        }
    }
}

// The composite of the documents' example: N = 5, L = 2, F = 1, 3, tables of 3, 10, 6, 8 and 4
// bytes from 0x7800 + 13.
TEST(BurnCompose, Fixed471DeviceCompositeIsCutIntoItsTimingTables) {
    Bytes sensor(0x7800, 0xFF);
    // N = 5 tables, followed by six big-endian addresses in bytes 1 .. 12: each table's start and,
    // last, the end.
    sensor[0] = 5;
    int address = 0x7800 + 13;
    const int lengths[] = {3, 10, 6, 8, 4};
    // Addresses 0x780D, 0x7810, 0x781A, 0x7820, 0x7828 and the end 0x782C.
    for (int k = 0; k <= 5; ++k) {
        const Bytes a = bigEndian(address);
        sensor[1 + 2 * k] = a[0];
        sensor[2 + 2 * k] = a[1];
        if (k < 5)
            address += lengths[k];
    }
    // L = 2 at byte 13, then F = 1 and 3.
    const Bytes header{2, 1, 3};
    std::copy(header.begin(), header.end(), sensor.begin() + 13);
    // Tables 1 to 4 fill bytes 16 .. 43; each byte holds its own offset.
    for (int i = 16; i < 44; ++i)
        sensor[i] = static_cast<std::uint8_t>(i);

    const auto tables = CutDeviceComposite(sensor, 2);
    ASSERT_TRUE(tables);
    ASSERT_EQ(tables->size(), 2u);
    // Tables 1 and 2 (10 + 6 bytes) get a fresh directory at 0x7800: 0x7807, 0x7807 + 10 = 0x7811,
    // 0x7811 + 6 = 0x7817.
    Bytes first{0x02, 0x78, 0x07, 0x78, 0x11, 0x78, 0x17};
    for (int i = 16; i < 32; ++i)
        first.push_back(static_cast<std::uint8_t>(i));
    // Tables 3 and 4 (8 + 4 bytes): 0x7807, 0x7807 + 8 = 0x780F, 0x780F + 4 = 0x7813.
    Bytes second{0x02, 0x78, 0x07, 0x78, 0x0F, 0x78, 0x13};
    for (int i = 32; i < 44; ++i)
        second.push_back(static_cast<std::uint8_t>(i));
    EXPECT_EQ((*tables)[0], first);
    EXPECT_EQ((*tables)[1], second);

    // Data that contradict the composite's layout are refused.
    EXPECT_FALSE(CutDeviceComposite(sensor, 1));
    Bytes badCount = sensor;
    // With L = 3 a third F would stand in byte 16, which holds 16, beyond N = 5.
    badCount[13] = 3;
    EXPECT_FALSE(CutDeviceComposite(badCount, 3));
    Bytes falling = sensor;
    // The second F becomes 1, not above the first.
    falling[15] = 1;
    EXPECT_FALSE(CutDeviceComposite(falling, 2));
    Bytes pastEnd = sensor;
    // The end address's high byte becomes 0xFF, putting the end at 0xFF2C.
    pastEnd[11] = 0xFF;
    EXPECT_FALSE(CutDeviceComposite(pastEnd, 2));
}

// A loop run's passes generate the descriptors from the camera's timing table each time; the
// document is cleared only in the last pass.
TEST(BurnCompose, LoopPassesRegenerateDescriptorsAndClearTheDocumentLast) {
    BurnRig rig(kFixed694);
    // A descriptor block whose first 4 bytes get the ID 5A 01 02 03, so the parameters are not the
    // empty case.
    Bytes block = DescriptorBlock();
    block.resize(0xF00, 0xFF);
    const Bytes id{0x5A, 0x01, 0x02, 0x03};
    std::copy(id.begin(), id.end(), block.begin());
    PutValidSlots(block);
    rig.put(rig.images.flash, 0xC000, block);
    // The sample timing table goes through text and PrepareSensorTable, as a file would, and its
    // sensor bytes land at 0x4800.
    TimingTableDocument sample = BuildSampleDocument(TimingBackendOf(BackendClass::Fixed694));
    PrepareCompile(sample);
    const std::string text = WriteTimingTableText(sample);
    const SensorTableRequest request{BackendClass::Fixed694,
                                     SensorTableAddress(BackendClass::Fixed694), true};
    const auto table = PrepareSensorTable(Bytes(text.begin(), text.end()), true, "t.txt", request,
                                          nullptr, rig.sink);
    ASSERT_TRUE(table);
    rig.put(rig.images.flash, 0x4800, table->sensor);

    // What the document is expected to equal after the last pass.
    TimingTableDocument cleared(TimingBackendOf(BackendClass::Fixed694));
    cleared.ClearAsNew();
    Bytes firstPass;
    // Loop count 2, then 1: the first pass is not the last, the second is.
    for (int loopCount : {2, 1}) {
        SCOPED_TRACE(loopCount);
        rig.image->LoopCount = loopCount;
        // The previous pass's camera is dropped, and each pass ends by copying the camera's flash
        // into rig.images, so the second pass starts from what the first burned.
        rig.camera.reset();
        ASSERT_TRUE(rig.cycle()) << testing::PrintToString(rig.sink.messages);
        const auto descriptors = rig.camera->flash().subspan(0xD000, 0x1000);
        EXPECT_FALSE(FilledWith(descriptors.first(4), 0xFF));
        // The descriptor area must come out the same in both passes.
        if (firstPass.empty())
            firstPass.assign(descriptors.begin(), descriptors.end());
        else
            EXPECT_EQ(Bytes(descriptors.begin(), descriptors.end()), firstPass);
        // The document matches a cleared one only after the pass with loop count 1.
        EXPECT_EQ(rig.document == cleared, loopCount == 1)
            << testing::PrintToString(rig.sink.messages);
        rig.images.flash.assign(rig.camera->flash().begin(), rig.camera->flash().end());
    }
    // Neither pass raises a notice, unlike the empty-parameters case.
    EXPECT_TRUE(rig.notices.empty());
}

} // namespace
} // namespace tindrel
