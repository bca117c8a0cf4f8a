/*
 * Builds and runs the "Descriptor Parameters" page: the HID fields and report bytes, the
 * extension-unit counts, and four audio sample-frequency lists with their counts and packet sizes.
 * pageTemplate lays out the controls by hand, using place to stack labelled boxes inside a frame.
 * The constructor links each list's focus and selection to SampFreqState, which remove relies on,
 * and links the Add buttons and the report box's focus loss to add and countHidReport. load fills
 * the boxes, the report text and the lists from 3-byte slots. store writes the boxes back, parses
 * the report text into its fixed area and writes each list sorted, padding the unused slots.
 */
#include "ui/params/DescriptorPage.h"

#include "common/TextNumber.h"
#include "ui/params/EditorMessages.h"
#include "ui/params/SampleFrequencies.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace tindrel {
namespace {

using K = ControlKind;

// The four sample-frequency lists, by SampFreqState.
struct SampleFrequencyList {
    const char* caption;
    ControlId list;
    ControlId addButton;
    ControlId countBox;
    // This is the block offset of the list's first 3-byte slot; the slots follow one another from
    // there.
    std::size_t values;
    // This is the number of slots the list has in the block, and add refuses to go past it.
    std::size_t largestCount;
};
// Indexed by SampFreqState. countBox is the same box as the matching row of kCountRows, so add and
// remove update the count shown there.
constexpr std::array<SampleFrequencyList, 4> kLists{{
    {"HsRecSampFreq", 6065, 6081, 6047, 0x911, 15},
    {"FsRecSampFreq", 6068, 6057, 6048, 0x93F, 10},
    {"HsPlaySampFreq", 6070, 6058, 6049, 0x960, 15},
    {"FsPlaySampFreq", 6067, 6060, 6050, 0x98E, 10},
}};
constexpr std::size_t kSampleWidth = 3;
// An empty slot holds this value: load skips it and store pads with it.
constexpr std::uint32_t kNoSample = 0xFFFFFF;

// The report length is two bytes at this offset, and 0xFFFF there means no report.
constexpr std::size_t kReportLengthOffset = 0x805;
constexpr std::size_t kReportOffset = 0x807;
// At most this many report bytes are shown or stored.
constexpr std::size_t kReportArea = 240;
constexpr std::uint32_t kNoReport = 0xFFFF;

// The wHID_RPT_LEN box is made read-only; countHidReport fills it.
const std::vector<FieldBoxes> kHidRows{
    {"wbcdHID", {6061}, HexFormat::FourDigits},
    {"bHID_Protocol", {6062}, HexFormat::TwoDigits},
    {"bHID_EP_IDX", {6063}, HexFormat::TwoDigits},
    {"bHID_INTITV", {6064}, HexFormat::TwoDigits},
    {"wHID_RPT_LEN", {CDescriptorParam::kHidReportLength}, HexFormat::FourDigits},
};
const std::vector<FieldBoxes> kExtensionUnitRows{
    {"bActualXUNum", {6099}, HexFormat::TwoDigits},
    {"wXU1CtrlNum", {6100}, HexFormat::FourDigits},
    {"wXU2CtrlNum", {6101}, HexFormat::FourDigits},
};
// The count boxes are placed read-only, so only add and remove change them.
const std::vector<FieldBoxes> kCountRows{
    {"bHsRec", {6047}, HexFormat::TwoDigits, 6401},
    {"bFsRec", {6048}, HexFormat::TwoDigits, 6402},
    {"bHsPlay", {6049}, HexFormat::TwoDigits, 6403},
    {"bFsPlay", {6050}, HexFormat::TwoDigits, 6404},
};
const std::vector<FieldBoxes> kPacketRows{
    {"wHsRec", {6051}, HexFormat::RightAligned4, 6405},
    {"wFsRec", {6052}, HexFormat::RightAligned4, 6406},
    {"wHsPlay", {6053}, HexFormat::RightAligned4, 6407},
    {"wFsPlay", {6055}, HexFormat::RightAligned4, 6408},
};

// Frames and labels of the audio group, hidden with it.
constexpr ControlId kAudioFrame = 6410, kCountFrame = 6411, kPacketFrame = 6412,
                    kCustomLabel = 6413, kListLabel = 6420;

// One combined row list lets a single LoadBoxes or StoreBoxes cover all four groups.
std::vector<FieldBoxes> allRows() {
    std::vector<FieldBoxes> rows = kHidRows;
    for (const auto* more : {&kExtensionUnitRows, &kCountRows, &kPacketRows})
        rows.insert(rows.end(), more->begin(), more->end());
    return rows;
}

// The frame comes first, then a label and a box for each row, 14 units apart starting 11 below the
// frame's top. Only boxes[0] of each row gets a control.
void place(std::vector<ControlTemplate>& into, const FormGroup& group, Rect frame, int labelWidth,
           StyleFlags boxStyle = style::None) {
    into.push_back({group.frameId, K::GroupBox, group.caption, frame});
    int y = frame.y + 11;
    for (const FormRow& row : group.rows) {
        into.push_back({row.labelId, K::Label, row.label, {frame.x + 6, y + 2, labelWidth, 8}});
        into.push_back(
            {row.boxes[0], K::Edit, "", {frame.x + 8 + labelWidth, y, row.boxWidth, 12}, boxStyle});
        y += 14;
    }
}

DialogTemplate pageTemplate() {
    DialogTemplate page{107, "Descriptor Parameters", kPageArea, {}};
    auto& c = page.controls;
    // HID on the left, the extension units below it.
    FormGroup hid = GroupOf(kDescriptorParameters, kHidRows, "HID");
    place(c, hid, {6, 4, 190, 176}, 70);
    // After placing, the report length box's style is replaced with read-only.
    for (ControlTemplate& control : c) {
        if (control.id == CDescriptorParam::kHidReportLength)
            control.style = style::ReadOnly;
    }
    c.push_back({kStaticId, K::Label, "HID_RPT", {12, 87, 70, 8}});
    c.push_back({CDescriptorParam::kHidReport, K::Edit, "", {12, 97, 178, 78}, style::MultiLine});
    place(c, GroupOf(kDescriptorParameters, kExtensionUnitRows, "Extension Unit"),
          {6, 184, 190, 56}, 70);
    // Audio on the right: counts and packet sizes, the four lists with their Add buttons, the
    // custom value and Delete.
    c.push_back({kAudioFrame, K::GroupBox, "Audio", {202, 4, 284, 264}});
    place(c, GroupOf(kDescriptorParameters, kCountRows, "SampFreqNum", kCountFrame),
          {208, 14, 134, 70}, 50, style::ReadOnly);
    place(c, GroupOf(kDescriptorParameters, kPacketRows, "EPMaxPacketSize", kPacketFrame),
          {346, 14, 134, 70}, 50);
    for (std::size_t i = 0; i < kLists.size(); ++i) {
        // The lists sit side by side 70 units apart, so list 2 starts at x = 348.
        const int x = 208 + static_cast<int>(i) * 70;
        const SampleFrequencyList& list = kLists[i];
        c.push_back(
            {kListLabel + static_cast<ControlId>(i), K::Label, list.caption, {x, 90, 66, 8}});
        c.push_back({list.list, K::ListBox, "", {x, 100, 64, 100}});
        c.push_back({list.addButton, K::PushButton, "Add", {x, 204, 64, 14}});
    }
    c.push_back(
        {kCustomLabel, K::Label, "Please Input Custom SampFreq Value:", {208, 226, 140, 8}});
    c.push_back({CDescriptorParam::kCustomValue, K::Edit, "0", {350, 224, 60, 12}});
    c.push_back({CDescriptorParam::kDelete, K::PushButton, "Delete", {416, 222, 64, 14}});
    return page;
}

// Collects every control of the audio group, so that applyStartStates can hide them all together.
std::vector<ControlId> audioControls() {
    std::vector<ControlId> ids{kAudioFrame,
                               kCountFrame,
                               kPacketFrame,
                               kCustomLabel,
                               CDescriptorParam::kCustomValue,
                               CDescriptorParam::kDelete};
    for (const auto* rows : {&kCountRows, &kPacketRows}) {
        for (const FieldBoxes& row : *rows) {
            ids.push_back(row.labelId);
            ids.push_back(row.boxes[0]);
        }
    }
    for (std::size_t i = 0; i < kLists.size(); ++i) {
        ids.push_back(kListLabel + static_cast<ControlId>(i));
        ids.push_back(kLists[i].list);
        ids.push_back(kLists[i].addButton);
    }
    return ids;
}

// Each byte becomes "0x%02x, ", so the bytes 01, A0 and FF read "0x01, 0xa0, 0xff, ". store and
// countHidReport look for the "0x" prefixes in this text.
std::string reportText(std::span<const std::uint8_t> report) {
    std::string text;
    char part[8];
    for (std::uint8_t byte : report) {
        std::snprintf(part, sizeof part, "0x%02x, ", byte);
        text += part;
    }
    return text;
}

// A range that passes the end gives an empty span, so load shows no report and store writes no
// report bytes.
std::span<std::uint8_t> blockRange(std::span<std::uint8_t> block, std::size_t offset,
                                   std::size_t length) {
    if (offset > block.size() || block.size() - offset < length)
        return {};
    return block.subspan(offset, length);
}

} // namespace

