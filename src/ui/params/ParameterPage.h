#pragma once

#include "common/MessageSink.h"
#include "device/Backend.h"
#include "device/TindrelLib.h"
#include "dialog/Dialog.h"
#include "params/ParameterLayout.h"
#include "params/ParameterState.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace tindrel {

// What the editor carries from loading its pages to saving them; reset when an editor starts.
struct CarriedState {
    // The 7 bytes after String 3 of a compact block.
    std::array<std::uint8_t, 7> s3s4Info{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    // The length bytes of the two AE records (CompactAe), 1 for an absent record.
    std::uint8_t firstAeLength = 0;
    std::uint8_t secondAeLength = 0;
    // The application parameters record of a compact block on serial flash, as loaded.
    std::vector<std::uint8_t> applicationParameters;
    bool hasApplicationParameters = false;
};

// What a page's load and store work on: the block and its companion state, the chip, the open
// connection's library (for the "74" series ROM consult), the state carried between load and
// save, and where messages go.
struct PageContext {
    std::span<std::uint8_t> block;
    ParameterState& parameters;
    BackendClass backend;
    MemoryKind storage;
    TindrelLib& lib;
    CarriedState& carried;
    MessageSink& sink;

    ParameterLayout layout() const { return LayoutOf(backend); }
};

// A page of the parameter editor: a dialog of its own shown in the editor's sheet. The host
// applies the start-up states once the pages exist, then loads them; its save stores them.
class ParameterPage : public Dialog {
public:
    using Dialog::Dialog;

    virtual void applyStartStates(const PageContext&) {}
    virtual void load(PageContext& context) = 0;
    // False when the page refuses the save; its message has been shown.
    virtual bool store(PageContext& context) = 0;
};

} // namespace tindrel
