/*
 * Tests loading a sensor table file, compiled text or binary, into the Sensor section and its
 * companions Defect, IspIq and Parameters, and the pick that records the chosen file. Each load
 * opens a fresh DeviceConnection on a simulated camera built from the profile and the fixture's
 * storage images. The ROM version chooses the result: a table directory for the new sensor table,
 * plain tables at fixed offsets without it, a timing table document for Fixed694, or a composite
 * file for Fixed471. Compact backends also read the parameter block from the device and check that
 * block and table together fit the storage. Failures are reported through the sink.
 */
#include "sources/SensorTableFile.h"

#include "device/sim/SimulatedCamera.h"
#include "params/CompactBlock.h"
#include "params/TestData.h"
#include "support/RecordingSink.h"
#include "support/TempFolder.h"

#include <cstdio>
#include <gtest/gtest.h>

namespace tindrel {
namespace {

using namespace test;

using Texts = std::vector<std::string>;

// n tokens 0x5a and the terminator: a table of n bytes.
std::string tableText(std::size_t n) {
    std::string text;
    for (std::size_t i = 0; i < n; ++i)
        text += "0x5a,";
    // The four 0xff tokens end the table, so n tokens give a table of n bytes.
    return text + " 0xff, 0xff, 0xff, 0xff\r\n";
}

class SensorTableFileTest : public ::testing::Test {
protected:
    // The camera of the profile with its storage, opened with its ROM version read, as the burn
    // holds it when it loads the sensor table.
    DeviceConnection& connect() {
        // Images are made only when none exist, so storage prepared by compactFlashCamera or a
        // test survives. The connection is destroyed before the camera it was opened on is
        // replaced.
        if (images.flash.empty())
            images = BlankImages(profile);
        connection.reset();
        camera = std::make_unique<SimulatedCamera>(profile, images);
        connection = std::make_unique<DeviceConnection>(*camera, sink, InitFailureText::Lower);
        // Every load starts from an opened connection; a failed open fails the test here rather
        // than inside the load.
        EXPECT_EQ(connection->open(), OpenStatus::Open);
        return *connection;
    }
    void choose(const std::string& name, const Bytes& content) {
        file.SensorFilePath = folder.write(name, content);
        file.SensorFileName = name;
        // The extension is what follows the last dot, kept in its own case; a name without a dot
        // has none.
        const auto dot = name.rfind('.');
        file.SensorFileExt = dot == std::string::npos ? "" : name.substr(dot + 1);
    }
    void chooseText(const std::string& text, const std::string& name = "table.txt") {
        choose(name, Bytes(text.begin(), text.end()));
    }
    bool load(TimingTableDocument* document = nullptr) {
        return LoadSensorTableFile(connect(), file, *image, parameters, document, sink);
    }
    // A pick uses a camera on blank images and none of the fixture's connection, and opens and
    // closes that camera itself.
    SensorPick pick(const std::optional<std::filesystem::path>& path,
                    TimingTableDocument* document = nullptr) {
        connection.reset();
        camera = std::make_unique<SimulatedCamera>(profile, BlankImages(profile));
        return PickSensorTableFile(
            *camera, sink, [&path] { return path; }, file, *image, document);
    }
    std::span<std::uint8_t> section(SectionId id) { return image->section(id).bytes(); }
    // A compact camera on serial flash whose parameter block (base part 0x40 bytes) is in place.
    void compactFlashCamera(const RomVersionBytes& rom) {
        profile.romVersion = rom;
        profile.newSensorTable = true;
        images = BlankImages(profile);
        const Bytes base = CompactBase("694", {4, 10, 10, 10}, 0x00, true);
        ASSERT_EQ(base.size(), 0x40u);
        std::copy(base.begin(), base.end(), images.flash.begin());
        // Six tail bytes go to 0x5100, the same place the compact all-in-one split takes its six
        // Parameters bytes from.
        const Bytes tail = CompactTail(6, false);
        std::copy(tail.begin(), tail.begin() + 6, images.flash.begin() + 0x5100);
    }
    std::vector<LibraryCall> callsNamed(const std::string& function) const {
        std::vector<LibraryCall> found;
        for (const auto& call : camera->calls())
            if (call.function == function)
                found.push_back(call);
        return found;
    }

