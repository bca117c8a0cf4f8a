#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace tindrel {

// The time of day a run's records carry: the recovery copy's name, the run log's start time and
// the question that offers a copy back. Seconds in UTC, so the records of one line read the same
// whatever the machine's time zone.
using WallTime = std::chrono::sys_seconds;
using WallClock = std::function<WallTime()>;
WallClock SystemWallClock();

// "20261213-223802", as a recovery copy's name holds it.
std::string FileStamp(WallTime time);
// The time of a file stamp; nothing when the text is not one (a month 13, a 25th hour, a letter).
std::optional<WallTime> ParseFileStamp(std::string_view stamp);
// "2026-12-13T22:38:02Z" (ISO 8601), as the run log holds it.
std::string IsoTime(WallTime time);
// "2026-12-13 22:38:02 UTC", as the question shows it.
std::string DisplayTime(WallTime time);

} // namespace tindrel
