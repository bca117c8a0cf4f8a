#include "TimingTool.h"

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

constexpr const char* kUsage =
    "usage: tindrel-timing check FILE --backend 0|1|2|3 [--mode editor|engine]\n"
    "       tindrel-timing compile FILE --backend 0|1|2|3 [-o OUT] [--answer yes|no|cancel]\n";

struct Options {
    std::string command;
    std::string file;
    std::optional<TimingBackend> backend;
    DecodeMode mode = DecodeMode::Editor;
    std::string output;
    Answer answer = Answer::Yes;
};

std::optional<Options> parse(const std::vector<std::string>& args) {
    if (args.size() < 2 || (args[0] != "check" && args[0] != "compile"))
        return std::nullopt;
    Options options;
    options.command = args[0];
    options.file = args[1];
    const bool compile = options.command == "compile";
    static const std::map<std::string, TimingBackend> kBackends{{"0", TimingBackend::None},
                                                                {"1", TimingBackend::Fixed694},
                                                                {"2", TimingBackend::Fixed583},
                                                                {"3", TimingBackend::Fixed471}};
    static const std::map<std::string, DecodeMode> kModes{{"editor", DecodeMode::Editor},
                                                          {"engine", DecodeMode::BurnEngine}};
    static const std::map<std::string, Answer> kAnswers{
        {"yes", Answer::Yes}, {"no", Answer::No}, {"cancel", Answer::Cancel}};
    for (std::size_t i = 2; i < args.size(); i += 2) {
        if (i + 1 >= args.size())
            return std::nullopt;
        const std::string& name = args[i];
        const std::string& value = args[i + 1];
        if (name == "--backend" && kBackends.contains(value)) {
            options.backend = kBackends.at(value);
        } else if (name == "--mode" && !compile && kModes.contains(value)) {
            options.mode = kModes.at(value);
        } else if (name == "-o" && compile) {
            options.output = value;
        } else if (name == "--answer" && compile && kAnswers.contains(value)) {
            options.answer = kAnswers.at(value);
        } else {
            return std::nullopt;
        }
    }
    if (!options.backend)
        return std::nullopt;
    return options;
}

// Prints every message on its own line; answers questions with the chosen answer (OK for the
// OK/Cancel questions unless the answer is Cancel).
class StreamSink : public MessageSink {
public:
    StreamSink(std::ostream& stream, Answer answer) : stream_(stream), answer_(answer) {}
    void message(const Message& message) override { stream_ << message.text << '\n'; }
    Answer ask(const Message& question, Buttons buttons) override {
        stream_ << question.text << '\n';
        if (buttons == Buttons::OkCancel)
            return answer_ == Answer::Cancel ? Answer::Cancel : Answer::Ok;
        return answer_;
    }

private:
    std::ostream& stream_;
    Answer answer_;
};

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

} // namespace

int RunTimingTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const auto options = parse(args);
    if (!options) {
        err << kUsage;
        return 2;
    }
    const auto read = ReadWholeFile(options->file);
    if (!read) {
        err << "cannot read " << options->file << '\n';
        return 1;
    }
    const std::string& text = *read;
    // The document holds every capacity: keep it off the stack.
    auto document = std::make_unique<TimingTableDocument>(*options->backend);
    if (options->command == "check") {
        StreamSink sink(out, Answer::Cancel);
        const bool ok = ReadTimingTableText(text, options->mode, *document, sink);
        out << summary(*document) << '\n';
        return ok ? 0 : 1;
    }
    StreamSink sink(err, options->answer);
    if (!ReadTimingTableText(text, DecodeMode::Editor, *document, sink))
        return 1;
    DocumentSubEditors editors(*document);
    if (!CompileTimingTable(*document, editors, sink))
        return 1;
    const std::string& compiled = document->composite.texts[document->composite.current];
    if (options->output.empty()) {
        out << compiled;
        return 0;
    }
    if (!WriteWholeFileAtomically(options->output, compiled)) {
        err << "cannot write " << options->output << '\n';
        return 1;
    }
    return 0;
}

} // namespace tindrel
