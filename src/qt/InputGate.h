#pragma once

#include <QObject>
#include <functional>
#include <vector>

namespace tindrel {

// Handlers run on the window thread and wait there for the camera while the windows keep
// painting. While one runs the user must not start anything else: the busy cursor shows, user
// input to any window (mouse, keys, wheel) is dropped, not kept for later, and the windows refuse
// their close box (DialogWindow asks busy()). A modal window the handler opens (message box, file
// dialog, menu, modal dialog) takes input with the normal cursor until it closes. Window thread
// only.
class InputGate : public QObject {
public:
    InputGate() = default;
    InputGate(const InputGate&) = delete;
    InputGate& operator=(const InputGate&) = delete;

    // One layer of the gate, innermost last: a running handler is busy, a modal window waiting for
    // the user is not.
    class Layer {
    public:
        Layer(InputGate& gate, bool busy) : gate_(gate) { gate_.push(busy); }
        ~Layer() { gate_.pop(); }
        Layer(const Layer&) = delete;
        Layer& operator=(const Layer&) = delete;

    private:
        InputGate& gate_;
    };
    struct Busy : Layer {
        explicit Busy(InputGate& gate) : Layer(gate, true) {}
    };
    struct Modal : Layer {
        explicit Modal(InputGate& gate) : Layer(gate, false) {}
    };

    bool busy() const { return !layers_.empty() && layers_.back(); }
    // Told whenever busy() changes.
    void onBusyChanged(std::function<void(bool busy)> changed) { changed_ = std::move(changed); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void push(bool busy);
    void pop();
    void follow(bool wasBusy);

    // Innermost last: true for a busy layer.
    std::vector<bool> layers_;
    std::function<void(bool)> changed_;
};

} // namespace tindrel
