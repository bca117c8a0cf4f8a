#pragma once

#include "common/Message.h"

namespace tindrel {

// Messages of the device connection and of requests to the device-access library.
enum class DeviceMessage {
    NoDevice,
    UnknownBackend,
    CameraInitFailedLower,
    CameraInitFailedCapitalised,
    RomVersionFailed,
    ProbeFailed,
    NoMemory,
    IspDriverMode,
    DefaultDriverMode,
    RequestFailed,
    // The library could not close the device; what the action changed may not have been kept.
    CloseFailed,
    // Another user (a burn run) holds the device.
    DeviceBusy,
    Count
};

inline constexpr MessageTable<DeviceMessage, 12> kDeviceMessages{{
    {DeviceMessage::NoDevice, "No Device!", "", Icon::Warning},
    {DeviceMessage::UnknownBackend, "Unknown Backend!", "", Icon::Warning},
    {DeviceMessage::CameraInitFailedLower, "Camera init failed!", "", Icon::Warning},
    {DeviceMessage::CameraInitFailedCapitalised, "Camera Init Failed!", "", Icon::Warning},
    {DeviceMessage::RomVersionFailed, "GetRomVersion Failed!", "", Icon::Warning},
    {DeviceMessage::ProbeFailed, "ProbeMem Failed!", "", Icon::Warning},
    {DeviceMessage::NoMemory, "No Memory!", "", Icon::Warning},
    {DeviceMessage::IspDriverMode, "ISP driver mode!", "", Icon::Warning},
    {DeviceMessage::DefaultDriverMode, "Default driver mode!", "", Icon::Warning},
    {DeviceMessage::RequestFailed, "Request to Driver Failed!", "", Icon::Warning},
    {DeviceMessage::CloseFailed, "Close Device Failed!", "", Icon::Warning},
    {DeviceMessage::DeviceBusy,
     "The camera is busy with a burn. Try again when the burn has ended.", "", Icon::Warning},
}};
static_assert(HasEveryRowInOrder(kDeviceMessages));

constexpr const auto& MessageRows(DeviceMessage) {
    return kDeviceMessages;
}

} // namespace tindrel
