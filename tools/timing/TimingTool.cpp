/*
 * Runs the tindrel-timing command line: it declares the check, compile, new and descriptors
 * subcommands, parses the arguments once and dispatches to whichever subcommand was given. check,
 * compile and new share one Options value, and descriptors keeps its own. check and compile first
 * read FILE into memory. check decodes it in the chosen mode and prints a summary. compile decodes
 * it as the editor does, compiles it and writes the current composite text. new needs no file and
 * writes the backend's default document.
 */
#include "TimingTool.h"

#include "DescriptorsCommand.h"
#include "StreamSink.h"
#include "TimingArguments.h"
#include "ToolArguments.h"
#include "common/FileAccess.h"
#include "timing/SubEditors.h"
#include "timing/TimingCompiler.h"
#include "timing/TimingTextReader.h"

#include <map>
#include <memory>
#include <optional>
#include <ostream>

namespace tindrel {
namespace {

// Filled by whichever subcommand parsed; fields that subcommand does not declare keep these
// defaults, so compile answers Yes unless --answer is given.
struct Options {
    std::string file;
    TimingBackend backend = TimingBackend::None;
    DecodeMode mode = DecodeMode::Editor;
    std::string output;
    Answer answer = Answer::Yes;
};

// Totals over both speeds, with 1-based format and resolution indices; two formats with 2 and 1
// videos and frame rate counts {3,2} and {1} give resolutions 3 and frame rates 6.
std::string summary(const TimingTableDocument& document) {
    std::size_t resolutions = 0;
    std::size_t frameRates = 0;
    std::size_t stills = 0;
    for (Speed speed : {Speed::High, Speed::Full}) {
        for (std::size_t p = 1; p <= document.speed(speed).formatCount; ++p) {
            const FormatBlock& block = document.format(speed, p);
            resolutions += block.videoCount;
            stills += block.stillCount;
            for (std::size_t r = 1; r <= block.videoCount; ++r)
                frameRates += block.frameRateCount[r - 1];
        }
    }
    return "formats High Speed " + std::to_string(document.speed(Speed::High).formatCount) +
           ", Full Speed " + std::to_string(document.speed(Speed::Full).formatCount) +
           ", resolutions " + std::to_string(resolutions) + ", frame rates " +
           std::to_string(frameRates) + ", stills " + std::to_string(stills) + ", configs " +
           std::to_string(document.configCount) + ", initial tables " +
           std::to_string(document.initialTableCount) + ", frame rate tables " +
           std::to_string(document.frameRateTableCount) + ", IQ tables " +
           std::to_string(document.iqTableCount);
}

int check(const Options& options, const std::string& text, std::ostream& out) {
    // The document holds every capacity: keep it off the stack.
    auto document = std::make_unique<TimingTableDocument>(options.backend);
    // Every question is answered Cancel here, and the messages go to out along with the summary.
    StreamSink sink(out, Answer::Cancel);
    const bool ok = ReadTimingTableText(text, options.mode, *document, sink);
    // Printed even when reading fails, so it counts whatever the reader had filled in.
    out << summary(*document) << '\n';
    return ok ? 0 : 1;
}

// Writes the text to the output file, or to out without one.
int writeText(const std::string& text, const Options& options, std::ostream& out,
              std::ostream& err) {
    if (options.output.empty()) {
        out << text;
        return 0;
    }
    // Writes via WriteWholeFileAtomically; on failure the path is named on err and the exit code
    // is 1.
    if (!WriteWholeFileAtomically(options.output, text)) {
        err << "cannot write " << options.output << '\n';
        return 1;
    }
    return 0;
}

// Compiles the document and writes its text.
int compileTo(TimingTableDocument& document, const Options& options, std::ostream& out,
              std::ostream& err) {
    // Messages and questions go to err, which keeps out free for the compiled text when no -o is
    // given.
    StreamSink sink(err, options.answer);
    DocumentSubEditors editors(document);
    if (!CompileTimingTable(document, editors, sink))
        return 1;
    // Writes the text that composite.current selects once compiling has finished.
    return writeText(document.composite.texts[document.composite.current], options, out, err);
}

int compile(const Options& options, const std::string& text, std::ostream& out, std::ostream& err) {
    auto document = std::make_unique<TimingTableDocument>(options.backend);
    StreamSink sink(err, options.answer);
    // Always decodes as the editor, whatever --mode says; compile declares no --mode option.
    if (!ReadTimingTableText(text, DecodeMode::Editor, *document, sink))
        return 1;
    return compileTo(*document, options, out, err);
}

// The default document of the backend, as a new camera's timing table starts: written without
// the compile checks, which a document with no format yet would not pass.
int writeNew(const Options& options, std::ostream& out, std::ostream& err) {
    auto document = std::make_unique<TimingTableDocument>(options.backend);
    // Only PrepareCompile runs here, not CompileTimingTable.
    PrepareCompile(*document);
    return writeText(WriteTimingTableText(*document), options, out, err);
}

std::optional<std::string> readText(const std::string& path, std::ostream& err) {
    auto text = ReadWholeFile(path);
    if (!text) {
        err << "cannot read " << path << '\n';
        return std::nullopt;
    }
    return std::move(*text);
}

} // namespace

int RunTimingTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    CLI::App app("Checks, compiles and creates timing table texts as the Tindrel tool reads them, "
                 "and generates their USB descriptors.",
                 "tindrel-timing");
    // Exactly one subcommand, so the dispatch below always finds one of the four parsed.
    app.require_subcommand(1);
    AddVersionFlag(app);
    Options options;
    const std::map<std::string, DecodeMode> modes{{"editor", DecodeMode::Editor},
                                                  {"engine", DecodeMode::BurnEngine}};
    const std::map<std::string, Answer> answers{
        {"yes", Answer::Yes}, {"no", Answer::No}, {"cancel", Answer::Cancel}};

