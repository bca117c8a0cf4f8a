#pragma once

#include "common/MessageSink.h"
#include "device/Backend.h"
#include "image/BurnImage.h"
#include "params/ParameterState.h"
#include "params/SourcePick.h"

#include <filesystem>

namespace tindrel {

// Reads the smaller of the file's length and 0x10000 bytes into AllInOneImage, 0xFF behind them.
// False (image unchanged) when the file cannot be opened or read.
bool ReadAllInOneFile(const std::filesystem::path& path, BurnImage& image);

enum class AioSplit {
    Done,
    // A compact backend without storage: every source flag is cleared.
    NoMemory,
    // A compact EEPROM image whose parameter base part exceeds its EepromCapacity.
    ParametersTooLarge,
    // A compact image whose parameter records would leave the parameter block.
    InvalidParameters,
};

// Splits AllInOneImage into the sections at the addresses of the backend's storage layout and
// sets the source flags; compact backends by storage kind, with ParameterLength, EepromCapacity
// (EEPROM) and SensorTableLength taken from the image.
AioSplit SplitAllInOne(BurnImage& image, ParameterState& state, const RomVersion& version,
                       MemoryKind storage);

// The all-in-one "File:" radio: opens a connection, asks for the file with pick, reads and splits
// it. A file read but not split (the probe failed or the storage is none) stays in
// AllInOneImage. The window refreshes its mode radios inside pick, before the dialog shows.
SourcePick PickAllInOneFile(TindrelLib& lib, MessageSink& sink, const FilePicker& pick,
                            BurnImage& image, ParameterState& state);

// The all-in-one "Flash" radio: no source is from a file any more; the parameters belong to the
// device again.
void ForgetAllInOneSources(BurnImage& image, ParameterState& state);

} // namespace tindrel
