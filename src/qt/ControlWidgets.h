#pragma once

#include "dialog/ControlState.h"

#include <QWidget>

class QTreeWidgetItem;

namespace tindrel {

// The widget that draws a control of the given kind, unplaced and without state.
QWidget* CreateControlWidget(const ControlTemplate& control, QWidget* parent);
// The data role that holds the tree item id of a tree widget item.
inline constexpr int kTreeItemRole = Qt::UserRole;

// Makes the widget show the state, without letting it report the change as user input. Tab
// sheets get their captions and current page here; their page contents are the window's job, as
// are a tree's items and selection (TreeWidgetMirror).
void ApplyControlState(QWidget* widget, const ControlState& state);
// The tree item a tree widget item stands for.
TreeItemId TreeItemOf(const QTreeWidgetItem* item);

} // namespace tindrel
