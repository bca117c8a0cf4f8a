/*
 * Builds and drives the "Device Capabilities" page: four framed groups are laid out in three
 * columns, expanded once into box lists, then filled from and written back to the context's block.
 * The identity and control boxes are loaded and stored on every call; of the two version groups
 * only one is loaded or stored, and the load disables the other. The load picks the version with
 * IsSeries74, which is also given the library, while the store picks it from the block's first two
 * bytes alone, after the common boxes have been written.
 */
#include "ui/params/DeviceCapabilityPage.h"

#include "params/Series74.h"

namespace tindrel {
namespace {

const std::vector<FieldBoxes> kIdentityRows{
    {"bType", {1001, 1002, 1007}},
    {"bSize", {1003}},
    {"bcdVersion", {1008}},
    {"bAudioMode", {1009}},
    {"wVendorID", {1010}, HexFormat::FourDigits},
    {"wProductID", {1011}, HexFormat::FourDigits},
    {"bcdDevice", {1012}},
    {"bMaxPower", {1013}},
    {"bKeyUsage", {1015}},
    {"bLEDUsage", {1016}},
    {"bWriteProtect", {1147}},
};

const std::vector<FieldBoxes> kControlRows{
    {"wObjFocalLenMin", {1017}}, {"wObjFocalLenMax", {1018}},
    {"wOcularFocalLen", {1019}}, {"bmCTControls", {1020, 1021, 1022}},
    {"wMaxMultiplier", {1023}},  {"bmPUControls", {1024, 1025, 1026}},
    {"bVideoMode", {1027}},      {"bYUY2DefIdx", {1028}},
    {"bMJPGDefIdx", {1029}},     {"bU1YUY2DefIdx", {1030}},
    {"bU1MJPGDefIdx", {1031}},
};

const std::vector<FieldBoxes> kOldVersionRows{
    {"wString1Offset", {1032}}, {"wString2Offset", {1033}}, {"wString3Offset", {1035}},
    {"wString4Offset", {1036}}, {"wVCParamOffset", {1038}},
};

const std::vector<FieldBoxes> kNewVersionRows{
    {"bUSBCtrl", {1014}},
    {"bStringDisable", {1137}},
    {"wRecVol", {1037, 1039, 1034, 1040}},
    {"wPlayVol", {1041, 1042, 1043, 1044}},
};

// Keeps a's rows first, so the common boxes follow the page's order: identity rows, then control
// rows.
std::vector<FieldBoxes> concat(const std::vector<FieldBoxes>& a, const std::vector<FieldBoxes>& b) {
    std::vector<FieldBoxes> all = a;
    all.insert(all.end(), b.begin(), b.end());
    return all;
}

DialogTemplate pageTemplate() {
    // Three columns with 66-unit labels; FormBuilder throws std::logic_error while the page is
    // constructed if the four groups do not fit.
    FormBuilder form(3, 66);
    form.add(GroupOf(kFixedDeviceCapabilities, kIdentityRows, "Device"));
    form.add(GroupOf(kFixedDeviceCapabilities, kControlRows, "Controls"));
    form.add(GroupOf(kSeries74StringOffsets, kOldVersionRows, "Old Version",
                     CSetDevCap::kOldVersionGroup));
    form.add(
        GroupOf(kAudioControlFields, kNewVersionRows, "New Version", CSetDevCap::kNewVersionGroup));
    return form.page(101, "Device Capabilities");
}

// True only for a block of at least two bytes that begins with the characters '7' and '4', so a
// block starting "74..." stores the "Old Version" boxes and a shorter block stores the new ones.
bool begins74(std::span<const std::uint8_t> block) {
    return block.size() >= 2 && block[0] == '7' && block[1] == '4';
}

void enableAll(Dialog& page, const std::vector<HexBox>& boxes, bool enabled) {
    for (const HexBox& box : boxes)
        page.enable(box.id, enabled);
}

} // namespace

CSetDevCap::CSetDevCap(DialogHost& host)
    : ParameterPage(host, pageTemplate()),
      common_(ExpandBoxes(kFixedDeviceCapabilities, concat(kIdentityRows, kControlRows))),
      oldVersion_(ExpandBoxes(kSeries74StringOffsets, kOldVersionRows)),
      newVersion_(ExpandBoxes(kAudioControlFields, kNewVersionRows)) {}

void CSetDevCap::load(PageContext& context) {
    const bool series74 = IsSeries74(context.block, context.lib);
    LoadBoxes(*this, common_, context.block);
    LoadBoxes(*this, series74 ? oldVersion_ : newVersion_, context.block);
    // Both calls run on every load, so moving between block kinds re-enables the matching group
    // and disables the other; the group that is not loaded keeps its previous text.
    enableAll(*this, oldVersion_, series74);
    enableAll(*this, newVersion_, !series74);
}

bool CSetDevCap::store(PageContext& context) {
    StoreBoxes(*this, common_, context.block);
    StoreBoxes(*this, begins74(context.block) ? oldVersion_ : newVersion_, context.block);
    return true;
}

} // namespace tindrel