    CameraProfile profile;
    CameraImages images;
    std::unique_ptr<SimulatedCamera> camera;
    std::unique_ptr<DeviceConnection> connection;
    RecordingSink sink;
    std::unique_ptr<BurnImage> image = BurnImage::Create(sink);
    ParameterState parameters;
    SensorFileChoice file;
    TempFolder folder;
};

// The smallest timing table text the reader takes: table 0 with twelve empty sections.
std::string smallTimingText() {
    // Table 0 is 14 head bytes, twelve two-byte section entries and 12 zero bytes: 14 + 24 + 12 =
    // 50 = 0x32, the value its first two bytes carry.
    Bytes table0{0x00, 0x32, 0x01, 0x00, 0x00, 0x32, 0, 0, 0, 0, 0, 0, 0, 0};
    for (std::uint8_t k = 0; k < 12; ++k)
        table0.insert(table0.end(), {0x00, static_cast<std::uint8_t>(0x26 + k)});
    table0.insert(table0.end(), 12, 0x00);
    std::string text = "// configuration table\r\n";
    for (const auto byte : table0) {
        char token[8];
        // The longest token, "0xff, " plus its terminator, fits the 8-byte buffer.
        std::snprintf(token, sizeof token, "0x%02x, ", byte);
        text += token;
    }
    return text + "0xff, 0xff, 0xff, 0xff,\r\n";
}

// A timing table for the burn engine: table 0, tables 1 to 4 of one byte each, the reserved
// tables and the Fixed694 backend info.
std::string fixed694TimingText() {
    std::string text = smallTimingText() + "0x20, 0xff, 0xff, 0xff, 0xff,\r\n";
    // The # lines add no table: the count stays 1 + 4 + 4 + 1 = 10.
    text += "# start of sequence\r\n";
    for (int i = 0; i < 3; ++i)
        text += "0x20, 0xff, 0xff, 0xff, 0xff,\r\n";
    text += "# end of sequence\r\n";
    for (int i = 0; i < 4; ++i)
        text += "0xaa, 0xff, 0xff, 0xff, 0xff,";
    // The backend info table is these 8 bytes plus 56 more, 64 in all.
    text += "\r\n0x36, 0x39, 0x34, 0x52, 0x30, 0x01, 0x20, 0x05, ";
    for (int i = 0; i < 56; ++i)
        text += "0xaa, ";
    return text + "0xff, 0xff, 0xff, 0xff,\r\n";
}

TEST_F(SensorTableFileTest, Fixed694TimingTableTextIsReadAndLaidOut) {
    profile.romVersion = kFixed694;
    profile.newSensorTable = true;
    auto document = std::make_unique<TimingTableDocument>(TimingBackend::Fixed694);
    chooseText(fixed694TimingText(), "timing.txt");
    ASSERT_TRUE(load(document.get()));
    EXPECT_TRUE(sink.messages.empty());
    const auto sensor = section(SectionId::Sensor);
    // Tables 0 to 9: configuration, four of one byte, four reserved, the backend info.
    ASSERT_EQ(sensor[0], 10);
    // The directory is a count byte and 11 two-byte offsets, 23 bytes in all, so table 0 starts at
    // the section base 0x4800 + 23.
    const int first = 0x4800 + 2 * 10 + 3;
    EXPECT_EQ(sensor[1] << 8 | sensor[2], first);
    EXPECT_EQ(sensor[3] << 8 | sensor[4], first + 50);
    EXPECT_EQ(sensor[5] << 8 | sensor[6], first + 51);
    // The end offset is table 0's 50 bytes, plus 8 one-byte tables, plus the 64-byte backend info.
    EXPECT_EQ(sensor[21] << 8 | sensor[22], first + 50 + 8 + 64);
    // Table 0 starts the tables: its first bytes are the sections' end, 0x0032.
    EXPECT_EQ(sensor[23], 0x00);
    EXPECT_EQ(sensor[24], 0x32);
    EXPECT_EQ(document->sectionsEnd, 0x32);
    EXPECT_TRUE(image->SensorTableFromFile);
}

// The burn engine refuses a timing table written for another backend.
TEST_F(SensorTableFileTest, TimingTableOfAnotherBackendIsRefused) {
    profile.romVersion = kFixed583;
    profile.newSensorTable = true;
    auto document = std::make_unique<TimingTableDocument>(TimingBackend::Fixed583);
    // A stale sectionsEnd shows that the refusal resets the document to 0.
    document->sectionsEnd = 0x99;
    chooseText(fixed694TimingText(), "timing.txt");
    EXPECT_FALSE(load(document.get()));
    EXPECT_EQ(sink.messages, Texts{"The File Is Not For This Backend !!"});
    EXPECT_FALSE(image->SensorTableFromFile);
    EXPECT_EQ(document->sectionsEnd, 0);
}

TEST_F(SensorTableFileTest, TextBecomesTheDirectoryForm) {
    profile.romVersion = kFixed2048;
    profile.newSensorTable = true;
    chooseText("// two tables\r\n0x01, 0x02, 0xff, 0xff, 0xff, 0xff,\r\n0x03 0xff 0xff 0xff 0xff");
    ASSERT_TRUE(load());
    EXPECT_TRUE(sink.messages.empty());
    // The count 2 is followed by the offsets 0x8807, 0x8809 and 0x880A, high byte first: the
    // Fixed2048 sensor base 0x8800 plus the 7-byte directory, then two bytes and one byte of
    // table.
    const Bytes expected{0x02, 0x88, 0x07, 0x88, 0x09, 0x88, 0x0A, 0x01, 0x02, 0x03};
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), section(SectionId::Sensor).begin()));
    EXPECT_TRUE(FilledWith(section(SectionId::Sensor).subspan(10), 0xFF));
    EXPECT_TRUE(image->SensorTableFromFile);
    // There is no [DefectPixel] part, so there are no defect tables.
    EXPECT_EQ(image->DefectTableCount, 0);
}

