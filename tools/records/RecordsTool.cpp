/*
 * Command-line front end that opens a records store and runs one subcommand against it: listing,
 * showing or exporting recorded passes, or adding and inspecting serial number pools. Every option
 * writes into a single Choices value, and the chosen subcommand is found through CLI11's parsed()
 * flags. Each handler reads only the fields its own options fill. Listings are tab-separated with
 * a header line, and text fields pass through cell so a stray control character cannot split a
 * row. A SqlError thrown inside a handler becomes one error line with the password removed.
 */
#include "RecordsTool.h"

#include "ToolArguments.h"
#include "run/PassExport.h"
#include "run/RecordsLocation.h"
#include "run/RecordsMessages.h"
#include "run/RunLog.h"

#include <CLI/CLI.hpp>
#include <fstream>
#include <ostream>

namespace tindrel {
namespace {

constexpr const char* kListHeader =
    "start\tserial number\tresult\tstation\tbackend\tduration_s\tpass id\n";

// A field as one cell: a tab or a line break from a record would break the listing's line.
std::string cell(std::string text) {
    // Every byte below 0x20 becomes '?', so "a\tb" prints as "a?b". Bytes from 0x20 up, including
    // those of UTF-8 sequences, pass unchanged because of the unsigned char cast.
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20)
            c = '?';
    return text;
}

std::string station(const PassRow& pass) {
    // Gives host:port when a port is recorded, e.g. host "bench3" with port 5020 gives
    // "bench3:5020"; otherwise it gives the host alone.
    return pass.port ? pass.host + ":" + std::to_string(*pass.port) : pass.host;
}

// Holds the options of every subcommand at once. pool is shared by pool add and pool spent, which
// both bind its name to NAME.
struct Choices {
    std::string records;
    std::string workFolder = ".";
    PassQuery query;
    std::string result;
    std::string passId;
    bool csv = false;
    std::string output;
    SerialPool pool;
};

void list(RecordsStore& store, const Choices& c, std::ostream& out) {
    // Works on a copy so c stays const. An empty --result leaves passed unset, "passed" sets it
    // true and "failed" sets it false.
    PassQuery query = c.query;
    if (!c.result.empty())
        query.passed = c.result == "passed";
    out << kListHeader;
    for (const auto& pass : store.passes(query))
        out << cell(pass.start) << '\t' << cell(pass.serialNumber) << '\t' << cell(pass.result)
            << '\t' << cell(station(pass)) << '\t' << cell(pass.backend) << '\t'
            << SecondsField(pass.durationMs) << '\t' << cell(pass.passId) << '\n';
}

int show(RecordsStore& store, const Choices& c, std::ostream& out, std::ostream& err) {
    // A pass id with no matching pass is a failure (exit 1), not a usage error.
    const auto pass = store.pass(c.passId);
    if (!pass) {
        err << "tindrel-records: no pass " << c.passId << "\n";
        return tool_exit::Failed;
    }
    // Label and value pairs in print order. The recovery copy shows its state, followed by a blank
    // and the file name only when a file is recorded.
    const std::pair<const char*, std::string> fields[] = {
        {"pass id", pass->passId},
        {"start", pass->start},
        {"duration", SecondsField(pass->durationMs) + " s"},
        {"result", pass->result},
        {"serial number", pass->serialNumber},
        {"serial pool", pass->serialPool},
        {"ROM version", pass->romVersion},
        {"backend", pass->backend},
        {"storage", pass->storage},
        {"image CRC-16", pass->imageCrc},
        {"recovery copy",
         pass->recoveryState +
             (pass->recoveryFile.empty() ? std::string() : " " + pass->recoveryFile)},
        {"station", station(*pass)},
        {"tool version", pass->toolVersion},
        {"device library", pass->deviceLibrary},
    };
    for (const auto& [name, value] : fields)
        out << name << ": " << cell(value) << '\n';
    // Names the steps by their position in stepMs; steps without a recorded time are left out.
    constexpr const char* kSteps[] = {"ERASE", "CHECK", "PROG", "VERIFY"};
    for (std::size_t i = 0; i < pass->stepMs.size(); ++i)
        if (pass->stepMs[i])
            out << kSteps[i] << ": " << SecondsField(*pass->stepMs[i]) << " s\n";
    for (const auto& source : pass->sources)
        out << "source " << cell(source.part) << ": " << cell(source.name) << " sha256 "
            << source.sha256 << '\n';
    return tool_exit::Done;
}

int exportCsv(RecordsStore& store, const Choices& c, std::ostream& out, std::ostream& err) {
    // The whole CSV is built first, then written either to out or to the --output file.
    const std::string text = PassesCsv(store.passes(c.query));
    if (c.output.empty()) {
        out << text;
        return tool_exit::Done;
    }
    // Binary mode keeps line endings as PassesCsv produced them. A file that could not be opened
    // leaves the stream failed, so the flush check reports it like a failed write.
    std::ofstream file(c.output, std::ios::binary);
    file << text;
    if (!file.flush()) {
        err << "tindrel-records: cannot write " << c.output << "\n";
        return tool_exit::Failed;
    }
    return tool_exit::Done;
}

int addPool(RecordsStore& store, const Choices& c, std::ostream& out, std::ostream& err) {
    // An invalid pool is an argument problem and exits with 2, while a name already in the store
    // exits with 1.
    if (const auto problem = PoolProblem(c.pool)) {
        err << "tindrel-records: the pool is not valid: " << *problem << "\n";
        return tool_exit::Usage;
    }
    if (!store.addPool(c.pool)) {
        err << "tindrel-records: a pool \"" << c.pool.name << "\" exists already\n";
        return tool_exit::Failed;
    }
    out << "pool " << c.pool.name << ": " << SerialText(c.pool, c.pool.first) << " to "
        << SerialText(c.pool, c.pool.last) << "\n";
    return tool_exit::Done;
}

void listPools(RecordsStore& store, std::ostream& out) {
    out << "pool\tnext\tlast\tleft\n";
    for (const auto& pool : store.pools())
        out << cell(pool.name) << '\t'
            << (pool.next > pool.last ? "(used up)" : cell(SerialText(pool, pool.next))) << '\t'
            << cell(SerialText(pool, pool.last)) << '\t'
            << (pool.next > pool.last ? 0 : pool.last - pool.next + 1) << '\n';
}

void listSpent(RecordsStore& store, const Choices& c, std::ostream& out) {
    out << "serial number\ttaken\tpass id\tresult\n";
    // A spent number with an empty result was taken but has no pass recorded against it.
    for (const auto& spent : store.spentSerials(c.pool.name))
        out << cell(spent.text) << '\t' << cell(spent.time) << '\t' << cell(spent.passId) << '\t'
            << (spent.result.empty() ? "(no pass recorded)" : cell(spent.result)) << '\n';
}

void addQuery(CLI::App& command, Choices& c) {
    // The same three filters are bound into c.query for both list and export, whichever one runs.
    command.add_option("--from", c.query.from, "passes started at or after this time (UTC)")
        ->type_name("2026-12-13T08:00:00Z");
    command.add_option("--to", c.query.to, "passes started at or before this time (UTC)")
        ->type_name("TIME");
    command.add_option("--serial", c.query.serialNumber, "passes of this serial number")
        ->type_name("TEXT");
}

} // namespace

