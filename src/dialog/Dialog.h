#pragma once

#include "dialog/ControlState.h"
#include "dialog/DialogHost.h"
#include "dialog/DialogObserver.h"
#include "dialog/Event.h"

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace tindrel {

// A window built from its template: controls addressed by id, handlers bound to events, and the
// host that shows it. Control state may be read and changed from any thread; handlers run on the
// thread that delivers the event (the window thread). Asking for an id the template does not
// have, or for an operation the control's kind lacks, is a programming error and throws
// std::logic_error.
class Dialog {
public:
    Dialog(DialogHost& host, const DialogTemplate& layout);
    virtual ~Dialog();
    Dialog(const Dialog&) = delete;
    Dialog& operator=(const Dialog&) = delete;

    DialogHost& host() const { return host_; }
    const DialogTemplate& layout() const { return layout_; }

    // Lifecycle, driven by the hosts: initialize runs onInit once.
    void initialize();
    bool initialized() const;
    void endDialog(int code);
    bool ended() const;
    int result() const;
    // Showing a dialog again makes it live again after it ended.
    void show(bool visible);
    bool visible() const;
    void enableWindow(bool enabled);
    bool windowEnabled() const;
    std::string title() const;
    void setTitle(std::string title);
    // The window's size in dialog units: the template's until the window is resized.
    Rect windowRect() const;
    void resizeWindow(int width, int height);
    // The control that takes the keyboard; kStaticId when the window chose none.
    ControlId focus() const;
    void setFocus(ControlId id);
    // Only set by hosts; returns once no notification to the previous observer is under way.
    void setObserver(DialogObserver* observer);

    bool has(ControlId id) const;
    ControlState state(ControlId id) const;
    // The state without a tree's items, for hosts that keep the items by their changes.
    ControlState shallowState(ControlId id) const;
    // Every control in template order, those without an id included.
    std::vector<ControlState> controls() const;

    // The caption or edit text; for a drop-down list or list box the selected entry.
    std::string text(ControlId id) const;
    void setText(ControlId id, std::string text);
    bool isEnabled(ControlId id) const;
    void enable(ControlId id, bool enabled);
    bool isShown(ControlId id) const;
    void showControl(ControlId id, bool shown);
    bool isChecked(ControlId id) const;
    void check(ControlId id, bool checked);
    // The control's place in dialog units.
    Rect place(ControlId id) const;
    void move(ControlId id, Rect place);

    Tone tone(ControlId id) const;
    void setTone(ControlId id, Tone tone);

    // Drop-down lists, list boxes. Selecting an index outside the items clears the selection.
    std::vector<std::string> items(ControlId id) const;
    void setItems(ControlId id, std::vector<std::string> items);
    int addItem(ControlId id, std::string item);
    void clearItems(ControlId id);
    int selection(ControlId id) const;
    void select(ControlId id, int index);

    // Progress bars and sliders; the position is kept inside the range.
    void setRange(ControlId id, int min, int max);
    std::pair<int, int> range(ControlId id) const;
    void setPos(ControlId id, int pos);
    int pos(ControlId id) const;
    void setStep(ControlId id, int step);
    // Advances a progress bar by its step, wrapping to the start at the end of the range.
    void stepIt(ControlId id);

    // Trees. An item is found by its id in constant time; `after` is kTreeFirst, kTreeLast or
    // the sibling the new item follows.
    TreeItemId insertTreeItem(ControlId id, TreeItemId parent, std::string text,
                              TreeItemId after = kTreeLast);
    // Removes the item and everything below it.
    void removeTreeItem(ControlId id, TreeItemId item);
    void clearTree(ControlId id);
    std::vector<TreeItemId> treeChildren(ControlId id, TreeItemId parent) const;
    TreeItemId treeParent(ControlId id, TreeItemId item) const;
    std::string treeItemText(ControlId id, TreeItemId item) const;
    void setTreeItemText(ControlId id, TreeItemId item, std::string text);
    void setTreeItemBold(ControlId id, TreeItemId item, bool bold);
    void selectTreeItem(ControlId id, TreeItemId item);
    TreeItemId selectedTreeItem(ControlId id) const;
    // Scrolls the tree so that the item is in view, its parents expanded.
    void showTreeItem(ControlId id, TreeItemId item);

    // Tab sheets: each page has a caption and optionally a dialog of its own whose controls the
    // page shows. The page dialog is not owned and must outlive the sheet's use of it.
    int addTabPage(ControlId id, std::string caption, Dialog* page = nullptr);
    Dialog* tabPage(ControlId id, int index) const;

    // What a user does; only these raise events. A click toggles a check box or checks a radio
    // and unchecks the rest of its group before the handler runs; typing respects the edit's
    // text limit; selecting moves a slider or chooses a list entry or tab page.
    void userClick(ControlId id);
    void userType(ControlId id, std::string text);
    void userSelect(ControlId id, int index);
    void userTreeEvent(ControlId id, EventKind kind, TreeItemId item);
    void userEvent(const Event& event);
    // The close box or the system menu's Close; a disabled window is not closed, it is told
    // through closeRefused().
    void userClose();
    // The Escape key: kIdCancel, unless the template ignores the key.
    void userEscape();

    // Sends a control's command as a program would, whatever the control's state.
    void command(ControlId id);

protected:
    virtual void onInit() {}
    // The user asked a disabled window to close.
    virtual void closeRefused() {}

    // Handlers; a click on kIdOk or kIdCancel that nothing handles ends the dialog with that code.
    // What a handler throws ends that input only: the outermost handler's barrier shows it in an
    // error box and the program goes on.
    void onCommand(ControlId id, std::function<void()> handler);
    void onEvent(EventKind kind, ControlId id, std::function<void(const Event&)> handler);

    Answer messageBox(const Message& message, Buttons buttons = Buttons::Ok);

private:
    template <typename Edit> void change(ControlId id, Change what, Edit edit);
    template <typename Edit> void changeTree(ControlId id, Edit edit);
    template <typename Read> auto read(ControlId id, Read reader) const;
    // Under the lock: the item positions of a tree control (none before its first item).
    const std::vector<std::size_t>& treePositions(ControlId id) const;
    void notifyWindow();
    void dispatch(const Event& event);
    void showHandlerFailure(const char* what);
    ControlState& find(ControlId id);
    const ControlState& find(ControlId id) const;
    template <typename Self> static auto& findIn(Self& self, ControlId id);

    DialogHost& host_;
    const DialogTemplate layout_;
    mutable std::mutex mutex_;
    std::vector<ControlState> controls_;
    std::map<ControlId, std::size_t> index_;
    std::map<std::pair<EventKind, ControlId>, std::function<void(const Event&)>> handlers_;
    // Held while an observer is told of a change, so that an observer that leaves through
    // setObserver(nullptr) is never called afterwards, even by a worker thread.
    mutable std::recursive_mutex observerMutex_;
    DialogObserver* observer_ = nullptr;
    std::string title_;
    Rect size_;
    ControlId focus_ = kStaticId;
    bool visible_ = false;
    bool windowEnabled_ = true;
    bool initialized_ = false;
    bool ended_ = false;
    int result_ = 0;
    // Handlers running on the window thread, the outermost first; only the outermost catches.
    int dispatchDepth_ = 0;
    TreeItemId nextTreeItem_ = 1;
    // Per tree control: the position of each item in the control's item list, by item id.
    std::map<ControlId, std::vector<std::size_t>> treePositions_;
};

} // namespace tindrel
