/*
 * Builds the "Setting" window and runs its pages through load and save. onInit clears the carried
 * state, opens a device connection, puts the pages that PagesOf gives for the backend and storage
 * into the sheet, selects them in activation order and applies their start states. It then closes
 * that connection, and loadPages opens another one to fill the pages. Fixed layouts load every
 * page, with the driver parameters at a fixed offset. Compact layouts first check the length
 * chain, then load the capability page; on serial flash the application parameters record is
 * carried, and the driver parameters and video control data are placed after it. save stores the
 * pages into the image's parameter bytes, then writes the file or hides the window.
 */
#include "ui/params/SetParamDialog.h"

#include "device/DeviceMessages.h"
#include "params/CompactChain.h"
#include "params/ParameterFile.h"
#include "params/ParameterMessages.h"
#include "ui/params/EditorMessages.h"
#include "ui/params/PageForm.h"

#include <algorithm>
#include <stdexcept>

namespace tindrel {
namespace {

using K = ControlKind;

// The sheet is 750 × 480 pixels at the usual dialog font.
constexpr Rect kSheetRect{2, 2, 500, 296};

// One tab caption per page kind; DevCap and DevCap2 share "Device Capabilities".
struct PageCaption {
    PageKind kind;
    const char* caption;
};
constexpr PageCaption kCaptions[] = {
    {PageKind::DevCap, "Device Capabilities"},
    {PageKind::DevStrng, "String"},
    {PageKind::VideoControlInfo, "Video Control Info"},
    {PageKind::Param, "Video Control Param1"},
    {PageKind::Param2, "Video Control Param2"},
    {PageKind::Param3, "Driver Parameters"},
    {PageKind::DescriptorParam, "Descriptor Parameters"},
    {PageKind::DevCap2, "Device Capabilities"},
    {PageKind::Param4, "Video Control Data"},
};

// A linear search that throws for a kind without a row, so each new PageKind needs an entry in
// kCaptions.
const char* captionOf(PageKind kind) {
    for (const PageCaption& entry : kCaptions) {
        if (entry.kind == kind)
            return entry.caption;
    }
    throw std::logic_error("a page without a caption");
}

DialogTemplate buildTemplate() {
    DialogTemplate t{300, "Setting", {0, 0, 504, 320}, {}};
    // The ROM and FILE radios, LOAD, BROWSE and the file box start hidden and disabled; the radio
    // handlers below only enable or disable BROWSE and the file box.
    const StyleFlags off = style::Hidden | style::Disabled;
    t.controls = {
        {SetParamDialog::kSheet, K::TabSheet, "", kSheetRect},
        {kIdOk, K::PushButton, "SAVE", {382, 302, 56, 14}},
        {kIdCancel, K::PushButton, "EXIT", {444, 302, 56, 14}},
        {SetParamDialog::kRomRadio, K::Radio, "ROM", {8, 304, 36, 10}, off, 1},
        {SetParamDialog::kFileRadio, K::Radio, "FILE", {48, 304, 36, 10}, off, 1},
        {SetParamDialog::kLoad, K::PushButton, "LOAD", {88, 302, 40, 14}, off},
        {SetParamDialog::kBrowse, K::PushButton, "BROWSE", {132, 302, 40, 14}, off},
        {SetParamDialog::kFileEdit, K::Edit, "", {176, 303, 120, 12}, off},
    };
    return t;
}

// A block whose lengths leave it cannot be shown: the strings, the AE area and, on serial flash,
// the application parameters record (its length at least its own byte), the driver parameters and
// the video control data must all lie inside the block.
bool chainFits(std::span<const std::uint8_t> block, ParameterLayout layout, MemoryKind storage) {
    // The length of the strings plus the AE area. It is empty when those lengths run past the
    // block, and loadPages uses it as the offset of the application parameters record.
    const auto base = CompactBaseLength(block, layout);
    if (!base)
        return false;
    if (storage != MemoryKind::SerialFlash)
        return true;
    // The byte at the base offset is the record's length and counts itself, so 0 is refused. The
    // && keeps this byte unread when the tail check fails.
    return CompactTailLength(block, *base, layout) && block[*base] >= 1;
}

} // namespace

const DialogTemplate& SetParamDialogTemplate() {
    // Built once, on first use, and shared by every instance.
    static const DialogTemplate layout = buildTemplate();
    return layout;
}

SetParamDialog::SetParamDialog(DialogHost& host, TindrelModel& model, TindrelLib& lib)
    : Dialog(host, SetParamDialogTemplate()), model_(model), lib_(lib), sink_(host, this),
      devCap_(host), devStrng_(host), videoControlInfo_(host), param_(host), param2_(host),
      param3_(host), descriptorParam_(host), devCap2_(host), param4_(host) {
    onCommand(kIdOk, [this] { save(); });
    // The radios only switch ParameterSource in the model, and do so only while model_.edit()
    // gives a state. That source then picks save's branch and the message of a refused load.
    onCommand(kRomRadio, [this] {
        if (ModelState* state = model_.edit())
            state->parameters.ParameterSource = parameter_source::Device;
        enable(kBrowse, false);
        enable(kFileEdit, false);
    });
    onCommand(kFileRadio, [this] {
        if (ModelState* state = model_.edit())
            state->parameters.ParameterSource = parameter_source::File;
        enable(kBrowse, true);
        enable(kFileEdit, true);
    });
}

// Returns the member object even for kinds that are not in the sheet; a value outside the enum
// throws.
ParameterPage& SetParamDialog::page(PageKind kind) {
    switch (kind) {
    case PageKind::DevCap:
        return devCap_;
    case PageKind::DevStrng:
        return devStrng_;
    case PageKind::VideoControlInfo:
        return videoControlInfo_;
    case PageKind::Param:
        return param_;
    case PageKind::Param2:
        return param2_;
    case PageKind::Param3:
        return param3_;
    case PageKind::DescriptorParam:
        return descriptorParam_;
    case PageKind::DevCap2:
        return devCap2_;
    case PageKind::Param4:
        return param4_;
    }
    throw std::logic_error("no such page");
}

bool SetParamDialog::openConnection(DeviceConnection& connection) {
    if (connection.open() != OpenStatus::Open)
        return false;
    // Compact backends also need a memory probe, because contextFor reads the memory kind from the
    // connection.
    return !IsCompactBackend(connection.backend()) || connection.probeMemory();
}

std::optional<PageContext> SetParamDialog::contextFor(ModelState& state,
                                                      const DeviceConnection& connection) {
    // Without a loaded image there is no block to edit. Non-compact backends are always treated as
    // serial flash.
    if (!state.image)
        return std::nullopt;
    const MemoryKind storage =
        IsCompactBackend(connection.backend()) ? connection.memoryKind() : MemoryKind::SerialFlash;
    return PageContext{state.image->section(SectionId::Parameters).bytes(),
                       state.parameters,
                       connection.backend(),
                       storage,
                       lib_,
                       carried_,
                       sink_};
}

void SetParamDialog::onInit() {
    setTitle(layout().title);
    // Cleared so that an application parameters record from an earlier session is never written
    // back in this one.
    carried_ = CarriedState{};
    ModelState* state = model_.edit();
    if (!state)
        return;
    DeviceConnection connection(lib_, sink_, InitFailureText::Capitalised);
    if (!openConnection(connection))
        return;
    std::optional<PageContext> context = contextFor(*state, connection);
    if (!context)
        return;
    const std::vector<PageKind> pages = PagesOf(context->backend, context->storage);
    for (PageKind kind : pages)
        addTabPage(kSheet, captionOf(kind), &page(kind));
    // Each tab is selected in turn, and the last kind in ActivationOrder stays shown.
    for (PageKind kind : ActivationOrder(context->backend, context->storage)) {
        const auto at = std::find(pages.begin(), pages.end(), kind);
        select(kSheet, static_cast<int>(at - pages.begin()));
    }
    for (PageKind kind : pages)
        page(kind).applyStartStates(*context);
    // Closed before loadPages opens its own connection.
    connection.close();
    loadPages(*state);
}

void SetParamDialog::loadPages(ModelState& state) {
    DeviceConnection connection(lib_, sink_, InitFailureText::Capitalised);
    if (!openConnection(connection))
        return;
    std::optional<PageContext> context = contextFor(state, connection);
    if (!context)
        return;
    const ParameterLayout layout = context->layout();
    // The driver parameters offset must be set before the loop, because param3_ loads inside it.
    if (!IsCompactLayout(layout)) {
        param3_.setRecordOffset(kFixedDriverParametersOffset);
        for (PageKind kind : PagesOf(context->backend, context->storage))
            page(kind).load(*context);
        loaded_ = true;
        return;
    }
    // The message depends on the source. loaded_ stays false, so a later save stores nothing.
    if (!chainFits(context->block, layout, context->storage)) {
        sink_.message(MessageOf(state.parameters.ParameterSource == parameter_source::File
                                    ? ParameterMessage::FileInvalid
                                    : ParameterMessage::DeviceParameterInvalid));
        return;
    }
    // Other storage kinds load no page and leave loaded_ false.
    if (context->storage != MemoryKind::SerialFlash && context->storage != MemoryKind::Eeprom)
        return;
    devCap2_.load(*context);
    loaded_ = true;
    if (context->storage != MemoryKind::SerialFlash)
        return;
    // The application parameters record follows the AE area; its first byte is its length.
    const std::size_t record = *CompactBaseLength(context->block, layout);
    // The length byte counts itself. For example, length 5 at offset 200 gives a record of bytes
    // 200 to 204, driver parameters from 205 and video control data from 205 +
    // kDriverParametersSize.
    const std::size_t length = context->block[record];
    const auto bytes = context->block.subspan(record, length);
    // Kept so that storeSerialFlashTail can write the record again at the new end of the AE area,
    // which may move when strings change length.
    carried_.applicationParameters.assign(bytes.begin(), bytes.end());
    carried_.hasApplicationParameters = true;
    param3_.setRecordOffset(record + length);
    param3_.load(*context);
    if (layout == ParameterLayout::CompactVideo) {
        param4_.setRecordOffset(record + length + compact::kDriverParametersSize);
        param4_.load(*context);
    }
}

// Rebuilds the serial flash tail in order: the carried record, the driver parameters, then, for
// CompactVideo only, the video control data. It returns false, without a message of its own, when
// the record no longer fits.
bool SetParamDialog::storeSerialFlashTail(PageContext& context) {
    // The AE area ends at ParameterLength, which the capability page's store has just set.
    std::size_t at = static_cast<std::size_t>(context.parameters.ParameterLength);
    if (carried_.hasApplicationParameters) {
        const auto& copy = carried_.applicationParameters;
        // The bounds are tested without underflow. For example, with a block of 512,
        // ParameterLength 500 and a 20-byte record, 12 < 20 refuses.
        if (at > context.block.size() || context.block.size() - at < copy.size())
            return false;
        std::copy(copy.begin(), copy.end(),
                  context.block.begin() + static_cast<std::ptrdiff_t>(at));
        at += copy.size();
    }
    // Without a carried record, the driver parameters start right at ParameterLength.
    param3_.setRecordOffset(at);
    if (!param3_.store(context))
        return false;
    if (context.layout() != ParameterLayout::CompactVideo)
        return true;
    param4_.setRecordOffset(at + compact::kDriverParametersSize);
    return param4_.store(context);
}

bool SetParamDialog::storePages(PageContext& context) {
    // Pages that were never filled would write empty boxes over the block.
    if (!loaded_)
        return true;
    if (!IsCompactLayout(context.layout())) {
        param3_.setRecordOffset(kFixedDriverParametersOffset);
        for (PageKind kind : PagesOf(context.backend, context.storage)) {
            if (!page(kind).store(context))
                return false;
        }
        return true;
    }
    // The capability page must store first, since its store sets the ParameterLength that the tail
    // is placed from.
    if (!devCap2_.store(context))
        return false;
    return context.storage != MemoryKind::SerialFlash || storeSerialFlashTail(context);
}

void SetParamDialog::save() {
    ModelState* state = model_.edit();
    if (!state)
        return;
    DeviceConnection connection(lib_, sink_, InitFailureText::Capitalised);
    if (!openConnection(connection))
        return;
    std::optional<PageContext> context = contextFor(*state, connection);
    if (!context)
        return;
    // Pages left empty by a refused load have nothing to save.
    const bool unfilled = !loaded_ && !PagesOf(context->backend, context->storage).empty();
    // Fixed layouts stop at the first page that refuses; that page has already shown its message.
    if (unfilled || !storePages(*context))
        return;
    // Read before the connection closes, because the file save needs it.
    const RomVersion version = connection.romVersion();
    connection.close();
    if (state->parameters.ParameterSource == parameter_source::File) {
        const bool stored =
            context->storage == MemoryKind::SerialFlash || context->storage == MemoryKind::Eeprom;
        // A compact file can only be saved when the storage is serial flash or EEPROM.
        if (IsCompactLayout(context->layout()) && !stored) {
            sink_.message(MessageOf(DeviceMessage::NoMemory));
            return;
        }
        // On failure the window stays open and the carried record is kept for another try.
        if (!SaveParameterFile(*state->image, state->parameters, version, context->storage, sink_))
            return;
    } else {
        // For device parameters only the image's block has changed; the message follows the hidden
        // window.
        show(false);
        sink_.message(MessageOf(EditorMessage::SaveWithGo));
    }
    // The record is cleared only after a save that went through, so a refused save can copy it
    // again.
    carried_.applicationParameters.clear();
    carried_.hasApplicationParameters = false;
    show(false);
}

} // namespace tindrel
