#pragma once

#include "dialog/Dialog.h"
#include "dialog/DialogMessageSink.h"
#include "timing/SubEditors.h"
#include "timing/TimingTableDocument.h"
#include "ui/timing/SubEditorMessages.h"

#include <cstddef>

namespace tindrel {

// What the table editors tell the config editor (its messages 2010 for the initial tables and
// 2011 for the frame rate tables): argument 1, a new table was saved; 2, a table was deleted.
enum class TableListChange { Added = 1, Deleted = 2 };

class TableListListener {
public:
    virtual ~TableListListener() = default;
    // `number`: the table added or deleted (1-based).
    virtual void tableListChanged(TableKind kind, TableListChange change, std::size_t number) = 0;
};

// What tells the two table editors apart.
struct CommandTableEditorRow {
    TableKind kind;
    SubEditorKind editor;
    ControlId list;
    ControlId frame;
    ControlId text;
    ControlId save;
    SubEditorMessage selectFirst;
};

// A command table editor: the numbers of the document's tables of one kind in a list, Add at the
// end, Save with validation, Delete with the tables behind moving down and the configs
// renumbered. The document's count of the kind is the number of saved tables; a table added and
// not yet saved is only in the list, and hiding the window gives it up. The config editor opens
// it in view mode (one table, no Add, Delete or Save) or in edit mode.
class CommandTableDlg : public Dialog {
public:
    // Shows the window: view mode on table `number`, or edit mode with no table chosen.
    void openView(std::size_t number);
    void openEdit();
    // Hides the window; an added table not yet saved is given up.
    void hideWindow();
    // The list back to the document's tables, none chosen (a new document).
    void clearList();

    // Stores the current table's text and, when it validates, its bytes. Always true: a refused
    // text is kept as text, its message shown.
    bool save();
    // Deletes table `number` as the Delete button deletes the current one.
    void deleteTable(std::size_t number);

    bool hasUnsavedChanges() const { return modified_; }
    void clearUnsavedChanges() { modified_ = false; }
    // The table shown (1-based); 0 when none.
    std::size_t currentNumber() const {
        return current_ > 0 ? static_cast<std::size_t>(current_) : 0;
    }
    bool viewMode() const { return viewMode_; }

protected:
    CommandTableDlg(DialogHost& host, const DialogTemplate& layout, TimingTableDocument& document,
                    TimingSubEditors& editors, TableListListener& listener,
                    const CommandTableEditorRow& row, bool iqPane);
    void onInit() override;

private:
    void bindHandlers();
    bool askSave();
    void fillList(std::size_t entries);
    void onListChanged();
    void onAdd();
    void onDelete();
    void onClose();
    void showTable();
    void showPanes(bool shown);
    void loadTexts();
    std::size_t listCount() const;
    std::size_t& documentCount();
    void setDocumentCount(std::size_t count);

    TimingTableDocument& document_;
    TimingSubEditors& editors_;
    TableListListener& listener_;
    const CommandTableEditorRow row_;
    // The IQ pane of backend 2: its text travels with the initial table's.
    const bool iqPane_;
    DialogMessageSink sink_;
    // 1-based; -1 none chosen yet (edit mode just opened); 0 none (after a delete).
    int current_ = 0;
    bool modified_ = false;
    bool adding_ = false;
    bool viewMode_ = false;
};

// The initial table editor, with the IQ pane for backend 2 ("Initial & IQ Table").
class CInitTableDlg : public CommandTableDlg {
public:
    CInitTableDlg(DialogHost& host, TimingTableDocument& document, TimingSubEditors& editors,
                  TableListListener& listener);
};

// The frame rate table editor.
class CFRTableDlg : public CommandTableDlg {
public:
    CFRTableDlg(DialogHost& host, TimingTableDocument& document, TimingSubEditors& editors,
                TableListListener& listener);
};

} // namespace tindrel
