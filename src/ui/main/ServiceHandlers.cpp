// The main window's service functions: flash erases and status, dumps, firmware version,
// checksum and the CPU rate choice. Each handler reads the window state and calls the engine.
#include "tools/ChipErase.h"
#include "tools/FirmwareVersion.h"
#include "tools/FlashFile.h"
#include "tools/FlashStatus.h"
#include "tools/HexField.h"
#include "tools/RomDump.h"
#include "tools/SectorErase.h"
#include "tools/ToolMessages.h"
#include "ui/main/FileFilters.h"
#include "ui/main/MainWindowIds.h"
#include "ui/main/TindrelDlg.h"

namespace tindrel {
namespace {

namespace m = main_id;

// Shows a chip erase's progress on the pressed button, whose own caption comes back when the
// erase is done, and the protection byte in the "WP:0x" edit.
class ButtonEraseDisplay : public EraseDisplay {
public:
    ButtonEraseDisplay(Dialog& window, ControlId button)
        : window_(window), button_(button), idle_(window.text(button)) {}
    void showPhase(ErasePhase phase) override {
        switch (phase) {
        case ErasePhase::Erasing:
            window_.setText(button_, "Erase..");
            return;
        case ErasePhase::Verifying:
            window_.setText(button_, "Verify..");
            return;
        case ErasePhase::Done:
            break;
        }
        window_.setText(button_, idle_);
    }
    void showProtection(std::uint8_t protection) override {
        window_.setText(m::WriteProtectValue, HexByteText(protection));
    }

private:
    Dialog& window_;
    ControlId button_;
    std::string idle_;
};

struct FixedEraseControl {
    ControlId id;
    FixedEraseButton button;
};
constexpr FixedEraseControl kFixedErases[] = {
    {m::Mxic, FixedEraseButton::Mxic},
    {m::St, FixedEraseButton::St},
    {m::Sst, FixedEraseButton::Sst},
};

} // namespace

ChipEraseOptions CTindrelDlg::chipEraseOptions() const {
    return {ProtectionEdit{isChecked(m::WriteProtect), text(m::WriteProtectValue)},
            isChecked(m::AutoReset)};
}

FlashFileChooser CTindrelDlg::flashFileChooser(FileDialogMode mode) {
    return [this, mode] {
        FileDialogRequest request;
        request.mode = mode;
        request.fileName = kFlashFileInitialName;
        request.filter = kFlashFileFilter;
        request.flags = file_flag::HideReadOnly | file_flag::FileMustExist;
        return host().fileDialog(this, request);
    };
}

void CTindrelDlg::bindServiceHandlers() {
    onModelCommand(m::EraseSf, [this](ModelState& state) {
        ButtonEraseDisplay display(*this, m::EraseSf);
        const auto result = EraseSerialFlash(lib_, sink_, chipEraseOptions(), display);
        if (result.identity)
            state.choices.flashIdentity = result.identity;
    });
    for (const auto& erase : kFixedErases) {
        onCommand(erase.id, [this, erase] {
            ButtonEraseDisplay display(*this, erase.id);
            EraseWithFixedCommand(lib_, sink_, erase.button, chipEraseOptions(), display);
        });
    }
    onCommand(m::SectorErase, [this] { EraseSector(lib_, sink_, text(m::Sector)); });
    onCommand(m::BpStatus, [this] {
        if (const auto status = ReadBlockProtectStatus(lib_, sink_))
            setText(m::BpStatus,
                    BlockProtectEnabled(*status) ? "BP0/BP1 Enable" : "BP0/BP1 Disable");
    });
    onModelCommand(m::SfType, [this](ModelState& state) {
        if (const auto identity = IdentifyConnectedFlash(lib_, sink_)) {
            state.choices.flashIdentity = identity;
            messageBox(MessageOf(ToolMessage::SfType, {FlashModelText(identity->model)}));
        }
    });
    onCommand(m::FlashDump,
              [this] { DumpFlashToFile(lib_, sink_, flashFileChooser(FileDialogMode::Save)); });
    onCommand(m::FlashVerify,
              [this] { WriteFlashOverFile(lib_, sink_, flashFileChooser(FileDialogMode::Open)); });
    onCommand(m::FirmwareVersion, [this] {
        if (const auto version = ReadFirmwareVersion(lib_, sink_))
            messageBox(*version);
    });
    onModelCommand(m::RomDump, [this](ModelState& state) {
        DumpRom(lib_, sink_,
                {text(m::RomDumpFrom), text(m::RomDumpTo), text(m::TargetPath),
                 state.choices.aioTargetFlag});
    });
    onCommand(m::CheckSumFile, [this] {
        FileDialogRequest request;
        request.mode = FileDialogMode::Open;
        request.flags = file_flag::HideReadOnly | file_flag::OverwritePrompt;
        const auto chosen = host().fileDialog(this, request);
        if (chosen && checksum_.load(*chosen, sink_)) {
            setText(m::CheckSumPath, chosen->string());
            enable(m::Sum, true);
        }
    });
    onCommand(m::Sum, [this] {
        setText(m::SumResult, ChecksumText(checksum_.sum()));
        enable(m::Sum, false);
    });
    onModelCommand(m::ForceCpuRate, [this](ModelState& state) {
        state.choices.forceCpuRate = isChecked(m::ForceCpuRate);
    });
}

} // namespace tindrel
