#pragma once

#include "timing/TimingTableDocument.h"

#include <cstddef>
#include <string>

namespace tindrel {

enum class SubEditorKind { Config, Asic, Xu, InitialTable, FrameRateTable };

// What the consistency checks reach in the timing table's sub-editors: their unsaved-changes
// marks, their Save, the table editors' Delete and the ASIC and XU editors' own checks.
class TimingSubEditors {
public:
    virtual ~TimingSubEditors() = default;
    virtual bool hasUnsavedChanges(SubEditorKind editor) const = 0;
    virtual void clearUnsavedChanges(SubEditorKind editor) = 0;
    // False when the editor's save refuses.
    virtual bool save(SubEditorKind editor) = 0;
    // The config or table the editor shows (1-based).
    virtual std::size_t currentNumber(SubEditorKind editor) const = 0;
    // The tree item text the config editor was opened from; empty when none.
    virtual std::string configCaption() const = 0;
    // Deletes table `number` (1-based) of the initial or frame rate table kind.
    virtual void deleteTable(TableKind kind, std::size_t number) = 0;
    // The ASIC settings editor's and the XU editor's own checks.
    virtual bool ownCheck(SubEditorKind editor) = 0;
};

// The sub-editors of a document that no window edits (the command-line compiler): nothing is
// unsaved, the own checks pass, and Delete removes a table from the document.
class DocumentSubEditors : public TimingSubEditors {
public:
    explicit DocumentSubEditors(TimingTableDocument& document) : document_(document) {}

    bool hasUnsavedChanges(SubEditorKind) const override { return false; }
    void clearUnsavedChanges(SubEditorKind) override {}
    bool save(SubEditorKind) override { return true; }
    std::size_t currentNumber(SubEditorKind) const override { return 1; }
    std::string configCaption() const override { return {}; }
    void deleteTable(TableKind kind, std::size_t number) override;
    bool ownCheck(SubEditorKind) override { return true; }

private:
    TimingTableDocument& document_;
};

// Clears a table as the table editors do: its bytes set to 0 from the first byte through the
// first terminator, its text emptied.
void ClearCommandTable(CommandTableRef table);

// Deletes table `number` of the initial or frame rate kind (1-based) among `last` tables, as the
// table editors do: the tables behind it move down one place (text, and bytes through the
// terminator), table `last` is cleared, and the configs are renumbered: a reference to the deleted
// table becomes 0, a later one decreases by one, "no table" stays. Backend 2 moves its IQ tables
// with the initial tables. The counts are left to the caller.
void DeleteCommandTable(TimingTableDocument& document, TableKind kind, std::size_t number,
                        std::size_t last);

} // namespace tindrel
