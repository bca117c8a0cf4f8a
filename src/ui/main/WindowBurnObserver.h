#pragma once

#include "dialog/Dialog.h"
#include "dialog/DialogMessageSink.h"
#include "run/BurnObserver.h"

namespace tindrel {

// The main window as a burn run's observer: captions, progress and the start buttons go to its
// controls (which any thread may change), messages to message boxes owned by it, which block only
// the thread that asks; notices to boxes that block nobody. The window's own enabling is the
// window thread's (see CTindrelDlg::holdWindowsForRun).
class WindowBurnObserver : public BurnObserver {
public:
    explicit WindowBurnObserver(Dialog& window);

    void message(const Message& message) override;
    Answer ask(const Message& question, Buttons buttons) override;
    void caption(RunCaption which, const std::string& text) override;
    void windowEnabled(bool enabled) override;
    void startButtonsEnabled(bool enabled) override;
    void progressRange(int min, int max, int step) override;
    void progressPosition(int position) override;
    void progressStep() override;
    void sensorSourceReset() override;
    void notice(const Message& message) override;
    // The failed step's indicator already shows its failure.
    void passFailed(PassPart) override {}
    // Paints RESULT with the run's outcome once the run has ended.
    void outcome(bool passed);

private:
    Dialog& window_;
    DialogMessageSink sink_;
};

} // namespace tindrel
