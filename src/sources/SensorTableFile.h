#pragma once

#include "common/MessageSink.h"
#include "device/Backend.h"
#include "device/DeviceConnection.h"
#include "image/BurnImage.h"
#include "params/ParameterState.h"
#include "params/SourcePick.h"
#include "sources/SensorFileChoice.h"
#include "timing/TimingTableDocument.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tindrel {

// How a burn lays a sensor table out for the connected chip.
struct SensorTableRequest {
    BackendClass backend = BackendClass::Fixed2048;
    // The storage address the directory's addresses count from.
    std::uint16_t base = 0;
    // IsNewSensorTable: the directory form; otherwise the plain tables.
    bool directoryForm = true;
};

struct PreparedSensorTable {
    // The whole SensorSection as the burn takes it.
    std::vector<std::uint8_t> sensor;
    // The DefectSection; empty when the text has no defect tables.
    std::vector<std::uint8_t> defects;
    int defectTableCount = 0;
};

// A sensor table file's bytes as a burn takes them: a text ("txt") is compiled, a binary taken as
// it is (at most the section's capacity), both over 0xFF, then laid out in the directory form or
// as plain tables. For Fixed694 and Fixed583 a compiled text is also read into the document in
// burn-engine mode (a failure resets it). Every failure is reported through the sink ("Sensor
// Data Process Error" after a compile failure); nothing when one happens.
std::optional<PreparedSensorTable> PrepareSensorTable(std::span<const std::uint8_t> file, bool text,
                                                      std::string_view fileName,
                                                      const SensorTableRequest& request,
                                                      TimingTableDocument* document,
                                                      MessageSink& sink);

// The burn's preparation of the chosen file, inside its open connection. Compact backends first
// find where the table starts (ParameterLength, from the loaded block or read from the device
// with the EEPROM protection lifted) and afterwards check that parameters and table fit the
// EEPROM or the first 4 KiB. Success replaces SensorSection (and DefectSection, IspIqSection,
// the compact parameter block as read) and sets DefectTableCount, SensorTableLength (compact)
// and SensorTableFromFile. A failure has been reported, clears SensorTableFromFile and changes
// nothing else, except that a table too large for the storage leaves SensorSection 0xFF.
bool LoadSensorTableFile(DeviceConnection& connection, const SensorFileChoice& file,
                         BurnImage& image, ParameterState& parameters,
                         TimingTableDocument* document, MessageSink& sink);

// A sensor table text as the timing table set: for Fixed471 a composite file of one or two timing
// tables (a header or partition error is shown), for the other backends one table.
std::optional<CompositeTableSet> ReadTimingTableSet(std::string text, BackendClass backend,
                                                    MessageSink& sink);

enum class SensorPickOutcome {
    Cancelled,
    // The file could not be read, the device not reached, or (timing-table backends) the text not
    // read into the document: reported where there is something to say.
    Refused,
    Picked,
};

struct SensorPick {
    SensorPickOutcome outcome = SensorPickOutcome::Cancelled;
    // Picked: the file's name with its extension, without its folder.
    std::string fileName;
};

// The sensor "File:" radio: asks for the file with pick, reads the ROM version through a
// connection of its own, and on the timing-table backends reads the text into the document (a
// composite file of one or two timing tables for Fixed471). Picked records the file in choice
// and sets SensorTableFromFile; the other outcomes clear it and keep choice.
SensorPick PickSensorTableFile(TindrelLib& lib, MessageSink& sink, const FilePicker& pick,
                               SensorFileChoice& choice, BurnImage& image,
                               TimingTableDocument* document);

} // namespace tindrel
