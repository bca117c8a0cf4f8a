#include "tools/ChipErase.h"

#include "device/DeviceConnection.h"
#include "device/DeviceMessages.h"
#include "tools/EraseCheck.h"
#include "tools/HexField.h"
#include "tools/IdentifyFlash.h"
#include "tools/SerialFlashPort.h"
#include "tools/ToolMessages.h"

#include <algorithm>
#include <vector>

namespace tindrel {
namespace {

using FrameList = std::vector<std::vector<std::uint8_t>>;

struct FamilyErase {
    std::vector<FlashFamily> families;
    FrameList frames;
};

const FrameList& eraseFramesFor(FlashFamily family) {
    static const FamilyErase kRows[] = {
        {{FlashFamily::St, FlashFamily::Winbond, FlashFamily::Pmc, FlashFamily::Amic},
         {{0x06}, {0xC7}}},
        {{FlashFamily::Sst}, {{0x50}, {0x01, 0x00}, {0x06}, {0x60}}},
        {{FlashFamily::At25f}, {{0x06}, {0x62}}},
    };
    static const FrameList kOtherFamilies = {{0x06}, {0x60}};
    for (const auto& row : kRows)
        if (std::ranges::find(row.families, family) != row.families.end())
            return row.frames;
    return kOtherFamilies;
}

struct FixedErase {
    FixedEraseButton button;
    const char* name;
    std::uint8_t command;
};

constexpr FixedErase kFixedErases[] = {
    {FixedEraseButton::Mxic, "MXIC", 0x60},
    {FixedEraseButton::St, "ST", 0xC7},
    {FixedEraseButton::Sst, "SST", 0x60},
};

const FixedErase& fixedErase(FixedEraseButton button) {
    return *std::ranges::find(kFixedErases, button, &FixedErase::button);
}

// Gives the button its idle caption back on every way out.
class IdleCaption {
public:
    IdleCaption(EraseDisplay& display, std::string idle)
        : display_(display), idle_(std::move(idle)) {}
    ~IdleCaption() { display_.showCaption(idle_); }
    IdleCaption(const IdleCaption&) = delete;
    IdleCaption& operator=(const IdleCaption&) = delete;

private:
    EraseDisplay& display_;
    std::string idle_;
};

void releaseProtection(DeviceConnection& connection, const ChipEraseOptions& options,
                       EraseDisplay& display) {
    const auto protection =
        ReleaseProtection(connection.lib(), connection.backend(), options.protection);
    display.showProtectionText(HexByteText(protection));
}

void sendEraseFrames(TindrelLib& lib, const FrameList& frames) {
    SerialFlashPort port(lib);
    port.setAccessMode(true);
    for (const auto& frame : frames)
        port.eraseFrame(frame);
    std::uint8_t status = 0;
    lib.SF_CMDread_Status(status);
    port.setAccessMode(false);
}

void resetAfterErase(TindrelLib& lib, MessageSink& sink) {
    const int result = lib.ResetDevice();
    if (result == 0)
        sink.message(MessageOf(ToolMessage::ResetFailed));
    else if (result == 1)
        sink.message(MessageOf(ToolMessage::Replug));
}

// The blank check and the report after the erase frames went out.
bool verifyErase(TindrelLib& lib, MessageSink& sink, const std::string& name,
                 const ChipEraseOptions& options, EraseDisplay& display) {
    display.showCaption(tool_caption::Verifying);
    if (!EraseCheck(lib, sink)) {
        sink.message(MessageOf(ToolMessage::EraseFail, {name}));
        return false;
    }
    sink.message(MessageOf(ToolMessage::EraseOk, {name}));
    if (options.autoReset)
        resetAfterErase(lib, sink);
    return true;
}

bool eraseControlNeeded(const RomVersion& version) {
    return IsTag(version, "758R") || version.generation() == 1;
}

} // namespace

EraseSfResult EraseSerialFlash(TindrelLib& lib, MessageSink& sink, const ChipEraseOptions& options,
                               EraseDisplay& display) {
    // Declared before the caption guard so the idle caption returns before the connection closes.
    DeviceConnection connection(lib, sink, InitFailureText::Lower);
    IdleCaption idle(display, tool_caption::EraseSfIdle);
    if (connection.open() != OpenStatus::Open)
        return {};
    if (eraseControlNeeded(connection.romVersion()))
        SerialFlashPort(lib).write(flash_reg::EraseControl, 0);
    releaseProtection(connection, options, display);
    EraseSfResult result;
    result.identity = IdentifyFlash(lib);
    sendEraseFrames(lib, eraseFramesFor(result.identity->family));
    result.erased = verifyErase(lib, sink, "SF", options, display);
    return result;
}

std::string FixedEraseCaption(FixedEraseButton button) {
    return fixedErase(button).name;
}

bool EraseWithFixedCommand(TindrelLib& lib, MessageSink& sink, FixedEraseButton button,
                           const ChipEraseOptions& options, EraseDisplay& display) {
    const FixedErase& erase = fixedErase(button);
    IdleCaption idle(display, erase.name);
    display.showCaption(tool_caption::Erasing);
    DeviceConnection connection(lib, sink, InitFailureText::Lower);
    if (connection.open() != OpenStatus::Open)
        return false;
    releaseProtection(connection, options, display);
    sendEraseFrames(lib, {{0x06}, {erase.command}});
    return verifyErase(lib, sink, erase.name, options, display);
}

} // namespace tindrel
