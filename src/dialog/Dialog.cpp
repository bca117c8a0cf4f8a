/*
 * Holds the state of one dialog's controls, built from its template, and turns edits and simulated
 * user input into observer notifications and handler calls. controls_ keeps the controls in
 * template order, and index_ maps every control id except kStaticId to its position there. mutex_
 * guards all control and window state, while observerMutex_ guards the observer; notifications are
 * sent only after mutex_ is released. The user* methods first change state as a user would, then
 * dispatch an Event to the handler bound to its kind and control. Each tree control has a
 * positions vector that maps item ids to their index in the control's flat item list.
 */
#include "dialog/Dialog.h"

#include "common/Barrier.h"
#include "dialog/DialogMessages.h"

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <stdexcept>

namespace tindrel {

namespace {

// Lists are the only kinds whose text() is the selected item.
bool IsList(ControlKind kind) {
    return kind == ControlKind::DropDown || kind == ControlKind::ListBox;
}

bool HasRange(ControlKind kind) {
    return kind == ControlKind::Progress || kind == ControlKind::Slider;
}

// Throws logic_error naming the operation and the control id. Edits call it inside the lock, so a
// mismatch changes nothing and notifies nobody.
void Require(const ControlState& control, bool fits, const char* operation) {
    if (!fits) {
        throw std::logic_error(std::string(operation) + " on control " +
                               std::to_string(control.id) + " of the wrong kind");
    }
}

// Tone, items, range and tree start at ControlState's defaults; only the caption, style flags,
// text limit and place come from the template.
ControlState StateFrom(const ControlTemplate& control) {
    ControlState state;
    state.id = control.id;
    state.kind = control.kind;
    state.text = control.caption;
    state.shown = (control.style & style::Hidden) == 0;
    state.enabled = (control.style & style::Disabled) == 0;
    state.checked = (control.style & style::Checked) != 0;
    state.readOnly = (control.style & style::ReadOnly) != 0;
    state.textLimit = control.textLimit;
    state.rect = control.rect;
    return state;
}

int Clamp(int value, int min, int max) {
    return std::max(min, std::min(value, max));
}

// Marks an item id in a positions vector that has no item, either removed or never created.
constexpr std::size_t kNoPosition = static_cast<std::size_t>(-1);

// Where the item stands in the control's item list.
std::size_t PositionOf(const ControlState& control, const std::vector<std::size_t>& positions,
                       TreeItemId item) {
    // positions is indexed by item id. Ids at or below 0, ids past the vector's end and removed
    // ids all throw logic_error. Example: with positions of size 4, item 5 throws, and so does
    // item 2 once it has been removed.
    const auto index = static_cast<std::size_t>(item);
    if (item <= kNoTreeItem || index >= positions.size() || positions[index] == kNoPosition) {
        throw std::logic_error("tree " + std::to_string(control.id) + " has no item " +
                               std::to_string(item));
    }
    return positions[index];
}

// An insert or erase at index from shifts every later item, so their recorded positions are
// rewritten; items before from keep theirs.
void Reindex(const ControlState& control, std::vector<std::size_t>& positions, std::size_t from) {
    for (std::size_t k = from; k < control.tree.size(); ++k) {
        positions[static_cast<std::size_t>(control.tree[k].id)] = k;
    }
}

// Copies every field except tree, giving a cheap snapshot of a large tree control. A field added
// to ControlState must be added here as well, or shallowState() silently loses it.
ControlState WithoutTreeItems(const ControlState& control) {
    ControlState copy;
    copy.id = control.id;
    copy.kind = control.kind;
    copy.text = control.text;
    copy.shown = control.shown;
    copy.enabled = control.enabled;
    copy.checked = control.checked;
    copy.readOnly = control.readOnly;
    copy.tone = control.tone;
    copy.textLimit = control.textLimit;
    copy.items = control.items;
    copy.selection = control.selection;
    copy.rangeMin = control.rangeMin;
    copy.rangeMax = control.rangeMax;
    copy.pos = control.pos;
    copy.step = control.step;
    copy.selectedItem = control.selectedItem;
    copy.pages = control.pages;
    copy.rect = control.rect;
    return copy;
}

} // namespace

// kStaticId controls are not indexed and may repeat; any other repeated id throws. Because
// controls_ is filled in template order, an index_ position is also the control's index in
// layout_.controls, which userClick relies on.
Dialog::Dialog(DialogHost& host, const DialogTemplate& layout)
    : host_(host), layout_(layout), title_(layout.title), size_(layout.rect) {
    controls_.reserve(layout_.controls.size());
    for (const ControlTemplate& control : layout_.controls) {
        if (control.id != kStaticId && !index_.emplace(control.id, controls_.size()).second) {
            throw std::logic_error("dialog " + std::to_string(layout_.id) + " repeats control " +
                                   std::to_string(control.id));
        }
        controls_.push_back(StateFrom(control));
    }
}

// Tells the observer under observerMutex_, so it cannot be swapped out mid-call.
Dialog::~Dialog() {
    std::lock_guard lock(observerMutex_);
    if (observer_ != nullptr) {
        observer_->dialogDestroyed(*this);
    }
}

// The flag is set under the lock, but onInit runs after the lock is released, so it can use the
// dialog's own locking methods. A second call returns at once.
void Dialog::initialize() {
    {
        std::lock_guard lock(mutex_);
        if (initialized_) {
            return;
        }
        initialized_ = true;
    }
    onInit();
}

bool Dialog::initialized() const {
    std::lock_guard lock(mutex_);
    return initialized_;
}

// Ending hides the dialog and keeps the code for result(); the window observer hears of it after
// the lock is released.
void Dialog::endDialog(int code) {
    {
        std::lock_guard lock(mutex_);
        ended_ = true;
        result_ = code;
        visible_ = false;
    }
    notifyWindow();
}

bool Dialog::ended() const {
    std::lock_guard lock(mutex_);
    return ended_;
}

int Dialog::result() const {
    std::lock_guard lock(mutex_);
    return result_;
}

// Showing a dialog again clears ended_, so an ended dialog can run again.
void Dialog::show(bool visible) {
    {
        std::lock_guard lock(mutex_);
        visible_ = visible;
        if (visible) {
            ended_ = false;
        }
    }
    notifyWindow();
}

bool Dialog::visible() const {
    std::lock_guard lock(mutex_);
    return visible_;
}

void Dialog::enableWindow(bool enabled) {
    {
        std::lock_guard lock(mutex_);
        windowEnabled_ = enabled;
    }
    notifyWindow();
}

bool Dialog::windowEnabled() const {
    std::lock_guard lock(mutex_);
    return windowEnabled_;
}

std::string Dialog::title() const {
    std::lock_guard lock(mutex_);
    return title_;
}

void Dialog::setTitle(std::string title) {
    {
        std::lock_guard lock(mutex_);
        title_ = std::move(title);
    }
    notifyWindow();
}

Rect Dialog::windowRect() const {
    std::lock_guard lock(mutex_);
    return size_;
}

void Dialog::resizeWindow(int width, int height) {
    {
        std::lock_guard lock(mutex_);
        size_.width = width;
        size_.height = height;
    }
    notifyWindow();
}

ControlId Dialog::focus() const {
    std::lock_guard lock(mutex_);
    return focus_;
}

// find() throws for an id the dialog does not index, so focus never names an unknown or static
// control.
void Dialog::setFocus(ControlId id) {
    find(id);
    {
        std::lock_guard lock(mutex_);
        focus_ = id;
    }
    notifyWindow();
}

void Dialog::setObserver(DialogObserver* observer) {
    std::lock_guard lock(observerMutex_);
    observer_ = observer;
}

void Dialog::notifyWindow() {
    std::lock_guard lock(observerMutex_);
    if (observer_ != nullptr) {
        observer_->windowChanged(*this);
    }
}

// A single body serves the const and non-const find(). Callers hold mutex_, and an unknown id
// throws logic_error.
template <typename Self> auto& Dialog::findIn(Self& self, ControlId id) {
    auto found = self.index_.find(id);
    if (found == self.index_.end()) {
        throw std::logic_error("dialog " + std::to_string(self.layout_.id) + " has no control " +
                               std::to_string(id));
    }
    return self.controls_[found->second];
}

ControlState& Dialog::find(ControlId id) {
    return findIn(*this, id);
}

const ControlState& Dialog::find(ControlId id) const {
    return findIn(*this, id);
}

// Runs edit on the control under the lock; when it reports a change, the observer hears of it
// after the lock is released, so an observer may read the dialog again.
template <typename Edit> void Dialog::change(ControlId id, Change what, Edit edit) {
    {
        std::lock_guard lock(mutex_);
        // edit returns whether anything visible changed. Returning false, or throwing (for example
        // from Require), skips the notification, and the guard releases the lock either way.
        if (!edit(find(id))) {
            return;
        }
    }
    std::lock_guard lock(observerMutex_);
    if (observer_ != nullptr) {
        observer_->controlChanged(*this, id, what);
    }
}

template <typename Read> auto Dialog::read(ControlId id, Read reader) const {
    std::lock_guard lock(mutex_);
    return reader(find(id));
}

bool Dialog::has(ControlId id) const {
    std::lock_guard lock(mutex_);
    return index_.contains(id);
}

ControlState Dialog::state(ControlId id) const {
    std::lock_guard lock(mutex_);
    return find(id);
}

ControlState Dialog::shallowState(ControlId id) const {
    return read(id, WithoutTreeItems);
}

std::vector<ControlState> Dialog::controls() const {
    std::lock_guard lock(mutex_);
    return controls_;
}

// A list with no selection, or with a selection past its items, gives an empty string.
std::string Dialog::text(ControlId id) const {
    std::lock_guard lock(mutex_);
    const ControlState& control = find(id);
    if (IsList(control.kind)) {
        const auto index = static_cast<std::size_t>(control.selection);
        return control.selection >= 0 && index < control.items.size() ? control.items[index]
                                                                      : std::string();
    }
    return control.text;
}

void Dialog::setText(ControlId id, std::string text) {
    change(id, Change::Text, [&](ControlState& control) {
        // Setting the same text again raises no notification.
        if (control.text == text) {
            return false;
        }
        control.text = std::move(text);
        return true;
    });
}

bool Dialog::isEnabled(ControlId id) const {
    return read(id, [](const ControlState& control) { return control.enabled; });
}

void Dialog::enable(ControlId id, bool enabled) {
    change(id, Change::State, [&](ControlState& control) {
        // std::exchange returns the old value, so the observer hears of it only when the flag
        // really flips.
        return std::exchange(control.enabled, enabled) != enabled;
    });
}

bool Dialog::isShown(ControlId id) const {
    return read(id, [](const ControlState& control) { return control.shown; });
}

void Dialog::showControl(ControlId id, bool shown) {
    change(id, Change::State,
           [&](ControlState& control) { return std::exchange(control.shown, shown) != shown; });
}

Tone Dialog::tone(ControlId id) const {
    return read(id, [](const ControlState& control) { return control.tone; });
}

void Dialog::setTone(ControlId id, Tone tone) {
    change(id, Change::State,
           [&](ControlState& control) { return std::exchange(control.tone, tone) != tone; });
}

bool Dialog::isChecked(ControlId id) const {
    return read(id, [](const ControlState& control) { return control.checked; });
}

void Dialog::check(ControlId id, bool checked) {
    change(id, Change::State, [&](ControlState& control) {
        Require(control,
                control.kind == ControlKind::CheckBox || control.kind == ControlKind::Radio,
                "check");
        return std::exchange(control.checked, checked) != checked;
    });
}

Rect Dialog::place(ControlId id) const {
    return read(id, [](const ControlState& control) { return control.rect; });
}

void Dialog::move(ControlId id, Rect place) {
    change(id, Change::Place, [&](ControlState& control) {
        // Every field of the place is compared, so an unchanged place stays silent.
        const Rect was = std::exchange(control.rect, place);
        return was.x != place.x || was.y != place.y || was.width != place.width ||
               was.height != place.height;
    });
}

std::vector<std::string> Dialog::items(ControlId id) const {
    return read(id, [](const ControlState& control) { return control.items; });
}

void Dialog::setItems(ControlId id, std::vector<std::string> items) {
    // The selection is reset to -1, because an old index may not fit the new items. The observer
    // is always told, even when the items are the same.
    change(id, Change::Items, [&](ControlState& control) {
        Require(control, IsList(control.kind), "setItems");
        control.items = std::move(items);
        control.selection = -1;
        return true;
    });
}

int Dialog::addItem(ControlId id, std::string item) {
    int index = 0;
    change(id, Change::Items, [&](ControlState& control) {
        Require(control, IsList(control.kind), "addItem");
        // Example: with 3 items the new one gets index 3. The selection is left as it was.
        index = static_cast<int>(control.items.size());
        control.items.push_back(std::move(item));
        return true;
    });
    return index;
}

void Dialog::clearItems(ControlId id) {
    setItems(id, {});
}

int Dialog::selection(ControlId id) const {
    return read(id, [](const ControlState& control) { return control.selection; });
}

void Dialog::select(ControlId id, int index) {
    change(id, Change::Selection, [&](ControlState& control) {
        Require(control, IsList(control.kind) || control.kind == ControlKind::TabSheet, "select");
        // Example: with 3 items, select(5) and select(-2) both clear the selection to -1. For a
        // tab sheet the items are the page captions.
        const bool inside = index >= 0 && static_cast<std::size_t>(index) < control.items.size();
        const int selection = inside ? index : -1;
        return std::exchange(control.selection, selection) != selection;
    });
}

void Dialog::setRange(ControlId id, int min, int max) {
    change(id, Change::Range, [&](ControlState& control) {
        // A range with min above max throws. A position outside the new range is clamped: pos 150
        // with range 0..100 becomes 100.
        Require(control, HasRange(control.kind) && min <= max, "setRange");
        control.rangeMin = min;
        control.rangeMax = max;
        control.pos = Clamp(control.pos, min, max);
        return true;
    });
}

std::pair<int, int> Dialog::range(ControlId id) const {
    return read(id, [](const ControlState& control) {
        return std::make_pair(control.rangeMin, control.rangeMax);
    });
}

void Dialog::setPos(ControlId id, int pos) {
    change(id, Change::Range, [&](ControlState& control) {
        Require(control, HasRange(control.kind), "setPos");
        // Clamped into the current range, so setPos(-5) on 0..100 stores 0.
        const int clamped = Clamp(pos, control.rangeMin, control.rangeMax);
        return std::exchange(control.pos, clamped) != clamped;
    });
}

int Dialog::pos(ControlId id) const {
    return read(id, [](const ControlState& control) { return control.pos; });
}

void Dialog::setStep(ControlId id, int step) {
    change(id, Change::Range, [&](ControlState& control) {
        Require(control, control.kind == ControlKind::Progress, "setStep");
        control.step = step;
        // Changing the step shows nothing new, so no observer is told.
        return false;
    });
}

void Dialog::stepIt(ControlId id) {
    change(id, Change::Range, [&](ControlState& control) {
        Require(control, control.kind == ControlKind::Progress, "stepIt");
        // The sum is computed in long long, so a large step cannot overflow int.
        const long long next = static_cast<long long>(control.pos) + control.step;
        const long long span = static_cast<long long>(control.rangeMax) - control.rangeMin;
        // An empty range (min == max) stays put and also avoids a modulo by zero.
        if (span == 0) {
            return false;
        }
        // Past the maximum the position wraps from the minimum. Example: range 0..100, pos 95,
        // step 10: next is 105, which gives 0 + 105 % 100 = 5.
        control.pos = static_cast<int>(
            next > control.rangeMax ? control.rangeMin + (next - control.rangeMin) % span : next);
        return true;
    });
}

template <typename Edit> void Dialog::changeTree(ControlId id, Edit edit) {
    std::optional<TreeChange> made;
    {
        std::lock_guard lock(mutex_);
        ControlState& control = find(id);
        Require(control, control.kind == ControlKind::Tree, "tree operation");
        // operator[] creates the tree's positions vector on first use. edit returns the change to
        // report, or nothing for no change.
        made = edit(control, treePositions_[id]);
    }
    if (!made) {
        return;
    }
    std::lock_guard lock(observerMutex_);
    if (observer_ != nullptr) {
        observer_->treeChanged(*this, id, *made);
    }
}

TreeItemId Dialog::insertTreeItem(ControlId id, TreeItemId parent, std::string text,
                                  TreeItemId after) {
    TreeItemId inserted = kNoTreeItem;
    changeTree(id, [&](ControlState& control, std::vector<std::size_t>& positions) {
        // By default the item goes to the end of the list, which keeps it after its parent. Under
        // the root with kTreeFirst it goes to index 0; under a parent with kTreeFirst it goes
        // right after the parent.
        std::size_t at = control.tree.size();
        if (parent != kNoTreeItem) {
            at = after == kTreeFirst ? PositionOf(control, positions, parent) + 1 : at;
            PositionOf(control, positions, parent);
        } else if (after == kTreeFirst) {
            at = 0;
        }
        // An explicit sibling must exist and share the parent, or the call throws. The new item
        // then stands right after that sibling.
        if (after != kTreeFirst && after != kTreeLast) {
            const std::size_t sibling = PositionOf(control, positions, after);
            if (control.tree[sibling].parent != parent) {
                throw std::logic_error("tree item " + std::to_string(after) +
                                       " is no sibling under " + std::to_string(parent));
            }
            at = sibling + 1;
        }
        // Ids keep counting up across removals and clearTree, so an id is never handed out twice.
        inserted = nextTreeItem_++;
        // The positions vector is grown to cover the new id, and the gaps are marked as having no
        // item.
        positions.resize(std::max(positions.size(), static_cast<std::size_t>(inserted) + 1),
                         kNoPosition);
        const auto place = control.tree.begin() + static_cast<std::ptrdiff_t>(at);
        control.tree.insert(place, TreeItem{inserted, parent, std::move(text), false});
        // Reindexing from the insertion point also records the new item's own position.
        Reindex(control, positions, at);
        return std::optional<TreeChange>(
            TreeChange{TreeChange::Kind::Inserted, control.tree[at], after});
    });
    return inserted;
}

void Dialog::removeTreeItem(ControlId id, TreeItemId item) {
    changeTree(id, [&](ControlState& control, std::vector<std::size_t>& positions) {
        const std::size_t at = PositionOf(control, positions, item);
        // Everything below an item stands after it in the list.
        std::vector<bool> removed(positions.size(), false);
        // Since descendants follow their ancestors, one forward pass from the item marks its whole
        // subtree.
        removed[static_cast<std::size_t>(item)] = true;
        for (std::size_t k = at + 1; k < control.tree.size(); ++k) {
            const TreeItem& entry = control.tree[k];
            if (entry.parent != kNoTreeItem && removed[static_cast<std::size_t>(entry.parent)]) {
                removed[static_cast<std::size_t>(entry.id)] = true;
            }
        }
        std::erase_if(control.tree, [&](const TreeItem& entry) {
            if (!removed[static_cast<std::size_t>(entry.id)]) {
                return false;
            }
            // Each erased item's position is invalidated, so later lookups of it throw.
            positions[static_cast<std::size_t>(entry.id)] = kNoPosition;
            return true;
        });
        // A selection inside the removed subtree is cleared rather than left pointing at a missing
        // item.
        if (control.selectedItem != kNoTreeItem &&
            removed[static_cast<std::size_t>(control.selectedItem)]) {
            control.selectedItem = kNoTreeItem;
        }
        Reindex(control, positions, at);
        // The notification names only the top removed item; its descendants go with it.
        return std::optional<TreeChange>(TreeChange{TreeChange::Kind::Removed, {item}});
    });
}

void Dialog::clearTree(ControlId id) {
    changeTree(id, [&](ControlState& control, std::vector<std::size_t>& positions) {
        // The id counter is not reset, so items made after a clear get fresh ids.
        control.tree.clear();
        control.selectedItem = kNoTreeItem;
        positions.clear();
        return std::optional<TreeChange>(TreeChange{TreeChange::Kind::Cleared});
    });
}

// Children come back in list order, which is their sibling order. kNoTreeItem gives the top-level
// items, and an unknown parent gives an empty list rather than an error.
std::vector<TreeItemId> Dialog::treeChildren(ControlId id, TreeItemId parent) const {
    std::lock_guard lock(mutex_);
    std::vector<TreeItemId> children;
    for (const TreeItem& item : find(id).tree) {
        if (item.parent == parent) {
            children.push_back(item.id);
        }
    }
    return children;
}

// Looks the tree up without creating an entry, since this is const. A tree that has never been
// edited gets the empty vector, so every item lookup on it throws. Callers hold mutex_.
const std::vector<std::size_t>& Dialog::treePositions(ControlId id) const {
    static const std::vector<std::size_t> none;
    const auto found = treePositions_.find(id);
    return found != treePositions_.end() ? found->second : none;
}

TreeItemId Dialog::treeParent(ControlId id, TreeItemId item) const {
    std::lock_guard lock(mutex_);
    const ControlState& control = find(id);
    return control.tree[PositionOf(control, treePositions(id), item)].parent;
}

std::string Dialog::treeItemText(ControlId id, TreeItemId item) const {
    std::lock_guard lock(mutex_);
    const ControlState& control = find(id);
    return control.tree[PositionOf(control, treePositions(id), item)].text;
}

void Dialog::setTreeItemText(ControlId id, TreeItemId item, std::string text) {
    changeTree(id, [&](ControlState& control, std::vector<std::size_t>& positions) {
        TreeItem& entry = control.tree[PositionOf(control, positions, item)];
        if (entry.text == text) {
            return std::optional<TreeChange>();
        }
        entry.text = std::move(text);
        return std::optional<TreeChange>(TreeChange{TreeChange::Kind::Text, entry});
    });
}

void Dialog::setTreeItemBold(ControlId id, TreeItemId item, bool bold) {
    changeTree(id, [&](ControlState& control, std::vector<std::size_t>& positions) {
        TreeItem& entry = control.tree[PositionOf(control, positions, item)];
        if (std::exchange(entry.bold, bold) == bold) {
            return std::optional<TreeChange>();
        }
        return std::optional<TreeChange>(TreeChange{TreeChange::Kind::Bold, entry});
    });
}

void Dialog::selectTreeItem(ControlId id, TreeItemId item) {
    change(id, Change::Selection, [&](ControlState& control) {
        Require(control, control.kind == ControlKind::Tree, "selectTreeItem");
        // kNoTreeItem clears the selection without a check; any other id must exist.
        if (item != kNoTreeItem) {
            PositionOf(control, treePositions_[id], item);
        }
        return std::exchange(control.selectedItem, item) != item;
    });
}

TreeItemId Dialog::selectedTreeItem(ControlId id) const {
    return read(id, [](const ControlState& control) { return control.selectedItem; });
}

void Dialog::showTreeItem(ControlId id, TreeItemId item) {
    changeTree(id, [&](ControlState& control, std::vector<std::size_t>& positions) {
        // Nothing changes. The item is only checked, and the observer is always sent a Shown
        // change for it.
        PositionOf(control, positions, item);
        return std::optional<TreeChange>(TreeChange{TreeChange::Kind::Shown, {item}});
    });
}

int Dialog::addTabPage(ControlId id, std::string caption, Dialog* page) {
    int index = 0;
    change(id, Change::Pages, [&](ControlState& control) {
        Require(control, control.kind == ControlKind::TabSheet, "addTabPage");
        // items and pages grow together, so a caption's index is also its page's index. The first
        // page added becomes the front page.
        index = static_cast<int>(control.items.size());
        control.items.push_back(std::move(caption));
        control.pages.push_back(page);
        if (control.selection < 0) {
            control.selection = 0;
        }
        return true;
    });
    return index;
}

Dialog* Dialog::tabPage(ControlId id, int index) const {
    std::lock_guard lock(mutex_);
    const ControlState& control = find(id);
    const bool inside = index >= 0 && static_cast<std::size_t>(index) < control.pages.size();
    // Null both for an index out of range and for a page added without a dialog.
    return inside ? control.pages[static_cast<std::size_t>(index)] : nullptr;
}

void Dialog::onCommand(ControlId id, std::function<void()> handler) {
    // The handler is bound as a Click handler, replacing any earlier handler for that control.
    handlers_[{EventKind::Click, id}] = [handler = std::move(handler)](const Event&) { handler(); };
}

void Dialog::onEvent(EventKind kind, ControlId id, std::function<void(const Event&)> handler) {
    handlers_[{kind, id}] = std::move(handler);
}

void Dialog::dispatch(const Event& event) {
    auto found = handlers_.find({event.kind, event.control});
    if (found != handlers_.end()) {
        // A copy, so a handler may rebind itself.
        auto handler = found->second;
        // A nested dispatch, from a handler that issues another command, runs straight through, so
        // any exception reaches the outermost dispatch. That outermost call runs the handler
        // through FailureOf and shows a failure it reports in a single message box.
        if (dispatchDepth_ > 0) {
            handler(event);
            return;
        }
        ++dispatchDepth_;
        const auto failure = FailureOf([&] { handler(event); });
        --dispatchDepth_;
        if (failure)
            showHandlerFailure(failure->c_str());
        return;
    }
    // With no handler bound, clicking OK or Cancel ends the dialog with that id as its result;
    // other unhandled events do nothing.
    if (event.kind == EventKind::Click && (event.control == kIdOk || event.control == kIdCancel)) {
        endDialog(event.control);
    }
}

void Dialog::userClick(ControlId id) {
    const ControlKind kind = state(id).kind;
    if (kind == ControlKind::CheckBox) {
        check(id, !isChecked(id));
    } else if (kind == ControlKind::Radio) {
        // Group 0 means the radio belongs to no group, so only this one gets checked. The index
        // from index_ matches layout_.controls because both follow template order.
        const int group = layout_.controls[index_.at(id)].group;
        for (std::size_t i = 0; group != 0 && i < layout_.controls.size(); ++i) {
            const ControlTemplate& other = layout_.controls[i];
            if (other.group == group && other.id != id && other.kind == ControlKind::Radio) {
                check(other.id, false);
            }
        }
        check(id, true);
    }
    // The click is dispatched after the check state has changed, so the handler sees the new
    // state.
    dispatch({EventKind::Click, id});
}

void Dialog::userType(ControlId id, std::string text) {
    const int limit = state(id).textLimit;
    // A limit of 0 means no limit. Example: with limit 4, typing "abcdef" stores "abcd". The event
    // is dispatched even when the text did not change.
    if (limit > 0 && text.size() > static_cast<std::size_t>(limit)) {
        text.resize(static_cast<std::size_t>(limit));
    }
    setText(id, std::move(text));
    dispatch({EventKind::TextChanged, id});
}

void Dialog::userSelect(ControlId id, int index) {
    // For a slider or progress bar the index is taken as a position and clamped into the range.
    if (HasRange(state(id).kind)) {
        setPos(id, index);
    } else {
        select(id, index);
    }
    dispatch({EventKind::SelectionChanged, id});
}

void Dialog::userTreeEvent(ControlId id, EventKind kind, TreeItemId item) {
    if (kind == EventKind::Click) {
        // A click selects the item before the handler runs.
        selectTreeItem(id, item);
    }
    dispatch({kind, id, item});
}

void Dialog::userEvent(const Event& event) {
    dispatch(event);
}

void Dialog::showHandlerFailure(const char* what) {
    // A failing message box is swallowed, so reporting a handler failure never throws out of
    // dispatch.
    try {
        messageBox(MessageOf(DialogMessage::HandlerFailed, {what}));
    } catch (...) {
        // Nothing is left to tell it with; the program goes on all the same.
    }
}

void Dialog::userClose() {
    // While the window is disabled a close request is refused; otherwise it acts as a click on
    // Cancel.
    if (!windowEnabled()) {
        closeRefused();
        return;
    }
    dispatch({EventKind::Click, kIdCancel});
}

void Dialog::userEscape() {
    // Escape does nothing unless the template says it cancels.
    if (layout_.escape == EscapeKey::Cancels) {
        dispatch({EventKind::Click, kIdCancel});
    }
}

void Dialog::command(ControlId id) {
    dispatch({EventKind::Click, id});
}

Answer Dialog::messageBox(const Message& message, Buttons buttons) {
    return host_.messageBox(this, {message.text, message.caption, message.icon, buttons});
}

} // namespace tindrel
