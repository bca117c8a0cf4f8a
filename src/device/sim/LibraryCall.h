#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace tindrel {

// One call into the simulated library as a bus analyser would list it: the function's own name
// and its input arguments (bools as 0 and 1, a buffer as its length).
struct LibraryCall {
    std::string function;
    std::vector<std::int64_t> arguments;

    bool operator==(const LibraryCall&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const LibraryCall& call) {
    out << call.function << '(';
    for (std::size_t i = 0; i < call.arguments.size(); ++i)
        out << (i == 0 ? "" : ", ") << call.arguments[i];
    return out << ')';
}

} // namespace tindrel

namespace tindrel {

// Is told of every call that reaches a simulated camera, as the camera receives it: before the
// call fails or takes effect. Called on the thread that makes the call.
class CallObserver {
public:
    virtual ~CallObserver() = default;
    virtual void received(const LibraryCall& call) = 0;
};

} // namespace tindrel
