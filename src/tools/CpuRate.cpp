/*
 * Decides whether a burn may raise the chip's CPU rate by scanning ROM version rows. A matching
 * row either keeps the slow rate or leaves the choice to the flash type.
 */
#include "tools/CpuRate.h"

#include "tools/VersionMatch.h"

namespace tindrel {
namespace {

enum class RateChoice { ByFlashType, KeepSlow };

struct RateRow {
    VersionMatch match;
    RateChoice choice;
};

// The first matching row decides; any other backend raises the rate.
constexpr RateRow kRateRows[] = {
    {{"758R", 2, 3}, RateChoice::ByFlashType}, {{"637R", 1, 1}, RateChoice::ByFlashType},
    {{"769R", 2, 2}, RateChoice::ByFlashType}, {{"814R", 1, 1}, RateChoice::ByFlashType},
    {{"825R"}, RateChoice::ByFlashType},       {{"836R"}, RateChoice::ByFlashType},
    {{"637R", 2}, RateChoice::KeepSlow},
};

} // namespace

bool CpuRateSelection(TindrelLib& lib, const RomVersion& version, bool forceSlowRate) {
    if (forceSlowRate)
        return false;
    // The first matching row returns, so a KeepSlow row only takes effect when no earlier row
    // matched.
    for (const auto& row : kRateRows) {
        if (!Matches(row.match, version))
            continue;
        if (row.choice == RateChoice::KeepSlow)
            return false;
        // The flash type is asked only for a ByFlashType match; an SST flash keeps the slow rate.
        return lib.GetFlashType() != flash_type::Sst;
    }
    return true;
}

} // namespace tindrel