CDescriptorParam::CDescriptorParam(DialogHost& host)
    : ParameterPage(host, pageTemplate()), boxes_(ExpandBoxes(kDescriptorParameters, allRows())) {
    for (int i = 0; i < static_cast<int>(kLists.size()); ++i) {
        const SampleFrequencyList& list = kLists[static_cast<std::size_t>(i)];
        // SampFreqState follows the list that was focused or selected last, which is the list
        // Delete acts on.
        onEvent(EventKind::FocusIn, list.list, [this, i](const Event&) { SampFreqState = i; });
        // Choosing an entry puts the focus in the list.
        onEvent(EventKind::SelectionChanged, list.list,
                [this, i](const Event&) { SampFreqState = i; });
        onCommand(list.addButton, [this, i] { add(i); });
    }
    onCommand(kDelete, [this] { remove(); });
    // Leaving the report box recounts its bytes into the length box.
    onEvent(EventKind::FocusOut, kHidReport, [this](const Event&) { countHidReport(); });
}

void CDescriptorParam::applyStartStates(const PageContext& context) {
    // The audio group is hidden only for the Fixed694 backend.
    const bool audio = context.backend != BackendClass::Fixed694;
    for (ControlId id : audioControls())
        showControl(id, audio);
}

std::vector<std::uint32_t> CDescriptorParam::listValues(int list) const {
    std::vector<std::uint32_t> values;
    for (const std::string& entry : items(kLists[static_cast<std::size_t>(list)].list))
        values.push_back(SampleFrequencyOfEntry(entry));
    return values;
}

