#include "ui/timing/TimingEditorWindowSet.h"

#include "ui/timing/TimingTableDlg.h"

namespace tindrel {

TimingEditorWindowSet::TimingEditorWindowSet(DialogHost& host, TimingTableDocument& document,
                                             SettingsEditor& asic, SettingsEditor& xu)
    : host_(host), config_(host, document, *this), asic_(asic), xu_(xu) {}

void TimingEditorWindowSet::createWindows(const Dialog* owner) {
    host_.createWindow(config_, owner);
}

void TimingEditorWindowSet::attachTree(CTimingTableDlg& tree) {
    config_.setSaveHandlers({[&tree](std::size_t config) { tree.configSaved(config); },
                             [&tree] { tree.refreshTree(); }});
}

SettingsEditor* TimingEditorWindowSet::settings(SubEditorKind editor) const {
    if (editor == SubEditorKind::Asic)
        return &asic_;
    if (editor == SubEditorKind::Xu)
        return &xu_;
    return nullptr;
}

bool TimingEditorWindowSet::hasUnsavedChanges(SubEditorKind editor) const {
    switch (editor) {
    case SubEditorKind::Config:
        return config_.hasUnsavedChanges();
    case SubEditorKind::InitialTable:
        return config_.initialTableEditor().hasUnsavedChanges();
    case SubEditorKind::FrameRateTable:
        return config_.frameRateTableEditor().hasUnsavedChanges();
    case SubEditorKind::Asic:
    case SubEditorKind::Xu:
        break;
    }
    return settings(editor)->hasUnsavedChanges();
}

void TimingEditorWindowSet::clearUnsavedChanges(SubEditorKind editor) {
    switch (editor) {
    case SubEditorKind::Config:
        config_.clearUnsavedChanges();
        return;
    case SubEditorKind::InitialTable:
        config_.initialTableEditor().clearUnsavedChanges();
        return;
    case SubEditorKind::FrameRateTable:
        config_.frameRateTableEditor().clearUnsavedChanges();
        return;
    case SubEditorKind::Asic:
    case SubEditorKind::Xu:
        settings(editor)->clearUnsavedChanges();
        return;
    }
}

bool TimingEditorWindowSet::save(SubEditorKind editor) {
    switch (editor) {
    case SubEditorKind::Config:
        return config_.save();
    case SubEditorKind::InitialTable:
        return config_.initialTableEditor().save();
    case SubEditorKind::FrameRateTable:
        return config_.frameRateTableEditor().save();
    case SubEditorKind::Asic:
    case SubEditorKind::Xu:
        break;
    }
    return settings(editor)->save();
}

std::size_t TimingEditorWindowSet::currentNumber(SubEditorKind editor) const {
    const CConfigDlg& config = config_;
    switch (editor) {
    case SubEditorKind::Config:
        return config.currentNumber();
    case SubEditorKind::InitialTable:
        return config.initialTableEditor().currentNumber();
    case SubEditorKind::FrameRateTable:
        return config.frameRateTableEditor().currentNumber();
    case SubEditorKind::Asic:
    case SubEditorKind::Xu:
        break;
    }
    return 0;
}

std::string TimingEditorWindowSet::configCaption() const {
    // A config chosen in the config list was not opened from a tree item.
    return config_.browsing() ? std::string() : caption_;
}

void TimingEditorWindowSet::deleteTable(TableKind kind, std::size_t number) {
    if (kind == TableKind::Initial)
        config_.initialTableEditor().deleteTable(number);
    else if (kind == TableKind::FrameRate)
        config_.frameRateTableEditor().deleteTable(number);
}

bool TimingEditorWindowSet::ownCheck(SubEditorKind editor) {
    SettingsEditor* other = settings(editor);
    return other == nullptr || other->ownCheck();
}

void TimingEditorWindowSet::openConfig(const ConfigOpening& opening) {
    config_.openFromTree(opening);
}

void TimingEditorWindowSet::browseConfigs() {
    config_.browse();
}

void TimingEditorWindowSet::show(SubEditorKind editor) {
    switch (editor) {
    case SubEditorKind::Config:
        config_.browse();
        return;
    case SubEditorKind::InitialTable:
        config_.initialTableEditor().openEdit();
        return;
    case SubEditorKind::FrameRateTable:
        config_.frameRateTableEditor().openEdit();
        return;
    case SubEditorKind::Asic:
    case SubEditorKind::Xu:
        settings(editor)->showFromDocument();
        return;
    }
}

void TimingEditorWindowSet::hide(SubEditorKind editor) {
    switch (editor) {
    case SubEditorKind::Config:
        config_.hideWindow();
        return;
    case SubEditorKind::InitialTable:
        config_.initialTableEditor().hideWindow();
        return;
    case SubEditorKind::FrameRateTable:
        config_.frameRateTableEditor().hideWindow();
        return;
    case SubEditorKind::Asic:
    case SubEditorKind::Xu:
        settings(editor)->hide();
        return;
    }
}

void TimingEditorWindowSet::clearLists() {
    config_.clearLists();
}

void TimingEditorWindowSet::setConfigCaption(std::string caption) {
    caption_ = std::move(caption);
}

} // namespace tindrel
