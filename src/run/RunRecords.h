#pragma once

#include "common/MessageSink.h"
#include "common/Result.h"
#include "run/RecordsLocation.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace tindrel {

// Where a run keeps its passes and takes its serial numbers, copied into its options when it
// starts.
struct RecordsOptions {
    RecordsLocation location;
    // Serial-number mode: each camera whose own serial number the backup did not keep takes the
    // pool's next number. Empty: the parameters' serial number is burned.
    std::string serialPool;
    // The device library in use, as the records name it.
    std::string deviceLibrary;
};

// The station a pass was burned on, as its record names it.
struct Station {
    std::string host;
    std::optional<int> port;
};
// This machine's host name.
std::string HostName();

// A run's link to the records store: opened when the run starts, used by the worker alone. In
// normal mode a store that cannot be reached costs the run nothing: its passes go to the spool
// and reach the store on a later pass that can reach it. In serial-number mode the run does not
// start without the store.
class RunRecords {
public:
    RunRecords(const RecordsOptions& options, std::filesystem::path workingFolder,
               MessageSink& sink);

    // Opens the store. In serial-number mode fails when the store cannot be reached or has no
    // such pool, or the pool is used up; in normal mode always succeeds.
    Result<void> open();
    bool serialMode() const { return !options_.serialPool.empty(); }
    const std::string& serialPool() const { return options_.serialPool; }
    // The pool's next number, spent from now on. Fails with the pool's message when it is used
    // up, or the store's when it cannot be reached.
    Result<TakenSerial> takeSerial(const SerialTaker& taker);
    // Writes this pass and the passes spooled before, or spools it when the store cannot be
    // reached (said once per run).
    void keep(const PassRow& pass);
    const std::string& deviceLibrary() const { return options_.deviceLibrary; }

private:
    bool reach();
    void spool(const PassRow& pass);
    // "The records store ... cannot be reached: REASON", the password hidden.
    std::string unreachable(const std::string& reason) const;

    const RecordsOptions options_;
    const std::filesystem::path workingFolder_;
    MessageSink& sink_;
    std::unique_ptr<RecordsStore> store_;
    bool spoolShown_ = false;
};

} // namespace tindrel
