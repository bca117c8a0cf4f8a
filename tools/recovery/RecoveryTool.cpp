#include "RecoveryTool.h"

#include "ToolArguments.h"
#include "run/RecoveryCopy.h"

#include <CLI/CLI.hpp>
#include <ostream>

namespace tindrel {
namespace {

constexpr const char* kHeader = "state\ttag\tserial number\trun start\tsize\tfile\n";

// The state an operator acts on: a copy left "saved" that no program holds is offered as a
// failed one, and a failed copy being burned back is in use.
std::string stateText(const RecoveryCopy& copy) {
    if (!copy.record)
        return "unknown";
    const RecoveryState state = copy.record->state;
    if (state == RecoveryState::Saved)
        return copy.held ? "saved" : "failed";
    if (state == RecoveryState::Failed && copy.held)
        return "failed, in use";
    return std::string(RecoveryStateName(state));
}

// A field as one cell: a tab or a line break from a record would break the listing's line.
std::string cell(std::string text) {
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20)
            c = '?';
    return text;
}

} // namespace

int RunRecoveryTool(std::vector<std::string> args, std::ostream& out, std::ostream& err) {
    CLI::App app{"Lists the recovery copies the burns kept in a working folder, oldest first: "
                 "each copy's state (saved: its pass is under way; failed: offered to the next "
                 "blank camera of its tag and size; done; unknown: no record, never offered), the "
                 "camera's tag and serial number, the run's start, the size and the file.",
                 "tindrel-recovery"};
    AddVersionFlag(app);
    std::string folder = ".";
    app.add_option("FOLDER", folder, "the working folder (default: the current folder)");
    if (const auto exit = ParseToolArguments(app, std::move(args), out, err))
        return *exit;
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error)) {
        err << "tindrel-recovery: " << folder << " is not a folder\n";
        return tool_exit::Failed;
    }
    const auto copies = ListRecoveryCopies(folder);
    if (copies.empty()) {
        out << "no recovery copies in "
            << (std::filesystem::path(folder) / kRecoveryFolder).string() << "\n";
        return tool_exit::Done;
    }
    out << kHeader;
    for (const auto& copy : copies) {
        const std::string name = copy.file.filename().string();
        const std::string tag =
            copy.record ? RecoveryTag(copy.record->camera.version) : name.substr(0, 4);
        out << stateText(copy) << '\t' << cell(tag) << '\t'
            << cell(copy.record ? copy.record->camera.serialNumber : "") << '\t'
            << DisplayTime(copy.saved) << '\t' << copy.size << '\t'
            << cell(copy.file.lexically_relative(folder).string()) << '\n';
    }
    return tool_exit::Done;
}

} // namespace tindrel
