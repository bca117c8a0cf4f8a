/*
 * Models the flash array: programming ANDs data into bytes, erasing fills them with 0xFF, and both
 * do nothing while a block-protect bit is set.
 */
#include "device/sim/NorFlash.h"

#include "device/sim/FlashChips.h"

#include <algorithm>

namespace tindrel {

NorFlash::NorFlash(std::vector<std::uint8_t> bytes, std::uint8_t status,
                   std::vector<std::uint32_t> stuckAddresses)
    : bytes_(std::move(bytes)), stuck_(std::move(stuckAddresses)) {
    // Passing the initial status through writeStatus drops its busy and write-enable bits too.
    writeStatus(status);
}

bool NorFlash::isProtected() const {
    return (status_ & flash_status::BlockProtect) != 0;
}

void NorFlash::writeStatus(std::uint8_t value) {
    status_ = value & static_cast<std::uint8_t>(~(flash_status::Busy | flash_status::WriteEnabled));
}

void NorFlash::program(std::uint32_t address, std::span<const std::uint8_t> data) {
    if (isProtected())
        return;
    for (std::size_t i = 0; i < data.size(); ++i) {
        auto at = address + static_cast<std::uint32_t>(i);
        if (at < bytes_.size() && !isStuck(at))
            bytes_[at] &= data[i];
    }
}

void NorFlash::erase(std::uint32_t address, std::size_t length) {
    if (isProtected())
        return;
    // Clamps the range to the array: on 64 bytes, address 60 with length 10 fills 60..63, and an
    // address past the end fills nothing.
    auto first = std::min<std::size_t>(address, bytes_.size());
    auto last = first + std::min(length, bytes_.size() - first);
    std::fill(bytes_.begin() + static_cast<std::ptrdiff_t>(first),
              bytes_.begin() + static_cast<std::ptrdiff_t>(last), std::uint8_t{0xFF});
}

bool NorFlash::isStuck(std::uint32_t address) const {
    return std::find(stuck_.begin(), stuck_.end(), address) != stuck_.end();
}

} // namespace tindrel
