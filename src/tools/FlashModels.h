#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace tindrel {

// The flash family found by IdentifyFlash; the values are those the main window keeps.
enum class FlashFamily : std::uint8_t {
    None = 0,
    Mxic = 1,
    St = 2,
    Sst = 3,
    At25f = 4,
    At25fs = 5,
    At45db = 6,
    Winbond = 7,
    Pmc = 8,
    Amic = 10,
    // Answered the JEDEC id command with an unknown maker and memory type 0x20.
    UnknownJedec = 255,
};

// FlashModel codes are those of the model name table; 0 is a model that is not known.
using FlashModel = std::uint8_t;

struct FlashIdentity {
    FlashFamily family = FlashFamily::None;
    FlashModel model = 0;

    friend bool operator==(const FlashIdentity&, const FlashIdentity&) = default;
};

struct FlashModelName {
    FlashModel model;
    std::string_view name;
};

// Every named model, in code order.
std::span<const FlashModelName> FlashModelNames();
// The name shown by Get SF Type: "UNKNOWN" for 0, an empty text for a code outside the table.
std::string_view FlashModelText(FlashModel model);

} // namespace tindrel
