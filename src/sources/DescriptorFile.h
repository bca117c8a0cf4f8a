#pragma once

#include "common/MessageSink.h"
#include "image/BurnImage.h"
#include "params/SourcePick.h"

#include <filesystem>
#include <string>

namespace tindrel {

// Bytes of a descriptor data file the section takes, at most.
inline constexpr std::size_t kDescriptorFileBytes = 2048;

enum class DescriptorPickOutcome {
    // The box was unchecked: the file is forgotten.
    Cleared,
    // The dialog was cancelled: the file is forgotten.
    Cancelled,
    // The file could not be read or is not a valid descriptor dump: reported; the section and
    // DescriptorFromFile stay as they were.
    Refused,
    Loaded,
};

struct DescriptorPick {
    DescriptorPickOutcome outcome = DescriptorPickOutcome::Cleared;
    // Loaded: the file's name with its extension, without its folder.
    std::string fileName;
};

enum class DescriptorLoad { Loaded, Unreadable, Invalid };

// Loads a descriptor data file into DescriptorSection and sets DescriptorFromFile. ".sdat"
// (letter case ignored) is a descriptor dump: the section becomes 0xFF with the first 2048
// parsed bytes at its start. Any other file gives its first 2048 bytes over 0xFF; the section's
// second half keeps what it held. A file that cannot be read, a dump longer than the text limit
// or an invalid one changes nothing.
DescriptorLoad LoadDescriptorFile(const std::filesystem::path& path, BurnImage& image);

// The descriptor source box: checked, it asks for a file with pick and loads it; unchecked (or
// cancelled), the section becomes 0xFF and DescriptorFromFile false. Refusals are reported.
DescriptorPick PickDescriptorFile(bool checked, MessageSink& sink, const FilePicker& pick,
                                  BurnImage& image);

} // namespace tindrel
