#pragma once

#include <stdexcept>

namespace tindrel {

// A virtual camera folder, profile or argument that cannot be used; the text says why.
class SimError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace tindrel
