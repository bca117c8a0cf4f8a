#include "ui/main/SourcePickView.h"

namespace tindrel {

void ShowSourcePick(Dialog& window, const SourceGroup& group, const PickViews& views,
                    const SourcePick& pick) {
    const PickView& view = views.at(static_cast<std::size_t>(pick.outcome));
    if (view.radio != RadioAfterPick::Unchanged) {
        const bool file = view.radio == RadioAfterPick::File;
        window.check(group.fileRadio, file);
        window.check(group.flashRadio, !file);
    }
    switch (view.edit) {
    case EditAfterPick::Keep:
        break;
    case EditAfterPick::Empty:
        window.setText(group.path, "");
        break;
    case EditAfterPick::FileName:
        window.setText(group.path, pick.path.filename().string());
        break;
    case EditAfterPick::FullPath:
        window.setText(group.path, pick.path.string());
        break;
    }
    if (view.focusFlash)
        window.setFocus(group.flashRadio);
}

} // namespace tindrel
