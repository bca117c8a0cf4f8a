/*
 * Turns either kind of source failure into its message, passing the file name along.
 */
#include "sources/SourceStatus.h"

namespace tindrel {

Message SourceFailureMessage(const SourceFailure& failure, std::string_view fileName) {
    return std::visit([fileName](auto id) { return MessageOf(id, {fileName}); }, failure);
}

} // namespace tindrel