// What the section held before is no part of the new table: a short text does not pick up the
// tables of an earlier, longer one.
TEST_F(SensorTableFileTest, EarlierSectionContentIsNotTakenAsTables) {
    profile.romVersion = kFixed2048;
    profile.newSensorTable = true;
    std::fill(section(SectionId::Sensor).begin(), section(SectionId::Sensor).end(), 0x00);
    // Zeros with a run of four 0xFF bytes every 0x40 bytes look like further table ends to
    // anything that scans the old content.
    for (std::size_t at = 0x40; at < 0x1000; at += 0x40)
        std::fill_n(section(SectionId::Sensor).begin() + static_cast<std::ptrdiff_t>(at), 4, 0xFF);
    chooseText("0x01 0xff 0xff 0xff 0xff");
    ASSERT_TRUE(load());
    EXPECT_EQ(section(SectionId::Sensor)[0], 1);
    // A 5-byte directory for one table plus its single byte: everything from offset 6 on is 0xFF.
    EXPECT_TRUE(FilledWith(section(SectionId::Sensor).subspan(6), 0xFF));
}

TEST_F(SensorTableFileTest, BinaryOf0x9000BytesLoadsItsFirst0x7800) {
    profile.romVersion = kFixed694;
    profile.newSensorTable = false;
    const Bytes content = Pattern(0x9000);
    choose("table.bin", content);
    ASSERT_TRUE(load());
    // 0x7800 is the Fixed694 sensor length of the all-in-one layout; the other 0x1800 bytes are
    // dropped.
    EXPECT_TRUE(
        std::equal(content.begin(), content.begin() + 0x7800, section(SectionId::Sensor).begin()));
    EXPECT_TRUE(image->SensorTableFromFile);
}

