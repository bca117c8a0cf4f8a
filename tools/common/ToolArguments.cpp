/*
 * Shared command-line handling for the tindrel tools. A --version flag prints the program name
 * with the library version. A parse wrapper turns CLI11's help, version and error exceptions into
 * printed text plus an exit code. A tool only goes on when that result is empty.
 */
#include "ToolArguments.h"

#include "common/Version.h"

#include <algorithm>

namespace tindrel {

void AddVersionFlag(CLI::App& app) {
    app.set_version_flag("--version", std::string(app.get_name()) + " " + kTindrelVersion);
}

std::optional<int> ParseToolArguments(CLI::App& app, std::vector<std::string> args,
                                      std::ostream& out, std::ostream& err) {
    // CLI11 takes the arguments last first.
    std::reverse(args.begin(), args.end());
    try {
        // The catch order matters because CLI11's help and version exceptions are ParseError
        // subclasses, so they must be caught before the general case.
        app.parse(args);
    } catch (const CLI::CallForHelp&) {
        out << app.help();
        return tool_exit::Done;
    } catch (const CLI::CallForAllHelp&) {
        out << app.help("", CLI::AppFormatMode::All);
        return tool_exit::Done;
    } catch (const CLI::CallForVersion& version) {
        out << version.what() << '\n';
        return tool_exit::Done;
    } catch (const CLI::ParseError& error) {
        // An argument nobody takes is the likelier mistake than what CLI11 checked first.
        const std::vector<std::string> unknown = app.remaining(true);
        err << app.get_name() << ": ";
        if (!unknown.empty())
            err << "unknown argument " << unknown.front();
        else
            err << error.what();
        err << " (see --help)\n";
        return tool_exit::Usage;
    }
    return std::nullopt;
}

} // namespace tindrel
