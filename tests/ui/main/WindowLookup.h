#pragma once

#include "dialog/ScriptedHost.h"
#include "model/TindrelModel.h"

#include <stdexcept>

namespace tindrel::test {

// The window of kind T opened last, as a user finds the window that came up; nothing when none
// is open.
template <class T> T* NewestWindow(const ScriptedHost& host) {
    const auto windows = host.windows();
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        if (auto* window = dynamic_cast<T*>(*it))
            return window;
    }
    return nullptr;
}

// What the windows left in the model the test gave them; throws while a run holds it.
inline const ModelState& StateBetweenRuns(const TindrelModel& model) {
    const ModelState* state = model.view();
    if (!state)
        throw std::logic_error("the model is held by a burn run");
    return *state;
}

} // namespace tindrel::test
