#pragma once

#include "device/DeviceConnection.h"
#include "dialog/Dialog.h"
#include "dialog/DialogMessageSink.h"
#include "model/TindrelModel.h"
#include "ui/params/CompactCapabilityPage.h"
#include "ui/params/DescriptorPage.h"
#include "ui/params/DeviceCapabilityPage.h"
#include "ui/params/PageSet.h"
#include "ui/params/ParameterPage.h"
#include "ui/params/StringPage.h"
#include "ui/params/VideoControlDataPage.h"
#include "ui/params/VideoControlPages.h"

#include <optional>
#include <vector>

namespace tindrel {

// The parameter editor's window, "Setting": a sheet with the pages of the chip's parameter layout,
// filled from the parameter block when the window starts. SAVE writes the pages back into the
// block and, when the parameters belong to a file, into that file; it never writes the device.
// The editor works on the model between runs and does nothing while a run holds it.
class SetParamDialog : public Dialog {
public:
    static constexpr ControlId kSheet = 1000;
    static constexpr ControlId kRomRadio = 1010;
    static constexpr ControlId kFileRadio = 1011;
    static constexpr ControlId kLoad = 1084;
    static constexpr ControlId kBrowse = 1086;
    static constexpr ControlId kFileEdit = 1001;

    SetParamDialog(DialogHost& host, TindrelModel& model, TindrelLib& lib);

    // The page object of a kind, whether or not it is in the sheet.
    ParameterPage& page(PageKind kind);
    const CarriedState& carried() const { return carried_; }

protected:
    void onInit() override;

private:
    std::optional<PageContext> contextFor(ModelState& state, const DeviceConnection& connection);
    bool openConnection(DeviceConnection& connection);
    void loadPages(ModelState& state);
    void save();
    bool storePages(PageContext& context);
    bool storeSerialFlashTail(PageContext& context);

    TindrelModel& model_;
    TindrelLib& lib_;
    DialogMessageSink sink_;
    CarriedState carried_;
    // The pages were filled from the block; a save stores nothing before that.
    bool loaded_ = false;

    CSetDevCap devCap_;
    CSetDevStrng devStrng_;
    CSetVideoControlInfo videoControlInfo_;
    CSetParam param_;
    CSetParam_2 param2_;
    CSetParam_3 param3_;
    CDescriptorParam descriptorParam_;
    CSetDevCap2 devCap2_;
    CSetParam_4 param4_;
};

const DialogTemplate& SetParamDialogTemplate();

} // namespace tindrel