TEST_F(SensorTableFileTest, CompileFailuresAreReportedAndChangeNothing) {
    struct Case {
        const char* name;
        std::string text;
        Texts messages;
    };
    // Comment errors name the missing delimiter. Every case but the defect version one ends with
    // the general process message.
    const Case cases[] = {
        {"UnclosedComment", "0x01 /* 0x02", {"Syntax error:miss */", "Sensor Data Process Error"}},
        {"UnopenedComment", "0x01 */", {"Syntax error:miss /*", "Sensor Data Process Error"}},
        {"TooFewDefectLines",
         "[DefectPixel]\r\n0x01 0x00 0xff 0xff 0xff 0xff",
         {"table.txt file format error", "Sensor Data Process Error"}},
        {"MoreDefectTablesThanTables",
         "[DefectPixel]\r\n0x01 0xff 0xff 0xff 0xff\r\n0xff 0xff 0xff 0xff",
         {"Sensor Data Process Error"}},
        {"DefectVersionNotZero",
         "0x10 0xff 0xff 0xff 0xff\r\n[DefectPixel]\r\n0x00 0x01 0x12 0x34 0xff 0xff 0xff 0xff",
         {"Doesn't support this version of DefectSensorTable"}},
    };
    profile.romVersion = kFixed2048;
    profile.newSensorTable = true;
    for (const auto& c : cases) {
        // Each case starts from marked sections, a set flag and a count of 7. The checks then show
        // that a failed compile writes nothing and keeps the count, while still clearing the flag.
        std::fill(section(SectionId::Sensor).begin(), section(SectionId::Sensor).end(), 0xEE);
        std::fill(section(SectionId::Defect).begin(), section(SectionId::Defect).end(), 0xEE);
        image->SensorTableFromFile = true;
        image->DefectTableCount = 7;
        sink.messages.clear();
        chooseText(c.text);
        EXPECT_FALSE(load()) << c.name;
        EXPECT_EQ(sink.messages, c.messages) << c.name;
        EXPECT_FALSE(image->SensorTableFromFile) << c.name;
        EXPECT_EQ(image->DefectTableCount, 7) << c.name;
        EXPECT_TRUE(FilledWith(section(SectionId::Sensor), 0xEE)) << c.name;
        EXPECT_TRUE(FilledWith(section(SectionId::Defect), 0xEE)) << c.name;
    }
}

TEST_F(SensorTableFileTest, DefectTablesFillTheDefectSectionAndTheCountIsTheTextsOwn) {
    profile.romVersion = kFixed2048;
    profile.newSensorTable = true;
    chooseText("0x10 0xff 0xff 0xff 0xff\r\n[DefectPixel]\r\n"
               "0x01 0x00 0x12 0x34 0x01 0x02 0x03 0x04 0x05 0x06 0x07 0x08 0x77 "
               "0xff 0xff 0xff 0xff\r\n0x55 0x66 0xff 0xff 0xff 0xff\r\n");
    ASSERT_TRUE(load());
    // The count comes from the defect part's two tables; the sensor directory counts only the one
    // table before [DefectPixel].
    EXPECT_EQ(image->DefectTableCount, 2);
    EXPECT_EQ(section(SectionId::Sensor)[0], 1);
    EXPECT_EQ(section(SectionId::Defect)[0], 1);
    EXPECT_EQ(section(SectionId::Defect)[6], 0x12);

    // A later text without defect tables has none, whatever the earlier one had.
    chooseText("0x10 0x11 0xff 0xff 0xff 0xff\r\n0x20 0xff 0xff 0xff 0xff\r\n");
    ASSERT_TRUE(load());
    EXPECT_EQ(image->DefectTableCount, 0);
    EXPECT_EQ(section(SectionId::Sensor)[0], 2);
}

TEST_F(SensorTableFileTest, MissingFileIsReported) {
    profile.romVersion = kFixed2048;
    file.SensorFilePath = folder / "gone.txt";
    file.SensorFileExt = "txt";
    file.SensorFileName = "gone.txt";
    EXPECT_FALSE(load());
    // The message names the file without its extension.
    EXPECT_EQ(sink.messages, Texts{"Can't open file gone"});
    EXPECT_FALSE(image->SensorTableFromFile);
}