int RunRecordsTool(std::vector<std::string> args, std::ostream& out, std::ostream& err) {
    CLI::App app{"Lists, shows and exports the passes the burns of a line wrote to its records "
                 "store, and sets up the serial number pools that serial-number mode takes "
                 "numbers from.",
                 "tindrel-records"};
    AddVersionFlag(app);
    // Exactly one subcommand must be given, so only one branch of the dispatch below runs.
    app.require_subcommand(1);
    Choices c;
    app.add_option("--records", c.records,
                   "the records store: a postgresql:// URI, or a SQLite file (default: "
                   "log/records.sqlite in the working folder); keep a password in the standard "
                   "password file, not here")
        ->type_name("STORE");
    app.add_option("--work-dir", c.workFolder, "the working folder (default: the current one)")
        ->type_name("DIR");

    auto* listCommand = app.add_subcommand("list", "list the passes, oldest first");
    addQuery(*listCommand, c);
    listCommand->add_option("--result", c.result, "only passes that passed, or that failed")
        ->check(CLI::IsMember({"passed", "failed"}));
    auto* showCommand = app.add_subcommand("show", "show one pass");
    showCommand->add_option("PASS", c.passId, "the pass id, as list shows it")->required();
    auto* exportCommand = app.add_subcommand("export", "export the passes");
    addQuery(*exportCommand, c);
    exportCommand->add_flag("--csv", c.csv, "as CSV: the run log's fields, then the store's")
        ->required();
    exportCommand->add_option("-o,--output", c.output, "the file (default: the output)");

    auto* poolCommand = app.add_subcommand("pool", "the serial number pools");
    poolCommand->require_subcommand(1);
    auto* poolAdd = poolCommand->add_subcommand("add", "set up a pool");
    poolAdd->add_option("NAME", c.pool.name, "the pool's name")->required();
    poolAdd->add_option("--prefix", c.pool.prefix, "the text before the number");
    poolAdd->add_option("--first", c.pool.first, "the first number")->required();
    poolAdd->add_option("--last", c.pool.last, "the last number")->required();
    poolAdd->add_option("--width", c.pool.width, "the number's digits, zero-padded")->required();
    auto* poolList = poolCommand->add_subcommand("list", "list the pools and what is left");
    auto* poolSpent = poolCommand->add_subcommand("spent", "list the numbers a pool gave");
    poolSpent->add_option("NAME", c.pool.name, "the pool's name")->required();

    // Parsing comes before opening the store, so --help, --version and argument errors never touch
    // it.
    if (const auto exit = ParseToolArguments(app, std::move(args), out, err))
        return *exit;
    auto opened = OpenRecordsStore({c.records}, c.workFolder);
    // A store that cannot be opened ends the run with exit 1 and the store's own message.
    if (!opened) {
        err << "tindrel-records: " << opened.message().text << "\n";
        return tool_exit::Failed;
    }
    RecordsStore& store = **opened;
    try {
        // list and both pool listings only print and fall through to exit 0; the other handlers
        // return their own code.
        if (listCommand->parsed())
            list(store, c, out);
        else if (showCommand->parsed())
            return show(store, c, out, err);
        else if (exportCommand->parsed())
            return exportCsv(store, c, out, err);
        else if (poolAdd->parsed())
            return addPool(store, c, out, err);
        else if (poolList->parsed())
            listPools(store, out);
        else if (poolSpent->parsed())
            listSpent(store, c, out);
    } catch (const SqlError& e) {
        // The message names the store as ShownLocation gives it and strips the password from the
        // driver's text, so a URI that holds one is not printed.
        err << "tindrel-records: "
            << MessageOf(RecordsMessage::StoreRefused,
                         {ShownLocation(c.records), WithoutPassword(e.what(), c.records)})
                   .text
            << "\n";
        return tool_exit::Failed;
    }
    return tool_exit::Done;
}

} // namespace tindrel
