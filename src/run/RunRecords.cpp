/*
 * Implements a run's link to the records store. open checks the store before a run starts and, in
 * serial-number mode, also checks the named pool. takeSerial and keep then go through reach, which
 * opens the store again only when it has been lost. Any SqlError drops the store, so the next call
 * tries to open it afresh. A pass that cannot reach the store goes to the spool in the working
 * folder, the spool is flushed after each pass the store accepts, and the first spooling in a run
 * is reported once through the sink.
 */
#include "run/RunRecords.h"

#include "run/PassSpool.h"
#include "run/RecordsMessages.h"

#include <array>
#include <unistd.h>

namespace tindrel {
namespace {

// Builds the failure that stops a serial-number run, naming the store's own message and the pool.
Failure refused(const std::string& storeMessage, const std::string& pool) {
    return Fail(MessageOf(RecordsMessage::SerialModeRefused, {storeMessage, pool}));
}

} // namespace

std::string HostName() {
    // The array is zero-filled and one byte is held back from gethostname, so the text stays
    // terminated even when a long name is cut.
    std::array<char, 256> name{};
    if (gethostname(name.data(), name.size() - 1) != 0)
        return {};
    return name.data();
}

RunRecords::RunRecords(const RecordsOptions& options, std::filesystem::path workingFolder,
                       MessageSink& sink)
    : options_(options), workingFolder_(std::move(workingFolder)), sink_(sink) {}

bool RunRecords::reach() {
    // A store that is already open is kept; only a missing one is opened again.
    if (store_)
        return true;
    auto opened = OpenRecordsStore(options_.location, workingFolder_);
    if (!opened)
        return false;
    store_ = std::move(*opened);
    return true;
}

Result<void> RunRecords::open() {
    auto opened = OpenRecordsStore(options_.location, workingFolder_);
    const std::string shown = ShownLocation(options_.location.text);
    // In normal mode an unreachable store is not an error, because passes will spool instead.
    if (!opened)
        return serialMode() ? Result<void>(refused(opened.message().text, options_.serialPool))
                            : Done();
    store_ = std::move(*opened);
    if (!serialMode())
        return Done();
    try {
        const auto pool = store_->pool(options_.serialPool);
        if (!pool)
            return Fail(MessageOf(RecordsMessage::PoolUnknown, {shown, options_.serialPool}));
        // The pool is used up once its next number passes its last; for example, last 100 and next
        // 101.
        if (pool->next > pool->last)
            return Fail(MessageOf(RecordsMessage::PoolExhausted,
                                  {options_.serialPool, SerialText(*pool, pool->last)}));
    } catch (const SqlError& e) {
        // Dropping the store lets a later reach open it again instead of reusing a connection that
        // has failed.
        store_.reset();
        return refused(unreachable(e.what()), options_.serialPool);
    }
    return Done();
}

Result<TakenSerial> RunRecords::takeSerial(const SerialTaker& taker) {
    const std::string shown = ShownLocation(options_.location.text);
    try {
        if (!reach())
            return refused(unreachable("it was lost during the run"), options_.serialPool);
        // When no number is taken, the two causes are told apart afterwards: the pool does not
        // exist, or it is used up.
        if (auto taken = store_->takeSerial(options_.serialPool, taker))
            return *taken;
        const auto pool = store_->pool(options_.serialPool);
        if (!pool)
            return Fail(MessageOf(RecordsMessage::PoolUnknown, {shown, options_.serialPool}));
        return Fail(MessageOf(RecordsMessage::PoolExhausted,
                              {options_.serialPool, SerialText(*pool, pool->last)}));
    } catch (const SqlError& e) {
        store_.reset();
        return refused(unreachable(e.what()), options_.serialPool);
    }
}

std::string RunRecords::unreachable(const std::string& reason) const {
    return MessageOf(RecordsMessage::StoreUnreachable,
                     {ShownLocation(options_.location.text),
                      WithoutPassword(reason, options_.location.text)})
        .text;
}

void RunRecords::keep(const PassRow& pass) {
    try {
        if (reach()) {
            // This pass first: a spooled pass the store refuses must not cost it.
            store_->addPass(pass);
            FlushSpool(workingFolder_, *store_);
            return;
        }
        // When no store can be reached, the pass waits in the spool for a later pass to flush it.
        spool(pass);
    } catch (const SqlError&) {
        // Any SqlError from the write or the flush drops the store and sends this pass to the
        // spool.
        store_.reset();
        spool(pass);
    }
}

void RunRecords::spool(const PassRow& pass) {
    const bool spooled = SpoolPass(workingFolder_, pass);
    // Only the first spooling of a run is reported; later ones spool silently, whether or not
    // their spool write worked.
    if (spoolShown_)
        return;
    spoolShown_ = true;
    const std::string folder = (workingFolder_ / kSpoolFolder).string();
    // A spool write that failed is reported as a refusal instead, naming the spool folder.
    sink_.message(spooled ? MessageOf(RecordsMessage::PassSpooled,
                                      {ShownLocation(options_.location.text), folder})
                          : MessageOf(RecordsMessage::StoreRefused,
                                      {ShownLocation(options_.location.text),
                                       "the pass could not be kept in " + folder + " either"}));
}

} // namespace tindrel