// A chip without the new sensor table keeps the plain tables, the second and third moved.
TEST_F(SensorTableFileTest, ChipWithoutTheNewSensorTableGetsThePlainTables) {
    profile.romVersion = kFixed2048;
    profile.newSensorTable = false;
    chooseText("0x01 0xff 0xff 0xff 0xff\r\n0x02 0x02 0xff 0xff 0xff 0xff\r\n"
               "0x03 0xff 0xff 0xff 0xff\r\n");
    ASSERT_TRUE(load());
    const auto sensor = section(SectionId::Sensor);
    EXPECT_EQ(sensor[0], 0x01);
    // Table 1 sits at 0 and the gap up to 0xC00 is 0xFF. Tables 2 and 3 start at 0xC00 and 0xE00,
    // with no directory in front.
    EXPECT_TRUE(FilledWith(sensor.subspan(1, 0xC00 - 1), 0xFF));
    EXPECT_EQ(sensor[0xC00], 0x02);
    EXPECT_EQ(sensor[0xC01], 0x02);
    EXPECT_EQ(sensor[0xE00], 0x03);
    EXPECT_TRUE(image->SensorTableFromFile);
}

TEST_F(SensorTableFileTest, CompactProbeFailureIsReportedBeforeAnyRead) {
    profile.romVersion = kCompactAe;
    profile.faults.push_back({FaultKind::Probe, 0});
    chooseText(tableText(1));
    EXPECT_FALSE(load());
    EXPECT_EQ(sink.messages, Texts{"ProbeMem Failed!"});
    // Once the probe fails, there are neither reads nor write-protect changes.
    EXPECT_TRUE(callsNamed("ReqToDriver").empty());
    EXPECT_TRUE(callsNamed("SetWriteProtect").empty());
    EXPECT_FALSE(image->SensorTableFromFile);
}

// On a compact camera with a 0x40-byte parameter base part on serial flash, parameters and table
// in directory form share the first 4 KiB: a table of 0xFC0 bytes in that form fits, one byte
// more does not.
TEST_F(SensorTableFileTest, CompactFlashTableMustFitTheFirst4K) {
    compactFlashCamera(kCompactAe);
    // A 5-byte directory plus 0xFC0 − 5 table bytes is 0xFC0, which with the 0x40 parameter bytes
    // makes exactly 0x1000.
    chooseText(tableText(0xFC0 - 5));
    ASSERT_TRUE(load());
    EXPECT_EQ(parameters.ParameterLength, 0x40);
    EXPECT_EQ(image->SensorTableLength, 0xFC0);
    EXPECT_EQ(section(SectionId::Sensor)[1], 0x00);
    EXPECT_EQ(section(SectionId::Sensor)[2], 0x45); // the first table at 0x40 + 5
    // The parameter base part is read from the device's flash into the Parameters section.
    EXPECT_TRUE(std::equal(images.flash.begin(), images.flash.begin() + 0x40,
                           section(SectionId::Parameters).begin()));
    // The device's block is read without any write protection handling.
    EXPECT_TRUE(callsNamed("SetWriteProtect").empty());

    sink.messages.clear();
    // One more table byte gives 0xFC1 and is refused. The section is erased and the flag cleared,
    // while SensorTableLength still holds the earlier 0xFC0.
    chooseText(tableText(0xFC0 - 4));
    EXPECT_FALSE(load());
    EXPECT_EQ(sink.messages,
              Texts{"Parameters and sensor initial table size are greater than 4K!"});
    EXPECT_TRUE(FilledWith(section(SectionId::Sensor), 0xFF));
    EXPECT_FALSE(image->SensorTableFromFile);
    EXPECT_EQ(image->SensorTableLength, 0xFC0);
}

