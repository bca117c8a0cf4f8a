#pragma once

#include "common/MessageSink.h"
#include "device/Backend.h"
#include "image/BurnImage.h"
#include "params/ParameterLayout.h"
#include "params/ParameterState.h"
#include "params/SourcePick.h"

#include <cstddef>
#include <optional>
#include <span>

namespace tindrel {

// Bytes of a parameter file: 3840 (Fixed3840), 2048 (Fixed2048), ParameterLength (compact on
// EEPROM), ParameterLength + L + 32 (+ 118 for CompactVideo) on serial flash. Nothing when that
// would pass the block or the storage kind keeps no parameters.
std::optional<std::size_t> ParameterFileSize(std::span<const std::uint8_t> block,
                                             ParameterLayout layout, MemoryKind storage,
                                             int parameterLength);

// The Parameters "File:" radio: opens a connection, asks for the file with pick, loads it into
// the block and checks it for the storage. A cancel and every failure after the dialog leave the
// block 0xFF; every failure clears ParametersLoaded (a failed connection before the dialog leaves
// the block alone). Success sets ParametersLoaded, ParameterSource 2 and ParameterFileName. The
// connection is closed on every way out.
SourcePick LoadParameterFile(TindrelLib& lib, MessageSink& sink, const FilePicker& pick,
                             BurnImage& image, ParameterState& state);

// Writes the block (or, with AioSourceFlag, the all-in-one image holding it) to
// ParameterFileName in ParameterFileFolder and shows "Save to file OK!". False when the file
// cannot be opened ("Can't open file %s") or the block's lengths leave it ("Invalid Parameter
// File!"); nothing is written then.
bool SaveParameterFile(BurnImage& image, const ParameterState& state, const RomVersion& version,
                       MemoryKind storage, MessageSink& sink);

} // namespace tindrel
