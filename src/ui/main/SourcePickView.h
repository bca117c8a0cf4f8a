#pragma once

#include "common/KeyedTable.h"
#include "dialog/Dialog.h"
#include "params/SourcePick.h"

#include <array>
#include <cstddef>

namespace tindrel {

// A source group's radio pair and path edit.
struct SourceGroup {
    ControlId fileRadio;
    ControlId flashRadio;
    ControlId path;
};

enum class RadioAfterPick {
    Unchanged,
    File,  // "File:" stays selected
    Flash, // the group's "Flash" radio is selected again and "File:" unselected
};

enum class EditAfterPick { Keep, Empty, FileName, FullPath };

// What a group shows after one outcome of its "File:" radio.
struct PickView {
    PickOutcome outcome;
    RadioAfterPick radio;
    EditAfterPick edit;
    // The focus moves to the group's "Flash" radio.
    bool focusFlash;
};

// One row per outcome, in PickOutcome order.
using PickViews = std::array<PickView, static_cast<std::size_t>(PickOutcome::Count)>;

// The ROM code is checked only after the dialog: its path stays in view unless the pick was
// cancelled, the file unreadable or the camera did not start.
inline constexpr PickViews kRomCodePickViews{{
    {PickOutcome::Loaded, RadioAfterPick::File, EditAfterPick::FullPath, false},
    {PickOutcome::NoCamera, RadioAfterPick::Flash, EditAfterPick::FullPath, false},
    {PickOutcome::CameraFailed, RadioAfterPick::Flash, EditAfterPick::Empty, false},
    {PickOutcome::DeviceFailed, RadioAfterPick::Flash, EditAfterPick::FullPath, false},
    {PickOutcome::Cancelled, RadioAfterPick::Flash, EditAfterPick::Empty, true},
    {PickOutcome::Unreadable, RadioAfterPick::Flash, EditAfterPick::Empty, true},
    {PickOutcome::Refused, RadioAfterPick::Flash, EditAfterPick::FullPath, false},
    {PickOutcome::NotSplit, RadioAfterPick::Flash, EditAfterPick::FullPath, false},
}};
static_assert(HasRowForEveryKey(kRomCodePickViews, &PickView::outcome));

// Every parameter file failure goes back to "Flash" with the focus there; without a camera the
// edit keeps its text.
inline constexpr PickViews kParameterPickViews{{
    {PickOutcome::Loaded, RadioAfterPick::File, EditAfterPick::FileName, false},
    {PickOutcome::NoCamera, RadioAfterPick::Flash, EditAfterPick::Keep, true},
    {PickOutcome::CameraFailed, RadioAfterPick::Flash, EditAfterPick::Empty, true},
    {PickOutcome::DeviceFailed, RadioAfterPick::Flash, EditAfterPick::Empty, true},
    {PickOutcome::Cancelled, RadioAfterPick::Flash, EditAfterPick::Empty, true},
    {PickOutcome::Unreadable, RadioAfterPick::Flash, EditAfterPick::Empty, true},
    {PickOutcome::Refused, RadioAfterPick::Flash, EditAfterPick::Empty, true},
    {PickOutcome::NotSplit, RadioAfterPick::Flash, EditAfterPick::Empty, true},
}};
static_assert(HasRowForEveryKey(kParameterPickViews, &PickView::outcome));

// The all-in-one radios share their group with the mode radios; without a camera nothing
// changes, and an image read but not split keeps its name in view.
inline constexpr PickViews kAllInOnePickViews{{
    {PickOutcome::Loaded, RadioAfterPick::File, EditAfterPick::FileName, false},
    {PickOutcome::NoCamera, RadioAfterPick::Unchanged, EditAfterPick::Keep, false},
    {PickOutcome::CameraFailed, RadioAfterPick::Flash, EditAfterPick::Empty, false},
    {PickOutcome::DeviceFailed, RadioAfterPick::Flash, EditAfterPick::Empty, false},
    {PickOutcome::Cancelled, RadioAfterPick::Flash, EditAfterPick::Empty, false},
    {PickOutcome::Unreadable, RadioAfterPick::Flash, EditAfterPick::Empty, false},
    {PickOutcome::Refused, RadioAfterPick::Flash, EditAfterPick::Empty, true},
    {PickOutcome::NotSplit, RadioAfterPick::Unchanged, EditAfterPick::FileName, false},
}};
static_assert(HasRowForEveryKey(kAllInOnePickViews, &PickView::outcome));

// Sets the group's radios, path edit and focus as the views give them for the pick's outcome.
void ShowSourcePick(Dialog& window, const SourceGroup& group, const PickViews& views,
                    const SourcePick& pick);

} // namespace tindrel
