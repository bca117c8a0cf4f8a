#pragma once

#include "common/MessageSink.h"
#include "device/TindrelLib.h"
#include "model/TindrelModel.h"

#include <filesystem>
#include <vector>

namespace tindrel {

// The folder of the working directory EZ GO takes its sources from.
inline constexpr const char* kEzGoFolder = "SF Data";

// The source groups of the main window that EZ GO sets.
enum class EzGoSource { RomCode, Descriptor, Parameters, Sensor, AllInOne };

enum class EzGoEdit { Keep, Empty, Path };

// What one source group shows once EZ GO decided it: its "File:" radio (for the descriptor, its
// box) selected or its "Flash" radio, its path edit, and whether the focus moves to "Flash".
struct EzGoShow {
    EzGoSource source = EzGoSource::RomCode;
    bool fromFile = false;
    EzGoEdit edit = EzGoEdit::Keep;
    std::filesystem::path path{};
    bool focusFlash = false;
};

struct EzGoOutcome {
    // In the order decided; a later entry for a group replaces what an earlier one showed. The
    // sources decided before a stop keep their new state.
    std::vector<EzGoShow> shown;
    // Every source was decided: the run may start as GO starts it.
    bool startBurn = false;
};

struct EzGoRequest {
    TindrelLib& lib;
    MessageSink& sink;
    ModelState& state;
    // The working directory recorded at start-up; the sources are in its "SF Data" folder.
    std::filesystem::path workingDir;
    // Separate-sources mode: ROM code, descriptor data, parameters and sensor table each from the
    // first file of its kind; otherwise the all-in-one mode: the first ".src" file.
    bool separateSources = false;
};

// EZ GO's choice of sources, through a connection of its own that is closed on every way out.
// Each failure is shown and stops the choice.
EzGoOutcome ChooseEzGoSources(const EzGoRequest& request);

} // namespace tindrel