void CDescriptorParam::showList(int list, std::vector<std::uint32_t> values) {
    // Values are sorted ascending, so each list is shown in order whatever order the entries were
    // added in.
    std::sort(values.begin(), values.end());
    std::vector<std::string> entries;
    for (std::uint32_t value : values)
        entries.push_back(SampleFrequencyEntry(value));
    setItems(kLists[static_cast<std::size_t>(list)].list, std::move(entries));
}

void CDescriptorParam::load(PageContext& context) {
    const std::span<const std::uint8_t> block = context.block;
    LoadBoxes(*this, boxes_, block);
    const std::uint32_t length = ReadNumber(block, kReportLengthOffset, 2);
    // 0xFFFF shows nothing, and longer lengths are capped. For example, a length of 300 shows 240
    // bytes.
    const std::size_t shown = length == kNoReport ? 0 : std::min<std::size_t>(length, kReportArea);
    setText(kHidReport, reportText(blockRange(context.block, kReportOffset, shown)));
    for (int i = 0; i < static_cast<int>(kLists.size()); ++i) {
        const SampleFrequencyList& list = kLists[static_cast<std::size_t>(i)];
        std::vector<std::uint32_t> values;
        // Every slot is read and empty ones are skipped, so a value after a gap still shows.
        for (std::size_t n = 0; n < list.largestCount; ++n) {
            const std::uint32_t value =
                ReadNumber(block, list.values + n * kSampleWidth, kSampleWidth);
            if (value != kNoSample)
                values.push_back(value);
        }
        showList(i, std::move(values));
    }
}

