#pragma once

#include "common/Message.h"

#include <optional>
#include <utility>
#include <variant>

namespace tindrel {

// The failure of an operation: the message the dialog layer shows for it.
struct Failure {
    Message message;
};

inline Failure Fail(Message message) {
    return Failure{std::move(message)};
}

// What an operation that can fail gives back: its value, or the message of its failure. A result
// may not be dropped: a failure that nobody looks at is a failure nobody is told of.
template <typename T> class [[nodiscard]] Result {
public:
    Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
    Result(Failure failure) : state_(std::in_place_index<1>, std::move(failure.message)) {}

    bool ok() const { return state_.index() == 0; }
    explicit operator bool() const { return ok(); }

    // The value; only on success.
    T& value() { return std::get<0>(state_); }
    const T& value() const { return std::get<0>(state_); }
    T& operator*() { return value(); }
    const T& operator*() const { return value(); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }

    // The failure's message; only on failure.
    const Message& message() const { return std::get<1>(state_); }

private:
    std::variant<T, Message> state_;
};

template <> class [[nodiscard]] Result<void> {
public:
    Result() = default;
    Result(Failure failure) : failure_(std::move(failure.message)) {}

    bool ok() const { return !failure_; }
    explicit operator bool() const { return ok(); }

    // The failure's message; only on failure.
    const Message& message() const { return *failure_; }

private:
    std::optional<Message> failure_;
};

// A success that carries no value.
inline Result<void> Done() {
    return {};
}

} // namespace tindrel
