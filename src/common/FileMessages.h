#pragma once

#include "common/Message.h"

namespace tindrel {

// Messages about files. The program names a file in two ways: the readers of the burn's sources
// and the parameter file by its name alone, the service functions by its whole path.
enum class FileMessage {
    // %s: the file's name without folder and extension.
    CantOpenName,
    // %s: the file's path, as are the two below.
    CantOpenPath,
    CantReadPath,
    CantWritePath,
    Count
};

inline constexpr MessageTable<FileMessage, 4> kFileMessages{{
    {FileMessage::CantOpenName, "Can't open file %s", "", Icon::Warning},
    {FileMessage::CantOpenPath, "Can't open file %s!", "", Icon::Warning},
    {FileMessage::CantReadPath, "Can't read file %s!", "", Icon::Warning},
    {FileMessage::CantWritePath, "Can't write file %s!", "", Icon::Warning},
}};
static_assert(HasEveryRowInOrder(kFileMessages));

constexpr const auto& MessageRows(FileMessage) {
    return kFileMessages;
}

} // namespace tindrel