TEST_F(SensorTableFileTest, LoadedParametersAreNotReadAgain) {
    profile.romVersion = kCompactAe;
    profile.newSensorTable = true;
    const Bytes base = CompactBase("694", {4, 10, 10, 10}, 0x00, true);
    // Parameters already in the section, with ParametersLoaded set, are used as they are: there is
    // no driver request, yet ParameterLength and the 0x45 offset match the flash case.
    image->section(SectionId::Parameters).write(0, base);
    parameters.ParametersLoaded = true;
    chooseText(tableText(3));
    ASSERT_TRUE(load());
    EXPECT_TRUE(callsNamed("ReqToDriver").empty());
    EXPECT_EQ(parameters.ParameterLength, 0x40);
    EXPECT_EQ(section(SectionId::Sensor)[2], 0x45);
}

// On EEPROM the block is read with the write protection lifted, and the protection is restored
// whatever happens.
TEST_F(SensorTableFileTest, CompactEepromReadsWithTheProtectionLiftedOnEveryWayOut) {
    struct Case {
        const char* name;
        std::string marker;
        std::optional<Fault> fault;
        std::size_t table;
        Texts messages;
    };
    // With 256 bytes of EEPROM, 0x40 parameter bytes and a 5-byte directory, a table of 0x100 −
    // 0x40 − 5 bytes fills it exactly and one byte more is refused. The wrong marker and the read
    // fault fail as well.
    const Case cases[] = {
        {"Fits", "694", std::nullopt, 0x100 - 0x40 - 5, {}},
        {"LargerThanEeprom",
         "694",
         std::nullopt,
         0x100 - 0x40 - 4,
         {"Parameters and sensor initial table size are greater than EEPROM size!"}},
        {"NoFamilyMarker",
         "637",
         std::nullopt,
         3,
         {"Parameter is invalid! Please burn with parameter file!"}},
        {"ReadFails", "694", Fault{FaultKind::ReadAt, 0x20}, 3, {"Request to Driver Failed!"}},
    };
    for (const auto& c : cases) {
        // A fresh profile for each case drops the previous case's fault.
        profile = CameraProfile{};
        profile.romVersion = kCompactAe;
        profile.memory = MemoryKind::Eeprom;
        profile.eepromSize = 256;
        profile.newSensorTable = true;
        if (c.fault)
            profile.faults.push_back(*c.fault);
        images = BlankImages(profile);
        // Byte 0x14: 4 x 64 = 256 bytes of EEPROM.
        const Bytes base = CompactBase(c.marker, {4, 10, 10, 10}, 0x04, true);
        std::copy(base.begin(), base.end(), images.eeprom.begin());
        sink.messages.clear();
        chooseText(tableText(c.table));
        EXPECT_EQ(load(), c.messages.empty()) << c.name;
        EXPECT_EQ(sink.messages, c.messages) << c.name;
        const auto protection = callsNamed("SetWriteProtect");
        // Exactly two protection calls are made, lifting with 0 and then restoring with 1, on
        // success and on every failure alike.
        ASSERT_EQ(protection.size(), 2u) << c.name;
        EXPECT_EQ(protection[0].arguments[0], 0) << c.name;
        EXPECT_EQ(protection[1].arguments[0], 1) << c.name;
        EXPECT_FALSE(callsNamed("ReqToDriver").empty()) << c.name;
        for (const auto& call : callsNamed("ReqToDriver"))
            EXPECT_EQ(call.arguments[0], request::ReadEeprom) << c.name;
    }
    // parameters is not reset between cases, so this check sees the capacity the cases left
    // behind.
    EXPECT_EQ(parameters.EepromCapacity, 256);
}

