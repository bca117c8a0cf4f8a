/*
 * Builds timing table documents in code for the timing tests: a minimal one with a single config
 * and a fuller sample whose six configs come from the kConfigs row table. SetTable is the one path
 * by which command table text enters a document. It runs the text through ValidateCommandTable
 * against the table's capacity and asserts success, so a refused table fails the test where the
 * document is built. BuildSampleDocument fills both speed blocks, their frame rate slots and the
 * configs first, then the command tables and their counts. IQ tables exist only when the backend
 * is Fixed583 and the layout is Long64.
 */
#include "SampleDocument.h"

#include "support/RecordingSink.h"
#include "timing/TableValidation.h"

#include <gtest/gtest.h>

namespace tindrel::test {
namespace {

// One row per config of the sample: row N becomes config N, and BuildSampleDocument sets every
// other config field itself.
struct ConfigRow {
    std::uint8_t format;
    std::uint8_t resolution;
    std::uint16_t interval;
    std::uint16_t width;
    std::uint16_t height;
    std::uint8_t initialTable;
    bool highSpeed;
};

// Rows match the frame rate slots set below: rows 1, 2, 3 and 5 are the High Speed frame rates,
// row 4 (1280x960) is the still of the first High Speed format, and row 6, the only one not high
// speed, is the Full Speed frame rate.
constexpr ConfigRow kConfigs[] = {
    {1, 1, 0x0516, 640, 480, 1, true}, {1, 1, 0x0A2C, 640, 480, 2, true},
    {1, 2, 0x0516, 320, 240, 1, true}, {1, 1, 0x0A2C, 1280, 960, 2, true},
    {2, 1, 0x0516, 640, 480, 1, true}, {1, 1, 0x0A2C, 320, 240, 2, false},
};

} // namespace

void SetTable(TimingTableDocument& document, TableKind kind, std::size_t index,
              const std::string& text) {
    RecordingSink sink;
    auto table = document.table(kind, index);
    // On refusal the failure shows the text and the first sink message, and the assertion returns
    // before the text is stored.
    ASSERT_TRUE(ValidateCommandTable(text, kind, TableCapacity(kind), table.bytes, sink))
        << text << (sink.messages.empty() ? "" : sink.messages.front());
    table.text = text;
}

TimingTableDocument BuildSmallDocument(TimingBackend backend) {
    TimingTableDocument document(backend);
    for (Speed s : {Speed::High, Speed::Full}) {
        document.speed(s).formatCount = 1;
        document.speed(s).formatIndexOf = {1, 0, 0};
        document.format(s, 1).videoCount = 1;
        document.format(s, 1).frameRateCount[0] = 1;
        // Each slot pairs a frame interval with a config number; here interval 0x0516 names config
        // 1, the document's only config.
        document.frameRateSlots(s, 1, 1)[0] = {0x0516, 1};
    }
    document.configCount = 1;
    ConfigRecord& config = document.config(1);
    config.formatIndex = 1;
    config.resolutionIndex = 1;
    config.initialTable = 1;
    config.frameRateTable = 1;
    // A config whose High and Full frame sizes are both 0 is reported by the compile check (see
    // ToolTest), so the High Speed size is set.
    config.frameSizeHs = 1;
    return document;
}

TimingTableDocument BuildSampleDocument(TimingBackend backend, ConfigLayout layout) {
    TimingTableDocument document(backend);
    // The short 41-byte layout is written with header version 0x0003, the long one with the
    // current version.
    document.headerVersion = layout == ConfigLayout::Long64 ? kCurrentHeaderVersion : 0x0003;

    SpeedBlock& high = document.speed(Speed::High);
    high.formatCount = 2;
    high.formatIndexOf = {1, 2, 0};
    FormatBlock& yuy2 = high.formats[0];
    yuy2.videoCount = 2;
    yuy2.frameRateCount[0] = 2;
    yuy2.frameRateCount[1] = 1;
    yuy2.stillCount = 1;
    // The still of the first format names config 4, the 1280x960 row that no frame rate slot uses.
    yuy2.stillConfig[0] = 4;
    document.frameRateSlots(Speed::High, 1, 1)[0] = {0x0516, 1};
    document.frameRateSlots(Speed::High, 1, 1)[1] = {0x0A2C, 2};
    document.frameRateSlots(Speed::High, 1, 2)[0] = {0x0516, 3};
    FormatBlock& mjpg = high.formats[1];
    mjpg.videoCount = 1;
    mjpg.frameRateCount[0] = 1;
    document.frameRateSlots(Speed::High, 2, 1)[0] = {0x0516, 5};

    SpeedBlock& full = document.speed(Speed::Full);
    full.formatCount = 1;
    full.formatIndexOf = {1, 0, 0};
    full.formats[0].videoCount = 1;
    full.formats[0].frameRateCount[0] = 1;
    document.frameRateSlots(Speed::Full, 1, 1)[0] = {0x0A2C, 6};

    const bool long64 = layout == ConfigLayout::Long64;
    // IQ tables exist only for this pair; with the long layout and another backend, each config's
    // iqTable is kNoTable.
    const bool withIq = backend == TimingBackend::Fixed583 && long64;
    std::uint8_t number = 1;
    for (const ConfigRow& row : kConfigs) {
        ConfigRecord& config = document.config(number);
        config.formatIndex = row.format;
        config.resolutionIndex = row.resolution;
        config.frameInterval = row.interval;
        config.outputWidth = row.width;
        config.outputHeight = row.height;
        config.outputHStart = 4;
        config.outputVStart = 0xFFF8;
        config.inputWidth = 1280;
        config.inputHeight = 1024;
        config.inputHStart = 2;
        config.inputVStart = 3;
        config.initialTable = row.initialTable;
        config.frameRateTable = 1;
        config.scaling = 4;
        // Gives each config its own value, e.g. config 3 gets 48000003.
        config.pck = 48000000 + number;
        config.pckPerLine = 1600;
        config.payloadSizeHs = 3072;
        config.payloadSizeFs = 956;
        config.frameSizeHs = 614400;
        // Four different bytes, so any change in their order changes the value.
        config.frameSizeFs = 0x01020304;
        // Only the long layout has iqTable and the reserved bytes set; index 21 carries the config
        // number.
        if (long64) {
            config.iqTable = withIq ? row.initialTable : kNoTable;
            config.reserved[0] = 0x5A;
            config.reserved[21] = number;
        }
        // Zero-based, while configs are numbered from 1: config 6 sets entry 5 to 0.
        document.configIsHighSpeed[number - 1] = row.highSpeed ? 1 : 0;
        ++number;
    }
    document.configCount = std::size(kConfigs);

    SetTable(document, TableKind::SensorPowerControl, 0,
             "// power on\r\n0x10, 0x61, 0x01, 0x01, 0xbb, 0x00, 0x10, 0xff, 0xff, 0xff, 0xff,");
    SetTable(document, TableKind::CommonHead, 0,
             "0x11, 0x01, 0x01, 0x00, /* head */ 0x92, 0x30, 0x00, 0x01, 0x30, 0x01, 0x02, "
             "0xff, 0xff, 0xff, 0xff,");
    SetTable(document, TableKind::CommonTail, 0,
             "0xaa, 0x83, 0x01, 0x02, 0x03, 0xff, 0xff, 0xff, 0xff,");
    SetTable(document, TableKind::PowerDownSequence, 0,
             "0x10, 0x00, 0x01, 0x00, 0xff, 0xff, 0xff, 0xff,");
    SetTable(document, TableKind::Initial, 0,
             "// init 1\r\n0x00, 0x30, 0x12, 0x34,\r\n0x00, 0x31, 0x56, 0x78, 0xff, 0xff, 0xff, "
             "0xff,");
    SetTable(document, TableKind::Initial, 1, "0x01, 0x02, 0x03, 0x04, 0xff, 0xff, 0xff, 0xff,");
    SetTable(document, TableKind::FrameRate, 0,
             "// 30 fps\r\n0x02, 0x11, 0x22, 0x33, 0xff, 0xff, 0xff, 0xff,");
    // The configs name initial tables 1 and 2, set above at indices 0 and 1; each frame rate table
    // number is 1.
    document.initialTableCount = 2;
    document.frameRateTableCount = 1;
    if (withIq) {
        SetTable(document, TableKind::Iq, 0, "0x03, 0x00, 0x00, 0x01, 0xff, 0xff, 0xff, 0xff,");
        SetTable(document, TableKind::Iq, 1, "0x03, 0x00, 0x00, 0x02, 0xff, 0xff, 0xff, 0xff,");
        document.iqTableCount = 2;
    }
    return document;
}

} // namespace tindrel::test
