/*
 * Runs one burn per port and watches them all from a single thread. RunStation fills the PortBurn
 * list and spawns each child with its stdout on a pipe. collect then polls every open pipe and
 * readOutput splits the bytes into lines: follow turns each JSON line into the port's status, and
 * StationView prints it in JSON, as plain lines or as an in-place block. Once every output has
 * ended, RunStation reaps each child with waitpid, and results prints the table from the wait
 * statuses. The burns vector is shared by reference with the view and with collect's pointers, so
 * it is never resized after spawning.
 */
#include "Station.h"

#include "BurnExit.h"
#include "device/sim/CameraBus.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <nlohmann/json.hpp>
#include <poll.h>
#include <set>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

// Passed to posix_spawn so each child inherits the station's environment.
extern char** environ;

namespace tindrel {
namespace {

using nlohmann::json;
using Clock = std::chrono::steady_clock;

// One port's burn: its process, the read end of its output and what it showed so far.
struct PortBurn {
    int port = 0;
    pid_t pid = -1;
    int output = -1;
    // Bytes already read that do not yet end in a newline.
    std::string pending;
    // The text the port's line currently shows.
    std::string status = "starting";
    // Taken from a numeric "seconds" in a result event.
    std::optional<double> seconds;
    // Filled by waitpid; it means nothing unless started is true.
    int waitStatus = 0;
    bool started = false;
    // Set when the burn is killed at the deadline, so it gets a single SIGKILL.
    bool timedOut = false;
};

// The whole text must be one decimal int: "" and "3a" give nothing, while "-2" parses and is
// rejected later by ParsePortList's range check.
std::optional<int> numberOf(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::string oneLine(std::string text) {
    std::replace(text.begin(), text.end(), '\r', ' ');
    std::replace(text.begin(), text.end(), '\n', ' ');
    return text;
}

// Starts the port's burn with its output on a pipe of the station's.
void spawn(const StationRequest& request, PortBurn& burn) {
    // O_CLOEXEC keeps this pipe's ends out of the burns spawned after this one. Without it, a
    // later child would hold this port's write end, and this output would not end until that child
    // exited too. The dup2 onto stdout gives the child a copy without the flag.
    int pipeEnds[2];
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0) {
        burn.status = "cannot start: no pipe";
        return;
    }
    std::vector<std::string> args{request.program.string()};
    args.insert(args.end(), request.arguments.begin(), request.arguments.end());
    // These come last, so every child reports JSON for its own port.
    args.insert(args.end(), {"--port", std::to_string(burn.port), "--json"});
    std::vector<char*> argv;
    // argv points into the strings of args, so args must outlive the posix_spawn call.
    for (auto& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    // posix_spawn returns the error number instead of setting errno, hence strerror(error). It
    // also does no PATH search, so program must be a path.
    const int error =
        ::posix_spawn(&burn.pid, args.front().c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeEnds[1]);
    if (error != 0) {
        ::close(pipeEnds[0]);
        burn.status = "cannot start " + args.front() + ": " + std::strerror(error);
        return;
    }
    burn.output = pipeEnds[0];
    burn.started = true;
}

// What the port's line shows after one of its burn's events.
void follow(PortBurn& burn, const json& event) {
    const std::string kind = event.value("event", "");
    if (kind == "pass") {
        // For example, {"event":"pass","left":3} becomes "Left : 3".
        burn.status = "Left : " + std::to_string(event.value("left", 0));
    } else if (kind == "step-started" || kind == "step-done" || kind == "step-failed") {
        burn.status = oneLine(event.value("caption", ""));
    } else if (kind == "message" || kind == "question") {
        // For example, a message with icon "error" and text "x" shows "[error] x".
        burn.status = "[" + event.value("icon", "") + "] " + oneLine(event.value("text", ""));
    } else if (kind == "result") {
        burn.status = "RESULT: " + event.value("result", "");
        // A missing or null seconds keeps the earlier value.
        if (event.contains("seconds") && event["seconds"].is_number())
            burn.seconds = event["seconds"].get<double>();
    }
}

// TIMED OUT is checked before the signal, because a burn killed at the deadline would otherwise
// show as CRASHED with SIGKILL's number.
std::string resultOf(const PortBurn& burn) {
    if (!burn.started)
        return "NOT STARTED";
    if (burn.timedOut)
        return "TIMED OUT";
    if (WIFSIGNALED(burn.waitStatus))
        return "CRASHED (signal " + std::to_string(WTERMSIG(burn.waitStatus)) + ")";
    // Only a normal exit with the success code counts; any other exit status or signal gives
    // FAILED.
    return WIFEXITED(burn.waitStatus) && WEXITSTATUS(burn.waitStatus) == burn_exit::Success
               ? "SUCCESS"
               : "FAILED";
}

// Gives nothing for a burn that did not start, timed out or ended by a signal.
std::optional<int> exitCodeOf(const PortBurn& burn) {
    if (!burn.started || burn.timedOut || !WIFEXITED(burn.waitStatus))
        return std::nullopt;
    return WEXITSTATUS(burn.waitStatus);
}

std::string stepOf(const PortBurn& burn) {
    const auto code = exitCodeOf(burn);
    const BurnExitRow* row = code ? BurnExitOf(*code) : nullptr;
    return row ? std::string(row->step) : std::string();
}

class StationView {
public:
    StationView(const StationRequest& request, std::vector<PortBurn>& burns, std::ostream& out)
        : request_(request), burns_(burns), out_(out) {}

    void line(const PortBurn& burn, const std::string& text) {
        if (request_.json) {
            // A non-throwing parse: a line that is not a JSON object is dropped in JSON mode,
            // though follow has already ignored it.
            json event = json::parse(text, nullptr, false);
            if (event.is_discarded() || !event.is_object())
                return;
            event["port"] = burn.port;
            // The replace handler keeps invalid UTF-8 from making dump throw. The added port lets
            // a reader tell the children apart, and endl flushes each event.
            out_ << event.dump(-1, ' ', false, json::error_handler_t::replace) << std::endl;
        } else if (!request_.terminal) {
            // Prints the current status for every line, including non-JSON lines, so the same
            // status can repeat.
            out_ << "port " << burn.port << ": " << burn.status << std::endl;
        } else {
            redraw();
        }
    }

    void redraw() {
        // ESC[nF moves the cursor up to the start of the block drawn last, so the block is
        // rewritten in place. This relies on the block always having burns_.size() lines.
        if (drawn_)
            out_ << "\x1b[" << burns_.size() << "F";
        for (const auto& burn : burns_)
            out_ << "\x1b[2Kport " << burn.port << ": " << burn.status << "\n";
        out_ << std::flush;
        drawn_ = true;
    }

    void results() {
        if (request_.json) {
            json rows = json::array();
            for (const auto& burn : burns_) {
                const auto code = exitCodeOf(burn);
                const std::string step = stepOf(burn);
                rows.push_back({{"port", burn.port},
                                {"result", resultOf(burn)},
                                {"step", step.empty() ? json(nullptr) : json(step)},
                                {"exit_code", code ? json(*code) : json(nullptr)},
                                {"seconds", burn.seconds ? json(*burn.seconds) : json(nullptr)}});
            }
            // A single closing object holding every port's row, with null where a value is absent.
            out_ << json{{"event", "station"}, {"results", rows}}.dump() << std::endl;
            return;
        }
        // The widths pad the columns, and snprintf cuts a row at 159 characters instead of
        // overflowing the buffer.
        char row[160];
        std::snprintf(row, sizeof row, "%-6s %-20s %-13s %-5s %s\n", "PORT", "RESULT", "STEP",
                      "EXIT", "SECONDS");
        out_ << row;
        for (const auto& burn : burns_) {
            const auto code = exitCodeOf(burn);
            char seconds[32] = "";
            if (burn.seconds)
                std::snprintf(seconds, sizeof seconds, "%.2f", *burn.seconds);
            std::snprintf(row, sizeof row, "%-6d %-20s %-13s %-5s %s\n", burn.port,
                          resultOf(burn).c_str(), stepOf(burn).c_str(),
                          code ? std::to_string(*code).c_str() : "-", seconds);
            out_ << row;
        }
        out_ << std::flush;
    }

private:
    const StationRequest& request_;
    std::vector<PortBurn>& burns_;
    std::ostream& out_;
    bool drawn_ = false;
};

// Reads what the burn wrote; false once its output ended.
bool readOutput(PortBurn& burn, StationView& view) {
    // A line can span reads; the tail waits in pending until its newline arrives.
    char buffer[4096];
    const ssize_t count = ::read(burn.output, buffer, sizeof buffer);
    // An interrupted read is retried on the next poll round, while end-of-file or any other error
    // ends this output.
    if (count < 0 && errno == EINTR)
        return true;
    if (count <= 0)
        return false;
    burn.pending.append(buffer, static_cast<std::size_t>(count));
    for (auto end = burn.pending.find('\n'); end != std::string::npos;
         end = burn.pending.find('\n')) {
        // With pending holding {"a":1}\n{"b", only the first object is taken and {"b" stays in
        // pending.
        const std::string text = burn.pending.substr(0, end);
        burn.pending.erase(0, end + 1);
        const json event = json::parse(text, nullptr, false);
        if (!event.is_discarded() && event.is_object())
            follow(burn, event);
        // Every complete line reaches the view, whether or not it parsed.
        view.line(burn, text);
    }
    return true;
}

// Waits for every burn's output to end, ending the burns that outlast the timeout.
void collect(const StationRequest& request, std::vector<PortBurn>& burns, StationView& view) {
    // A single deadline covers the whole station, counted from the start of collect, not from each
    // port's start.
    const auto deadline = Clock::now() + request.portTimeout;
    for (;;) {
        std::vector<pollfd> waiting;
        std::vector<PortBurn*> owners;
        for (auto& burn : burns) {
            if (burn.output >= 0) {
                waiting.push_back({burn.output, POLLIN, 0});
                owners.push_back(&burn);
            }
        }
        if (waiting.empty())
            return;
        // -1 makes poll wait without limit when there is no timeout.
        int timeout = -1;
        if (request.portTimeout.count() > 0) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            // Past the deadline, each burn whose output is still open is killed once. Its pipe
            // stays in the set until the read hits end-of-file.
            if (left.count() <= 0) {
                for (PortBurn* burn : owners) {
                    if (!burn->timedOut) {
                        burn->timedOut = true;
                        ::kill(burn->pid, SIGKILL);
                    }
                }
            }
            // Waits at least 100 ms, so the loop does not spin past the deadline; a left of -5 ms
            // waits 100 ms.
            timeout = static_cast<int>(std::max<long long>(left.count(), 100));
        }
        // Any poll error other than EINTR stops collecting, and RunStation then goes on to wait
        // for the children.
        if (::poll(waiting.data(), waiting.size(), timeout) < 0 && errno != EINTR)
            return;
        for (std::size_t i = 0; i < waiting.size(); ++i) {
            // revents also reports a hang-up or an error, and the read that follows ends the
            // output.
            if (waiting[i].revents != 0 && !readOutput(*owners[i], view)) {
                ::close(owners[i]->output);
                owners[i]->output = -1;
            }
        }
    }
}

} // namespace

std::optional<std::vector<int>> ParsePortList(const std::string& text) {
    // The set drops duplicates and sorts, so "3,1-2,2" gives 1, 2, 3.
    std::set<int> ports;
    std::istringstream parts(text);
    std::string part;
    while (std::getline(parts, part, ',')) {
        const auto dash = part.find('-');
        // With no dash, substr(0, npos) takes the whole part, and last equals first.
        const auto first = numberOf(std::string_view(part).substr(0, dash));
        const auto last =
            dash == std::string::npos ? first : numberOf(std::string_view(part).substr(dash + 1));
        // Rejects an empty part ("1,,2"), port 0, any port above kMaxBusPort and a reversed range
        // ("5-3").
        if (!first || !last || *first < 1 || *last > kMaxBusPort || *first > *last)
            return std::nullopt;
        for (int port = *first; port <= *last; ++port)
            ports.insert(port);
    }
    // An empty text yields no parts, so it gives nothing.
    if (ports.empty())
        return std::nullopt;
    return std::vector<int>(ports.begin(), ports.end());
}

int RunStation(const StationRequest& request, std::ostream& out) {
    std::vector<PortBurn> burns;
    // Every entry is created before any spawn, so the addresses held by the view and by collect
    // stay valid.
    for (int port : request.ports) {
        PortBurn burn;
        burn.port = port;
        burns.push_back(std::move(burn));
    }
    for (auto& burn : burns)
        spawn(request, burn);
    StationView view(request, burns, out);
    // Draws every port's first status ("starting" or "cannot start…") before any output arrives.
    if (request.terminal && !request.json)
        view.redraw();
    collect(request, burns, view);
    bool allPassed = true;
    for (auto& burn : burns) {
        if (burn.started) {
            // Reaps each started child, including killed ones, and retries on EINTR. It blocks
            // until that child has exited.
            while (::waitpid(burn.pid, &burn.waitStatus, 0) < 0 && errno == EINTR) {
            }
        }
        // A burn that never started counts as a failure.
        allPassed = allPassed && resultOf(burn) == "SUCCESS";
    }
    view.results();
    return allPassed ? burn_exit::Success : burn_exit::Failed;
}

} // namespace tindrel
