#pragma once

#include "timing/TimingTableDocument.h"
#include "usb/DescriptorInputs.h"
#include "usb/DescriptorWriter.h"

#include <cstdint>

namespace tindrel {

// Interface numbers of the microphone and speaker streaming interfaces and of HID
// (descriptor_data::kNoInterface for a streaming interface that does not exist).
struct AudioInterfaces {
    std::uint8_t microphone;
    std::uint8_t speaker;
    std::uint8_t hid;
};

AudioInterfaces AudioInterfacesFor(std::uint8_t audioMode);

// The audio function (bit 0 of bAudioMode, when it has a streaming interface) and the HID
// interface (bit 0 of bUSBCtrl) that follow the video function. Returns how many interfaces they
// add to the configuration.
std::uint8_t WriteAudioAndHid(DescriptorWriter& writer, const DescriptorInputs& inputs,
                              Speed speed);

} // namespace tindrel
