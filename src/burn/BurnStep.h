#pragma once

#include "common/MessageSink.h"
#include "common/Result.h"
#include "device/Backend.h"
#include "image/BurnImage.h"
#include "params/ParameterState.h"

namespace tindrel {

// The main window's boxes a burn step reads, copied when the run starts.
struct ReservationBoxes {
    // Reservation "Serial Number" and "Manufacturer": with parameters from a file, keep the
    // device's serial number and manufacturer strings.
    bool serialNumber = false;
    bool manufacturer = false;
    // Reservation "Defect Pos.": Fixed2048 keeps and verifies the defect positions.
    bool defectPositions = false;
    // Reservation "Custom Space": keep, write and verify the custom space.
    bool customSpace = false;
    // Reservation "Descriptor": Fixed2048 keeps and verifies the device's descriptor data.
    bool keepDescriptor = false;
    // The descriptor source box: a descriptor data file is the source.
    bool descriptorFile = false;
};

// What a burn step works on, inside the pass's open connection. A step fails with a Result; the
// sink shows only what a step tells and goes on after (a decoder's warnings, a generation that
// leaves the descriptors erased).
struct BurnStep {
    TindrelLib& lib;
    BurnImage& image;
    ParameterState& parameters;
    const ReservationBoxes& boxes;
    MessageSink& sink;
};

// The ROM version each step reads first; fails with "GetRomVersion Failed!".
Result<RomVersion> ReadStepRomVersion(TindrelLib& lib);

// ProbeMem for the compact backends; fails with "ProbeMem Failed!".
Result<MemoryKind> ProbeStepStorage(TindrelLib& lib);

} // namespace tindrel
