#pragma once

#include "BurnArguments.h"
#include "common/MessageSink.h"
#include "device/TindrelLib.h"
#include "model/TindrelModel.h"
#include "run/BurnOptions.h"

#include <filesystem>

namespace tindrel {

// What GO, Loop Test or EZ GO hand the run: the program's state with its sources loaded, and the
// window's choices.
struct PreparedBurn {
    ModelState state;
    BurnOptions options;
};

// Prepares the run as the main window would without a window: the start-up's look at the camera,
// the sources loaded by the same engine functions the source radios call (or chosen by EZ GO),
// the options, GO's (or Loop Test's) refusals and Loop Test's look at the storage. Every message
// goes to the sink. burn_exit::Success when the run may start, else the exit code.
int PrepareBurn(TindrelLib& lib, MessageSink& sink, const BurnArguments& arguments,
                const std::filesystem::path& workFolder, PreparedBurn& burn);

} // namespace tindrel
