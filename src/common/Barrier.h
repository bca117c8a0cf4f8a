#pragma once

#include <exception>
#include <optional>
#include <string>

namespace tindrel {

// The barrier every thread and every input of the program runs behind: runs f, and gives back
// the text of whatever it threw (nothing when f returned), so that the caller reports it and
// goes on.
template <typename F> std::optional<std::string> FailureOf(F&& f) {
    try {
        f();
        return std::nullopt;
    } catch (const std::exception& error) {
        return std::string(error.what());
    } catch (...) {
        return std::string("an exception of unknown type");
    }
}

} // namespace tindrel
