/*
 * Mirrors a dialog's tree in a QTreeWidget, finding items by id through a vector indexed by id. A
 * new item whose parent is top-level or already in the widget waits in waiting_ until flush()
 * places it. One queued flush is posted per batch. An item whose parent is still waiting goes
 * straight into that detached parent, so the branch is built off-screen. apply() and select()
 * flush first, so each change sees every earlier insert in place. Widget signals are blocked
 * during updates, so programmatic changes are not reported back as user actions.
 */
#include "qt/TreeWidgetMirror.h"

#include "qt/ControlWidgets.h"
#include "qt/QtText.h"

#include <QSignalBlocker>
#include <QTreeWidget>
#include <algorithm>

namespace tindrel {

namespace {

// Leaves are left as they are; every item with children below the given one is opened.
void Expand(QTreeWidgetItem* item) {
    if (item->childCount() == 0) {
        return;
    }
    item->setExpanded(true);
    for (int i = 0; i < item->childCount(); ++i) {
        Expand(item->child(i));
    }
}

void SetBold(QTreeWidgetItem* item, bool bold) {
    QFont font = item->font(0);
    font.setBold(bold);
    item->setFont(0, font);
}

// The index a new item takes among the children of parent (or the top-level items).
int PlaceAfter(QTreeWidget* tree, QTreeWidgetItem* parent, QTreeWidgetItem* sibling,
               TreeItemId after) {
    // kTreeLast, or an after-id with no known item, appends at the end; kTreeFirst gives 0.
    // Otherwise the item goes just past its sibling: a sibling at index 2 gives 3, and a sibling
    // not under this parent gives the end.
    const int count = parent != nullptr ? parent->childCount() : tree->topLevelItemCount();
    if (after == kTreeLast || (after != kTreeFirst && sibling == nullptr)) {
        return count;
    }
    if (after == kTreeFirst) {
        return 0;
    }
    const int index =
        parent != nullptr ? parent->indexOfChild(sibling) : tree->indexOfTopLevelItem(sibling);
    return index < 0 ? count : index + 1;
}

} // namespace

TreeWidgetMirror::TreeWidgetMirror(QTreeWidget* tree) : tree_(tree) {}

TreeWidgetMirror::~TreeWidgetMirror() {
    // Waiting items have no parent or tree yet to own them, and deleting one also deletes any
    // children inserted into it.
    for (const Waiting& waiting : waiting_) {
        delete waiting.item;
    }
}

QTreeWidgetItem* TreeWidgetMirror::item(TreeItemId id) const {
    const auto index = static_cast<std::size_t>(id);
    return id > kNoTreeItem && index < items_.size() ? items_[index] : nullptr;
}

bool TreeWidgetMirror::inView(const QTreeWidgetItem* item) const {
    // A null parent means a top-level item, which also waits for the flush.
    return item == nullptr || item->treeWidget() == tree_;
}

void TreeWidgetMirror::fill(const ControlState& state) {
    for (const TreeItem& entry : state.tree) {
        // Every entry is appended last and then flushed at once, so the selection below finds its
        // item.
        insert({TreeChange::Kind::Inserted, entry, kTreeLast});
    }
    flush();
    select(state.selectedItem);
}

void TreeWidgetMirror::insert(const TreeChange& change) {
    auto* made = new QTreeWidgetItem;
    made->setText(0, ToQString(change.item.text));
    made->setData(0, kTreeItemRole, change.item.id);
    if (change.item.bold) {
        SetBold(made, true);
    }
    const auto index = static_cast<std::size_t>(change.item.id);
    if (index >= items_.size()) {
        // The vector grows at least to id+1 and by doubling: size 4 and id 4 give max(5, 8) = 8.
        // New slots are null.
        items_.resize(std::max(index + 1, items_.size() * 2), nullptr);
    }
    items_[index] = made;
    QTreeWidgetItem* parent = item(change.item.parent);
    if (inView(parent)) {
        waiting_.push_back({change.item.parent, change.after, made});
        // The flag keeps one posted flush per batch. The call is queued on tree_, so it runs on a
        // later turn of the event loop.
        if (!flushPosted_) {
            flushPosted_ = true;
            QMetaObject::invokeMethod(
                tree_, [this] { flush(); }, Qt::QueuedConnection);
        }
        return;
    }
    // A branch still outside the view: no view to tell.
    parent->insertChild(PlaceAfter(tree_, parent, item(change.after), change.after), made);
}

void TreeWidgetMirror::flush() {
    // The flag is cleared first, so the next insert posts a new flush. A posted flush that arrives
    // after a direct one finds waiting_ empty.
    flushPosted_ = false;
    if (waiting_.empty()) {
        return;
    }
    const QSignalBlocker blocker(tree_);
    std::vector<Waiting> waiting;
    // Entries are placed in arrival order, so an item placed after an earlier waiting sibling
    // finds that sibling already in the widget.
    waiting.swap(waiting_);
    for (const Waiting& entry : waiting) {
        QTreeWidgetItem* parent = item(entry.parent);
        const int at = PlaceAfter(tree_, parent, item(entry.after), entry.after);
        if (parent != nullptr) {
            parent->insertChild(at, entry.item);
            // The parent is opened so the new child shows, and Expand then opens the new branch
            // itself.
            parent->setExpanded(true);
        } else {
            tree_->insertTopLevelItem(at, entry.item);
        }
        Expand(entry.item);
    }
}

void TreeWidgetMirror::forget(const QTreeWidgetItem* gone) {
    // The ids must be cleared before the item is deleted, since this walks its children.
    items_[static_cast<std::size_t>(TreeItemOf(gone))] = nullptr;
    for (int i = 0; i < gone->childCount(); ++i) {
        forget(gone->child(i));
    }
}

void TreeWidgetMirror::apply(const TreeChange& change) {
    if (change.kind == TreeChange::Kind::Inserted) {
        insert(change);
        return;
    }
    // Flushing first means removals and edits address items already placed, and nothing waiting
    // keeps a stale parent id.
    flush();
    const QSignalBlocker blocker(tree_);
    QTreeWidgetItem* target = item(change.item.id);
    // Unknown ids are ignored; only Cleared needs no target.
    if (target == nullptr && change.kind != TreeChange::Kind::Cleared) {
        return;
    }
    switch (change.kind) {
    case TreeChange::Kind::Cleared:
        tree_->clear();
        items_.clear();
        return;
    case TreeChange::Kind::Removed:
        forget(target);
        // Deleting a QTreeWidgetItem takes it and its children out of the widget.
        delete target;
        return;
    case TreeChange::Kind::Text:
        target->setText(0, ToQString(change.item.text));
        return;
    case TreeChange::Kind::Bold:
        SetBold(target, change.item.bold);
        return;
    case TreeChange::Kind::Shown:
        tree_->scrollToItem(target);
        return;
    case TreeChange::Kind::Inserted:
        return;
    }
}

void TreeWidgetMirror::select(TreeItemId id) {
    flush();
    const QSignalBlocker blocker(tree_);
    // An unknown id gives null, which leaves the widget with no current item.
    tree_->setCurrentItem(item(id));
}

} // namespace tindrel
