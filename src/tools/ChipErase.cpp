/*
 * Erases the serial flash behind the device in one of two ways: identify it and send the erase
 * frames of its family, or send one fixed command chosen by a button. Both paths open a
 * DeviceConnection, lift the protection through releaseProtection, send their frames with
 * serial-flash access mode on, then hand over to verifyErase. verifyErase runs the blank check,
 * reports the outcome and resets the device when asked. A DoneOnExit object moves the display to
 * Done on every return, including a failed open.
 */
#include "tools/ChipErase.h"

#include "common/KeyedTable.h"
#include "device/DeviceConnection.h"
#include "device/DeviceMessages.h"
#include "tools/EraseCheck.h"
#include "tools/IdentifyFlash.h"
#include "tools/SerialFlashPort.h"
#include "tools/ToolMessages.h"

#include <algorithm>
#include <array>
#include <vector>

namespace tindrel {
namespace {

using FrameList = std::vector<std::vector<std::uint8_t>>;

// One row of erase sequences shared by every family it lists; each inner vector goes out as its
// own frame.
struct FamilyErase {
    std::vector<FlashFamily> families;
    FrameList frames;
};

// The first row that lists the family wins. A family in no row (None, Mxic, At25fs, At45db,
// UnknownJedec) gets write enable 0x06 followed by 0x60. The references returned point at function
// statics, so they outlive the call.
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

// One row per button, in FixedEraseButton order.
constexpr std::array<FixedErase, 3> kFixedErases{{
    {FixedEraseButton::Mxic, "MXIC", 0x60},
    {FixedEraseButton::St, "ST", 0xC7},
    {FixedEraseButton::Sst, "SST", 0x60},
}};
// fixedErase indexes this table by the enum's value, so row order must follow the enum. For
// example, St has value 1 and picks row 1, which is "ST" with 0xC7.
static_assert(RowsInKeyOrder(kFixedErases, &FixedErase::button));

const FixedErase& fixedErase(FixedEraseButton button) {
    // at() throws std::out_of_range for a value past the three rows instead of reading beyond the
    // table.
    return kFixedErases.at(static_cast<std::size_t>(button));
}

// Shows the erase done on every way out.
class DoneOnExit {
public:
    explicit DoneOnExit(EraseDisplay& display) : display_(display) {}
    // Runs on every way out of the enclosing function, so the display never stays in Erasing or
    // Verifying.
    ~DoneOnExit() { display_.showPhase(ErasePhase::Done); }
    DoneOnExit(const DoneOnExit&) = delete;
    DoneOnExit& operator=(const DoneOnExit&) = delete;

private:
    EraseDisplay& display_;
};

void releaseProtection(DeviceConnection& connection, const ChipEraseOptions& options,
                       EraseDisplay& display) {
    // The display shows the byte that ReleaseProtection returns as the protection used.
    display.showProtection(
        ReleaseProtection(connection.lib(), connection.backend(), options.protection));
}

void sendEraseFrames(TindrelLib& lib, const FrameList& frames) {
    SerialFlashPort port(lib);
    // Access mode stays on across all frames, so a sequence such as SST's 0x50, 0x01 0x00, 0x06,
    // 0x60 goes out as one run. It turns off only after the status read.
    port.setAccessMode(true);
    for (const auto& frame : frames)
        port.eraseFrame(frame);
    std::uint8_t status = 0;
    lib.SF_CMDread_Status(status);
    port.setAccessMode(false);
}

void resetAfterErase(TindrelLib& lib, MessageSink& sink) {
    // A result of 0 reports the failed reset and 1 asks for a replug; any other value shows
    // nothing.
    const int result = lib.ResetDevice();
    if (result == 0)
        sink.message(MessageOf(ToolMessage::ResetFailed));
    else if (result == 1)
        sink.message(MessageOf(ToolMessage::Replug));
}

// The blank check and the report after the erase frames went out.
bool verifyErase(TindrelLib& lib, MessageSink& sink, const std::string& name,
                 const ChipEraseOptions& options, EraseDisplay& display) {
    // A failed blank check sends two messages, first the check's own message and then EraseFail
    // with the name. The auto reset follows only a blank result.
    display.showPhase(ErasePhase::Verifying);
    if (const auto blank = EraseCheck(lib); !blank) {
        sink.message(blank.message());
        sink.message(MessageOf(ToolMessage::EraseFail, {name}));
        return false;
    }
    sink.message(MessageOf(ToolMessage::EraseOk, {name}));
    if (options.autoReset)
        resetAfterErase(lib, sink);
    return true;
}

bool eraseControlNeeded(const RomVersion& version) {
    // The erase control register is cleared only for a "758R" tag or a generation 1 ROM.
    return IsTag(version, "758R") || version.generation() == 1;
}

} // namespace

EraseSfResult EraseSerialFlash(TindrelLib& lib, MessageSink& sink, const ChipEraseOptions& options,
                               EraseDisplay& display) {
    // Declared before the phase guard so the erase shows done before the connection closes.
    DeviceConnection connection(lib, sink, InitFailureText::Lower);
    DoneOnExit done(display);
    // A failed open returns the default result: erased false and identity empty.
    if (connection.open() != OpenStatus::Open)
        return {};
    if (eraseControlNeeded(connection.romVersion()))
        SerialFlashPort(lib).write(flash_reg::EraseControl, 0);
    releaseProtection(connection, options, display);
    EraseSfResult result;
    // IdentifyFlash always yields an identity once the connection is open, so dereferencing it on
    // the next line is defined.
    result.identity = IdentifyFlash(lib);
    sendEraseFrames(lib, eraseFramesFor(result.identity->family));
    // "SF" is the name that the EraseOk and EraseFail messages show.
    result.erased = verifyErase(lib, sink, "SF", options, display);
    return result;
}

bool EraseWithFixedCommand(TindrelLib& lib, MessageSink& sink, FixedEraseButton button,
                           const ChipEraseOptions& options, EraseDisplay& display) {
    const FixedErase& erase = fixedErase(button);
    // Here the guard comes before the connection, so the connection closes before Done shows, the
    // reverse of EraseSerialFlash. A failed open still ends in Done.
    DoneOnExit done(display);
    display.showPhase(ErasePhase::Erasing);
    DeviceConnection connection(lib, sink, InitFailureText::Lower);
    if (connection.open() != OpenStatus::Open)
        return false;
    releaseProtection(connection, options, display);
    // No identification is done: write enable, then the button's single command, whatever the
    // flash is.
    sendEraseFrames(lib, {{0x06}, {erase.command}});
    return verifyErase(lib, sink, erase.name, options, display);
}

} // namespace tindrel