    auto* checkCommand = app.add_subcommand(
        "check", "read a timing table text and print the reader's messages and a summary");
    checkCommand->add_option("FILE", options.file, "timing table text")->required();
    AddBackendOption(*checkCommand, options.backend, true);
    checkCommand->add_option("--mode", options.mode, "read as the editor or as the burn engine")
        ->transform(CLI::CheckedTransformer(modes));

    auto* compileCommand = app.add_subcommand(
        "compile", "read, check and compile a timing table text as Save All does");
    compileCommand->add_option("FILE", options.file, "timing table text")->required();
    AddBackendOption(*compileCommand, options.backend, true);
    compileCommand->add_option("-o", options.output, "write the compiled text to OUT")
        ->type_name("OUT");
    compileCommand->add_option("--answer", options.answer, "the answer to the checks' questions")
        ->transform(CLI::CheckedTransformer(answers));

    auto* newCommand = app.add_subcommand(
        "new", "write the default timing table of a backend, a starting point for a new camera");
    AddBackendOption(*newCommand, options.backend, true);
    newCommand->add_option("-o", options.output, "write the text to OUT")->type_name("OUT");

    DescriptorsOptions descriptors;
    auto* descriptorsCommand = AddDescriptorsCommand(app, descriptors);

    // When ParseToolArguments yields an exit code, the run ends with it before any subcommand
    // runs.
    if (const auto exit = ParseToolArguments(app, args, out, err))
        return *exit;
    // descriptors and new are handled before FILE is read: new declares no FILE, and descriptors
    // gets its file through its own options.
    if (descriptorsCommand->parsed())
        return RunDescriptorsCommand(descriptors, out, err);
    if (newCommand->parsed())
        return writeNew(options, out, err);
    const auto text = readText(options.file, err);
    if (!text)
        return 1;
    // Only check or compile can remain at this point; an unreadable FILE has already returned 1.
    return checkCommand->parsed() ? check(options, *text, out) : compile(options, *text, out, err);
}

} // namespace tindrel
