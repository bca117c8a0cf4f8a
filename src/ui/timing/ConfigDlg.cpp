/*
 * The config editor loads one ConfigRecord of the document into its boxes and lists, records user
 * edits in modified_, and on Save warns about doubtful values, writes the boxes back into the same
 * record and tells the tree editor through the save handlers. current_ is the 1-based config
 * shown, with 0 meaning none, and it must be set before showConfig or showBody run, because the
 * speed fields and the opening rules read it. The two table editors it owns are only opened after
 * askTableSaves has let their pending changes go. They report their list changes back through
 * tableListChanged, which renumbers this editor's table lists and hidden table texts.
 */
#include "ui/timing/ConfigDlg.h"

#include "common/TextNumber.h"
#include "timing/ConsistencyChecks.h"
#include "timing/Derive.h"
#include "timing/TreeEdits.h"
#include "ui/timing/ConfigDlgLayout.h"
#include "ui/timing/ConfigFields.h"
#include "ui/timing/SubEditorIds.h"
#include "ui/timing/SubEditorMessages.h"

#include <array>
#include <string>
#include <vector>

namespace tindrel {
namespace {

namespace c = config_id;

// The hidden table texts hold these words when the record names no table; store and the warnings
// compare against them to decide whether a table is named.
constexpr const char* kNotSet = "Not Set";
constexpr const char* kDisuse = "Disuse";

// The alignment rules of a resolution's config, by backend, in the order they are checked.
struct AlignmentRule {
    ControlId box;
    std::uint32_t multiple;
    SubEditorMessage message;
};
// Checked for both fixed backends; for example an output width of 1000 leaves 1000 % 16 = 8, so
// OutputWidthNot16 is shown.
constexpr std::array<AlignmentRule, 4> kOutputRules{{
    {c::OutputWidth, 16, SubEditorMessage::OutputWidthNot16},
    {c::OutputHeight, 8, SubEditorMessage::OutputHeightNot8},
    {c::OutputHStart, 2, SubEditorMessage::OutputHStartNot2},
    {c::OutputVStart, 2, SubEditorMessage::OutputVStartNot2},
}};
// Input rules for Fixed694 only; other backends get none of these.
constexpr std::array<AlignmentRule, 3> kFixed694InputRules{{
    {c::InputWidth, 8, SubEditorMessage::InputWidthNot8},
    {c::InputHeight, 4, SubEditorMessage::InputHeightNot4},
    {c::InputHStart, 4, SubEditorMessage::InputHStartNot4},
}};
constexpr std::array<AlignmentRule, 2> kFixed583InputRules{{
    {c::InputWidth, 2, SubEditorMessage::InputWidthNot2},
    {c::InputHeight, 2, SubEditorMessage::InputHeightNot2},
}};

// The fields a config opened with the inherited VGA window may not change.
constexpr std::array<ControlId, 13> kWindowControls{
    c::OutputWidth,   c::OutputHeight,    c::OutputHStart,    c::OutputVStart, c::InputWidth,
    c::InputHeight,   c::InputHStart,     c::InputVStart,     c::InitialTable, c::ScalingAverage,
    c::ScalingFifths, c::WindowAutoCount, c::EditInitialTable};
// Pixel clock to frame size with their Auto Count.
constexpr std::array<ControlId, 7> kTimingControls{c::Pck,           c::PckPerLine,  c::PayloadHs,
                                                   c::PayloadFs,     c::FrameSizeHs, c::FrameSizeFs,
                                                   c::SizesAutoCount};
// The High Speed and the Full Speed size boxes, each with its label.
constexpr std::array<ControlId, 4> kHighSpeedSizes{c::PayloadHs, c::PayloadHs - 1, c::FrameSizeHs,
                                                   c::FrameSizeHs - 1};
// Each label's id is one below its box, the same layout rule showBody relies on with field.box -
// 1; showSpeedFields shows only one of the two groups.
constexpr std::array<ControlId, 4> kFullSpeedSizes{c::PayloadFs, c::PayloadFs - 1, c::FrameSizeFs,
                                                   c::FrameSizeFs - 1};
// Everything below the buttons but the field boxes, which ConfigFields lists.
constexpr std::array<ControlId, 14> kBodyControls{
    c::WindowFrame,     c::TablesFrame,         c::TimingFrame,    c::InitialTableLabel,
    c::InitialTable,    c::FrameRateTableLabel, c::FrameRateTable, c::Disuse,
    c::ScalingLabel,    c::ScalingAverage,      c::ScalingFifths,  c::ScalingCode,
    c::WindowAutoCount, c::SizesAutoCount};
// Shown only while browsing; a config opened from the tree hides the list and its buttons.
constexpr std::array<ControlId, 5> kBrowsingControls{c::ListLabel, c::List, c::Add, c::Delete,
                                                     c::Save};

// Entry i of a list holds table or config number i + 1; a count of 3 gives "1", "2", "3", and a
// count of 0 gives an empty list.
std::vector<std::string> Numbers(std::size_t count) {
    std::vector<std::string> numbers;
    for (std::size_t n = 1; n <= count; ++n)
        numbers.push_back(std::to_string(n));
    return numbers;
}

// Either sentinel value means the record names no table.
bool NoTable(std::uint8_t number) {
    return number == kNoTable || number == kNoTableAlt;
}

// The list entry of a table number; none for "no table", 0 or a number past the list.
int EntryOf(std::uint8_t number) {
    return NoTable(number) ? -1 : static_cast<int>(number) - 1;
}

} // namespace

// The two table editors get this object as their TableListListener, so their adds and deletes come
// back through tableListChanged.
CConfigDlg::CConfigDlg(DialogHost& host, TimingTableDocument& document, TimingSubEditors& editors)
    : Dialog(host, ConfigDlgLayout()), document_(document), editors_(editors), sink_(host, this),
      initialTables_(host, document, editors, *this),
      frameRateTables_(host, document, editors, *this) {
    bindHandlers();
}

void CConfigDlg::bindHandlers() {
    onEvent(EventKind::SelectionChanged, c::List, [this](const Event&) { onListChanged(); });
    onCommand(c::Add, [this] { onAdd(); });
    onCommand(c::Delete, [this] { onDelete(); });
    onCommand(c::EditInitialTable, [this] { onEditTables(TableKind::Initial); });
    onCommand(c::EditFrameRateTable, [this] { onEditTables(TableKind::FrameRate); });
    onCommand(c::SaveConfig, [this] { onSaveConfig(); });
    // Cancel only hides the windows; modified_ is left as it is.
    onCommand(kIdCancel, [this] { hideWindow(); });
    // With no config chosen, Save shows a message instead of running save().
    onCommand(c::Save, [this] {
        if (current_ == 0)
            sink_.message(MessageOf(SubEditorMessage::SelectConfigFirst));
        else
            save();
    });
    onCommand(c::WindowAutoCount, [this] { onWindowAutoCount(); });
    onCommand(c::SizesAutoCount, [this] { onSizesAutoCount(); });
    onCommand(c::Disuse, [this] { onDisuse(); });
    for (ControlId list : {c::ScalingAverage, c::ScalingFifths})
        onEvent(EventKind::SelectionChanged, list, [this](const Event&) { onScalingChanged(); });
    onEvent(EventKind::SelectionChanged, c::InitialTable,
            [this](const Event&) { onTableChosen(TableKind::Initial); });
    onEvent(EventKind::SelectionChanged, c::FrameRateTable,
            [this](const Event&) { onTableChosen(TableKind::FrameRate); });
    // Only the boxes that store() writes back mark the config as modified; shownOnly boxes do not.
    for (const ConfigField& field : ConfigFields()) {
        if (!field.shownOnly)
            onEvent(EventKind::TextChanged, field.box, [this](const Event&) { modified_ = true; });
    }
}

// The scaling lists are filled before any config is shown, because setScaling selects entries in
// them.
void CConfigDlg::onInit() {
    setItems(c::ScalingAverage, {kScalingAverageEntries.begin(), kScalingAverageEntries.end()});
    setItems(c::ScalingFifths, {kScalingFifthsEntries.begin(), kScalingFifthsEntries.end()});
    fillConfigList();
    host().createWindow(initialTables_, this);
    host().createWindow(frameRateTables_, this);
}

void CConfigDlg::fillConfigList() {
    // The list is capped at kConfigCapacity, even when the document's count is larger.
    setItems(c::List, Numbers(std::min(document_.configCount, kConfigCapacity)));
}

// Nothing is chosen afterwards and the fields are hidden, so the next config shown comes from a
// new selection or opening.
void CConfigDlg::clearLists() {
    fillConfigList();
    setItems(c::InitialTable, Numbers(document_.initialTableCount));
    setItems(c::FrameRateTable, Numbers(document_.frameRateTableCount));
    current_ = 0;
    modified_ = false;
    showBody(false);
    initialTables_.clearList();
    frameRateTables_.clearList();
}

bool CConfigDlg::highSpeed() const {
    // configIsHighSpeed is 0-based: config 1 reads index 0; no config or an out-of-range one
    // counts as Full Speed.
    return current_ >= 1 && current_ <= kConfigCapacity &&
           document_.configIsHighSpeed[current_ - 1] != 0;
}

// Opened from the tree, the opening's type is used as given; otherwise the format is looked up by
// speed and the record's formatIndex, falling back to Raw.
FormatType CConfigDlg::formatType() const {
    if (fromTree_)
        return opening_.type;
    if (current_ == 0 || current_ > kConfigCapacity)
        return FormatType::Raw;
    const Speed speed = highSpeed() ? Speed::High : Speed::Full;
    return FormatTypeAt(document_, speed, document_.config(current_).formatIndex)
        .value_or(FormatType::Raw);
}

// The parse result's ok flag is not looked at here; only its value is used.
std::uint32_t CConfigDlg::number(ControlId box) const {
    return DecCStringToDec(text(box)).value;
}

void CConfigDlg::openFromTree(const ConfigOpening& opening) {
    opening_ = opening;
    fromTree_ = true;
    // An opening past capacity is clamped to kConfigCapacity, and the title shows the clamped
    // number.
    current_ = std::min(opening.config, kConfigCapacity);
    setTitle("Config " + std::to_string(current_));
    showMode();
    showConfig();
    show(true);
}

void CConfigDlg::browse() {
    opening_ = ConfigOpening{};
    fromTree_ = false;
    setTitle("Configs");
    fillConfigList();
    // The list is refilled first and its selection then decides the config: entry 2 gives config
    // 3, and no selection (-1) gives 0, which showConfig turns into a hidden body.
    current_ = static_cast<std::size_t>(selection(c::List) + 1);
    showMode();
    showConfig();
    show(true);
}

void CConfigDlg::hideWindow() {
    // Hiding the table editors gives up any added table that was not saved.
    initialTables_.hideWindow();
    frameRateTables_.hideWindow();
    show(false);
}

void CConfigDlg::showMode() {
    for (ControlId id : kBrowsingControls)
        showControl(id, !fromTree_);
    // The button reads "Close" only when the config is opened from the tree with its window fields
    // not editable.
    setText(c::SaveConfig, !fromTree_ || opening_.windowEditable ? "Save Config" : "Close");
}

// Each field box is shown with its label at box - 1; when shown, the speed filter then hides the
// size boxes of the other speed.
void CConfigDlg::showBody(bool shown) {
    for (ControlId id : kBodyControls)
        showControl(id, shown);
    for (const ConfigField& field : ConfigFields()) {
        showControl(field.box, shown);
        showControl(field.box - 1, shown);
    }
    if (shown)
        showSpeedFields();
}

void CConfigDlg::showSpeedFields() {
    const bool high = highSpeed();
    for (ControlId id : kHighSpeedSizes)
        showControl(id, high);
    for (ControlId id : kFullSpeedSizes)
        showControl(id, !high);
}

void CConfigDlg::showConfig() {
    // An out-of-range number is reset to 0, so later code can rely on current_ being 0 or a valid
    // config.
    if (current_ == 0 || current_ > kConfigCapacity) {
        current_ = 0;
        showBody(false);
        return;
    }
    // Order matters: applyOpeningRules reads the Disuse check that fillTableLists sets, and
    // modified_ is cleared last so the config shows as unchanged after all the filling.
    const ConfigRecord& record = document_.config(current_);
    fillFields(record);
    fillTableLists(record);
    showBody(true);
    applyOpeningRules();
    modified_ = false;
}

// Every field is written, shownOnly ones too; a sentinel table number shows as "Not Set" or
// "Disuse" in the hidden texts.
void CConfigDlg::fillFields(const ConfigRecord& record) {
    for (const ConfigField& field : ConfigFields())
        setText(field.box, std::to_string(field.get(record)));
    setText(c::ScalingCode, std::to_string(record.scaling));
    setScaling(record.scaling);
    setText(c::InitialTableText,
            NoTable(record.initialTable) ? kNotSet : std::to_string(record.initialTable));
    setText(c::FrameRateTableText,
            NoTable(record.frameRateTable) ? kDisuse : std::to_string(record.frameRateTable));
}

// Table 3 selects entry 2. Opened from a resolution, the frame rate list shows no table and Disuse
// is checked even when the record names one; store then leaves the record's frame rate table
// untouched.
void CConfigDlg::fillTableLists(const ConfigRecord& record) {
    setItems(c::InitialTable, Numbers(document_.initialTableCount));
    setItems(c::FrameRateTable, Numbers(document_.frameRateTableCount));
    select(c::InitialTable, EntryOf(record.initialTable));
    const bool fromResolution = fromTree_ && opening_.fromResolution;
    if (NoTable(record.frameRateTable)) {
        select(c::FrameRateTable, -1);
        check(c::Disuse, !fromResolution);
    } else if (fromResolution) {
        select(c::FrameRateTable, -1);
        check(c::Disuse, true);
    } else {
        select(c::FrameRateTable, EntryOf(record.frameRateTable));
        check(c::Disuse, false);
    }
}

// When browsing, a default ConfigOpening supplies the flags. The frame rate list is enabled only
// when tables are editable, Disuse is unchecked, the record names a table and the config is not
// inherited. current_ must be 1 or more, since configInherited is indexed with current_ - 1.
void CConfigDlg::applyOpeningRules() {
    const ConfigOpening rules = fromTree_ ? opening_ : ConfigOpening{};
    for (ControlId id : kWindowControls)
        enable(id, rules.windowEditable);
    const bool timing = rules.frameRateEditable && rules.timingEditable;
    for (ControlId id : kTimingControls)
        enable(id, timing);
    const bool tables = rules.frameRateEditable && rules.frameRateTableEditable;
    enable(c::Disuse, tables);
    enable(c::EditFrameRateTable, rules.frameRateTableEditable);
    const ConfigRecord& record = document_.config(current_);
    const bool inherited = document_.configInherited[current_ - 1] != 0;
    enable(c::FrameRateTable,
           tables && !isChecked(c::Disuse) && !NoTable(record.frameRateTable) && !inherited);
}

void CConfigDlg::setScaling(std::uint8_t code) {
    const ScalingSelection entries = ScalingEntries(code);
    select(c::ScalingAverage, entries.average);
    select(c::ScalingFifths, entries.fifths);
}

// The new selection is read before asking; if the user keeps the pending changes, the list goes
// back to the config shown (entry current_ - 1, or none for 0).
void CConfigDlg::onListChanged() {
    const int chosen = selection(c::List);
    if (!AskSaveChanges(editors_, SubEditorKind::Config, current_, {}, document_.backend, sink_)) {
        select(c::List, static_cast<int>(current_) - 1);
        return;
    }
    current_ = static_cast<std::size_t>(chosen + 1);
    showConfig();
}

// The code is rebuilt from the selections of both lists, so the two lists always agree with the
// code box.
void CConfigDlg::onScalingChanged() {
    setText(c::ScalingCode,
            std::to_string(ScalingCode(selection(c::ScalingAverage), selection(c::ScalingFifths))));
    modified_ = true;
}

void CConfigDlg::onWindowAutoCount() {
    const auto start =
        DeriveWindowStart(document_.backend, static_cast<std::uint16_t>(number(c::OutputWidth)),
                          static_cast<std::uint16_t>(number(c::OutputHeight)),
                          static_cast<std::uint16_t>(number(c::InputWidth)),
                          static_cast<std::uint16_t>(number(c::InputHeight)), sink_);
    // When no window start can be derived, the boxes keep their values and modified_ is not set.
    if (!start)
        return;
    setText(c::OutputHStart, std::to_string(start->outputHStart));
    setText(c::OutputVStart, std::to_string(start->outputVStart));
    setText(c::ScalingCode, std::to_string(start->scaling));
    setScaling(start->scaling);
    modified_ = true;
}

void CConfigDlg::onSizesAutoCount() {
    const FormatType type = formatType();
    const std::uint32_t pck = number(c::Pck);
    const auto width = static_cast<std::uint16_t>(number(c::OutputWidth));
    const auto perLine = static_cast<std::uint16_t>(number(c::PckPerLine));
    const auto hs =
        DerivePayloadSize(Speed::High, type, document_.backend, pck, perLine, width, sink_);
    const auto fs =
        DerivePayloadSize(Speed::Full, type, document_.backend, pck, perLine, width, sink_);
    // Only the current speed's result decides whether anything is written; the other speed's box
    // gets 0 when its derivation fails.
    if (!(highSpeed() ? hs : fs))
        return;
    const std::uint32_t height = static_cast<std::uint16_t>(number(c::OutputHeight));
    setText(c::PayloadHs, std::to_string(hs.value_or(0)));
    setText(c::PayloadFs, std::to_string(fs.value_or(0)));
    setText(c::FrameSizeHs, std::to_string(DeriveFrameSize(Speed::High, type, width, height)));
    setText(c::FrameSizeFs, std::to_string(DeriveFrameSize(Speed::Full, type, width, height)));
    modified_ = true;
}

// Checking or unchecking both clear the selection and set the hidden text to "Disuse", so after
// unchecking, store keeps no table until one is chosen from the list again.
void CConfigDlg::onDisuse() {
    enable(c::FrameRateTable, !isChecked(c::Disuse));
    select(c::FrameRateTable, -1);
    setText(c::FrameRateTableText, kDisuse);
    modified_ = true;
}

// With stopOnCancel, a refusal for the initial table returns before the frame rate table is asked;
// without it both are asked and the result is always true.
bool CConfigDlg::askTableSaves(bool stopOnCancel) {
    const bool initial =
        AskSaveChanges(editors_, SubEditorKind::InitialTable, initialTables_.currentNumber(), {},
                       document_.backend, sink_);
    if (!initial && stopOnCancel)
        return false;
    const bool frameRate =
        AskSaveChanges(editors_, SubEditorKind::FrameRateTable, frameRateTables_.currentNumber(),
                       {}, document_.backend, sink_);
    return !stopOnCancel || frameRate;
}

void CConfigDlg::onTableChosen(TableKind kind) {
    const bool initial = kind == TableKind::Initial;
    const ControlId list = initial ? c::InitialTable : c::FrameRateTable;
    const ControlId hiddenText = initial ? c::InitialTableText : c::FrameRateTableText;
    const int chosen = selection(list);
    // On refusal the list goes back to the table in the hidden text; a hidden text that does not
    // parse gives no selection.
    if (!askTableSaves(true)) {
        // The list goes back to the table the config names.
        const TextNumber named = DecCStringToDec(text(hiddenText));
        select(list, named.ok ? static_cast<int>(named.value) - 1 : -1);
        return;
    }
    // A cleared selection still runs the save question above but opens nothing.
    if (chosen < 0)
        return;
    const auto table = static_cast<std::size_t>(chosen + 1);
    setText(hiddenText, std::to_string(table));
    // Only one table editor is shown at a time: the other one is hidden before the view opens.
    if (initial) {
        frameRateTables_.hideWindow();
        initialTables_.openView(table);
    } else {
        initialTables_.hideWindow();
        frameRateTables_.openView(table);
    }
    modified_ = true;
}

void CConfigDlg::onEditTables(TableKind kind) {
    // The same save question as choosing a table; after a refusal neither editor changes.
    if (!askTableSaves(true))
        return;
    if (kind == TableKind::Initial) {
        frameRateTables_.hideWindow();
        initialTables_.openEdit();
    } else {
        initialTables_.hideWindow();
        frameRateTables_.openEdit();
    }
}

// The list is rebuilt from the document's count, and an added table keeps the current selection.
void CConfigDlg::tableListChanged(TableKind kind, TableListChange change, std::size_t table) {
    const bool initial = kind == TableKind::Initial;
    const ControlId list = initial ? c::InitialTable : c::FrameRateTable;
    const ControlId hiddenText = initial ? c::InitialTableText : c::FrameRateTableText;
    const int chosen = selection(list);
    setItems(list, Numbers(initial ? document_.initialTableCount : document_.frameRateTableCount));
    if (change == TableListChange::Added) {
        select(list, chosen);
        return;
    }
    // The config shown follows the renumbering of the document's configs.
    const auto deleted = static_cast<int>(table) - 1;
    // After deleting table 2 (entry 1), entry 1 is cleared, entry 3 becomes entry 2, and entry 0
    // stays.
    select(list, chosen == deleted ? -1 : chosen > deleted ? chosen - 1 : chosen);
    const TextNumber named = DecCStringToDec(text(hiddenText));
    // A hidden text naming the deleted table becomes "0", and a later one moves down: 4 becomes
    // "3".
    if (named.ok && named.value >= table)
        setText(hiddenText, std::to_string(named.value == table ? 0 : named.value - 1));
}

// These checks only show messages; save() goes on to store the fields whatever they find.
void CConfigDlg::warnAlignment() {
    auto check = [this](const AlignmentRule& rule) {
        if (number(rule.box) % rule.multiple != 0)
            sink_.message(MessageOf(rule.message));
    };
    if (document_.backend == TimingBackend::Fixed694 ||
        document_.backend == TimingBackend::Fixed583) {
        for (const AlignmentRule& rule : kOutputRules)
            check(rule);
    }
    if (document_.backend == TimingBackend::Fixed694) {
        for (const AlignmentRule& rule : kFixed694InputRules)
            check(rule);
    } else if (document_.backend == TimingBackend::Fixed583) {
        for (const AlignmentRule& rule : kFixed583InputRules)
            check(rule);
    }
    // The hidden text names a table, but no list entry is selected for it.
    if (text(c::InitialTableText) != kNotSet && selection(c::InitialTable) < 0)
        sink_.message(MessageOf(SubEditorMessage::InitialTableIndexError));
}

void CConfigDlg::warnTiming() {
    if (document_.backend == TimingBackend::Fixed583 && formatType() == FormatType::Mjpg &&
        number(c::PayloadHs) > 800)
        sink_.message(MessageOf(SubEditorMessage::PayloadHsOver800));
    // Only the frame size of the config's own speed is checked.
    if (number(highSpeed() ? c::FrameSizeHs : c::FrameSizeFs) == 0)
        sink_.message(MessageOf(SubEditorMessage::FrameSizeIsZero));
    if (text(c::FrameRateTableText) != kDisuse && selection(c::FrameRateTable) < 0)
        sink_.message(MessageOf(SubEditorMessage::FrameRateTableIndexError));
}

// The table numbers come from the list selections, not from the hidden texts: entry 2 stores table
// 3.
void CConfigDlg::store(ConfigRecord& record) {
    for (const ConfigField& field : ConfigFields()) {
        if (!field.shownOnly)
            field.set(record, number(field.box));
    }
    record.scaling = static_cast<std::uint8_t>(number(c::ScalingCode));
    record.initialTable = text(c::InitialTableText) == kNotSet
                              ? kNoTable
                              : static_cast<std::uint8_t>(selection(c::InitialTable) + 1);
    // For Fixed583 the IQ table always follows the initial table.
    if (document_.backend == TimingBackend::Fixed583)
        record.iqTable = record.initialTable;
    if (!(fromTree_ && opening_.fromResolution)) {
        record.frameRateTable = text(c::FrameRateTableText) == kDisuse
                                    ? kNoTable
                                    : static_cast<std::uint8_t>(selection(c::FrameRateTable) + 1);
    }
}

// The table editors are asked first whatever the config's state; with no valid config nothing else
// happens.
bool CConfigDlg::save() {
    askTableSaves(false);
    if (current_ == 0 || current_ > kConfigCapacity)
        return true;
    // Configs opened from a resolution get the alignment warnings; all others get the timing
    // warnings.
    if (fromTree_ && opening_.fromResolution)
        warnAlignment();
    else
        warnTiming();
    store(document_.config(current_));
    // The fields are hidden after storing, and current_ is kept for the handlers.
    showBody(false);
    modified_ = false;
    if (fromTree_ && handlers_.savedFromTree)
        handlers_.savedFromTree(current_);
    else if (!fromTree_ && handlers_.configsChanged)
        handlers_.configsChanged();
    return true;
}

// While browsing, this button only closes; saving is left to the list's Save button.
void CConfigDlg::onSaveConfig() {
    if (!fromTree_) {
        hideWindow();
        return;
    }
    if (current_ == 0) {
        sink_.message(MessageOf(SubEditorMessage::SelectConfigFirst));
        return;
    }
    save();
    hideWindow();
}

// At capacity nothing happens. Otherwise the new config's number is the new count (count 4 adds
// "5"), and its record is not changed here.
void CConfigDlg::onAdd() {
    if (document_.configCount >= kConfigCapacity)
        return;
    ++document_.configCount;
    addItem(c::List, std::to_string(document_.configCount));
}

// DeleteUnusedConfig refuses a config that is still in use, and the message then names that
// config's number.
void CConfigDlg::onDelete() {
    if (current_ == 0) {
        sink_.message(MessageOf(SubEditorMessage::SelectConfigFirst));
        return;
    }
    if (!DeleteUnusedConfig(document_, current_)) {
        sink_.message(MessageOf(SubEditorMessage::ConfigInUse, {current_}));
        return;
    }
    fillConfigList();
    current_ = 0;
    modified_ = false;
    showBody(false);
    if (handlers_.configsChanged)
        handlers_.configsChanged();
}

} // namespace tindrel
