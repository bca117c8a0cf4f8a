/*
 * Tests the sensor-table layout functions on sensor sections built by section(), which joins
 * tables, puts a four-byte 0xFF terminator after each and pads to 0x7800 bytes. FindCompiledTables
 * splits such a section into tables. BuildDirectoryForm packs the tables behind a header of a
 * count and addresses, and moves the last defect-count tables into a separate 0x1000-byte defect
 * section. PlacePlainTables instead moves tables two and three to fixed offsets. Each test checks
 * the exact bytes produced, the 0xFF fill after them, or the failure message when the input is
 * refused.
 */
#include "sources/SensorTableLayout.h"

#include "params/TestData.h"
#include "support/RecordingSink.h"

#include <gtest/gtest.h>

namespace tindrel {
namespace {

using test::Bytes;
using test::FilledWith;

// Size that every input built by section() is padded to.
constexpr std::size_t kSection = 0x7800;
// Terminator written after each table; FindCompiledTables ends a table at the fourth 0xFF of a
// run.
const Bytes kEnd{0xFF, 0xFF, 0xFF, 0xFF};

// A sensor section holding the tables, each followed by its terminator, then 0xFF.
Bytes section(const std::vector<Bytes>& tables) {
    Bytes bytes;
    for (const auto& t : tables) {
        bytes.insert(bytes.end(), t.begin(), t.end());
        bytes.insert(bytes.end(), kEnd.begin(), kEnd.end());
    }
    // Pads with 0xFF up to kSection, so the area after the last terminator looks like the unused
    // part of a section.
    bytes.resize(kSection, 0xFF);
    return bytes;
}

Bytes filled(std::size_t length, std::uint8_t value) {
    return Bytes(length, value);
}

TEST(SensorTableLayout, TablesEndAtTheFourthByteOfARun) {
    const Bytes bytes{0x01, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x02, 0xFF, 0xFF, 0xFF, 0xFF, 0x03};
    const auto tables = FindCompiledTables(bytes);
    // The trailing 0x03 has no terminator after it, so it is not reported and only two tables come
    // back.
    ASSERT_EQ(tables.size(), 2u);
    EXPECT_EQ(tables[0].offset, 0u);
    EXPECT_EQ(tables[0].length, 1u);
    // The fifth 0xFF of the run starts the next table.
    EXPECT_EQ(tables[1].offset, 5u);
    // The length of 2 covers the leading 0xFF and the 0x02.
    EXPECT_EQ(tables[1].length, 2u);
}

TEST(SensorTableLayout, Fixed2048DirectoryExample) {
    const SensorTableImage built =
        BuildDirectoryForm(section({{0x01, 0x02}, {0x03}}), BackendClass::Fixed2048, 0x8800, 0);
    ASSERT_TRUE(built.status);
    ASSERT_EQ(built.sensor.size(), kSection);
    // The header is 2N+3 bytes: count 2, then big-endian addresses 0x8807 and 0x8809 for the
    // tables and 0x880A for their end. The tables follow it without their terminators.
    const Bytes expected{0x02, 0x88, 0x07, 0x88, 0x09, 0x88, 0x0A, 0x01, 0x02, 0x03};
    EXPECT_EQ(Bytes(built.sensor.begin(), built.sensor.begin() + 10), expected);
    EXPECT_TRUE(FilledWith(std::span(built.sensor).subspan(10), 0xFF));
    EXPECT_TRUE(built.defects.empty());
}

// The directory (2N + 3 header bytes and the tables) must fit the backend's scan size: a table
// of S - 5 bytes fits exactly, one more byte does not (the tables themselves, with their
// terminator, still fit the section).
TEST(SensorTableLayout, DirectoryFitsTheScanSizeOfEachBackend) {
    struct Case {
        BackendClass backend;
        std::size_t scan;
    };
    const Case cases[] = {
        {BackendClass::Fixed694, 0x7800},  {BackendClass::Fixed471, 0x7800},
        {BackendClass::Fixed583, 0x6000},  {BackendClass::Fixed2048, 0x2000},
        {BackendClass::CompactAe, 0x2000}, {BackendClass::CompactVideo, 0x2000},
    };
    for (const auto& c : cases) {
        // SensorScanSize is checked first because the fit limits below are derived from it.
        EXPECT_EQ(SensorScanSize(c.backend), c.scan);
        const Bytes fits = section({filled(c.scan - 5, 0x5A)});
        const SensorTableImage built = BuildDirectoryForm(fits, c.backend, 0x100, 0);
        ASSERT_TRUE(built.status) << BackendName(c.backend);
        EXPECT_EQ(built.sensor[0], 1);
        // The end address is base plus header plus table: 0x100 + 5 + (scan - 5) = 0x100 + scan.
        EXPECT_EQ((built.sensor[3] << 8 | built.sensor[4]), static_cast<int>(0x100 + c.scan));
        EXPECT_TRUE(FilledWith(std::span(built.sensor).subspan(5, c.scan - 5), 0x5A));

        // One more byte makes 5 + scan - 4 = scan + 1 bytes, one past the scan size.
        const Bytes tooLong = section({filled(c.scan - 4, 0x5A)});
        const SensorTableImage refused = BuildDirectoryForm(tooLong, c.backend, 0x100, 0);
        ASSERT_FALSE(refused.status) << BackendName(c.backend);
        EXPECT_EQ(refused.status.failure(), SourceFailure{SourceMessage::SensorDataProcessError});
    }
}

TEST(SensorTableLayout, DirectoryRefusesWhatItCannotHold) {
    std::vector<Bytes> many(256, Bytes{0x11});
    struct Case {
        const char* name;
        Bytes compiled;
        std::uint16_t base;
        int defects;
    };
    // Three defect tables are asked of only two tables. 256 tables overflow the one-byte count.
    // 0xF000 + 5 + 0x1000 passes 0xFFFF. A 7-byte header plus 0x2100 table bytes exceeds the
    // 0x2000 scan size.
    const Case cases[] = {
        {"MoreDefectTablesThanTables", section({{0x01}, {0x00, 0x00, 0x00, 0x00}}), 0x8800, 3},
        {"MoreThan255Tables", section(many), 0x8800, 0},
        {"AddressesPast16Bits", section({filled(0x1000, 0x22)}), 0xF000, 0},
        // A table that ends past the scan size would be lost, not burned.
        {"TablesPastTheScanSize", section({filled(0x1000, 0x22), filled(0x1100, 0x33)}), 0x8800, 0},
    };
    for (const auto& c : cases) {
        const SensorTableImage built =
            BuildDirectoryForm(c.compiled, BackendClass::Fixed2048, c.base, c.defects);
        ASSERT_FALSE(built.status) << c.name;
        EXPECT_EQ(built.status.failure(), SourceFailure{SourceMessage::SensorDataProcessError})
            << c.name;
        EXPECT_TRUE(built.sensor.empty()) << c.name;
    }
    // 255 tables is the largest count: a 2*255+3 = 513-byte header plus 255 table bytes, well
    // within Fixed694's scan size.
    std::vector<Bytes> most(255, Bytes{0x11});
    EXPECT_TRUE(BuildDirectoryForm(section(most), BackendClass::Fixed694, 0x4800, 0).status);
}

TEST(SensorTableLayout, DefectTablesFormTheDefectSection) {
    // G: count 1, version 0, two kept bytes, 8 index bytes, then 3 bytes; one more table.
    const Bytes g{0x01, 0x00, 0xAA, 0xBB, 1, 2, 3, 4, 5, 6, 7, 8, 0x71, 0x72, 0x73};
    const SensorTableImage built = BuildDirectoryForm(section({{0x10, 0x11}, g, {0x55, 0x66}}),
                                                      BackendClass::Fixed2048, 0x8800, 2);
    ASSERT_TRUE(built.status);
    // Only the first table stays in the directory: count 1, its address 0x8805 and its end 0x8807.
    EXPECT_EQ(Bytes(built.sensor.begin(), built.sensor.begin() + 7),
              (Bytes{0x01, 0x88, 0x05, 0x88, 0x07, 0x10, 0x11}));
    EXPECT_TRUE(FilledWith(std::span(built.sensor).subspan(7, 0x2000 - 7), 0xFF));
    ASSERT_EQ(built.defects.size(), 0x1000u);
    // Defect addresses read as 0xA800 plus an offset. 0x0C is where the index bytes start (8 fixed
    // bytes plus two A entries), and 0x1D = 29 is the end. A[0] = 0x14 = 12 + 8 and A[1] = 0x19 =
    // 20 + 5. Each block is a two-byte big-endian length followed by its bytes.
    const Bytes expected{0x01, 0x00, 0xA8, 0x0C, 0xA8, 0x1D, 0xAA, 0xBB, // fixed header
                         0xA8, 0x14, 0xA8, 0x19,                         // A[0], A[1]
                         1,    2,    3,    4,    5,    6,    7,    8,    // index bytes
                         0x00, 0x03, 0x71, 0x72, 0x73,                   // block 0
                         0x00, 0x02, 0x55, 0x66};                        // block 1
    EXPECT_EQ(Bytes(built.defects.begin(), built.defects.begin() + 29), expected);
    EXPECT_TRUE(FilledWith(std::span(built.defects).subspan(29), 0xFF));
}

// With one defect table the header holds A[0] alone and block 0 follows it at offset 10.
TEST(SensorTableLayout, OneDefectTableDoesNotOverlapItsHeader) {
    const Bytes g{0x00, 0x00, 0xAA, 0xBB, 0x71, 0x72};
    const SensorTableImage built =
        BuildDirectoryForm(section({{0x10}, g}), BackendClass::Fixed2048, 0x8800, 1);
    ASSERT_TRUE(built.status);
    // The index start and A[0] are both 0x0A because a count of 0 brings no index bytes. The end
    // is 0x0E = 10 + 2-byte length + 2 bytes.
    const Bytes expected{0x00, 0x00, 0xA8, 0x0A, 0xA8, 0x0E, 0xAA,
                         0xBB, 0xA8, 0x0A, 0x00, 0x02, 0x71, 0x72};
    EXPECT_EQ(Bytes(built.defects.begin(), built.defects.begin() + 14), expected);
    EXPECT_TRUE(FilledWith(std::span(built.defects).subspan(14), 0xFF));
}

TEST(SensorTableLayout, DefectTablesThatDoNotLayOutAreRefused) {
    struct Case {
        const char* name;
        std::vector<Bytes> defects;
        SourceFailure failure;
    };
    // Count 1 calls for eight index bytes, but only three follow the kept bytes. In the last case
    // the 0x1000-byte second block cannot fit, together with the header, in the 0x1000-byte defect
    // section.
    const Case cases[] = {
        {"VersionNotZero", {{0x00, 0x01, 0xAA, 0xBB, 0x71}}, SourceMessage::DefectTableVersion},
        {"TooShortForTheVersion", {{0x00}}, SourceMessage::SensorDataProcessError},
        {"TooShortForItsIndexBytes",
         {{0x01, 0x00, 0xAA, 0xBB, 1, 2, 3}, {0x55}},
         SourceMessage::SensorDataProcessError},
        {"BlocksPastTheSection",
         {{0x01, 0x00, 0xAA, 0xBB, 1, 2, 3, 4, 5, 6, 7, 8}, filled(0x1000, 0x33)},
         SourceMessage::SensorDataProcessError},
    };
    for (const auto& c : cases) {
        // A leading ordinary table keeps the directory non-empty, and the defect count passed
        // equals the number of tables appended after it.
        std::vector<Bytes> tables{{0x10}};
        tables.insert(tables.end(), c.defects.begin(), c.defects.end());
        const SensorTableImage built = BuildDirectoryForm(
            section(tables), BackendClass::Fixed2048, 0x8800, static_cast<int>(c.defects.size()));
        ASSERT_FALSE(built.status) << c.name;
        EXPECT_EQ(built.status.failure(), c.failure) << c.name;
    }
}

TEST(SensorTableLayout, BuildSensorDirectoryChangesTheImageOnlyOnSuccess) {
    test::RecordingSink sink;
    auto image = BurnImage::Create(sink);
    auto& sensor = image->section(SectionId::Sensor);
    auto& defect = image->section(SectionId::Defect);
    defect.fill(0xEE);
    // Version byte 1 makes the build fail, so both sections must keep their earlier contents,
    // including the 0xEE fill.
    const Bytes bad = section({{0x10}, {0x00, 0x01, 0xAA, 0xBB}});
    sensor.write(0, bad);
    image->DefectTableCount = 1;
    const SourceStatus refused = BuildSensorDirectory(*image, BackendClass::Fixed2048, 0x8800);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.failure(), SourceFailure{SourceMessage::DefectTableVersion});
    EXPECT_TRUE(std::equal(bad.begin(), bad.end(), sensor.bytes().begin()));
    EXPECT_TRUE(FilledWith(defect.bytes(), 0xEE));

