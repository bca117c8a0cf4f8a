#pragma once

#include "dialog/Dialog.h"
#include "timing/TimingTableDocument.h"
#include "timing/TreeEdits.h"

#include <optional>
#include <string>
#include <vector>

namespace tindrel {

// One item of the timing table tree: where it stands in the document, what tells it apart from
// its siblings whatever the config numbers, and its label.
struct TimingTreeNode {
    TreeItemId item = kNoTreeItem;
    TreePlace place{};
    std::string key{};
    std::string label{};
    std::vector<TimingTreeNode> children{};
};

// The tree of a document: "Timing Table", the speeds, formats, Video and Still, resolutions,
// frame rates and stills with their labels.
TimingTreeNode BuildTimingTree(const TimingTableDocument& document);

// Keeps a dialog's tree control showing a document. A refresh compares the document's tree with
// the one shown and changes only the items that differ: items keep their ids, so the host keeps
// their expand state and scrolling.
class TimingTreeView {
public:
    TimingTreeView(Dialog& dialog, ControlId tree) : dialog_(dialog), tree_(tree) {}

    void refresh(const TimingTableDocument& document);
    std::optional<TreePlace> placeOf(TreeItemId item) const;
    const TimingTreeNode* nodeOf(TreeItemId item) const;
    // The item at a place; kNoTreeItem when the tree has none there.
    TreeItemId itemAt(const TreePlace& place) const;

private:
    std::vector<TimingTreeNode> reconcile(TreeItemId parent, std::vector<TimingTreeNode>& shown,
                                          std::vector<TimingTreeNode>& wanted);
    void index(const TimingTreeNode& node);

    Dialog& dialog_;
    const ControlId tree_;
    std::vector<TimingTreeNode> roots_;
    // By item id: the node shown for it, or null.
    std::vector<const TimingTreeNode*> nodes_;
};

} // namespace tindrel
