/*
 * Generates the USB descriptor section a burn would write from a timing table text and a parameter
 * file, then reports each descriptor set it produced. RunDescriptorsCommand reads both files,
 * prepares an erased section and calls generate. generate decodes the text into a
 * TimingTableDocument and runs GenerateDescriptors on it. For Fixed471 the text is a composite
 * file, and each of its tables gets its own High Speed and Full Speed sets after a directory.
 * Other backends produce one pair at offset 0. printSets walks the section from the recorded
 * starts to print lengths, problems and, with --text, every descriptor.
 */
#include "DescriptorsCommand.h"

#include "StreamSink.h"
#include "TimingArguments.h"
#include "common/FileAccess.h"
#include "params/ParameterLayout.h"
#include "timing/CompositeFile.h"
#include "timing/TimingTextReader.h"
#include "usb/DescriptorWalker.h"
#include "usb/GenerateDescriptors.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <ostream>

namespace tindrel {
namespace {

// Passed as the chip number when the Fixed471 descriptor directory is begun.
constexpr std::string_view kChipNumber471 = "471";

std::string hex4(std::size_t value) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%04zx", value);
    return text;
}

// The block as a parameter file load leaves it: the file's first 3840 bytes over 0xFF.
std::optional<std::vector<std::uint8_t>> readParameters(const std::string& path) {
    // The read is limited to kParameterBlockSize bytes, so the copy below fits the block.
    const auto file = ReadFileBytes(path, 0, kParameterBlockSize);
    if (!file)
        return std::nullopt;
    // A shorter file leaves 0xFF in the rest: 1000 file bytes leave the last 2840 of the 3840 at
    // 0xFF.
    std::vector<std::uint8_t> block(kParameterBlockSize, 0xFF);
    std::copy(file->bytes.begin(), file->bytes.end(), block.begin());
    return block;
}

// Generates the section; gives where the High Speed set of each timing table starts, or
// nothing after reporting why it stopped.
std::optional<std::vector<std::size_t>> generate(const DescriptorsOptions& options,
                                                 const std::string& text,
                                                 const std::vector<std::uint8_t>& block,
                                                 SourceSection& section, MessageSink& sink) {
    const TimingBackend backend = options.backend;
    // The document holds every capacity: keep it off the stack.
    auto document = std::make_unique<TimingTableDocument>(backend);
    // Reports the generator's message and yields an empty result, so each generation failure
    // returns the same way.
    const auto failed = [&sink](const DescriptorResult& result) {
        sink.message(MessageOf(result.message));
        return std::nullopt;
    };
    if (backend != TimingBackend::Fixed471) {
        // Other backends take the whole text as one table, read in BurnEngine mode. Its High Speed
        // set starts at offset 0.
        if (!ReadTimingTableText(text, DecodeMode::BurnEngine, *document, sink))
            return std::nullopt;
        const DescriptorResult result = GenerateDescriptors(block, *document, section);
        if (!result.ok())
            return failed(result);
        return std::vector<std::size_t>{0};
    }
    CompositeTableSet set;
    // The header step works on this copy, which the partition step then takes over.
    std::string body = text;
    if (const auto header = CompositeTableHeaderProcess(body, set, sink); !header) {
        sink.message(header.message());
        return std::nullopt;
    }
    if (const auto parts = CompositeTablePartitionProcess(std::move(body), set, sink); !parts) {
        sink.message(parts.message());
        return std::nullopt;
    }
    // Tables past kCompositeCapacity are neither counted in the directory nor generated.
    const std::size_t count = std::min(set.count, kCompositeCapacity);
    DescriptorCursor cursor =
        BeginDescriptorDirectory(section, kChipNumber471, static_cast<std::uint8_t>(count));
    std::vector<std::size_t> starts;
    for (std::size_t t = 0; t < count; ++t) {
        // The one document is reused for each table. The composite's tables are read in Editor
        // mode, unlike the single-table path.
        if (!ReadTimingTableText(set.texts[t], DecodeMode::Editor, *document, sink))
            return std::nullopt;
        // Recorded before generating, so it marks where this table's High Speed set begins.
        starts.push_back(cursor.offset);
        const DescriptorResult result = GenerateDescriptors(block, *document, section, cursor);
        if (!result.ok())
            return failed(result);
    }
    return starts;
}

void printSets(const SourceSection& section, const std::vector<std::size_t>& starts, bool text,
               std::ostream& out) {
    std::size_t table = 0;
    for (std::size_t start : starts) {
        ++table;
        std::size_t at = start;
        // Each start is followed by the High Speed set, then the Full Speed set, which is found by
        // adding the first set's walked length.
        for (const char* speed : {"High Speed", "Full Speed"}) {
            const DescriptorSetWalk walk = WalkDescriptorSet(section.bytes().subspan(at));
            out << speed << " set";
            // The table number is printed only when the composite gave more than one table.
            if (starts.size() > 1)
                out << " of timing table " << table;
            out << " at " << hex4(at) << ", " << walk.length << " bytes\n";
            if (text)
                for (const DecodedDescriptor& descriptor : walk.descriptors)
                    out << "  " << DescriptorLine(descriptor) << '\n';
            for (const std::string& problem : walk.problems)
                out << "  problem: " << problem << '\n';
            at += walk.length;
        }
    }
}

} // namespace

CLI::App* AddDescriptorsCommand(CLI::App& app, DescriptorsOptions& options) {
    auto* command = app.add_subcommand(
        "descriptors", "generate the USB descriptor section of a timing table text and a "
                       "parameter file as a burn does");
    command->add_option("FILE", options.file, "timing table text (Fixed471: the composite file)")
        ->required()
        ->type_name("FILE");
    AddBackendOption(*command, options.backend, false);
    command->add_option("--params", options.params, "parameter file (.DAT)")
        ->required()
        ->type_name("PAR.DAT");
    command->add_option("-o", options.output, "write the 4096-byte descriptor section to OUT")
        ->type_name("OUT");
    command->add_flag("--text", options.text, "print every descriptor decoded, one per line");
    return command;
}

// Every failure is reported on err, directly or through the sink, and returns 1.
int RunDescriptorsCommand(const DescriptorsOptions& options, std::ostream& out, std::ostream& err) {
    const auto read = ReadWholeFile(options.file);
    if (!read) {
        err << "cannot read " << options.file << '\n';
        return 1;
    }
    const std::string& text = *read;
    const auto block = readParameters(options.params);
    if (!block) {
        err << "cannot read " << options.params << '\n';
        return 1;
    }
    SourceSection section(
        std::vector<std::uint8_t>(InfoOf(SectionId::Descriptor).capacity, kErasedByte));
    StreamSink sink(err, Answer::Yes);
    const auto starts = generate(options, text, *block, section, sink);
    if (!starts)
        return 1;
    // The file is written before anything is printed, so a write failure prints no sets.
    if (!options.output.empty() && !WriteWholeFileAtomically(options.output, section.bytes())) {
        err << "cannot write " << options.output << '\n';
        return 1;
    }
    printSets(section, *starts, options.text, out);
    return 0;
}

} // namespace tindrel