    // After a successful build, sensor byte 0 is the directory count and defect byte 2 is the high
    // byte of the index-start address.
    sensor.write(0, section({{0x10}, {0x00, 0x00, 0xAA, 0xBB}}));
    ASSERT_TRUE(BuildSensorDirectory(*image, BackendClass::Fixed2048, 0x8800));
    EXPECT_EQ(sensor.bytes()[0], 1);
    EXPECT_EQ(defect.bytes()[2], 0xA8);
}

// Plain form: tables 2 and 3 move to 0xC00 and 0xE00.
TEST(SensorTableLayout, PlainTablesMoveToTheirPlaces) {
    const Bytes compiled = section({{0x01}, {0x02, 0x02}, {0x03, 0x03, 0x03}});
    const SensorTableImage placed = PlacePlainTables(compiled, BackendClass::Fixed2048);
    ASSERT_TRUE(placed.status);
    const auto& s = placed.sensor;
    // Table one stays at offset 0, keeping its terminator.
    EXPECT_EQ(Bytes(s.begin(), s.begin() + 5), (Bytes{0x01, 0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_TRUE(FilledWith(std::span(s).subspan(5, 0xC00 - 5), 0xFF));
    EXPECT_EQ(Bytes(s.begin() + 0xC00, s.begin() + 0xC06),
              (Bytes{0x02, 0x02, 0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_TRUE(FilledWith(std::span(s).subspan(0xC06, 0xE00 - 0xC06), 0xFF));
    EXPECT_EQ(Bytes(s.begin() + 0xE00, s.begin() + 0xE07),
              (Bytes{0x03, 0x03, 0x03, 0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_TRUE(FilledWith(std::span(s).subspan(0xE07), 0xFF));
}

// Table 3 may overlap its own destination: it moves whole, and what it leaves is 0xFF.
TEST(SensorTableLayout, PlainTableThreeOverlappingItsPlaceMovesWhole) {
    // Table one ends at 0xBFF with its terminator and table two ends at 0xCFF, so table three
    // starts at 0xCFF and its 0x200 bytes run past its destination 0xE00. The i % 200 pattern
    // exposes any byte read from a place that was already overwritten.
    Bytes third(0x200);
    for (std::size_t i = 0; i < third.size(); ++i)
        third[i] = static_cast<std::uint8_t>(i % 200);
    const Bytes compiled = section({filled(0xBFB, 0x11), filled(0xFC, 0x22), third});
    const SensorTableImage placed = PlacePlainTables(compiled, BackendClass::Fixed2048);
    ASSERT_TRUE(placed.status);
    const auto& s = placed.sensor;
    EXPECT_TRUE(FilledWith(std::span(s).subspan(0, 0xBFB), 0x11));
    EXPECT_TRUE(FilledWith(std::span(s).subspan(0xC00, 0xFC), 0x22));
    // Table two moved one byte up to 0xC00 and ends at 0xD00 with its terminator. The 0x100 bytes
    // from there to 0xE00 must be 0xFF.
    EXPECT_TRUE(FilledWith(std::span(s).subspan(0xD00, 0x100), 0xFF));
    EXPECT_TRUE(std::equal(third.begin(), third.end(), s.begin() + 0xE00));
}

TEST(SensorTableLayout, PlainTablesThatAMoveWouldOverwriteAreRefused) {
    struct Case {
        const char* name;
        std::vector<Bytes> tables;
        BackendClass backend;
    };
    // Each limit counts the terminator. 0xBFD + 4 passes 0xC00. 0x1FD + 4 passes the 0x200 bytes
    // between 0xC00 and 0xE00. 0xE00 + 0x11FD + 4 passes 0x2000.
    const Case cases[] = {
        {"TableOneReaches0xC00", {filled(0xBFD, 0x11), {0x22}}, BackendClass::Fixed2048},
        {"TableTwoLongerThan0x200", {{0x11}, filled(0x1FD, 0x22), {0x33}}, BackendClass::Fixed2048},
        {"TableThreePastTheScanSize",
         {{0x11}, {0x22}, filled(0x11FD, 0x33)},
         BackendClass::Fixed2048},
    };
    for (const auto& c : cases) {
        const SensorTableImage placed = PlacePlainTables(section(c.tables), c.backend);
        ASSERT_FALSE(placed.status) << c.name;
        EXPECT_EQ(placed.status.failure(), SourceFailure{SourceMessage::SensorDataProcessError});
    }
    // The same third table fits the larger area of a timing-table backend.
    EXPECT_TRUE(
        PlacePlainTables(section({{0x11}, {0x22}, filled(0x11FD, 0x33)}), BackendClass::Fixed694)
            .status);
    // The longest tables that still fit.
    EXPECT_TRUE(PlacePlainTables(section({filled(0xBFC, 0x11), filled(0x1FC, 0x22)}),
                                 BackendClass::Fixed2048)
                    .status);
    // 0xE00 + 0x11FC + 4 ends exactly at 0x2000, the Fixed2048 scan size.
    EXPECT_TRUE(
        PlacePlainTables(section({{0x11}, {0x22}, filled(0x11FC, 0x33)}), BackendClass::Fixed2048)
            .status);
}

} // namespace
} // namespace tindrel
