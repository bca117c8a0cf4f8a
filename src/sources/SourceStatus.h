#pragma once

#include "sources/SourceMessages.h"
#include "timing/TimingMessages.h"

#include <optional>
#include <string_view>
#include <variant>

namespace tindrel {

// Why a source text could not be read: a message of the sources' own, or a comment error, which
// reads as the timing table file's.
using SourceFailure = std::variant<SourceMessage, TimingMessage>;

// The failure's message, with the file's name where the text has a place for it.
Message SourceFailureMessage(const SourceFailure& failure, std::string_view fileName = {});

// Success, or the failure that tells why not.
class SourceStatus {
public:
    SourceStatus() = default;
    SourceStatus(SourceFailure failure) : failure_(failure) {}
    SourceStatus(SourceMessage failure) : failure_(failure) {}
    SourceStatus(TimingMessage failure) : failure_(failure) {}

    explicit operator bool() const { return !failure_.has_value(); }
    // The failure; only for a status that is not ok.
    const SourceFailure& failure() const { return failure_.value(); }

private:
    std::optional<SourceFailure> failure_;
};

} // namespace tindrel
