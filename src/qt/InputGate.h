#pragma once

#include <QObject>
#include <vector>

namespace tindrel {

// Handlers run on the window thread and wait there for the camera while the windows keep
// painting. Meanwhile the user must not start anything else: while a handler runs, the busy cursor
// shows and user input to any window (mouse, keys, wheel) is dropped, not kept for later; the
// windows refuse their close box meanwhile (DialogWindow asks busy()).
// A modal window the handler opens (message box, file dialog, menu, modal dialog) takes input
// again with the normal cursor until it closes. Window thread only.
class InputGate : public QObject {
public:
    InputGate() = default;
    InputGate(const InputGate&) = delete;
    InputGate& operator=(const InputGate&) = delete;

    // Held while a handler runs.
    class Busy {
    public:
        explicit Busy(InputGate& gate) : gate_(gate) { gate_.push(true); }
        ~Busy() { gate_.pop(); }
        Busy(const Busy&) = delete;
        Busy& operator=(const Busy&) = delete;

    private:
        InputGate& gate_;
    };

    // Held while a modal window waits for the user.
    class Modal {
    public:
        explicit Modal(InputGate& gate) : gate_(gate) { gate_.push(false); }
        ~Modal() { gate_.pop(); }
        Modal(const Modal&) = delete;
        Modal& operator=(const Modal&) = delete;

    private:
        InputGate& gate_;
    };

    bool busy() const { return !layers_.empty() && layers_.back(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void push(bool busy);
    void pop();
    void follow(bool wasBusy);

    // Innermost last: true for a running handler, false for a modal window.
    std::vector<bool> layers_;
};

} // namespace tindrel
