/*
 * Runs tindrel-burn. RunBurnTool parses the options, and when a job file is named, it parses again
 * with the job file's options placed before the command line's, so the command line wins. After
 * the conflict check, it either burns one camera or hands the port list to the station, which gets
 * the original arguments. burnOne uses the chosen device library, or the simulated bus when none
 * was chosen. It reports in text or JSON, prepares and runs the burn, and reports one result whose
 * exit code it returns.
 */
#include "BurnTool.h"

#include "BurnArguments.h"
#include "BurnExit.h"
#include "BurnSetup.h"
#include "DeviceLibraryOption.h"
#include "JobFile.h"
#include "JsonReport.h"
#include "ReportingObserver.h"
#include "Station.h"
#include "TerminalReport.h"
#include "ToolArguments.h"
#include "common/Barrier.h"
#include "device/sim/CameraBus.h"
#include "device/sim/PluggedCameraLibrary.h"
#include "run/BurnWorker.h"

#include <cstdlib>
#include <memory>

namespace tindrel {
namespace {

std::string exitCodesText() {
    std::string text = "Exit codes:\n";
    for (const auto& row : kBurnExits) {
        // Padding keeps the meanings in line: a code below 10 gets three spaces, so "  4   " and "
        // 10  " are both six characters wide.
        text += "  " + std::to_string(row.code) + (row.code < 10 ? "   " : "  ") +
                std::string(row.meaning) + "\n";
    }
    return text + "A station (--ports) exits with 0 when every port showed SUCCESS, 1 otherwise.\n";
}

// One camera's burn, on the library the user chose or the simulated bus's port.
int burnOne(const BurnArguments& arguments, std::ostream& out, std::ostream& err) {
    // The bus port variable is set before the library or the built-in bus is created.
    if (arguments.port)
        ::setenv(kBusPortVariable, std::to_string(*arguments.port).c_str(), 1);
    auto loaded = LoadChosenDeviceLibrary(arguments.deviceLibrary);
    if (!loaded) {
        err << "tindrel-burn: " << loaded.message().text << "\n";
        return burn_exit::BadArguments;
    }
    SleepingWaiter waiter;
    std::unique_ptr<PluggedCameraLibrary> builtIn;
    // An empty loaded value means no library was chosen, so the simulated camera library is built
    // instead. Its construction errors give BadArguments (2).
    if (!*loaded) {
        try {
            builtIn = std::make_unique<PluggedCameraLibrary>(DefaultBusDirectory(), waiter,
                                                             DefaultBusPort());
        } catch (const std::exception& error) {
            err << "tindrel-burn: " << error.what() << "\n";
            return burn_exit::BadArguments;
        }
    }
    // Both the loaded library and builtIn are locals of this function, so lib stays valid for the
    // whole run.
    TindrelLib& lib = *loaded ? static_cast<TindrelLib&>(**loaded) : *builtIn;

    TerminalReport terminal(out);
    JsonReport json(out);
    RunReport& report = arguments.json ? static_cast<RunReport&>(json) : terminal;
    ReportingObserver observer(report,
                               arguments.answerRecovery == "yes" ? Answer::Yes : Answer::No);
    const std::filesystem::path workFolder = arguments.workFolder.empty()
                                                 ? std::filesystem::current_path()
                                                 : std::filesystem::path(arguments.workFolder);
    RunOutcome outcome;
    // If the body fails, the failure text is reported as an error message and the outcome is
    // replaced by a default RunOutcome.
    const auto failure = FailureOf([&] {
        PreparedBurn burn;
        outcome.exitCode = PrepareBurn(lib, observer, arguments, workFolder, burn);
        if (outcome.exitCode != burn_exit::Success)
            return;
        // The worker runs only when preparation returns Success; otherwise the preparation's code
        // stays the exit code.
        outcome = observer.outcome(BurnWorker({lib, burn.state, burn.options, observer}));
    });
    if (failure) {
        report.message({*failure, "", Icon::Error});
        outcome = RunOutcome{};
    }
    // The result is reported exactly once, whether the preparation stopped, the run ended, or a
    // failure was caught.
    report.result(outcome);
    return outcome.exitCode;
}

} // namespace

int RunBurnTool(const std::vector<std::string>& args, const BurnToolContext& context,
                std::ostream& out, std::ostream& err) {
    CLI::App app("Burns a camera's storage as GO, Loop Test and EZ GO do, without a window; with "
                 "--ports, a station of cameras at once.",
                 "tindrel-burn");
    AddVersionFlag(app);
    BurnArguments arguments;
    AddBurnOptions(app, arguments);
    app.footer(exitCodesText());
    // A value here means parsing has ended the program (help, version, or a parse error), with
    // this exit code.
    if (const auto exit = ParseToolArguments(app, args, out, err))
        return *exit;
    if (!arguments.jobFile.empty()) {
        const auto job = JobFileArguments(arguments.jobFile, app);
        if (!job) {
            err << "tindrel-burn: " << job.message().text << "\n";
            return burn_exit::BadArguments;
        }
        // The job file's choices first, so that the command line's win.
        std::vector<std::string> combined = *job;
        combined.insert(combined.end(), args.begin(), args.end());
        // The app and the bound struct are reset, so the second parse starts from defaults and not
        // from the first parse's values.
        app.clear();
        arguments = BurnArguments{};
        if (const auto exit = ParseToolArguments(app, combined, out, err))
            return *exit;
    }
    if (const auto conflict = ConflictingArguments(arguments)) {
        err << "tindrel-burn: " << *conflict << " (see --help)\n";
        return burn_exit::BadArguments;
    }
    // When --port is given, even together with --ports, this process burns that one camera.
    if (arguments.ports.empty() || arguments.port)
        return burnOne(arguments, out, err);
    const auto ports = ParsePortList(arguments.ports);
    if (!ports) {
        err << "tindrel-burn: --ports: \"" << arguments.ports << "\" is no list of ports 1 to "
            << kMaxBusPort << " (see --help)\n";
        return burn_exit::BadArguments;
    }
    // The station gets the original args, not the job file's combined ones. A timeout of 0 becomes
    // zero seconds.
    return RunStation({context.program, *ports, args, std::chrono::seconds(arguments.portTimeout),
                       arguments.json, context.terminal},
                      out);
}

} // namespace tindrel
