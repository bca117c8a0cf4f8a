#pragma once

#include "dialog/Dialog.h"
#include "timing/TimingTableDocument.h"
#include "timing/TreeEdits.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tindrel {

// One item of the timing table tree: where it stands in the document, what tells it apart from
// its siblings whatever the config numbers (a size, an interval), and what its label shows (a
// size, an interval, a config number). Labels are made only for items that are new or changed.
struct TimingTreeNode {
    TreeItemId item = kNoTreeItem;
    TreePlace place{};
    std::uint32_t key = 0;
    std::uint64_t shows = 0;
    std::string label{};
    std::vector<TimingTreeNode> children{};
};

// The tree of a document: "Timing Table", the speeds, formats, Video and Still, resolutions,
// frame rates and stills, without their labels.
TimingTreeNode BuildTimingTree(const TimingTableDocument& document);
// The label of an item: "High Speed", "YUY2", "%d x %d", "%.1f fps (%d)", "%d x %d (%d)" ...
std::string TimingTreeLabel(const TimingTreeNode& node);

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
    void reconcile(TreeItemId parent, std::vector<TimingTreeNode>& shown,
                   std::vector<TimingTreeNode>& wanted);
    void index(const TimingTreeNode& node);

    Dialog& dialog_;
    const ControlId tree_;
    std::vector<TimingTreeNode> roots_;
    // By item id: the node shown for it, or null.
    std::vector<const TimingTreeNode*> nodes_;
};

} // namespace tindrel
