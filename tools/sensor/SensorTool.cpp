/*
 * Compiles a sensor table source the way a burn does, then reports on the stored result or writes
 * it out. RunSensorTool builds the command line, maps the chosen backend name back to its
 * BackendClass and hands the filled Options to compile. compile settles the base address, reads
 * the file with a size limit that depends on whether it is text, and lets PrepareSensorTable build
 * the table. It then prints a summary and writes the stored bytes and the defect section when
 * asked. Exit codes: Usage for a bad base, Failed for read, preparation or write errors, Done
 * otherwise.
 */
#include "SensorTool.h"

#include "StreamSink.h"
#include "ToolArguments.h"
#include "common/FileAccess.h"
#include "image/SensorDirectory.h"
#include "sources/SensorTableFile.h"
#include "sources/SensorTableLayout.h"
#include "sources/SourceTextLimit.h"
#include "timing/TimingBackend.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <memory>
#include <ostream>

namespace tindrel {
namespace {

// Filled by the command line; backend is set from backendName only after parsing succeeds.
struct Options {
    std::string file;
    BackendClass backend = BackendClass::Fixed2048;
    std::string backendName;
    std::string base;
    bool plain = false;
    std::string output;
    std::string defects;
};

// The classes --backend accepts. backendNames and backendNamed both read this list, so a class
// left out here can be neither chosen nor named.
constexpr std::array<BackendClass, 6> kBackends{
    BackendClass::CompactAe, BackendClass::CompactVideo, BackendClass::Fixed694,
    BackendClass::Fixed583,  BackendClass::Fixed471,     BackendClass::Fixed2048,
};

std::vector<std::string> backendNames() {
    std::vector<std::string> names;
    for (const BackendClass backend : kBackends)
        names.emplace_back(BackendName(backend));
    return names;
}

// Needs the exact spelling BackendName gives. The IsMember transform on --backend with ignore_case
// rewrites the typed value to that spelling. A name not in the list falls back to Fixed2048.
BackendClass backendNamed(const std::string& name) {
    const auto backend = std::find_if(kBackends.begin(), kBackends.end(),
                                      [&](BackendClass b) { return BackendName(b) == name; });
    return backend == kBackends.end() ? BackendClass::Fixed2048 : *backend;
}

// Formats as at least four lowercase hex digits, e.g. 0x1a00 for 6656.
std::string hex4(std::size_t value) {
    char text[12];
    std::snprintf(text, sizeof text, "0x%04zx", value);
    return text;
}

// Hexadecimal digits with or without "0x"; nothing past 16 bits.
std::optional<std::uint16_t> parseBase(std::string_view text) {
    // The prefix is stripped before the empty check, so a lone "0x" is refused; "1A00" and
    // "0x1A00" both give 0x1A00.
    if (text.starts_with("0x") || text.starts_with("0X"))
        text.remove_prefix(2);
    unsigned value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    // end must reach the text's end, so "12g" is refused for its trailing g. "12345" parses but
    // exceeds 0xFFFF and is refused too.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value > 0xFFFF)
        return std::nullopt;
    return static_cast<std::uint16_t>(value);
}

// Only a .txt extension, in any letter case, marks a text. Any other file, or one without an
// extension, is taken as a binary.
bool isText(const std::string& path) {
    std::string extension = std::filesystem::path(path).extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == ".txt";
}

// The bytes a burn stores: the directory's own length on the compact backends, the backend's
// whole sensor area otherwise.
std::size_t storedLength(const Options& options, const PreparedSensorTable& table) {
    // In the directory form on a compact backend, the length is read from the table itself, and is
    // 0 when SensorTableLength gives none. Every other case stores the backend's fixed scan size.
    if (IsCompactBackend(options.backend) && !options.plain)
        return SensorTableLength(table.sensor).value_or(0);
    return SensorScanSize(options.backend);
}

int compile(const Options& options, std::ostream& out, std::ostream& err) {
    SensorTableRequest request;
    request.backend = options.backend;
    request.directoryForm = !options.plain;
    // Without --base the compact backends are refused, because their table follows the parameter
    // part. The others use the backend's fixed sensor table address.
    if (options.base.empty()) {
        if (IsCompactBackend(options.backend)) {
            err << "--base is needed for " << BackendName(options.backend)
                << ": the table follows the parameter base part\n";
            return tool_exit::Usage;
        }
        request.base = SensorTableAddress(options.backend);
    } else if (const auto base = parseBase(options.base)) {
        request.base = *base;
    } else {
        err << "--base: " << options.base << " is not a 16-bit hexadecimal address\n";
        return tool_exit::Usage;
    }
    const bool text = isText(options.file);
    // Texts are read up to kSourceTextLimit, binaries up to the sensor section's capacity.
    const auto file = ReadFileBytes(options.file, 0,
                                    text ? kSourceTextLimit : InfoOf(SectionId::Sensor).capacity);
    // A text longer than the limit is reported as unreadable rather than compiled from its first
    // part.
    if (!file || (text && file->length > kSourceTextLimit)) {
        err << "cannot read " << options.file << '\n';
        return tool_exit::Failed;
    }
    auto document = std::make_unique<TimingTableDocument>(TimingBackendOf(options.backend));
    StreamSink sink(err, Answer::Ok);
    const auto table = PrepareSensorTable(file->bytes, text,
                                          std::filesystem::path(options.file).filename().string(),
                                          request, document.get(), sink);
    if (!table)
        return tool_exit::Failed;
    // Computed before printing so the summary's byte count matches what -o writes.
    const std::size_t length = storedLength(options, *table);
    out << BackendName(options.backend) << ": ";
    if (options.plain)
        out << "plain tables";
    else
        out << int{table->sensor[0]} << " tables in the directory form at " << hex4(request.base);
    out << ", " << length << " bytes\n";
    if (table->defectTableCount > 0)
        out << "defect tables: " << table->defectTableCount << '\n';
    // Only the first length bytes of the prepared table are written.
    if (!options.output.empty() &&
        !WriteWholeFileAtomically(options.output, std::span(table->sensor).first(length))) {
        err << "cannot write " << options.output << '\n';
        return tool_exit::Failed;
    }
    if (!options.defects.empty()) {
        // Missing defect tables only warn; the run still ends with Done.
        if (table->defects.empty()) {
            err << "no defect tables: " << options.defects << " not written\n";
        } else if (!WriteWholeFileAtomically(options.defects, table->defects)) {
            err << "cannot write " << options.defects << '\n';
            return tool_exit::Failed;
        }
    }
    return tool_exit::Done;
}

} // namespace

int RunSensorTool(std::vector<std::string> args, std::ostream& out, std::ostream& err) {
    CLI::App app{"Compiles sensor initial table texts as a burn does.", "tindrel-sensor"};
    AddVersionFlag(app);
    app.require_subcommand(1);
    Options options;
    CLI::App* command = app.add_subcommand(
        "compile", "compile a sensor table text (a binary is taken as it is) and write the form "
                   "the burn stores");
    command->add_option("FILE", options.file, "sensor table text (.txt) or binary")
        ->required()
        ->type_name("FILE");
    command
        ->add_option("--backend", options.backendName,
                     "backend class as tindrel-sim status prints it (letter case ignored)")
        ->required()
        ->type_name("CLASS")
        ->transform(CLI::IsMember(backendNames(), CLI::ignore_case));
    command
        ->add_option("--base", options.base,
                     "storage address the directory counts from, hexadecimal (default: the "
                     "backend's sensor table address; the compact backends need it: the "
                     "parameter length)")
        ->type_name("HEX");
    command->add_flag("--plain", options.plain,
                      "lay the plain tables out (a chip without the new sensor table) instead "
                      "of the directory form");
    command->add_option("-o", options.output, "write the stored sensor table to OUT")
        ->type_name("OUT");
    command->add_option("--defects", options.defects, "write the 4096-byte defect section to OUT")
        ->type_name("OUT");
    // A returned code ends the run without compiling.
    if (const auto exit = ParseToolArguments(app, std::move(args), out, err))
        return *exit;
    // Mapped only now, since backendName is empty until parsing has filled it.
    options.backend = backendNamed(options.backendName);
    return compile(options, out, err);
}

} // namespace tindrel
