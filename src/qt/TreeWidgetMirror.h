#pragma once

#include "dialog/DialogObserver.h"

#include <vector>

class QTreeWidget;
class QTreeWidgetItem;

namespace tindrel {

// Keeps a tree widget in step with a dialog's tree by its changes: one change touches one item,
// so the other items keep their expand state and the view its scrolling. Items added under an
// item already in the view are put in place together on the next turn of the event loop, so
// that a whole branch is built outside the view and attached at once.
class TreeWidgetMirror {
public:
    explicit TreeWidgetMirror(QTreeWidget* tree);
    ~TreeWidgetMirror();
    TreeWidgetMirror(const TreeWidgetMirror&) = delete;
    TreeWidgetMirror& operator=(const TreeWidgetMirror&) = delete;

    // Builds the widget's items from a whole state (a new window).
    void fill(const ControlState& state);
    void apply(const TreeChange& change);
    void select(TreeItemId item);
    // Puts the waiting branches in place.
    void flush();

private:
    struct Waiting {
        TreeItemId parent;
        TreeItemId after;
        QTreeWidgetItem* item;
    };

    void insert(const TreeChange& change);
    QTreeWidgetItem* item(TreeItemId id) const;
    // Drops the ids of an item and everything below it.
    void forget(const QTreeWidgetItem* gone);
    bool inView(const QTreeWidgetItem* item) const;

    QTreeWidget* tree_;
    // By item id; null for ids the tree does not hold.
    std::vector<QTreeWidgetItem*> items_;
    std::vector<Waiting> waiting_;
    bool flushPosted_ = false;
};

} // namespace tindrel
