/*
 * Writes the records store's passes as CSV text: a header row of the run log's field names
 * followed by the store's own columns, then one row per pass whose cells follow that same order.
 */
#include "run/PassExport.h"

#include "run/RunLog.h"

namespace tindrel {
namespace {

constexpr const char* kStoreFields[] = {"pass_id", "passed",       "recovery_state", "host",
                                        "port",    "tool_version", "device_library", "serial_pool",
                                        "erase_s", "check_s",      "prog_s",         "verify_s",
                                        "sources"};

// A step without a time leaves its cell empty rather than showing zero seconds.
std::string stepField(const std::optional<std::int64_t>& ms) {
    return ms ? SecondsField(*ms) : "";
}

} // namespace

std::string PassesCsv(const std::vector<PassRow>& passes) {
    auto header = RunLogFieldNames();
    header.insert(header.end(), std::begin(kStoreFields), std::end(kStoreFields));
    std::string text = CsvRow(header);
    for (const auto& pass : passes) {
        std::string sources;
        for (const auto& source : pass.sources)
            sources += (sources.empty() ? "" : "; ") + source.part + ": " + source.name + " " +
                       source.sha256;
        // The cells must line up with the header: the run log's fields first, then kStoreFields in
        // order, with the four step times as erase, check, prog and verify.
        text += CsvRow({pass.start,
                        SecondsField(pass.durationMs),
                        pass.romVersion,
                        pass.backend,
                        pass.storage,
                        pass.serialNumber,
                        pass.result,
                        pass.imageCrc,
                        pass.recoveryFile,
                        pass.passId,
                        pass.passed ? "yes" : "no",
                        pass.recoveryState,
                        pass.host,
                        pass.port ? std::to_string(*pass.port) : "",
                        pass.toolVersion,
                        pass.deviceLibrary,
                        pass.serialPool,
                        stepField(pass.stepMs[0]),
                        stepField(pass.stepMs[1]),
                        stepField(pass.stepMs[2]),
                        stepField(pass.stepMs[3]),
                        sources});
    }
    return text;
}

} // namespace tindrel