TEST_F(SensorTableFileTest, CompactVideoTextOnFlashCarriesTheIspIqTable) {
    compactFlashCamera(kCompactVideo);
    // The base part written by compactFlashCamera is replaced by one with the "637" marker.
    const Bytes base = CompactBase("637", {4, 10, 10, 10}, 0x00, false);
    std::copy(base.begin(), base.end(), images.flash.begin());
    // The #SW_ISP_IQ_Setting line starts the IQ part, whose bytes also go to IspIq.
    chooseText("0x01 0xff 0xff 0xff 0xff\r\n#SW_ISP_IQ_Setting\r\n0x22 0x33 0xff 0xff 0xff 0xff");
    ASSERT_TRUE(load());
    EXPECT_EQ(section(SectionId::IspIq)[0], 0x22);
    EXPECT_EQ(section(SectionId::IspIq)[1], 0x33);
    // The IQ bytes stay part of the sensor table too.
    EXPECT_EQ(section(SectionId::Sensor)[0], 2);

    sink.messages.clear();
    std::fill(section(SectionId::IspIq).begin(), section(SectionId::IspIq).end(), 0xEE);
    chooseText("0x01 0xff 0xff 0xff 0xff\r\n#SW_ISP_IQ_Setting\r\n/* 0x22");
    EXPECT_FALSE(load());
    // A compile error in the IQ part ends with the IQ message and leaves IspIq untouched.
    EXPECT_EQ(sink.messages, (Texts{"Syntax error:miss */", "IQ Data Process Error"}));
    EXPECT_TRUE(FilledWith(section(SectionId::IspIq), 0xEE));
}

// Fixed694 reads the compiled text into the timing table document as the burn engine does: a
// text that is no timing table fails, and the document is reset.
TEST_F(SensorTableFileTest, Fixed694TextMustBeATimingTable) {
    profile.romVersion = kFixed694;
    profile.newSensorTable = true;
    auto document = std::make_unique<TimingTableDocument>(TimingBackend::Fixed694);
    // A set formatCount lets the test see that the failed read resets the document.
    document->speeds[0].formatCount = 1;
    chooseText("0x01 0x02 0xff 0xff 0xff 0xff");
    EXPECT_FALSE(load(document.get()));
    EXPECT_EQ(sink.messages, Texts{"This File Is Not Timing Table Structure !!"});
    EXPECT_FALSE(image->SensorTableFromFile);
    EXPECT_EQ(document->speeds[0].formatCount, 0);
}

TEST_F(SensorTableFileTest, PickRecordsTheFile) {
    profile.romVersion = kCompactAe;
    const auto path = folder.write("Init.TXT", Bytes{'0', 'x', '1', '2'});
    const SensorPick picked = pick(path);
    EXPECT_EQ(picked.outcome, SensorPickOutcome::Picked);
    EXPECT_EQ(picked.fileName, "Init.TXT");
    EXPECT_EQ(file.SensorFilePath, path);
    // The extension is stored in lower case even though the file's is upper case. The pick sets
    // the flag and closes the camera.
    EXPECT_EQ(file.SensorFileExt, "txt");
    EXPECT_EQ(file.SensorFileName, "Init.TXT");
    EXPECT_TRUE(image->SensorTableFromFile);
    EXPECT_TRUE(sink.messages.empty());
    EXPECT_FALSE(camera->isOpen());
}

