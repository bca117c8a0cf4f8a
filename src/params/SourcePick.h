#pragma once

#include "device/DeviceConnection.h"

#include <filesystem>
#include <functional>
#include <optional>

namespace tindrel {

// Asks the user for a file; nothing when the user cancelled.
using FilePicker = std::function<std::optional<std::filesystem::path>()>;

// What became of a source "File:" radio's pick; the window decides what its group shows.
enum class PickOutcome {
    // The file is the group's source now.
    Loaded,
    // No device, or a backend the program does not know.
    NoCamera,
    // The camera failed to start.
    CameraFailed,
    // The camera started but a request to it failed (ROM version, probe, bypass length).
    DeviceFailed,
    // The file dialog was cancelled.
    Cancelled,
    // The file could not be opened.
    Unreadable,
    // The file does not fit the camera.
    Refused,
    // An all-in-one file was read but not split: the camera's storage is not usable.
    NotSplit,
    Count
};

struct SourcePick {
    PickOutcome outcome = PickOutcome::Cancelled;
    // The chosen file; empty when none was chosen.
    std::filesystem::path path{};
};

// The outcome of a pick whose connection did not open (status is not Open).
constexpr PickOutcome FailedConnectionOutcome(OpenStatus status) {
    switch (status) {
    case OpenStatus::NoDevice:
    case OpenStatus::UnknownBackend:
        return PickOutcome::NoCamera;
    case OpenStatus::CameraInitFailed:
        return PickOutcome::CameraFailed;
    case OpenStatus::Open:
    case OpenStatus::RomVersionFailed:
    case OpenStatus::ProbeFailed:
    case OpenStatus::Busy:
        break;
    }
    return PickOutcome::DeviceFailed;
}

} // namespace tindrel
