// Whole backup, erase, composition and verify cycles on every backend and storage kind: the
// storage afterwards is compared with an expectation built here from the camera's own bytes.
#include "BurnRig.h"
#include "params/CompactBlock.h"
#include "params/ParameterLayout.h"

#include <gtest/gtest.h>
#include <tuple>

namespace tindrel {
namespace {

using namespace test;

struct Area {
    std::uint32_t address;
    std::uint32_t length;
};

struct FixedCase {
    const char* name;
    RomVersionBytes version;
    std::uint32_t parameters;
    std::vector<Area> kept;
};

// The areas a burn keeps, from the storage layouts as the camera makers document them.
const std::vector<FixedCase> kFixedCases{
    {"Fixed694",
     kFixed694,
     0xC000,
     {{0, 0x4800}, {0x4800, 0x7800}, {0xC000, 0xF00}, {0xD000, 0x1000}, {0xE000, 0x1000}}},
    {"Fixed583",
     kFixed583,
     0xC000,
     {{0, 0x6000}, {0x6000, 0x6000}, {0xC000, 0xF00}, {0xD000, 0x1000}, {0xE000, 0x1000}}},
    {"Fixed471",
     kFixed471,
     0x5800,
     {{0, 0x4800}, {0x4800, 0x1000}, {0x5800, 0xF00}, {0x6800, 0x1000}, {0x7800, 0x7800}}},
    {"Fixed2048",
     kFixed2048,
     0x8000,
     {{0, 0x7800},
      {0x7800, 0x800},
      {0x8000, 0x800},
      {0x8800, 0x2000},
      {0xA800, 0x1000},
      {0xB800, 0x3800}}},
    {"Fixed2048 745R",
     kTag745,
     0x8000,
     {{0, 0x7800},
      {0x7800, 0x800},
      {0x8000, 0x800},
      {0x8800, 0x2000},
      {0xB800, 0x2800},
      {0xE000, 0x400}}},
};

Bytes keptOnly(std::span<const std::uint8_t> device, const std::vector<Area>& kept) {
    Bytes expected(device.size(), 0xFF);
    for (const Area& area : kept)
        std::copy_n(device.begin() + area.address, area.length, expected.begin() + area.address);
    return expected;
}

// A camera whose flash holds a different byte at every address, with valid string slots (and
// on "745R" the slot offsets the composition stores), burned with every Reservation box on and
// nothing from files except the timing-table backends' descriptor data, which a file gives
// exactly as the camera holds them.
TEST(BurnCycle, FixedBackendsKeepEveryAreaAndEraseTheRest) {
    for (const FixedCase& c : kFixedCases) {
        SCOPED_TRACE(c.name);
        BurnRig rig(c.version);
        rig.images.flash = Pattern(0x10000);
        PutValidSlots(std::span(rig.images.flash).subspan(c.parameters, 0x800));
        if (c.version == kTag745) {
            const Bytes offsets{0x00, 0x40, 0x00, 0x80, 0x00, 0xC0, 0x01, 0x00, 0x01, 0x40};
            rig.put(rig.images.flash, c.parameters + 0x22, offsets);
        }
        rig.boxes = {.defectPositions = true, .customSpace = true, .keepDescriptor = true};
        const bool fixed2048 = c.version == kFixed2048 || c.version == kTag745;
        if (!fixed2048) {
            const Area descriptor = c.kept[c.version == kFixed471 ? 1 : 3];
            rig.image->DescriptorFromFile = true;
            ASSERT_TRUE(rig.image->section(SectionId::Descriptor)
                            .write(0, std::span(rig.images.flash)
                                          .subspan(descriptor.address, descriptor.length)));
        }

        ASSERT_TRUE(rig.cycle()) << testing::PrintToString(rig.sink.messages);
        const Bytes flash(rig.camera->flash().begin(), rig.camera->flash().end());
        EXPECT_EQ(flash, keptOnly(rig.images.flash, c.kept));
        EXPECT_TRUE(rig.sink.messages.empty()) << testing::PrintToString(rig.sink.messages);
    }
}

TEST(BurnCycle, WithoutTheVerifyTheRomCodesFirstBytesStayErased) {
    for (const FixedCase& c : kFixedCases) {
        SCOPED_TRACE(c.name);
        BurnRig rig(c.version);
        rig.images.flash = Pattern(0x10000);
        rig.image->DescriptorFromFile = true;
        ASSERT_TRUE(rig.cycle(false)) << testing::PrintToString(rig.sink.messages);
        EXPECT_TRUE(FilledWith(rig.camera->flash().first(16), 0xFF));
        EXPECT_TRUE(std::equal(rig.camera->flash().begin() + 16, rig.camera->flash().begin() + 64,
                               rig.images.flash.begin() + 16));
    }
}

// A compact camera: the base part and a two-table directory behind it in the first 4 KiB,
// the parts behind the base part at their own addresses, the ROM code at 0x6000 and, for
// CompactVideo, an ISP IQ table at 0x3000.
struct CompactCamera {
    Bytes base;
    Bytes tail;
    Bytes table;
};

CompactCamera compactCamera(ParameterLayout layout, std::uint8_t sizeByte) {
    const bool video = layout == ParameterLayout::CompactVideo;
    CompactCamera camera;
    camera.base = CompactBase(video ? "637" : "694", {4, 10, 12, 8}, sizeByte, !video);
    camera.tail = CompactTail(5, video);
    const auto at = static_cast<std::uint16_t>(camera.base.size());
    const auto address = [&](int offset) {
        const auto value = static_cast<std::uint16_t>(at + offset);
        return Bytes{static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value)};
    };
    camera.table = {2};
    for (int offset : {7, 17, 23}) {
        const Bytes a = address(offset);
        camera.table.insert(camera.table.end(), a.begin(), a.end());
    }
    for (int i = 0; i < 16; ++i)
        camera.table.push_back(static_cast<std::uint8_t>(0x40 + i));
    return camera;
}

TEST(BurnCycle, CompactSerialFlashKeepsEveryPartAtItsAddress) {
    for (const auto& [name, version, layout] :
         {std::tuple{"CompactAe", kCompactAe, ParameterLayout::CompactAe},
          std::tuple{"CompactVideo", kCompactVideo, ParameterLayout::CompactVideo}}) {
        SCOPED_TRACE(name);
        const bool video = layout == ParameterLayout::CompactVideo;
        const CompactCamera parts = compactCamera(layout, kFirstAe | kSecondAe);
        BurnRig rig(version);
        Bytes expected(0x10000, 0xFF);
        const auto put = [&](std::uint32_t address, std::span<const std::uint8_t> bytes) {
            rig.put(rig.images.flash, address, bytes);
            rig.put(expected, address, bytes);
        };
        put(0, parts.base);
        put(static_cast<std::uint32_t>(parts.base.size()), parts.table);
        put(0x5100, std::span(parts.tail).first(5));
        put(0x5500, std::span(parts.tail).subspan(5, 32));
        if (video) {
            put(0x1000, std::span(parts.tail).subspan(37, 118));
            put(0x3000, Pattern(0x1000));
        }
        put(0x6000, Pattern(0x9000));
        // What lies in the last 4 KiB is not the burn's.
        rig.put(rig.images.flash, 0xF000, Pattern(0x1000));

        ASSERT_TRUE(rig.cycle()) << testing::PrintToString(rig.sink.messages);
        EXPECT_EQ(Bytes(rig.camera->flash().begin(), rig.camera->flash().end()), expected);
        EXPECT_EQ(rig.parameters.ParameterLength, static_cast<int>(parts.base.size()));
        EXPECT_EQ(rig.image->SensorTableLength, 23);
    }
}

TEST(BurnCycle, CompactEepromKeepsBlockAndTable) {
    for (const auto& [name, version, layout] :
         {std::tuple{"CompactAe", kCompactAe, ParameterLayout::CompactAe},
          std::tuple{"CompactVideo", kCompactVideo, ParameterLayout::CompactVideo}}) {
        SCOPED_TRACE(name);
        // 8 × 64 bytes of EEPROM.
        const CompactCamera parts = compactCamera(layout, kFirstAe | 8);
        BurnRig rig(version, MemoryKind::Eeprom);
        rig.profile.eepromSize = 512;
        rig.images.eeprom.assign(512, 0xFF);
        rig.put(rig.images.eeprom, 0, parts.base);
        rig.put(rig.images.eeprom, parts.base.size(), parts.table);

        ASSERT_TRUE(rig.cycle()) << testing::PrintToString(rig.sink.messages);
        EXPECT_EQ(Bytes(rig.camera->eeprom().begin(), rig.camera->eeprom().end()),
                  rig.images.eeprom);
        EXPECT_EQ(rig.parameters.EepromCapacity, 512);
        EXPECT_TRUE(FilledWith(rig.camera->flash(), 0xFF));
    }
}

// Each area's difference is named by its own message; the parameters' last 8 bytes are not
// compared on the timing-table backends.
TEST(BurnCycle, VerifyNamesTheFirstAreaThatDiffers) {
    const struct {
        std::uint32_t flipped;
        const char* message;
    } cases[] = {
        {0x0005, "The First 16 bytes Data Compare Fail!"},
        {0x0020, "Rom Code Compare Fail!"},
        {0x4900, "Sensor Data Compare Fail!"},
        {0xC000 + 0xEF7, "Parameters Compare Fail!"},
        {0xC000 + 0xEF8, nullptr},
        {0xCFFF + 0x20, "Descriptor Data Compare Fail!"},
        {0xE010, "Custom Space Compare Fail!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flipped);
        BurnRig rig(kFixed694);
        rig.images.flash = Pattern(0x10000);
        rig.profile.faults.push_back({FaultKind::FlipAt, c.flipped});
        rig.boxes.customSpace = true;
        rig.image->DescriptorFromFile = true;
        rig.plug();
        ASSERT_TRUE(rig.backup() && rig.camera->EraseSF() && rig.compose());
        EXPECT_EQ(rig.verify(), c.message == nullptr);
        EXPECT_EQ(rig.sink.messages,
                  c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{});
    }
}

TEST(BurnCycle, CompactVerifyWithoutStorageFails) {
    BurnRig rig(kCompactAe, static_cast<MemoryKind>(0));
    rig.images.flash = Pattern(0x10000);
    ASSERT_TRUE(rig.plug().EraseSF());
    EXPECT_TRUE(rig.backup());
    EXPECT_TRUE(rig.compose());
    EXPECT_TRUE(FilledWith(rig.camera->flash(), 0xFF));
    EXPECT_FALSE(rig.verify());
    EXPECT_EQ(rig.sink.messages, std::vector<std::string>{"No Memory!"});
}

} // namespace
} // namespace tindrel
