/*
 * Implements the editor for one kind of numbered command table, initial or frame rate, optionally
 * with an IQ pane that edits the IQ table of the same number. The list box shows 1 to n. current_
 * is -1 when nothing is chosen in edit mode, 0 when no table is shown, and otherwise the shown
 * table's 1-based number. Changing selection, adding or closing first asks through AskSaveChanges.
 * An added table is only a list entry until save stores it and updates the document's count.
 * Deleting renumbers the document's tables and tells the listener, which the config editor uses.
 */
#include "ui/timing/CommandTableDlg.h"

#include "timing/ConsistencyChecks.h"
#include "timing/TableValidation.h"
#include "ui/timing/SubEditorIds.h"
#include "ui/timing/TableDlgLayout.h"

#include <string>
#include <vector>

namespace tindrel {
namespace {

namespace t = table_id;

// Binds initial tables to their list, frame, text and save controls and to their select-first
// message.
constexpr CommandTableEditorRow kInitialRow{TableKind::Initial,
                                            SubEditorKind::InitialTable,
                                            t::InitialList,
                                            t::InitialFrame,
                                            t::InitialText,
                                            t::InitialSave,
                                            SubEditorMessage::SelectInitialTableFirst};
// Binds frame-rate tables to their list, frame, text and save controls and to their select-first
// message.
constexpr CommandTableEditorRow kFrameRateRow{TableKind::FrameRate,
                                              SubEditorKind::FrameRateTable,
                                              t::FrameRateList,
                                              t::FrameRateFrame,
                                              t::FrameRateText,
                                              t::FrameRateSave,
                                              SubEditorMessage::SelectFrameRateTableFirst};

// Numbers(3) gives "1", "2", "3"; a count of 0 gives an empty list.
std::vector<std::string> Numbers(std::size_t count) {
    std::vector<std::string> numbers;
    for (std::size_t n = 1; n <= count; ++n)
        numbers.push_back(std::to_string(n));
    return numbers;
}

} // namespace

CommandTableDlg::CommandTableDlg(DialogHost& host, const DialogTemplate& layout,
                                 TimingTableDocument& document, TimingSubEditors& editors,
                                 TableListListener& listener, const CommandTableEditorRow& row,
                                 bool iqPane)
    : Dialog(host, layout), document_(document), editors_(editors), listener_(listener), row_(row),
      iqPane_(iqPane), sink_(host, this) {
    bindHandlers();
}

void CommandTableDlg::bindHandlers() {
    onEvent(EventKind::SelectionChanged, row_.list, [this](const Event&) { onListChanged(); });
    onCommand(t::Add, [this] { onAdd(); });
    onCommand(t::Delete, [this] { onDelete(); });
    onCommand(t::Close, [this] { onClose(); });
    onCommand(kIdCancel, [this] { onClose(); });
    onCommand(row_.save, [this] { save(); });
    // Typing marks the editor as modified only outside view mode, and nothing here unmarks it;
    // save and the reset paths do that.
    auto typed = [this](const Event&) { modified_ = modified_ || !viewMode_; };
    onEvent(EventKind::TextChanged, row_.text, typed);
    if (iqPane_)
        onEvent(EventKind::TextChanged, t::IqText, typed);
}

void CommandTableDlg::onInit() {
    fillList(document_.tableCount(row_.kind));
}

std::size_t CommandTableDlg::listCount() const {
    return items(row_.list).size();
}

// A reference into the document, so writes through it change the stored count. Every kind other
// than Initial maps to the frame-rate count.
std::size_t& CommandTableDlg::documentCount() {
    return row_.kind == TableKind::Initial ? document_.initialTableCount
                                           : document_.frameRateTableCount;
}

// With an IQ pane, the IQ count always follows the initial table count.
void CommandTableDlg::setDocumentCount(std::size_t count) {
    documentCount() = count;
    if (iqPane_)
        document_.iqTableCount = count;
}

// The list never shows more than kTablesPerKind entries, whatever the document holds.
void CommandTableDlg::fillList(std::size_t entries) {
    setItems(row_.list, Numbers(std::min(entries, kTablesPerKind)));
}

bool CommandTableDlg::askSave() {
    return AskSaveChanges(editors_, row_.editor, currentNumber(), {}, document_.backend, sink_);
}

// The save button stays hidden in view mode even when the panes are shown.
void CommandTableDlg::showPanes(bool shown) {
    showControl(row_.frame, shown);
    showControl(row_.text, shown);
    showControl(row_.save, shown && !viewMode_);
    if (iqPane_) {
        showControl(t::IqFrame, shown);
        showControl(t::IqText, shown);
    }
}

// With no table shown (0 or -1) the edits keep whatever text they had.
void CommandTableDlg::loadTexts() {
    if (current_ <= 0)
        return;
    const auto index = static_cast<std::size_t>(current_ - 1);
    setText(row_.text, document_.table(row_.kind, index).text);
    if (iqPane_)
        setText(t::IqText, document_.table(TableKind::Iq, index).text);
}

// The panes are hidden only for -1; a current_ of 0 leaves them visible.
void CommandTableDlg::showTable() {
    loadTexts();
    showPanes(current_ != -1);
}

// The requested number is capped at kTablesPerKind; number 0 selects nothing.
void CommandTableDlg::openView(std::size_t number) {
    // A new table still being added is given up: the list is the document's again.
    hideWindow();
    viewMode_ = true;
    fillList(document_.tableCount(row_.kind));
    current_ = static_cast<int>(std::min(number, kTablesPerKind));
    select(row_.list, current_ - 1);
    for (ControlId id : {t::Add, t::Delete})
        showControl(id, false);
    showTable();
    show(true);
}

// Edit mode starts with no table chosen, so the panes stay hidden until one is picked or added.
void CommandTableDlg::openEdit() {
    hideWindow();
    viewMode_ = false;
    fillList(document_.tableCount(row_.kind));
    current_ = -1;
    select(row_.list, -1);
    for (ControlId id : {t::Add, t::Delete})
        showControl(id, true);
    showTable();
    show(true);
}

// Drops the provisional last list entry. For example, with 3 saved tables and a 4th being added,
// the list falls back to 3 entries and current_ 4 resets to 0 with the panes hidden.
void CommandTableDlg::hideWindow() {
    if (adding_) {
        adding_ = false;
        enable(t::Add, true);
        std::vector<std::string> entries = items(row_.list);
        if (!entries.empty())
            entries.pop_back();
        setItems(row_.list, entries);
        // The given-up table's text never reached the document; nothing is left to save.
        if (current_ > static_cast<int>(entries.size())) {
            current_ = 0;
            modified_ = false;
            showPanes(false);
        }
    }
    show(false);
}

// Resets every state flag and reloads the list from the document.
void CommandTableDlg::clearList() {
    adding_ = false;
    modified_ = false;
    enable(t::Add, true);
    current_ = 0;
    fillList(document_.tableCount(row_.kind));
    showPanes(false);
}

// The new selection is read before askSave can interfere. When the change is refused, selecting
// current_ - 1 restores the previous entry, or no entry when current_ was -1.
void CommandTableDlg::onListChanged() {
    const int chosen = selection(row_.list);
    if (!askSave()) {
        // The editor keeps the table it shows, and so does the list.
        select(row_.list, current_ - 1);
        return;
    }
    current_ = chosen + 1;
    showTable();
}

// At kTablesPerKind entries it does nothing after the save prompt. With 2 entries it appends "3",
// selects index 2 and sets current_ to 3. Add stays disabled until the table is saved or given up.
void CommandTableDlg::onAdd() {
    if (!askSave())
        return;
    const std::size_t count = listCount();
    if (count >= kTablesPerKind)
        return;
    addItem(row_.list, std::to_string(count + 1));
    select(row_.list, static_cast<int>(count));
    current_ = static_cast<int>(count + 1);
    setText(row_.text, "");
    if (iqPane_)
        setText(t::IqText, "");
    showPanes(true);
    modified_ = true;
    adding_ = true;
    enable(t::Add, false);
}

// Writes the shown table's bytes and text, and the IQ pair when present. Saving a table that was
// being added makes the document count equal the list count, and the listener hears the new count.
bool CommandTableDlg::save() {
    if (current_ <= 0)
        return true;
    const auto index = static_cast<std::size_t>(current_ - 1);
    const std::string text = this->text(row_.text);
    CommandTableRef table = document_.table(row_.kind, index);
    ValidateCommandTable(text, row_.kind, table.bytes.size(), table.bytes, sink_);
    table.text = text;
    if (iqPane_) {
        const std::string iqText = this->text(t::IqText);
        CommandTableRef iq = document_.table(TableKind::Iq, index);
        ValidateCommandTable(iqText, TableKind::Iq, iq.bytes.size(), iq.bytes, sink_);
        iq.text = iqText;
    }
    if (adding_) {
        adding_ = false;
        enable(t::Add, true);
        setDocumentCount(listCount());
        listener_.tableListChanged(row_.kind, TableListChange::Added, listCount());
    }
    showPanes(false);
    modified_ = false;
    return true;
}

// Deleting on request from outside reloads the list from the document unless a table is being
// added, then deletes as if the user had pressed Delete.
void CommandTableDlg::deleteTable(std::size_t number) {
    if (!adding_)
        fillList(document_.tableCount(row_.kind));
    current_ = static_cast<int>(std::min(number, kTablesPerKind));
    onDelete();
}

void CommandTableDlg::onDelete() {
    // -1, none chosen yet, is no table either.
    if (current_ <= 0) {
        sink_.message(MessageOf(row_.selectFirst));
        return;
    }
    // A number beyond the list deletes nothing but still clears the editor below.
    const std::size_t entries = listCount();
    const auto number = static_cast<std::size_t>(current_);
    if (number <= entries) {
        fillList(entries - 1);
        DeleteCommandTable(document_, row_.kind, number, entries);
        // The list is the saved tables again: an added table that was not deleted now counts.
        // The config editor hears of every saved table deleted, as its configs were renumbered.
        const std::size_t before = documentCount();
        setDocumentCount(entries - 1);
        if (number <= before)
            listener_.tableListChanged(row_.kind, TableListChange::Deleted, number);
    }
    setText(row_.text, "");
    if (iqPane_)
        setText(t::IqText, "");
    current_ = 0;
    showPanes(false);
    enable(t::Add, true);
    modified_ = false;
    adding_ = false;
}

// Closing is refused when the save prompt is declined.
void CommandTableDlg::onClose() {
    if (askSave())
        hideWindow();
}

// Only the Fixed583 backend gets the IQ pane and the layout variant that holds it.
CInitTableDlg::CInitTableDlg(DialogHost& host, TimingTableDocument& document,
                             TimingSubEditors& editors, TableListListener& listener)
    : CommandTableDlg(host, InitTableDlgLayout(document.backend == TimingBackend::Fixed583),
                      document, editors, listener, kInitialRow,
                      document.backend == TimingBackend::Fixed583) {}

// Frame-rate tables never have an IQ pane.
CFRTableDlg::CFRTableDlg(DialogHost& host, TimingTableDocument& document, TimingSubEditors& editors,
                         TableListListener& listener)
    : CommandTableDlg(host, FRTableDlgLayout(), document, editors, listener, kFrameRateRow, false) {
}

} // namespace tindrel
