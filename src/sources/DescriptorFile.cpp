/*
 * Loads a descriptor data file into the image's descriptor section, and drives the descriptor
 * source box around that load. A raw file is copied in as bytes; a ".sdat" dump is first turned
 * into bytes by ParseDescriptorText. PickDescriptorFile gets a path from the picker, hands it to
 * LoadDescriptorFile, and turns the load's outcome into a message and a DescriptorPick. Unchecking
 * the box or cancelling the picker goes through forget instead. Both paths touch only the
 * descriptor section and the image's DescriptorFromFile flag.
 */
#include "sources/DescriptorFile.h"

#include "common/FileAccess.h"
#include "common/FileMessages.h"
#include "params/ParameterMessages.h"
#include "sources/DescriptorText.h"
#include "sources/SourceStatus.h"
#include "sources/SourceTextLimit.h"

#include <algorithm>
#include <cctype>

namespace tindrel {
namespace {

bool isDump(const std::filesystem::path& path) {
    std::string extension = path.extension().string();
    // Lower-casing through unsigned char keeps std::tolower defined for bytes above 0x7F, so
    // ".SDAT" and ".Sdat" also count as dumps.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == ".sdat";
}

DescriptorPick forget(BurnImage& image, DescriptorPickOutcome outcome) {
    image.section(SectionId::Descriptor).fill();
    image.DescriptorFromFile = false;
    return {outcome, {}};
}

} // namespace

DescriptorLoad LoadDescriptorFile(const std::filesystem::path& path, BurnImage& image) {
    SourceSection& section = image.section(SectionId::Descriptor);
    // The file fills at most the first kept bytes. For example, a 4096-byte section gives kept =
    // 2048, and a 1024-byte section gives kept = 1024.
    const std::size_t kept = std::min(kDescriptorFileBytes, section.size());
    if (!isDump(path)) {
        // Reading stops at kept, so a longer file is cut short. Only the first kept bytes are
        // erased, so bytes past a shorter file are erased while the rest of the section keeps what
        // it held.
        const auto file = ReadFileBytes(path, 0, kept);
        if (!file)
            return DescriptorLoad::Unreadable;
        std::fill_n(section.bytes().begin(), kept, kErasedByte);
        section.write(0, file->bytes);
    } else {
        // The check below compares file->length, the whole file's length, with the limit, so a
        // longer dump is refused as Invalid rather than parsed cut off.
        const auto file = ReadFileBytes(path, 0, kSourceTextLimit);
        if (!file)
            return DescriptorLoad::Unreadable;
        const auto parsed =
            file->length > kSourceTextLimit
                ? std::nullopt
                : ParseDescriptorText(
                      {reinterpret_cast<const char*>(file->bytes.data()), file->bytes.size()});
        if (!parsed)
            return DescriptorLoad::Invalid;
        // A dump erases the whole section before writing, unlike a raw file, and any parsed bytes
        // past kept are dropped.
        section.fill();
        section.write(0, std::span(*parsed).first(std::min(parsed->size(), kept)));
    }
    // The flag is set only after a write; every failure returns earlier with the section and the
    // flag untouched.
    image.DescriptorFromFile = true;
    return DescriptorLoad::Loaded;
}

DescriptorPick PickDescriptorFile(bool checked, MessageSink& sink, const FilePicker& pick,
                                  BurnImage& image) {
    if (!checked)
        return forget(image, DescriptorPickOutcome::Cleared);
    const auto path = pick();
    if (!path)
        return forget(image, DescriptorPickOutcome::Cancelled);
    switch (LoadDescriptorFile(*path, image)) {
    case DescriptorLoad::Unreadable:
        // The file is named by its stem. The load changed nothing, so the outcome is Refused and
        // the earlier file stays in place.
        sink.message(MessageOf(FileMessage::CantOpenName, {path->stem().string()}));
        return {DescriptorPickOutcome::Refused, {}};
    case DescriptorLoad::Invalid:
        sink.message(MessageOf(SourceMessage::DescriptorDataProcessError));
        return {DescriptorPickOutcome::Refused, {}};
    case DescriptorLoad::Loaded:
        break;
    }
    return {DescriptorPickOutcome::Loaded, path->filename().string()};
}

} // namespace tindrel