void CDescriptorParam::add(int list) {
    SampFreqState = list;
    const SampleFrequencyList& target = kLists[static_cast<std::size_t>(list)];
    std::vector<std::uint32_t> values = listValues(list);
    const std::string custom = text(kCustomValue);
    const std::optional<std::uint64_t> value = CustomSampleFrequency(custom);
    std::optional<Message> refusal;
    // The checks run in this order and the first one that fails gives the message. For example, a
    // full list is refused as full even when the input is empty.
    if (values.size() >= target.largestCount)
        refusal = MessageOf(EditorMessage::SampleFrequencyListFull);
    else if (custom.empty())
        refusal = MessageOf(EditorMessage::SampleFrequencyEmpty);
    else if (!value)
        refusal = MessageOf(EditorMessage::SampleFrequencyNotDigits);
    else if (std::find(values.begin(), values.end(), *value) != values.end())
        refusal = MessageOf(EditorMessage::SampleFrequencyExists);
    else if (!IsAcceptedSampleFrequency(*value))
        refusal = MessageOf(EditorMessage::SampleFrequencyIllegal,
                            {custom, AcceptedSampleFrequencyList()});
    if (refusal) {
        messageBox(*refusal);
    } else {
        values.push_back(static_cast<std::uint32_t>(*value));
        // The count box is refreshed with the new number of entries, written in hex.
        setText(target.countBox,
                FormatHex(static_cast<std::uint32_t>(values.size()), HexFormat::TwoDigits));
        showList(list, std::move(values));
    }
    // Focus returns to the custom box whether the value was added or refused.
    setFocus(kCustomValue);
}

void CDescriptorParam::remove() {
    const SampleFrequencyList& target = kLists[static_cast<std::size_t>(SampFreqState)];
    std::vector<std::uint32_t> values = listValues(SampFreqState);
    const int selected = selection(target.list);
    if (values.empty()) {
        messageBox(MessageOf(EditorMessage::NoItemToDelete));
    } else if (values.size() == 1) {
        messageBox(MessageOf(EditorMessage::ListCannotBeEmpty));
    } else if (selected < 0 || static_cast<std::size_t>(selected) >= values.size()) {
        messageBox(MessageOf(EditorMessage::NoItemSelected));
    } else {
        values.erase(values.begin() + selected);
        setText(target.countBox,
                FormatHex(static_cast<std::uint32_t>(values.size()), HexFormat::TwoDigits));
        showList(SampFreqState, std::move(values));
    }
}

void CDescriptorParam::countHidReport() {
    const std::string report = text(kHidReport);
    std::uint32_t count = 0;
    // Each "0x" counts as one byte, and the search resumes two characters after it.
    for (std::size_t at = report.find("0x"); at != std::string::npos;
         at = report.find("0x", at + 2))
        ++count;
    // When no byte is found, the length box keeps its old value.
    if (count == 0) {
        messageBox(MessageOf(EditorMessage::HidReportEmpty));
        return;
    }
    setText(kHidReportLength, FormatHex(count, HexFormat::FourDigits));
}

bool CDescriptorParam::store(PageContext& context) {
    const std::uint32_t length = HexCStringToDec(text(kHidReportLength)).value & 0xFFFF;
    // A length over 240 that is not 0xFFFF only gives a warning: the store still goes on and
    // returns true.
    if (length > kReportArea && length != kNoReport)
        context.sink.message(MessageOf(EditorMessage::HidReportTooLong));
    StoreBoxes(*this, boxes_, context.block);
    const std::span<std::uint8_t> report = blockRange(context.block, kReportOffset, kReportArea);
    const std::string all = text(kHidReport);
    std::string_view rest = all;
    // Every one of the 240 report bytes is rewritten, and bytes with no "0x" left in the text
    // become 0xFF.
    for (std::uint8_t& byte : report) {
        const std::size_t at = rest.find("0x");
        if (at == std::string_view::npos) {
            byte = 0xFF;
            continue;
        }
        // Up to two characters after "0x" are parsed as the byte. For example, "0x1f, 0xa" gives
        // 0x1f and then 0x0a, and the text is consumed past those digits.
        const std::string_view digits = rest.substr(at + 2, 2);
        byte = static_cast<std::uint8_t>(HexCStringToDec(digits).value);
        rest.remove_prefix(at + 2 + digits.size());
    }
    for (int i = 0; i < static_cast<int>(kLists.size()); ++i) {
        const SampleFrequencyList& list = kLists[static_cast<std::size_t>(i)];
        std::vector<std::uint32_t> values = listValues(i);
        std::sort(values.begin(), values.end());
        // Every slot is written, and the slots beyond the list's values get kNoSample.
        for (std::size_t n = 0; n < list.largestCount; ++n)
            WriteNumber(context.block, list.values + n * kSampleWidth, kSampleWidth,
                        n < values.size() ? values[n] : kNoSample);
    }
    return true;
}

} // namespace tindrel