TEST_F(SensorTableFileTest, RefusedPicksForgetTheSourceAndKeepTheChoice) {
    struct Case {
        const char* name;
        CameraProfile profile;
        std::string file;
        Texts messages;
        SensorPickOutcome outcome;
    };
    CameraProfile noDevice;
    noDevice.openResult = -1;
    CameraProfile initFailed;
    initFailed.openResult = 0;
    CameraProfile noVersion;
    noVersion.faults.push_back({FaultKind::RomVersion, 0});
    CameraProfile composite;
    composite.romVersion = kFixed471;
    // Each case is a different reason to refuse; a cancel gives Cancelled with no message.
    const Case cases[] = {
        {"Cancelled", {}, "", {}, SensorPickOutcome::Cancelled},
        {"Gone", {}, "gone.txt", {"Can't open file gone"}, SensorPickOutcome::Refused},
        {"NoDevice", noDevice, "a.txt", {"No Device!"}, SensorPickOutcome::Refused},
        {"InitFailed", initFailed, "a.txt", {"Camera init failed!"}, SensorPickOutcome::Refused},
        {"NoRomVersion", noVersion, "a.txt", {"GetRomVersion Failed!"}, SensorPickOutcome::Refused},
        {"NotATimingTable",
         {},
         "a.txt",
         {"This File Is Not Timing Table Structure !!"},
         SensorPickOutcome::Refused},
    };
    const auto existing = folder.write("a.txt", Bytes{'0', 'x', '1', '2'});
    for (const auto& c : cases) {
        profile = c.profile;
        file.SensorFileName = "kept.txt";
        // Each pick starts with the flag set and the name kept.txt. No refusal may keep the flag
        // or change the name.
        image->SensorTableFromFile = true;
        sink.messages.clear();
        auto document = std::make_unique<TimingTableDocument>(TimingBackend::Fixed694);
        const std::optional<std::filesystem::path> path =
            c.file.empty() ? std::nullopt : std::optional<std::filesystem::path>(folder / c.file);
        const SensorPick picked = pick(path, document.get());
        EXPECT_EQ(picked.outcome, c.outcome) << c.name;
        EXPECT_EQ(sink.messages, c.messages) << c.name;
        EXPECT_FALSE(image->SensorTableFromFile) << c.name;
        EXPECT_EQ(file.SensorFileName, "kept.txt") << c.name;
    }
    // The refusals leave the file on disk.
    EXPECT_TRUE(std::filesystem::exists(existing));
}

TEST_F(SensorTableFileTest, PickReadsATimingTableTextIntoTheDocument) {
    profile.romVersion = kFixed694;
    const std::string text = smallTimingText();
    auto document = std::make_unique<TimingTableDocument>(TimingBackend::Fixed694);
    // A count of 2 beforehand shows that the pick replaces the composite with the single text.
    document->composite.count = 2;
    const SensorPick picked =
        pick(folder.write("timing.txt", Bytes(text.begin(), text.end())), document.get());
    EXPECT_EQ(picked.outcome, SensorPickOutcome::Picked);
    EXPECT_TRUE(sink.messages.empty());
    EXPECT_EQ(document->composite.count, 1u);
    EXPECT_EQ(document->composite.texts[0], text);
    EXPECT_EQ(document->sectionsEnd, 0x32);
}

// Fixed471 takes the file as a composite file of one or two timing tables.
TEST_F(SensorTableFileTest, PickOfACompositeFile) {
    profile.romVersion = kFixed471;
    auto document = std::make_unique<TimingTableDocument>(TimingBackend::Fixed471);
    // A one-table header comes ahead of the timing table. The pick keeps one table and that
    // table's sectionsEnd, 0x32.
    const std::string composite = "0x01\t\t\t\t// ubTableNum\r\n0x01\t\t\t\t// "
                                  "ubTable1_Section_Offset\r\n\r\n0xff, 0xff, 0xff, "
                                  "0xff,\r\n\r\n" +
                                  smallTimingText();
    EXPECT_EQ(
        pick(folder.write("two.txt", Bytes(composite.begin(), composite.end())), document.get())
            .outcome,
        SensorPickOutcome::Picked);
    EXPECT_TRUE(sink.messages.empty());
    EXPECT_EQ(document->composite.count, 1u);
    EXPECT_EQ(document->sectionsEnd, 0x32);

    // A header whose count is no number is refused with the header error last. This clears the
    // flag but keeps two.txt from the earlier pick as the chosen file.
    const std::string broken = "0xzz // ubTableNum\r\n0xff, 0xff, 0xff, 0xff,\r\n";
    image->SensorTableFromFile = true;
    EXPECT_EQ(pick(folder.write("broken.txt", Bytes(broken.begin(), broken.end())), document.get())
                  .outcome,
              SensorPickOutcome::Refused);
    ASSERT_FALSE(sink.messages.empty());
    EXPECT_EQ(sink.messages.back(), "CompositeTableHeaderProcess Error!");
    EXPECT_FALSE(image->SensorTableFromFile);
    EXPECT_EQ(file.SensorFileName, "two.txt");
}

} // namespace
} // namespace tindrel
