/*
 * Runs the tree editor window of a timing table document: a tree of speeds, formats, resolutions,
 * stills and frame rates, plus controls that build a new document, a small panel that adds or
 * edits resolutions and frame rates, and file load and save. Every change goes through a document
 * function and then rebuild, which recomputes config speeds, refreshes the tree and scrolls to
 * rememberedPath_. Before anything replaces what the config editors show, askSubEditorSaves offers
 * to save their changes. boldItem_ marks the tree item whose config is open, and openPlace_ tells
 * configSaved where that config came from. Loading, switching tables and saving all read the
 * device's ROM version first.
 */
#include "ui/timing/TimingTableDlg.h"

#include "common/TextNumber.h"
#include "device/DeviceConnection.h"
#include "device/DeviceMessages.h"
#include "timing/ConsistencyChecks.h"
#include "timing/InheritVga.h"
#include "timing/PanelChecks.h"
#include "timing/TimingCompiler.h"
#include "timing/TimingFile.h"
#include "timing/TimingMessages.h"
#include "ui/timing/TimingTableIds.h"
#include "ui/timing/TimingTableLayout.h"
#include "ui/timing/TreeMenu.h"

#include <array>
#include <charconv>
#include <cstdio>

namespace tindrel {
namespace {

namespace t = timing_id;
using Level = TreePlace::Level;

// The index of the chosen entry in this order is what onFormatIndexOk hands BuildNewDocument as
// the preset.
constexpr std::array<const char*, kResolutionPresetCount> kPresets{"VGA", "1.3M", "2M"};
constexpr std::array<ControlId, 6> kFormatTypeControls{t::FormatTypeGroup, t::Yuy2Type, t::MjpgType,
                                                       t::RawType,         t::Next,     t::Preset};
constexpr std::array<ControlId, 2> kTypeChecks{t::Yuy2Type, t::MjpgType};
// Each format type has three position radios with consecutive IDs starting here. onPosition also
// assumes the MJPG and RAW rows follow YUY2 in steps of 3.
constexpr std::array<ControlId, kFormatsPerSpeed> kFirstPositions{
    t::Yuy2Position1, t::MjpgPosition1, t::RawPosition1};
constexpr std::array<ControlId, 7> kPanelControls{
    t::Panel, t::PanelNow, t::PanelNew, t::PanelFirst, t::PanelTimes, t::PanelHeight, t::PanelSave};
constexpr std::array<SubEditorKind, 3> kConfigEditors{
    SubEditorKind::Config, SubEditorKind::InitialTable, SubEditorKind::FrameRateTable};
constexpr std::array<SubEditorKind, 5> kAllEditors{SubEditorKind::Config, SubEditorKind::Asic,
                                                   SubEditorKind::Xu, SubEditorKind::InitialTable,
                                                   SubEditorKind::FrameRateTable};

constexpr const char* kLoadFilter = "Text File (*.txt) | *.txt|All Files (*.*) | *.*|";
constexpr const char* kSaveFilter = "Text File (*.txt) |*.txt|All Files(*.*) | *.*|";

// A frame rate typed by the user, fractions allowed ("7.5"); 0 for text that is no number.
double ReadFrameRate(const std::string& text) {
    // from_chars does not skip whitespace, so leading spaces are stepped over here. Text after the
    // number is ignored, so "7.5 fps" reads as 7.5.
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return 0.0;
    double value = 0.0;
    const auto parsed = std::from_chars(text.data() + first, text.data() + text.size(), value);
    // A failed parse, 0 or a negative rate all yield 0, and onPanelSave refuses that.
    return parsed.ec == std::errc() && value > 0.0 ? value : 0.0;
}

// The text of a label up to a mark (the whole label when it has none).
std::string Before(const std::string& label, const std::string& mark) {
    // When the mark is absent, find returns npos and substr keeps the whole label. For example,
    // "30 fps" with mark " fps" gives "30".
    return label.substr(0, label.find(mark));
}

std::string HeaderVersionText(std::uint16_t version) {
    std::array<char, 16> text{};
    // Printed in hex with at least two digits: 0x12 gives "12" and 0x105 gives "105".
    std::snprintf(text.data(), text.size(), "%02x", version);
    return text.data();
}

} // namespace

CTimingTableDlg::CTimingTableDlg(DialogHost& host, TimingTableDocument& document, TindrelLib& lib,
                                 TimingEditorWindows& windows)
    : Dialog(host, TimingTableLayout()), document_(document), lib_(lib), windows_(windows),
      sink_(host, this), tree_(*this, t::Tree) {
    bindHandlers();
}

void CTimingTableDlg::bindHandlers() {
    onCommand(t::New, [this] { onNew(); });
    onCommand(t::Next, [this] { onNext(); });
    // Binds the three consecutive radios of each format type's position row.
    for (ControlId first : kFirstPositions)
        for (ControlId radio = first; radio < first + 3; ++radio)
            onCommand(radio, [this, radio] { onPosition(radio); });
    onCommand(t::FormatIndexOk, [this] { onFormatIndexOk(); });
    onEvent(EventKind::RightClick, t::Tree,
            [this](const Event& event) { onRightClick(event.item); });
    onEvent(EventKind::DoubleClick, t::Tree,
            [this](const Event& event) { openConfig(event.item); });
    onCommand(t::PanelSave, [this] { onPanelSave(); });
    onCommand(t::Configs, [this] { windows_.browseConfigs(); });
    onCommand(t::AsicSettings, [this] { windows_.show(SubEditorKind::Asic); });
    onCommand(t::XuEdit, [this] { windows_.show(SubEditorKind::Xu); });
    onCommand(t::LoadFile, [this] { onLoadFile(); });
    onCommand(t::SaveAll, [this] { onSaveAll(); });
    onEvent(EventKind::SelectionChanged, t::SelectTable, [this](const Event&) { onSelectTable(); });
    // The window lives as long as its document: closing only hides it.
    onCommand(kIdCancel, [this] { show(false); });
}

void CTimingTableDlg::onInit() {
    std::vector<std::string> presets(kPresets.begin(), kPresets.end());
    setItems(t::Preset, presets);
    // When the backend has no special caption, the layout's own MJPG text stays.
    if (const auto caption = MjpgButtonCaption(document_.backend); !caption.empty())
        setText(t::MjpgType, std::string(caption));
    fillTableList();
    rebuild();
}

void CTimingTableDlg::rebuild() {
    RecomputeConfigSpeeds(document_);
    tree_.refresh(document_);
    // After a refresh, the bold item's ID may no longer exist. It is forgotten so that markBold
    // never unbolds an ID that is gone.
    if (boldItem_ != kNoTreeItem && tree_.nodeOf(boldItem_) == nullptr)
        boldItem_ = kNoTreeItem;
    // If the remembered place no longer exists in the tree, nothing is scrolled to.
    if (const TreeItemId shown = tree_.itemAt(rememberedPath_); shown != kNoTreeItem)
        showTreeItem(t::Tree, shown);
}

void CTimingTableDlg::fillTableList() {
    const CompositeTableSet& set = document_.composite;
    std::vector<std::string> entries;
    // Entries are capped at kCompositeCapacity and numbered from 1, while current is used as a
    // 0-based list index. For example, a count of 3 with current 0 lists "Table: 1" to "Table: 3"
    // and selects the first.
    for (std::size_t k = 1; k <= std::min(set.count, kCompositeCapacity); ++k)
        entries.push_back("Table: " + std::to_string(k));
    setItems(t::SelectTable, entries);
    select(t::SelectTable, static_cast<int>(set.current));
}

void CTimingTableDlg::showHeaderVersion() {
    setText(t::HeaderVersion, HeaderVersionText(document_.headerVersion));
}

void CTimingTableDlg::clearAsNew() {
    document_.ClearAsNew();
    windows_.clearLists();
    for (SubEditorKind editor : kAllEditors) {
        windows_.clearUnsavedChanges(editor);
        windows_.hide(editor);
    }
    for (ControlId id : kPanelControls)
        showControl(id, false);
    panelMode_ = PanelMode::None;
    // With openPlace_ cleared, configSaved does nothing until a config is opened from the tree
    // again.
    openPlace_.reset();
    rememberedPath_ = {};
    rebuild();
}

void CTimingTableDlg::onNew() {
    if (!ConfirmNewDocument(sink_))
        return;
    clearAsNew();
    for (ControlId id : kFormatTypeControls)
        showControl(id, id != t::RawType);
    for (ControlId id : kTypeChecks)
        check(id, false);
    // With no preset selected, onNext refuses until the user picks one.
    select(t::Preset, -1);
    // Relies on the format index controls having consecutive IDs from FormatIndexGroup to
    // FormatIndexOk.
    for (ControlId id = t::FormatIndexGroup; id <= t::FormatIndexOk; ++id)
        showControl(id, false);
}

void CTimingTableDlg::onNext() {
    std::size_t ticked = 0;
    for (ControlId id : kTypeChecks)
        ticked += isChecked(id) ? 1 : 0;
    if (!CheckFormatTypeChosen(ticked > 0, sink_) ||
        !CheckResolutionPresetChosen(selection(t::Preset) >= 0, sink_))
        return;
    for (Speed speed : {Speed::High, Speed::Full})
        document_.speed(speed).formatCount = static_cast<std::uint8_t>(ticked);
    for (std::size_t type = 0; type < kFormatsPerSpeed; ++type) {
        const bool typeTicked = type < kTypeChecks.size() && isChecked(kTypeChecks[type]);
        for (ControlId k = 0; k < 3; ++k) {
            const ControlId radio = kFirstPositions[type] + k;
            check(radio, false);
            // A radio is enabled only on a ticked type's row and only for the first positions up
            // to the ticked count. For example, with both types ticked, positions 1 and 2 are
            // enabled on each row; with one ticked, only position 1. The RAW row has no check, so
            // it is never enabled.
            enable(radio, typeTicked && static_cast<std::size_t>(k) < ticked);
            // The RAW row and the third position stay hidden.
            showControl(radio, type < 2 && k < 2);
        }
    }
    showControl(t::FormatIndexGroup, true);
    showControl(t::Yuy2Row, true);
    showControl(t::MjpgRow, true);
    showControl(t::FormatIndexOk, true);
}

void CTimingTableDlg::onPosition(ControlId radio) {
    // Recovers the row and the position from the radio's offset. For example, MjpgPosition1 + 1 is
    // offset 4, giving type 1 and index 1.
    const ControlId type = (radio - t::Yuy2Position1) / 3;
    const ControlId index = (radio - t::Yuy2Position1) % 3;
    for (ControlId other = 0; other < static_cast<ControlId>(kFormatsPerSpeed); ++other) {
        // A position may be held by only one type. If another row already has this index checked,
        // the new click is undone.
        if (other != type && isChecked(kFirstPositions[other] + index)) {
            check(radio, false);
            return;
        }
    }
}

void CTimingTableDlg::onFormatIndexOk() {
    std::array<std::uint8_t, kFormatsPerSpeed> positions{};
    std::size_t ticked = 0;
    std::size_t chosen = 0;
    for (std::size_t type = 0; type < kTypeChecks.size(); ++type) {
        const bool typeTicked = isChecked(kTypeChecks[type]);
        ticked += typeTicked ? 1 : 0;
        for (ControlId k = 0; k < 3; ++k) {
            if (isChecked(kFirstPositions[type] + k)) {
                // chosen counts every checked radio, while positions records a 1-based position
                // only for ticked types. A type left at 0 has no position. CheckFormatPositions
                // compares the two counts.
                ++chosen;
                if (typeTicked)
                    positions[type] = static_cast<std::uint8_t>(k + 1);
            }
        }
    }
    if (!CheckFormatPositions(chosen, ticked, sink_))
        return;
    BuildNewDocument(document_, positions, static_cast<std::size_t>(selection(t::Preset)), sink_);
    rememberedPath_ = {};
    rebuild();
}

void CTimingTableDlg::onRightClick(TreeItemId item) {
    const auto place = tree_.placeOf(item);
    if (!place)
        return;
    // The clicked item is selected first, so the menu visibly refers to it.
    selectTreeItem(t::Tree, item);
    const std::vector<MenuEntry> entries = TreeMenuFor(document_, *place);
    if (entries.empty())
        return;
    if (const auto command = host().popupMenu(*this, entries))
        onMenuCommand(*command, *place);
}

void CTimingTableDlg::onMenuCommand(int command, const TreePlace& place) {
    switch (command) {
    case t::CommandNew:
        // New on a format item adds a still under that format. On any other level,
        // onPanelNewOrEdit turns a resolution into a new frame rate and everything else into a new
        // resolution.
        if (place.level == Level::Format)
            onPanelNewOrEdit(false, TreePlace{Level::Still, place.speed, place.position});
        else
            onPanelNewOrEdit(false, place);
        return;
    case t::CommandEdit:
        onPanelNewOrEdit(true, place);
        return;
    case t::CommandDelete:
        DeletePlace(document_, place);
        // The deleted item's place no longer exists, so the tree scrolls back to its format.
        rememberedPath_ = TreePlace{Level::Format, place.speed, place.position};
        rebuild();
        return;
    case t::CommandSetDefault:
        rememberedPath_ = SetDefaultResolution(document_, place);
        rebuild();
        return;
    case t::CommandInheritVga:
        onInheritVga();
        return;
    default:
        return;
    }
}

bool CTimingTableDlg::askSubEditorSaves() {
    // Asks the config editor, then the initial table editor, then the frame rate table editor. It
    // stops at the first one the user cancels, and false tells the caller to abandon its action.
    for (SubEditorKind editor : kConfigEditors) {
        if (!AskSaveChanges(windows_, editor, windows_.currentNumber(editor),
                            windows_.configCaption(), document_.backend, sink_))
            return false;
    }
    return true;
}

void CTimingTableDlg::hideConfigEditors() {
    for (SubEditorKind editor : kConfigEditors)
        windows_.hide(editor);
    for (ControlId id : kPanelControls)
        showControl(id, false);
}

void CTimingTableDlg::markBold(TreeItemId item) {
    // Only one item is bold at a time. Passing kNoTreeItem just unbolds the previous one.
    if (boldItem_ != kNoTreeItem && boldItem_ != item)
        setTreeItemBold(t::Tree, boldItem_, false);
    if (item != kNoTreeItem)
        setTreeItemBold(t::Tree, item, true);
    boldItem_ = item;
}

void CTimingTableDlg::openConfig(TreeItemId item) {
    const auto place = tree_.placeOf(item);
    // Only frame rate, still and resolution items have a config to open.
    if (!place || (place->level != Level::FrameRate && place->level != Level::StillItem &&
                   place->level != Level::Resolution))
        return;
    const TimingTreeNode* bold = tree_.nodeOf(boldItem_);
    // The previously bold item names the config still open, so the save question shows that label
    // before the new item replaces it.
    windows_.setConfigCaption(bold != nullptr ? bold->label : std::string());
    if (!askSubEditorSaves())
        return;
    hideConfigEditors();
    markBold(item);
    rememberedPath_ = *place;
    openPlace_ = place;

    const FormatBlock& block = document_.format(place->speed, place->position);
    const bool still = place->level == Level::StillItem;
    std::size_t config = 0;
    if (still) {
        // Stills keep their config per resolution. Resolution numbers are 1-based, hence the - 1.
        config = block.stillConfig[place->resolution - 1];
    } else {
        const auto rates = document_.frameRates(place->speed, place->position, place->resolution);
        // A resolution item opens the config of its first frame rate. A rate outside the list
        // gives config 0, and nothing is opened.
        const std::size_t rate = place->level == Level::Resolution ? 1 : place->rate;
        config = rate >= 1 && rate <= rates.size() ? rates[rate - 1].config : 0;
    }
    if (config == 0)
        return;
    const ConfigRecord& record = document_.config(config);
    const bool high = place->speed == Speed::High;
    const unsigned maxHeight = high ? 479 : 480;
    // For example, 640 x 480 counts as small at full speed but not at high speed, where the height
    // limit is 479.
    const bool smallSize = record.outputWidth <= 640 && record.outputHeight <= maxHeight;

    ConfigOpening opening;
    opening.config = config;
    opening.highSpeed = high;
    opening.type = FormatTypeAt(document_, place->speed, place->position).value_or(FormatType::Raw);
    opening.still = still;
    opening.fromResolution = place->level == Level::Resolution;
    // While inheriting from VGA, a small config's window fields are read-only. Frame rate fields
    // are editable only when the config is opened from a frame rate item.
    opening.windowEditable = !(document_.inheritFromVga && smallSize);
    opening.frameRateEditable = place->level == Level::FrameRate;
    // A small inherited config opened from a frame rate item has read-only timing. Its frame rate
    // table stays editable only at full speed.
    if (place->level == Level::FrameRate && document_.configInherited[config - 1] != 0 &&
        smallSize) {
        opening.timingEditable = false;
        opening.frameRateTableEditable = !high;
    }
    windows_.openConfig(opening);
}

void CTimingTableDlg::configSaved(std::size_t config) {
    // Ignored when nothing was opened from the tree, or when the number is outside 1 to
    // kConfigCapacity.
    if (!openPlace_ || config == 0 || config > kConfigCapacity)
        return;
    if (openPlace_->level == Level::Resolution) {
        const ConfigRecord& saved = document_.config(config);
        std::size_t count = 0;
        // Finds the frame rate list that holds the saved config and takes its length. If several
        // lists hold it, the last one found wins.
        for (Speed speed : {Speed::High, Speed::Full})
            for (std::size_t p = 1; p <= kFormatsPerSpeed; ++p)
                for (std::size_t r = 1; r <= document_.format(speed, p).videoCount; ++r)
                    for (const FrameRateEntry& entry : document_.frameRates(speed, p, r))
                        if (entry.config == config)
                            count = document_.frameRates(speed, p, r).size();
        // Copies the window, input, initial table, scaling and IQ fields into the following
        // configs, up to kConfigCapacity. This assumes the resolution's frame rates use
        // consecutive config numbers. For example, saving config 5 with 3 frame rates updates
        // configs 6 and 7.
        for (std::size_t next = config + 1; next < config + count && next <= kConfigCapacity;
             ++next) {
            ConfigRecord& record = document_.config(next);
            record.outputWidth = saved.outputWidth;
            record.outputHeight = saved.outputHeight;
            record.outputHStart = saved.outputHStart;
            record.outputVStart = saved.outputVStart;
            record.inputWidth = saved.inputWidth;
            record.inputHeight = saved.inputHeight;
            record.inputHStart = saved.inputHStart;
            record.inputVStart = saved.inputVStart;
            record.initialTable = saved.initialTable;
            record.scaling = saved.scaling;
            record.iqTable = saved.iqTable;
        }
    }
    // false here and elsewhere, against true only where inheritFromVga is toggled.
    if (document_.inheritFromVga)
        ApplyInheritVga(document_, false, sink_);
    rebuild();
}

// A frame rate needs only the first entry field, while a resolution also shows the times sign and
// the height field. The entry fields start empty, and mode and target are kept for onPanelSave.
void CTimingTableDlg::showPanel(PanelMode mode, const TreePlace& target, const std::string& now) {
    const bool frameRate = mode == PanelMode::NewFrameRate || mode == PanelMode::EditFrameRate;
    const bool edit = mode == PanelMode::EditFrameRate || mode == PanelMode::EditResolution;
    setText(t::Panel, frameRate ? "Frame Rate" : "Resolution");
    setText(t::PanelNow, edit ? "Now: " + now : std::string());
    setText(t::PanelNew, frameRate ? "New Frame Rate" : "New Resolution");
    setText(t::PanelFirst, "");
    setText(t::PanelHeight, "");
    showControl(t::Panel, true);
    showControl(t::PanelNow, edit);
    showControl(t::PanelNew, true);
    showControl(t::PanelFirst, true);
    showControl(t::PanelTimes, !frameRate);
    showControl(t::PanelHeight, !frameRate);
    showControl(t::PanelSave, true);
    panelMode_ = mode;
    panelTarget_ = target;
}

void CTimingTableDlg::onPanelNewOrEdit(bool edit, const TreePlace& place) {
    if (!askSubEditorSaves())
        return;
    hideConfigEditors();
    const TreeItemId item = tree_.itemAt(place);
    const TimingTreeNode* node = tree_.nodeOf(item);
    const std::string label = node != nullptr ? node->label : std::string();
    markBold(item);
    if (!edit) {
        showPanel(place.level == Level::Resolution ? PanelMode::NewFrameRate
                                                   : PanelMode::NewResolution,
                  place, "");
    } else if (place.level == Level::FrameRate) {
        // A frame rate label drops its " fps" and a still drops its bracketed suffix, leaving the
        // number or size as "Now:" text.
        showPanel(PanelMode::EditFrameRate, place, Before(label, " fps"));
    } else {
        showPanel(PanelMode::EditResolution, place,
                  place.level == Level::StillItem ? Before(label, " (") : label);
    }
}

void CTimingTableDlg::onPanelSave() {
    std::optional<TreePlace> result;
    if (panelMode_ == PanelMode::NewFrameRate || panelMode_ == PanelMode::EditFrameRate) {
        const double fps = ReadFrameRate(text(t::PanelFirst));
        // For example, 30 fps gives 10000000 / 30 / 256 = 1302.1, which is accepted. Rates above
        // about 39062 fps fall below 1, and rates below about 0.6 fps reach 65536; both are
        // refused.
        const double hundredNs = fps > 0.0 ? 10000000.0 / fps / 256.0 : 0.0;
        // A rate whose interval is 0 or does not fit 16 bits is refused like 0 fps.
        if (hundredNs < 1.0 || hundredNs >= 65536.0) {
            sink_.message(MessageOf(TimingMessage::FrameRateIsZero));
            return;
        }
        const std::uint16_t interval = IntervalOfFrameRate(fps);
        result = panelMode_ == PanelMode::NewFrameRate
                     ? AddFrameRate(document_, panelTarget_, interval, sink_)
                     : EditFrameRate(document_, panelTarget_, interval);
    } else if (panelMode_ == PanelMode::NewResolution || panelMode_ == PanelMode::EditResolution) {
        const TextNumber width = DecCStringToDec(text(t::PanelFirst));
        const TextNumber height = DecCStringToDec(text(t::PanelHeight));
        // Sizes beyond 16 bits are refused like 0.
        const std::uint32_t w = width.value <= 0xFFFF ? width.value : 0;
        const std::uint32_t h = height.value <= 0xFFFF ? height.value : 0;
        if (w == 0) {
            sink_.message(MessageOf(TimingMessage::WidthIsZero));
            return;
        }
        if (h == 0) {
            sink_.message(MessageOf(TimingMessage::HeightIsZero));
            return;
        }
        const auto width16 = static_cast<std::uint16_t>(w);
        const auto height16 = static_cast<std::uint16_t>(h);
        // New resolutions and stills are added under the target's format, while an edit changes
        // the target itself.
        const TreePlace format{Level::Format, panelTarget_.speed, panelTarget_.position};
        if (panelMode_ == PanelMode::EditResolution)
            result = EditResolution(document_, panelTarget_, width16, height16, sink_);
        else if (panelTarget_.level == Level::Still)
            result = AddStill(document_, format, width16, height16, sink_);
        else
            result = AddVideoResolution(document_, format, width16, height16, sink_);
    }
    // An empty result means the document function refused the change, and the tree is left as it
    // was.
    if (!result)
        return;
    rememberedPath_ = *result;
    if (document_.inheritFromVga)
        ApplyInheritVga(document_, false, sink_);
    rebuild();
}

void CTimingTableDlg::onInheritVga() {
    if (!askSubEditorSaves())
        return;
    for (ControlId id : kPanelControls)
        showControl(id, false);
    // Flips inheritance, then applies it with true, unlike the other calls, which pass false. The
    // panel is hidden first because its target may change.
    document_.inheritFromVga = !document_.inheritFromVga;
    ApplyInheritVga(document_, true, sink_);
    rebuild();
}

std::optional<RomVersion> CTimingTableDlg::readRomVersion() {
    // A connection is opened for each read and closed after it. If opening fails, the caller
    // abandons its load or save.
    DeviceConnection connection(lib_, sink_, InitFailureText::Capitalised);
    if (connection.open() != OpenStatus::Open)
        return std::nullopt;
    const RomVersion version = connection.romVersion();
    connection.close();
    return version;
}

void CTimingTableDlg::onLoadFile() {
    FileDialogRequest request;
    request.mode = FileDialogMode::Open;
    request.filter = kLoadFilter;
    request.fileName = "*.txt";
    request.flags = file_flag::FileMustExist | file_flag::HideReadOnly;
    const auto path = host().fileDialog(this, request);
    // A cancelled or failed file dialog is reported as a failed load.
    if (!path) {
        sink_.message(MessageOf(TimingMessage::LoadFileFailed));
        return;
    }
    const auto version = readRomVersion();
    if (!version)
        return;
    const bool loaded = LoadTimingTableFile(*path, *version, document_, sink_);
    // The table list is refilled whether or not the load succeeded. Unsaved marks, inheritance and
    // the header version are updated only on success.
    fillTableList();
    if (!loaded)
        return;
    for (SubEditorKind editor : kAllEditors)
        windows_.clearUnsavedChanges(editor);
    if (document_.inheritFromVga)
        ApplyInheritVga(document_, false, sink_);
    showHeaderVersion();
    rebuild();
}

void CTimingTableDlg::onSelectTable() {
    const int chosen = selection(t::SelectTable);
    // Nothing happens when nothing is selected or when the current table is chosen again.
    if (chosen < 0 || static_cast<std::size_t>(chosen) == document_.composite.current)
        return;
    if (SelectTimingTable(static_cast<std::size_t>(chosen), document_, windows_, sink_)) {
        for (SubEditorKind editor : kAllEditors)
            windows_.clearUnsavedChanges(editor);
        if (document_.inheritFromVga)
            ApplyInheritVga(document_, false, sink_);
        showHeaderVersion();
    }
    // Re-selects the document's current table, which undoes the list choice when SelectTimingTable
    // refused.
    select(t::SelectTable, static_cast<int>(document_.composite.current));
    rebuild();
}

void CTimingTableDlg::onSaveAll() {
    // Compiling gets the sub-editors, so it can remove tables through them before anything is
    // written.
    if (!CompileTimingTable(document_, windows_, sink_))
        return;
    const auto version = readRomVersion();
    if (!version)
        return;
    FileDialogRequest request;
    request.mode = FileDialogMode::Save;
    request.filter = kSaveFilter;
    request.defaultExtension = "txt";
    request.fileName = "*.txt";
    request.flags = file_flag::OverwritePrompt | file_flag::HideReadOnly;
    const auto path = host().fileDialog(this, request);
    // The path is passed as an optional, so WriteSavedTimingTables also receives a cancelled
    // dialog. Afterwards the document is cleared as new and the window hidden either way.
    WriteSavedTimingTables(path, *version, document_, sink_);
    clearAsNew();
    show(false);
}

} // namespace tindrel
