/*
 * Lets the user pick a sensor table file and accepts it only if it opens and a device connection
 * opens. For timing backends the file's current timing table must also read into the document.
 * Each cancel or refusal clears SensorTableFromFile. A pick stores the path, the lower-cased
 * extension and the file name in the choice, and sets the flag. Fixed471 files are composite
 * files, split into their timing texts by header processing and then partition processing.
 */
#include "common/FileAccess.h"
#include "common/FileMessages.h"
#include "params/ParameterMessages.h"
#include "sources/SensorTableFile.h"
#include "sources/SourceStatus.h"
#include "sources/SourceTextLimit.h"
#include "timing/CompositeFile.h"
#include "timing/TimingTextReader.h"

#include <algorithm>
#include <cctype>

namespace tindrel {
namespace {

// Clears the flag so that a failed pick does not leave an earlier file marked as loaded; the
// returned name is empty.
SensorPick refuse(BurnImage& image, SensorPickOutcome outcome) {
    image.SensorTableFromFile = false;
    return {outcome, {}};
}

// Drops the leading dot and lower-cases byte by byte: "Table.TXT" gives "txt", and a name without
// an extension gives "".
std::string lowerExtension(const std::filesystem::path& path) {
    std::string extension = path.extension().string();
    if (!extension.empty())
        extension.erase(0, 1);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}

// The file as the timing table set: one timing table, or for Fixed471 the composite file's one or
// two.
std::optional<CompositeTableSet> readTimingSet(std::string text, BackendClass backend,
                                               MessageSink& sink) {
    CompositeTableSet set;
    // Only Fixed471 files are composite; any other text becomes the set's first text as it stands.
    if (backend != BackendClass::Fixed471) {
        set.texts[0] = std::move(text);
        return set;
    }
    // The header must be processed before the partition. Each failure adds its own message after
    // whatever the process itself reported.
    if (!CompositeTableHeaderProcess(text, set, sink)) {
        sink.message(MessageOf(SourceMessage::CompositeHeaderError));
        return std::nullopt;
    }
    if (!CompositeTablePartitionProcess(std::move(text), set, sink)) {
        sink.message(MessageOf(SourceMessage::CompositePartitionError));
        return std::nullopt;
    }
    return set;
}

// Reads the current timing table of the file into the document; the set is kept only then.
bool loadTimingDocument(const std::filesystem::path& path, BackendClass backend,
                        TimingTableDocument& document, MessageSink& sink) {
    const auto file = ReadFileBytes(path, 0, kSourceTextLimit);
    // The same whole-text limit as the load, so a file accepted here is not later refused for its
    // size.
    if (!file || file->length > kSourceTextLimit) {
        sink.message(MessageOf(SourceMessage::SensorDataProcessError));
        return false;
    }
    auto set = readTimingSet(std::string(file->bytes.begin(), file->bytes.end()), backend, sink);
    // Only the set's current text is read into the document, in editor mode.
    if (!set || !ReadTimingTableText(set->texts[set->current], DecodeMode::Editor, document, sink))
        return false;
    // Assigned only after the read succeeds, so a failed read keeps the document's earlier
    // composite set.
    document.composite = std::move(*set);
    return true;
}

} // namespace

std::optional<CompositeTableSet> ReadTimingTableSet(std::string text, BackendClass backend,
                                                    MessageSink& sink) {
    return readTimingSet(std::move(text), backend, sink);
}

SensorPick PickSensorTableFile(TindrelLib& lib, MessageSink& sink, const FilePicker& pick,
                               SensorFileChoice& choice, BurnImage& image,
                               TimingTableDocument* document) {
    const auto path = pick();
    if (!path)
        return refuse(image, SensorPickOutcome::Cancelled);
    // A read of zero bytes checks only that the file opens.
    if (!ReadFileBytes(*path, 0, 0)) {
        sink.message(MessageOf(FileMessage::CantOpenName, {path->stem().string()}));
        return refuse(image, SensorPickOutcome::Refused);
    }
    // The connection is opened only to learn the backend and is closed at once.
    DeviceConnection connection(lib, sink, InitFailureText::Lower);
    if (connection.open() != OpenStatus::Open)
        return refuse(image, SensorPickOutcome::Refused);
    const BackendClass backend = connection.backend();
    connection.close();
    // Without a document the timing check is skipped, and any file that opens is accepted.
    if (IsTimingBackend(backend) && document &&
        !loadTimingDocument(*path, backend, *document, sink))
        return refuse(image, SensorPickOutcome::Refused);

    choice.SensorFilePath = *path;
    choice.SensorFileExt = lowerExtension(*path);
    choice.SensorFileName = path->filename().string();
    image.SensorTableFromFile = true;
    return {SensorPickOutcome::Picked, choice.SensorFileName};
}

} // namespace tindrel
