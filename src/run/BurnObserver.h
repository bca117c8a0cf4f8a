#pragma once

#include "common/MessageSink.h"

#include <string>

namespace tindrel {

// The captions a run sets: the five step indicators and the two start buttons it renames.
enum class RunCaption { Erase, Check, Prog, Verify, Result, Go, LoopTest };

enum class PassPart;

// How a burn run shows itself. The run calls it on its worker thread, except progressStep,
// which the heartbeat calls on a thread of its own; messages and questions block the worker
// until they are answered. The main window is one observer, a test's recorder another.
class BurnObserver : public MessageSink {
public:
    virtual void caption(RunCaption which, const std::string& text) = 0;
    // The whole main window.
    virtual void windowEnabled(bool enabled) = 0;
    // GO, Loop Test and EZ GO.
    virtual void startButtonsEnabled(bool enabled) = 0;
    virtual void progressRange(int min, int max, int step) = 0;
    virtual void progressPosition(int position) = 0;
    // One step of the progress bar; the heartbeat's thread.
    virtual void progressStep() = 0;
    // The sensor table file could not be loaded: the sensor source goes back to the device.
    virtual void sensorSourceReset() = 0;
    // A message shown without waiting for it to be read, from a thread of its own.
    virtual void notice(const Message& message) = 0;
    // A pass failed in the part: said once per failed pass, after its failure was shown.
    virtual void passFailed(PassPart part) = 0;
};

} // namespace tindrel
