/*
 * Adapts the config editor, its initial and frame rate table editors, and the ASIC and XU settings
 * editors to one SubEditorWindow interface, so the tree editor can reach each of them by
 * SubEditorKind. The constructor builds the config dialog first. It then fills a list of adapters
 * keyed by kind, each holding a reference to the dialog it forwards to. The two table adapters
 * reach their editors through the config dialog, so config_ must be built before editors_ is
 * filled. createWindows creates the config editor's window, attachTree wires its saves to the tree
 * editor, and every per-kind call looks up its adapter and forwards to it.
 */
#include "ui/timing/TimingEditorWindowSet.h"

#include "ui/timing/TimingTableDlg.h"

#include <algorithm>
#include <stdexcept>

namespace tindrel {
namespace {

// Forwards to the config dialog. Its own check always passes, and show opens the dialog through
// browse, not through a tree item.
class ConfigWindow : public SubEditorWindow {
public:
    explicit ConfigWindow(CConfigDlg& config) : config_(config) {}
    bool hasUnsavedChanges() const override { return config_.hasUnsavedChanges(); }
    void clearUnsavedChanges() override { config_.clearUnsavedChanges(); }
    bool save() override { return config_.save(); }
    std::size_t currentNumber() const override { return config_.currentNumber(); }
    bool ownCheck() override { return true; }
    void show() override { config_.browse(); }
    void hide() override { config_.hideWindow(); }

private:
    CConfigDlg& config_;
};

// Serves both the initial table and the frame rate table editor. Its own check always passes, and
// show calls openEdit on the wrapped table dialog.
class TableWindow : public SubEditorWindow {
public:
    explicit TableWindow(CommandTableDlg& table) : table_(table) {}
    bool hasUnsavedChanges() const override { return table_.hasUnsavedChanges(); }
    void clearUnsavedChanges() override { table_.clearUnsavedChanges(); }
    bool save() override { return table_.save(); }
    std::size_t currentNumber() const override { return table_.currentNumber(); }
    bool ownCheck() override { return true; }
    void show() override { table_.openEdit(); }
    void hide() override { table_.hideWindow(); }

private:
    CommandTableDlg& table_;
};

// Wraps the ASIC and XU editors. Unlike the other adapters, ownCheck is left to the editor, and
// show re-reads the editor's controls from the document.
class SettingsWindow : public SubEditorWindow {
public:
    explicit SettingsWindow(SettingsEditor& settings) : settings_(settings) {}
    bool hasUnsavedChanges() const override { return settings_.hasUnsavedChanges(); }
    void clearUnsavedChanges() override { settings_.clearUnsavedChanges(); }
    bool save() override { return settings_.save(); }
    // These editors have no numbered item of their own, so 0 is reported.
    std::size_t currentNumber() const override { return 0; }
    bool ownCheck() override { return settings_.ownCheck(); }
    void show() override { settings_.showFromDocument(); }
    void hide() override { settings_.hide(); }

private:
    SettingsEditor& settings_;
};

} // namespace

// The adapters keep references, so asic, xu and the config dialog's table editors must outlive
// this set. Each kind is pushed exactly once, and since editor() searches by kind, the order of
// the pushes does not affect lookup.
TimingEditorWindowSet::TimingEditorWindowSet(DialogHost& host, TimingTableDocument& document,
                                             SettingsEditor& asic, SettingsEditor& xu)
    : host_(host), config_(host, document, *this) {
    editors_.push_back({SubEditorKind::Config, std::make_unique<ConfigWindow>(config_)});
    editors_.push_back(
        {SubEditorKind::InitialTable, std::make_unique<TableWindow>(config_.initialTableEditor())});
    editors_.push_back({SubEditorKind::FrameRateTable,
                        std::make_unique<TableWindow>(config_.frameRateTableEditor())});
    editors_.push_back({SubEditorKind::Asic, std::make_unique<SettingsWindow>(asic)});
    editors_.push_back({SubEditorKind::Xu, std::make_unique<SettingsWindow>(xu)});
}

void TimingEditorWindowSet::createWindows(const Dialog* owner) {
    host_.createWindow(config_, owner);
}

void TimingEditorWindowSet::attachTree(CTimingTableDlg& tree) {
    // Both lambdas capture the tree editor by reference, so it must outlive any later config save.
    // The first passes on the saved config's number, and the second rebuilds the tree.
    config_.setSaveHandlers({[&tree](std::size_t config) { tree.configSaved(config); },
                             [&tree] { tree.refreshTree(); }});
}

// Linear search over the five rows. A kind without a row throws std::out_of_range instead of
// yielding an invalid reference.
SubEditorWindow& TimingEditorWindowSet::editor(SubEditorKind kind) const {
    const auto row = std::find_if(editors_.begin(), editors_.end(),
                                  [kind](const SubEditorRow& r) { return r.kind == kind; });
    if (row == editors_.end())
        throw std::out_of_range("no sub-editor of this kind");
    return *row->window;
}

bool TimingEditorWindowSet::hasUnsavedChanges(SubEditorKind kind) const {
    return editor(kind).hasUnsavedChanges();
}

void TimingEditorWindowSet::clearUnsavedChanges(SubEditorKind kind) {
    editor(kind).clearUnsavedChanges();
}

bool TimingEditorWindowSet::save(SubEditorKind kind) {
    return editor(kind).save();
}

std::size_t TimingEditorWindowSet::currentNumber(SubEditorKind kind) const {
    return editor(kind).currentNumber();
}

// caption_ is whatever setConfigCaption stored last. While the config editor is browsing, an empty
// caption is returned instead.
std::string TimingEditorWindowSet::configCaption() const {
    // A config chosen in the config list was not opened from a tree item.
    return config_.browsing() ? std::string() : caption_;
}

// Any other TableKind is ignored. The deletion goes to the table editor's own list, not straight
// to the document.
void TimingEditorWindowSet::deleteTable(TableKind kind, std::size_t number) {
    if (kind == TableKind::Initial)
        config_.initialTableEditor().deleteTable(number);
    else if (kind == TableKind::FrameRate)
        config_.frameRateTableEditor().deleteTable(number);
}

bool TimingEditorWindowSet::ownCheck(SubEditorKind kind) {
    return editor(kind).ownCheck();
}

void TimingEditorWindowSet::openConfig(const ConfigOpening& opening) {
    config_.openFromTree(opening);
}

void TimingEditorWindowSet::browseConfigs() {
    config_.browse();
}

void TimingEditorWindowSet::show(SubEditorKind kind) {
    editor(kind).show();
}

void TimingEditorWindowSet::hide(SubEditorKind kind) {
    editor(kind).hide();
}

void TimingEditorWindowSet::clearLists() {
    config_.clearLists();
}

void TimingEditorWindowSet::setConfigCaption(std::string caption) {
    caption_ = std::move(caption);
}

} // namespace tindrel
